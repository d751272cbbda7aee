/*
 * Turns a recorded run into two lines of text and back. Encode writes the small facts and the
 * start state as a JSON header, then packs frame times, events and lines into varints through
 * Writer and Base64Url. Decode walks the same layout with Reader, checking each value before it is
 * kept. Most numbers are deltas from a running value (last frame, step, frame time, position bits)
 * that both sides start and update alike, so a change to the order or condition of a field in one
 * needs the same change in the other. Failures inside Decode are exceptions, turned into its error
 * text at the end.
 */
#include "app/lapidary/InputRecord.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/JsonNesting.h"

namespace {
// Float bits, exactly (std::bit_cast is missing from the browser build's library).
std::uint32_t FloatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
float BitsFloat(std::uint32_t bits) {
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}
// 1/60 s rounded to whole microseconds. Both Encode and Decode take the first frame time as a
// delta from it, so changing it changes how existing records read.
constexpr std::uint32_t kSixtiethMicros = 16667;
// Encode's own header nests three levels: the header, "start" and a section such as "ints".
constexpr std::size_t kMaxHeaderDepth = 4;
constexpr float kMaxCoordinate = 1e6f;          ///< Pixels.
constexpr std::int64_t kMaxStepsPerFrame = 17;  ///< The longest frame (1/3 s) runs 16 steps of 0.02 s.

// An entry begins with one varint that is either an event's kind or one of these tags, so the two
// ranges must not overlap.
enum Tag : std::uint64_t { kLineTag = 16, kEndTag = 17 };  // above the event kinds

// The position of a character is its value, and FromBase64Url computes the same values by range: A
// is 0, a is 26, 0 is 52, then 62 and 63.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Writes six bits per character, high bits first and without "=" padding. The byte 0xFF gives 63
// and then its last two bits moved up to 48, so the text is "_w".
std::string Base64Url(const std::string& bytes) {
    std::string out;
    // The length rounded up: one byte needs (4 + 2) / 3 = 2 characters, three bytes need 14 / 3 =
    // 4.
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : bytes) {
        // The cast keeps a byte of 0x80 or more from being sign-extended over the bits already
        // collected. Older bits that shift out at the top have been written by then.
        bits = (bits << 8) | static_cast<unsigned char>(c);
        count += 8;
        while (count >= 6) {
            count -= 6;
            out += kAlphabet[(bits >> count) & 63];
        }
    }
    // Two or four bits can be left; zeros fill them up to six on the right.
    if (count > 0) {
        out += kAlphabet[(bits << (6 - count)) & 63];
    }
    return out;
}

