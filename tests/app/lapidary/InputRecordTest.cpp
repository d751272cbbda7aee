/*
 * Tests that a recorded run survives being turned into text and back, and that damaged text is
 * turned down with a fitting message. One densely filled record is the base: it is encoded,
 * decoded and compared field by field, then encoded again to get the same text. The refusal cases
 * start from that same record and either edit its encoded text or change a value before encoding.
 * The encoded form they rely on is a JSON header line, a newline, a base64url body and a final
 * newline.
 */
#include "app/lapidary/InputRecord.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

namespace {
using Kind = Engine::InputEvent::Kind;

// Builds a valid record from values that are easy to lose in a conversion. Other tests depend on
// its details: the refusal cases search the encoded header for spellings such as "content":3 and
// [540,960], and index into the events and lines, so a change here must be matched there.
InputRecord Sample() {
    InputRecord r;
    r.contentVersion = 3;
    // The largest 64-bit value, 18446744073709551615, would be rounded if it passed through a
    // double, which is exact only up to 2^53.
    r.seed = std::numeric_limits<std::uint64_t>::max();
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.scene = "Start";
    r.fitCameras = true;
    r.start.ints["soundEnabled"] = -7;
    r.start.floats["cashAmount"] = 0.1f;
    // Non-ASCII letters, quotes and a newline must all be escaped or encoded, because the first
    // raw newline in the text ends the header.
    r.start.strings["playerName"] = "Zoë \"quoted\"\nname";
    r.start.files["GemShapes.json"] = R"({"list":[]})";
    r.frames = 5;
    // One time for each of the five frames; a refusal case drops the last to make the counts
    // disagree. A full second has to be accepted here, while 2'000'000 is refused below.
    r.frameMicros = {16667, 8000, 1'000'000, 0, 16666};
    // Each entry gives frame, step and input, in ascending order of frame and step. Negative touch
    // ids and a coordinate as small as 1e-30f must survive; six fixed decimals would turn the
    // latter into zero.
    r.events = {{0, 0, {Kind::MousePosition, 0, {12.5f, -3.25f}, false}},
                {0, 0, {Kind::MouseButton, 2, {}, true}},
                {1, 0, {Kind::TouchBegin, -4, {1e5f, 0.0f}, true}},
                {1, 0, {Kind::TouchMove, -4, {1e5f, 1e-30f}, true}},
                {3, 2, {Kind::TouchEnd, -4, {-0.0f, 7}, false}},
                {3, 2, {Kind::TouchCancel, 9, {}, false}},
                {4, 16, {Kind::Key, 256, {}, false}},
                {4, 16, {Kind::TouchSupport, 0, {}, true}}};
    r.lines = {{1, R"({"bought":"Heart","cost":320,"cash":70})", 0xFFFFFFFFFFFFFFFFull}, {4, "x", 1}};
    r.endHash = 42;
    return r;
}

// Compares member by member, so a field added to InputRecord goes unchecked here until it gets its
// own line.
void ExpectSame(const InputRecord& a, const InputRecord& b) {
    EXPECT_EQ(a.contentVersion, b.contentVersion);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(a.scene, b.scene);
    EXPECT_EQ(a.fitCameras, b.fitCameras);
    EXPECT_EQ(a.start.ints, b.start.ints);
    EXPECT_EQ(a.start.floats, b.start.floats);
    EXPECT_EQ(a.start.strings, b.start.strings);
    EXPECT_EQ(a.start.files, b.start.files);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.frameMicros, b.frameMicros);
    // A fatal check, since the loop indexes both lists by the size of the first. It leaves this
    // helper but not the calling test.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < a.events.size(); ++i) {
        const auto& x = a.events[i];
        const auto& y = b.events[i];
        EXPECT_EQ(x.frame, y.frame) << i;
        EXPECT_EQ(x.step, y.step) << i;
        EXPECT_EQ(x.input.kind, y.input.kind) << i;
        EXPECT_EQ(x.input.id, y.input.id) << i;
        EXPECT_EQ(x.input.down, y.input.down) << i;
        EXPECT_TRUE(x.input.position.ExactlyEquals(y.input.position)) << i;
    }
    ASSERT_EQ(a.lines.size(), b.lines.size());
    for (std::size_t i = 0; i < a.lines.size(); ++i) {
        EXPECT_EQ(a.lines[i].frame, b.lines[i].frame);
        EXPECT_EQ(a.lines[i].text, b.lines[i].text);
        EXPECT_EQ(a.lines[i].hash, b.lines[i].hash);
    }
    EXPECT_EQ(a.endHash, b.endHash);
}

TEST(InputRecordTest, RoundTripsExactlyInTextSafeCharacters) {
    const InputRecord r = Sample();
    const std::string text = r.Encode();
    const std::size_t newline = text.find('\n');
    ASSERT_NE(newline, std::string::npos);
    // The length leaves out the header, its newline and the final newline: with the newline at 10
    // and 16 characters in all, 16 - 10 - 2 = 4 body characters are checked. Padding with '='
    // would fail.
    for (const char c : text.substr(newline + 1, text.size() - newline - 2)) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << c;
    }
    std::string error;
    const auto back = InputRecord::Decode(text, error);
    ASSERT_TRUE(back) << error;
    ExpectSame(r, *back);
    // Encoding again also catches differences in whatever ExpectSame does not compare.
    EXPECT_EQ(back->Encode(), text);
}