// The reverse of Base64Url. Any character outside the alphabet, "=" and line breaks included,
// gives nullopt; empty text gives empty bytes. The fill bits after the last whole byte are
// dropped: "_w" is 12 bits, of which the first eight give 0xFF back.
std::optional<std::string> FromBase64Url(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z') {
            v = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            v = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            v = c - '0' + 52;
        } else if (c == '-') {
            v = 62;
        } else if (c == '_') {
            v = 63;
        } else {
            return std::nullopt;
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// Puts the sign in the lowest bit, so that small negative deltas stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. The right shift gives all ones for a negative number, which flips the
// remaining bits.
std::uint64_t ZigZag(std::int64_t v) {
    return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
// Undoes ZigZag: 3 has the half 1 and the sign bit set, and 1 ^ -1 is -2.
std::int64_t UnZigZag(std::uint64_t v) {
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
}

// Collects the body's bytes. It stores no field names or types, so Reader must ask for the same
// kinds of value in the same order.
class Writer {
public:
    // Seven bits per byte, the lowest first, with the top bit set while more follow: 300 becomes
    // 0xAC 0x02. Values below 128 take one byte.
    void Varint(std::uint64_t v) {
        while (v >= 0x80) {
            _bytes += static_cast<char>((v & 0x7F) | 0x80);
            v >>= 7;
        }
        _bytes += static_cast<char>(v);
    }
    void Signed(std::int64_t v) { Varint(ZigZag(v)); }
    void Bytes(std::string_view s) { _bytes += s; }
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

// Reads what Writer wrote and throws on damage. It holds only a view, so the bytes must outlive
// it. The read position never passes the end, which the subtraction in Take relies on.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}
    std::uint64_t Varint() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (_at >= _bytes.size()) {
                throw std::runtime_error("the record ends in the middle of a number");
            }
            const auto b = static_cast<unsigned char>(_bytes[_at++]);
            // The tenth byte has room for bit 63 alone. Anything above 1 there would lose bits or
            // ask for an eleventh byte.
            if (shift == 63 && b > 1) {
                throw std::runtime_error("a number in the record is too large");
            }
            v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        throw std::runtime_error("a number in the record is too large");
    }
    std::int64_t Signed() { return UnZigZag(Varint()); }
    // A varint no larger than `max`.
    std::uint64_t Bounded(std::uint64_t max, const char* what) {
        const std::uint64_t v = Varint();
        if (v > max) {
            throw std::runtime_error(std::string(what) + " is out of range");
        }
        return v;
    }
    // The range is checked on the 64-bit value, before the narrowing could change it.
    int Int(const char* what) {
        const std::int64_t v = Signed();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            throw std::runtime_error(std::string(what) + " is out of range");
        }
        return static_cast<int>(v);
    }
    // Compares with what is left instead of adding to the position, so a huge length cannot wrap
    // around. The result points into the reader's bytes; copy it to keep it.
    std::string_view Take(std::size_t n) {
        if (n > _bytes.size() - _at) {
            throw std::runtime_error("the record ends in the middle of a line");
        }
        const std::string_view s = _bytes.substr(_at, n);
        _at += n;
        return s;
    }
    bool AtEnd() const { return _at == _bytes.size(); }

private:
    std::string_view _bytes;
    std::size_t _at = 0;
};

// Both directions ask this, so they agree on which entries carry an x and a y.
bool HasPosition(Engine::InputEvent::Kind kind) {
    using Kind = Engine::InputEvent::Kind;
    return kind == Kind::MousePosition || kind == Kind::TouchBegin || kind == Kind::TouchMove ||
           kind == Kind::TouchEnd;
}

// For fields a header must have; a missing one ends the decoding. The reference points into the
// given object. Optional fields use find directly.
const nlohmann::json& Member(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw std::runtime_error(std::string("the record's header has no \"") + name + "\"");
    }
    return *it;
}

// A whole number in [min, max]; floats (whose conversion could overflow) are refused.
std::int64_t Whole(const nlohmann::json& value, std::int64_t min, std::int64_t max, const char* what) {
    std::int64_t v = 0;
    if (value.is_number_unsigned()) {
        // Non-negative numbers are parsed as unsigned, and one above the signed range would turn
        // negative in the cast, so it is compared with the maximum first. That comparison needs a
        // maximum of zero or more.
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            throw std::runtime_error(std::string("the record's ") + what + " is out of range");
        }
        v = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        v = value.get<std::int64_t>();
    } else {
        throw std::runtime_error(std::string("the record's ") + what + " is not a whole number");
    }
    if (v < min || v > max) {
        throw std::runtime_error(std::string("the record's ") + what + " is out of range");
    }
    return v;
}

// Null when the section is absent, which is normal: Encode creates a section only once it has an
// entry to put there. A section of another type is refused.
const nlohmann::json* Section(const nlohmann::json& state, const char* name) {
    const auto it = state.find(name);
    if (it == state.end()) {
        return nullptr;
    }
    if (!it->is_object()) {
        throw std::runtime_error(std::string("the record's start \"") + name + "\" is not an object");
    }
    return &*it;
}
}  // namespace

// Events and lines must each be in frame order, and the events' steps must not decrease. The
// deltas are written unsigned, so a step backwards would wrap to a huge number that Decode
// refuses. Serialising the header throws when a name or text in it is not valid UTF-8.
std::string InputRecord::Encode() const {
    nlohmann::ordered_json header;
    header["lapidaryRecord"] = kFormat;
    header["content"] = contentVersion;
    header["seed"] = seed;
    header["screen"] = {screenWidth, screenHeight};
    header["scene"] = scene;
    header["fitCameras"] = fitCameras;
    // Left out when all four are zero; Decode then keeps the member's default, which is the same.
    if (safeArea != std::array<float, 4>{0, 0, 0, 0}) {
        header["safeArea"] = {FloatBits(safeArea[0]), FloatBits(safeArea[1]), FloatBits(safeArea[2]),
                              FloatBits(safeArea[3])};  // exact
    }
    header["frames"] = frames;
    // Made an object explicitly: an untouched JSON value would be written as null, and Decode
    // insists on an object even when nothing was saved.
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    for (const auto& [key, value] : start.ints) {
        state["ints"][key] = value;
    }
    for (const auto& [key, value] : start.floats) {
        // Bits also carry infinities and NaN, which JSON has no number for.
        state["floats"][key] = FloatBits(value);  // exact
    }
    for (const auto& [key, value] : start.strings) {
        state["strings"][key] = value;
    }
    for (const auto& [name, contents] : start.files) {
        state["files"][name] = contents;
    }
    header["start"] = state;

    Writer w;
    // Zero when no times were kept, which stands for 1/60 s throughout.
    w.Varint(frameMicros.size());
    std::uint32_t lastMicros = kSixtiethMicros;
    for (const std::uint32_t micros : frameMicros) {
        // Steady frames cost one byte each: times of 16667, 16667 and 33333 are written as 0, 0
        // and 16666.
        w.Signed(static_cast<std::int64_t>(micros) - lastMicros);
        lastMicros = micros;
    }
    // Events and lines in frame order; a line made after a frame comes before the events of the next.
    std::int64_t frame = 0;
    std::int64_t step = 0;
    // The last position written, whichever finger or mouse it belonged to; the first one is a
    // delta from zero bits.
    std::uint32_t lastBits[2] = {0, 0};
    std::size_t e = 0;
    std::size_t l = 0;
    while (e < events.size() || l < lines.size()) {
        // Merges the two lists. The test for the end of the events comes first, so that events[e]
        // is not read past it.
        if (l < lines.size() && (e == events.size() || lines[l].frame <= events[e].frame)) {
            const Line& line = lines[l++];
            w.Varint(kLineTag);
            // Lines and events share one running frame, so this counts from the previous entry of
            // either sort. The step below is moved by events alone.
            w.Varint(static_cast<std::uint64_t>(line.frame - frame));
            frame = line.frame;
            w.Varint(line.hash);
            w.Varint(line.text.size());
            w.Bytes(line.text);
            continue;
        }
        const Event& ev = events[e++];
        w.Varint(static_cast<std::uint64_t>(ev.input.kind));
        w.Varint(static_cast<std::uint64_t>(ev.frame - frame));
        w.Varint(static_cast<std::uint64_t>(ev.step - step));
        frame = ev.frame;
        step = ev.step;
        using Kind = Engine::InputEvent::Kind;
        // These two kinds have no id to store. This condition and the next must match the ones in
        // Decode, or all bytes after them are misread.
        if (ev.input.kind != Kind::MousePosition && ev.input.kind != Kind::TouchSupport) {
            w.Signed(ev.input.id);
        }
        // Other kinds leave the flag out, since Decode derives it from the kind.
        if (ev.input.kind == Kind::MouseButton || ev.input.kind == Kind::Key ||
            ev.input.kind == Kind::TouchSupport) {
            w.Varint(ev.input.down ? 1 : 0);
        }
        if (HasPosition(ev.input.kind)) {
            const std::uint32_t bits[2] = {FloatBits(ev.input.position.x), FloatBits(ev.input.position.y)};
            for (int i = 0; i < 2; ++i) {
                // Widened first, because the difference of two 32-bit patterns can need 33 bits
                // with its sign. Nearby floats of one sign have nearby patterns, so short moves
                // stay small: from 100 to 100.5 is 65536.
                w.Signed(static_cast<std::int64_t>(bits[i]) - static_cast<std::int64_t>(lastBits[i]));
                lastBits[i] = bits[i];
            }
        }
    }
    w.Varint(kEndTag);
    // The frames after the last entry, 10 for a run of 600 whose last entry is at 590. It lets
    // Decode check the body against the header's frame count.
    w.Varint(static_cast<std::uint64_t>(frames - frame));
    w.Varint(endHash);
    // The JSON is written without indentation and escapes line breaks within strings, so the first
    // newline in the text is the end of the header.
    return header.dump() + "\n" + Base64Url(w.bytes()) + "\n";
}