// With nothing but the scene set, this covers a record that has no events or lines to encode.
TEST(InputRecordTest, AnEmptyRunRoundTrips) {
    InputRecord r;
    r.scene = "Start";
    std::string error;
    const auto back = InputRecord::Decode(r.Encode(), error);
    ASSERT_TRUE(back) << error;
    ExpectSame(r, *back);
}

// Each case damages a good record and names what the refusal must say.
TEST(InputRecordTest, RefusesDamagedAndHostileRecords) {
    const std::string good = Sample().Encode();
    const std::size_t newline = good.find('\n');
    const std::string header = good.substr(0, newline);
    const std::string body = good.substr(newline + 1, good.size() - newline - 2);
    // Swaps the first match in the header and keeps the body intact. If the spelling is not found,
    // replace throws std::out_of_range, so a changed header format cannot quietly leave a case
    // undamaged.
    const auto withHeader = [&](const std::string& from, const std::string& to) {
        std::string h = header;
        h.replace(h.find(from), from.size(), to);
        return h + "\n" + body + "\n";
    };
    // Damages a value before encoding, so the text itself is well formed and the refusal must come
    // from Decode checking the value. This needs Encode to write bad values as they are.
    const auto encoded = [](const std::function<void(InputRecord&)>& change) {
        InputRecord r = Sample();
        change(r);
        return r.Encode();
    };
    // The last member is a fragment the error must contain, which ties each refusal to its own
    // cause. For example, the last event moves from frame 4 to 6 in a five-frame run, and the
    // message must mention "frame".
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        {"no body", header, "no body"},
        {"not JSON", "hello\n" + body, "not a JSON object"},
        {"not ours", "{\"a\":1}\n" + body, "not a Lapidary record"},
        {"other format", withHeader("\"lapidaryRecord\":1", "\"lapidaryRecord\":2"), "format"},
        {"deep header", "[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]\n" + body, "nested too deeply"},
        {"float version", withHeader("\"content\":3", "\"content\":1e300"), "not a whole number"},
        {"negative seed", withHeader("\"seed\":18446744073709551615", "\"seed\":-1"), "seed"},
        {"tiny screen", withHeader("[540,960]", "[5,960]"), "screen"},
        {"no camera rule", withHeader("\"fitCameras\":true", "\"fitCameras\":1"), "fitCameras"},
        {"too many frames", withHeader("\"frames\":5", "\"frames\":99999999"), "frame count"},
        {"bad start", withHeader("\"ints\":{\"soundEnabled\":-7}", "\"ints\":{\"soundEnabled\":\"x\"}"),
         "not a whole number"},
        {"bad base64", header + "\n" + body.substr(0, 10) + "*" + body.substr(11) + "\n", "base64url"},
        {"cut short", header + "\n" + body.substr(0, body.size() / 2) + "\n", "ends"},
        {"goes on", header + "\n" + body + "AAAA\n", "after its end"},
        {"fewer frames than recorded", encoded([](InputRecord& r) { r.frameMicros.pop_back(); }),
         "times some of its frames"},
        {"frame time too long", encoded([](InputRecord& r) { r.frameMicros[1] = 2'000'000; }), "frame time"},
        {"mouse button", encoded([](InputRecord& r) { r.events[1].input.id = 3; }), "mouse button"},
        {"event after the end", encoded([](InputRecord& r) { r.events.back().frame = 6; }), "frame"},
        {"too many steps", encoded([](InputRecord& r) { r.events.back().step = 1000; }), "physics step"},
        {"position not finite", encoded([](InputRecord& r) {
             r.events[0].input.position.x = std::numeric_limits<float>::infinity();
         }),
         "position"},
        {"control character", encoded([](InputRecord& r) { r.lines[1].text = "a\x1b[2J"; }), "control"},
        {"line too long", encoded([](InputRecord& r) { r.lines[1].text.assign(5000, 'x'); }), "length"},
        {"end elsewhere", encoded([](InputRecord& r) { r.lines.back().frame = 9; }), "frame"},
    };
    for (const auto& c : cases) {
        // A fresh string per case, so a message left by an earlier one cannot satisfy the search.
        std::string error;
        EXPECT_FALSE(InputRecord::Decode(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

// One character over the limit. The text has no newline either, so finding "larger" shows that the
// size is checked before the missing body is reported.
TEST(InputRecordTest, RefusesATextAboveTheSizeLimit) {
    std::string error;
    EXPECT_FALSE(InputRecord::Decode(std::string(InputRecord::kMaxTextSize + 1, 'A'), error));
    EXPECT_NE(error.find("larger"), std::string::npos) << error;
}

}  // namespace