// Each check throws, and the handler at the end turns that into the message and nullopt. The
// record is built in a local, so a caller never gets a half-filled one. On success the error text
// is left as it was.
std::optional<InputRecord> InputRecord::Decode(std::string_view text, std::string& error) {
    try {
        if (text.size() > kMaxTextSize) {
            throw std::runtime_error("the record is larger than " + std::to_string(kMaxTextSize >> 20) +
                                     " MiB");
        }
        const std::size_t newline = text.find('\n');
        if (newline == std::string_view::npos) {
            throw std::runtime_error("the record has no body line");
        }
        const std::string_view headerText = text.substr(0, newline);
        std::string_view body = text.substr(newline + 1);
        // One final newline is optional; a second would fail as a character outside the alphabet.
        if (body.ends_with('\n')) {
            body.remove_suffix(1);
        }
        // Checked on the raw text, before the parser builds anything from it.
        if (Engine::JsonNesting::Depth(headerText) > kMaxHeaderDepth) {
            throw std::runtime_error("the record's header is nested too deeply");
        }
        // With exceptions off, bad JSON comes back as a discarded value, which gets the same
        // message as a header that is not an object.
        const nlohmann::json header = nlohmann::json::parse(headerText, nullptr, false);
        if (header.is_discarded() || !header.is_object()) {
            throw std::runtime_error("the record's header is not a JSON object");
        }
        const auto format = header.find("lapidaryRecord");
        if (format == header.end() || !format->is_number_integer()) {
            throw std::runtime_error("this is not a Lapidary record");
        }
        // Checked before the other fields, so a record of another format is told so and not that
        // some field is missing.
        if (format->get<std::int64_t>() != kFormat) {
            throw std::runtime_error("the record's format " + format->dump() + " is not " +
                                     std::to_string(kFormat));
        }
        constexpr std::int64_t kIntMin = std::numeric_limits<int>::min();
        constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
        InputRecord r;
        r.contentVersion =
            static_cast<int>(Whole(Member(header, "content"), kIntMin, kIntMax, "content version"));
        const nlohmann::json& seed = Member(header, "seed");
        // Whole is not used here: a seed may take the full unsigned 64-bit range.
        if (!seed.is_number_unsigned()) {
            throw std::runtime_error("the record's seed is not a whole number");
        }
        r.seed = seed.get<std::uint64_t>();
        const nlohmann::json& screen = Member(header, "screen");
        if (!screen.is_array() || screen.size() != 2) {
            throw std::runtime_error("the record's screen is not a width and a height");
        }
        r.screenWidth = static_cast<int>(Whole(screen[0], 16, 16384, "screen width"));
        r.screenHeight = static_cast<int>(Whole(screen[1], 16, 16384, "screen height"));
        const nlohmann::json& scene = Member(header, "scene");
        if (!scene.is_string()) {
            throw std::runtime_error("the record's scene is not a name");
        }
        r.scene = scene.get<std::string>();
        const nlohmann::json& fit = Member(header, "fitCameras");
        if (!fit.is_boolean()) {
            throw std::runtime_error("the record's fitCameras is not true or false");
        }
        r.fitCameras = fit.get<bool>();
        if (const auto insets = header.find("safeArea"); insets != header.end()) {
            if (!insets->is_array() || insets->size() != 4) {
                throw std::runtime_error("the record's safe area is not four insets");
            }
            for (std::size_t i = 0; i < 4; ++i) {
                const float inset = BitsFloat(
                    static_cast<std::uint32_t>(Whole((*insets)[i], 0, 0xFFFFFFFF, "safe-area inset")));
                // Written as a negation so that NaN, for which both comparisons are false, is
                // refused too.
                if (!(inset >= 0 && inset <= 16384)) {
                    throw std::runtime_error("the record's safe-area inset is out of range");
                }
                r.safeArea[i] = inset;
            }
        }
        // Read before the body, since it bounds the count of frame times and the frame of every
        // entry.
        r.frames = Whole(Member(header, "frames"), 0, kMaxFrames, "frame count");
        const nlohmann::json& state = Member(header, "start");
        if (!state.is_object()) {
            throw std::runtime_error("the record's start state is not an object");
        }
        if (const nlohmann::json* ints = Section(state, "ints")) {
            for (const auto& [key, value] : ints->items()) {
                r.start.ints[key] = static_cast<int>(Whole(value, kIntMin, kIntMax, "start preference"));
            }
        }
        if (const nlohmann::json* floats = Section(state, "floats")) {
            for (const auto& [key, value] : floats->items()) {
                r.start.floats[key] =
                    BitsFloat(static_cast<std::uint32_t>(Whole(value, 0, 0xFFFFFFFF, "start preference")));
            }
        }
        const auto texts = [&](const char* name, std::map<std::string, std::string>& out) {
            if (const nlohmann::json* section = Section(state, name)) {
                for (const auto& [key, value] : section->items()) {
                    if (!value.is_string()) {
                        throw std::runtime_error(std::string("the record's start \"") + name +
                                                 "\" holds a non-text");
                    }
                    out[key] = value.get<std::string>();
                }
            }
        };
        texts("strings", r.start.strings);
        texts("files", r.start.files);

        const std::optional<std::string> bytes = FromBase64Url(body);
        if (!bytes) {
            throw std::runtime_error("the record's body is not base64url text");
        }
        Reader in(*bytes);
        const std::uint64_t timed =
            in.Bounded(static_cast<std::uint64_t>(r.frames), "the count of frame times");
        // Times belong to frames by position, so there is either none or one for each frame.
        if (timed != 0 && timed != static_cast<std::uint64_t>(r.frames)) {
            throw std::runtime_error("the record times some of its frames but not all");
        }
        std::int64_t micros = kSixtiethMicros;
        for (std::uint64_t i = 0; i < timed; ++i) {
            // Real deltas stay within a million either way, so the remainder leaves them alone; it
            // keeps the addition from overflowing on a damaged one.
            micros += in.Signed() % (std::int64_t{1} << 40);
            if (micros < 0 || micros > kMaxFrameMicros) {
                throw std::runtime_error("a frame time in the record is out of range");
            }
            r.frameMicros.push_back(static_cast<std::uint32_t>(micros));
        }
        std::int64_t frame = 0;
        std::int64_t step = 0;
        std::uint32_t lastBits[2] = {0, 0};
        // Adds an unsigned delta that cannot carry the value past its limit, so frames and steps
        // never go backwards. It needs the value to be within the limit already, or the
        // subtraction would wrap.
        const auto advance = [&](std::int64_t& at, std::int64_t limit, const char* what) {
            const std::uint64_t d = in.Bounded(static_cast<std::uint64_t>(limit - at), what);
            at += static_cast<std::int64_t>(d);
        };
        for (;;) {
            const std::uint64_t tag = in.Varint();
            // The only way out of the loop without an exception: a body that simply stops fails in
            // the next read.
            if (tag == kEndTag) {
                const std::uint64_t rest = in.Varint();
                if (rest != static_cast<std::uint64_t>(r.frames - frame)) {
                    throw std::runtime_error("the record's end is not at its last frame");
                }
                r.endHash = in.Varint();
                break;
            }
            if (tag == kLineTag) {
                Line line;
                advance(frame, r.frames, "a line's frame");
                line.frame = frame;
                line.hash = in.Varint();
                // Bounded before the text is taken and copied.
                const std::size_t length = in.Bounded(kMaxLineLength, "a line's length");
                line.text = std::string(in.Take(length));
                for (const char c : line.text) {
                    // Cast to unsigned so that the bytes of non-ASCII UTF-8 text, negative where
                    // char is signed, are not mistaken for control characters.
                    if (static_cast<unsigned char>(c) < 0x20) {
                        throw std::runtime_error("a line in the record holds a control character");
                    }
                }
                if (r.lines.size() >= kMaxLines) {
                    throw std::runtime_error("the record has too many lines");
                }
                r.lines.push_back(std::move(line));
                continue;
            }
            // Both tags are dealt with above, so what is left must be an event kind. TouchSupport
            // counts as the highest one; a kind added after it would be refused here.
            if (tag > static_cast<std::uint64_t>(Engine::InputEvent::Kind::TouchSupport)) {
                throw std::runtime_error("the record holds an unknown entry " + std::to_string(tag));
            }
            using Kind = Engine::InputEvent::Kind;
            Event ev;
            ev.input.kind = static_cast<Kind>(tag);
            advance(frame, r.frames, "an event's frame");
            // Uses the frame just advanced: an event at frame 0 may be at step 17 at most, one at
            // frame 9 at step 170.
            advance(step, (frame + 1) * kMaxStepsPerFrame, "an event's physics step");
            ev.frame = frame;
            ev.step = step;
            if (ev.input.kind != Kind::MousePosition && ev.input.kind != Kind::TouchSupport) {
                ev.input.id = in.Int("an event's button, finger or key");
            }
            if (ev.input.kind == Kind::MouseButton &&
                (ev.input.id < 0 || ev.input.id >= Engine::InputState::kMouseButtons)) {
                throw std::runtime_error("an event's mouse button is out of range");
            }
            if (ev.input.kind == Kind::MouseButton || ev.input.kind == Kind::Key ||
                ev.input.kind == Kind::TouchSupport) {
                ev.input.down = in.Bounded(1, "an event's up or down") == 1;
            } else {
                // A touch is down when it begins or moves and up when it ends; a mouse position is
                // never down.
                ev.input.down = ev.input.kind == Kind::TouchBegin || ev.input.kind == Kind::TouchMove;
            }
            if (HasPosition(ev.input.kind)) {
                float xy[2];
                for (int i = 0; i < 2; ++i) {
                    // True deltas are smaller than 2^32 either way, so the remainder does not
                    // alter them and only prevents overflow in the sum.
                    const std::int64_t bits =
                        static_cast<std::int64_t>(lastBits[i]) + in.Signed() % (std::int64_t{1} << 33);
                    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
                        throw std::runtime_error("an event's position is out of range");
                    }
                    lastBits[i] = static_cast<std::uint32_t>(bits);
                    xy[i] = BitsFloat(lastBits[i]);
                    // NaN needs the finite test, because its comparison with the maximum is false.
                    if (!std::isfinite(xy[i]) || std::fabs(xy[i]) > kMaxCoordinate) {
                        throw std::runtime_error("an event's position is out of range");
                    }
                }
                ev.input.position = Engine::Vector2(xy[0], xy[1]);
            }
            if (r.events.size() >= kMaxEvents) {
                throw std::runtime_error("the record has too many events");
            }
            r.events.push_back(ev);
        }
        // The end tag must be the last entry, so bytes after it are an error.
        if (!in.AtEnd()) {
            throw std::runtime_error("the record goes on after its end");
        }
        return r;
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}
