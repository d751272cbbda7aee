/*
 * Reports events to the shared reporter, sends them, and compares the resulting log text byte for
 * byte. An event takes its time when it is reported and waits in a buffer; a send appends the
 * buffered lines together and empties the buffer if the write succeeds. The tests replace the
 * clock, the files and the log sink, so times are fixed and failures can be switched on. The later
 * tests lower the size limits and make writes fail, to check what is dropped, what is kept and how
 * often a warning is given.
 */
#include "engine/analytics/AnalyticsReporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingLogSink.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Keeps what each Append was given, to see how events are grouped into appends.
class AppendRecorder final : public FileSystem {
public:
    // Reads as missing even after an append, so the contents can be checked through appends alone.
    std::optional<std::string> Read(std::string_view) const override { return std::nullopt; }
    std::optional<FileStamp> Stamp(std::string_view) const override { return std::nullopt; }
    void Write(std::string_view, std::string_view) override {}
    void Append(std::string_view name, std::string_view contents) override {
        appends.push_back(std::string(name) + ": " + std::string(contents));
    }
    bool Exists(std::string_view) const override { return false; }
    bool Remove(std::string_view) override { return false; }
    std::filesystem::path Root() const override { return "recorder"; }

    std::vector<std::string> appends;
};

class AnalyticsReporterTest : public TestSupport::EngineTest {
protected:
    AnalyticsReporterTest() {
        auto memory = std::make_unique<MemoryFileSystem>();
        // Taken before the move, since Platform owns the files from then on. A test that sets
        // other files must not use this pointer afterwards.
        files = memory.get();
        Platform::SetFiles(std::move(memory));
        Log::SetSink(&log);
        // The lambda reads now at each call, so a test moves time by assigning to it. It holds
        // this, and the reporter is shared, so it must not be called once the fixture is gone.
        reporter.clock = [this] { return now; };
    }

    // The fallback text keeps a missing file apart from an empty one.
    std::string Written() const { return files->Read("analytics.jsonl").value_or("<no file>"); }

    AnalyticsReporter& reporter = AnalyticsReporter::Shared();
    MemoryFileSystem* files = nullptr;
    RecordingLogSink log;
    std::int64_t now = 1766491200;
};

TEST_F(AnalyticsReporterTest, EachEventIsOneCompactJsonLine) {
    struct Case {
        const char* label;
        std::string name;
        AnalyticsParameters params;
        std::string line;
    };
    // The parameters keep the order given, and a repeated name keeps its first place with the last
    // value: a, b, a gives "a":"last" before "b":2. Text that looks like a number stays quoted.
    // Control characters are escaped, valid UTF-8 passes unchanged, and an invalid byte becomes
    // the replacement character. The expected lines leave the raw string for such bytes, because
    // \x is not an escape inside it.
    const Case cases[] = {
        {"int",
         "level_start",
         {{"level", 3}},
         R"({"event":"level_start","params":{"level":3},"t":1766491200})"},
        {"no parameters", "app_open", {}, R"({"event":"app_open","params":{},"t":1766491200})"},
        {"order kept",
         "cut",
         {{"zeta", 1}, {"alpha", "a"}, {"mid", -7}},
         R"({"event":"cut","params":{"zeta":1,"alpha":"a","mid":-7},"t":1766491200})"},
        {"int limits",
         "x",
         {{"min", INT_MIN}, {"max", INT_MAX}},
         R"({"event":"x","params":{"min":-2147483648,"max":2147483647},"t":1766491200})"},
        {"int-looking text", "x", {{"n", "3"}}, R"({"event":"x","params":{"n":"3"},"t":1766491200})"},
        {"escapes",
         "say \"hi\"",
         {{"text", "a \"quote\"\nnew line\\ \t\x01 \xc3\xa9\xf0\x9f\x92\x8e"}},
         R"({"event":"say \"hi\"","params":{"text":"a \"quote\"\nnew line\\ \t\u0001 )"
         "\xc3\xa9\xf0\x9f\x92\x8e"
         R"("},"t":1766491200})"},
        {"invalid UTF-8",
         "x",
         {{"s", "a\xff"}},
         R"({"event":"x","params":{"s":"a)"
         "\xef\xbf\xbd"
         R"("},"t":1766491200})"},
        {"repeated name",
         "x",
         {{"a", 1}, {"b", 2}, {"a", "last"}},
         R"({"event":"x","params":{"a":"last","b":2},"t":1766491200})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Sends append, so without this the line would stand behind those of the earlier cases.
        files->Remove("analytics.jsonl");
        reporter.ReportEvent(c.name, c.params);
        reporter.SendEventsImmediately();
        EXPECT_EQ(Written(), c.line + "\n");
        EXPECT_EQ(reporter.BufferedCount(), 0u);
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnalyticsReporterTest, EventsAreAppendedInOrderWithTheirOwnTimes) {
    files->Write("analytics.jsonl", "{\"from\":\"last run\"}\n");
    // Nothing is buffered yet; the line of the last run has to survive this send as well as the
    // later ones.
    reporter.SendEventsImmediately();
    reporter.ReportEvent("a", {{"n", 1}});
    // Changed between the two reports and before their common send: "a" keeps the earlier time, so
    // the time is not taken when sending.
    now = 1766491205;
    reporter.ReportEvent("b", {});
    EXPECT_EQ(reporter.BufferedCount(), 2u);
    reporter.SendEventsImmediately();
    now = 1766491300;
    reporter.ReportEvent("c", {{"n", 3}});
    reporter.SendEventsImmediately();
    EXPECT_EQ(Written(),
              "{\"from\":\"last run\"}\n"
              "{\"event\":\"a\",\"params\":{\"n\":1},\"t\":1766491200}\n"
              "{\"event\":\"b\",\"params\":{},\"t\":1766491205}\n"
              "{\"event\":\"c\",\"params\":{\"n\":3},\"t\":1766491300}\n");
}

TEST_F(AnalyticsReporterTest, EachSendIsOneAppendAndAnEmptyBufferNone) {
    auto recorder = std::make_unique<AppendRecorder>();
    AppendRecorder* appends = recorder.get();
    Platform::SetFiles(std::move(recorder));
    reporter.SendEventsImmediately();
    reporter.ReportEvent("a", {});
    reporter.ReportEvent("b", {});
    reporter.SendEventsImmediately();
    // The buffer was emptied by the send before, so this one must not append an empty text.
    reporter.SendEventsImmediately();
    EXPECT_THAT(appends->appends,
                ElementsAre("analytics.jsonl: {\"event\":\"a\",\"params\":{},\"t\":1766491200}\n"
                            "{\"event\":\"b\",\"params\":{},\"t\":1766491200}\n"));
}

// A long-played log stays within its segments: the oldest lines go, whole, and the newest are kept in
// order; an append touches the newest segment only.
TEST_F(AnalyticsReporterTest, TheLogKeepsItsMostRecentSegmentsOfWholeLines) {
    // A line takes 46 or 47 bytes, so four fit into 200 (4 * 47 = 188) and a fifth does not. The
    // 100 events thus need far more than three segments, and old ones have to go.
    reporter.segmentBytes = 200;
    reporter.segments = 3;
    for (int n = 0; n < 100; ++n) {
        reporter.ReportEvent("e", {{"n", n}});
        // Sent one by one, so that a new segment can start between any two events.
        reporter.SendEventsImmediately();
    }
    std::string kept;
    // Age 0 is the newest segment, so counting down joins the text from oldest to newest.
    for (int age = reporter.segments - 1; age >= 0; --age) {
        const std::string segment = files->Read(AnalyticsReporter::SegmentName(age)).value_or("");
        EXPECT_LE(segment.size(), reporter.segmentBytes) << age;
        EXPECT_TRUE(segment.empty() || segment.back() == '\n') << age;
        kept += segment;
    }
    EXPECT_FALSE(files->Exists(AnalyticsReporter::SegmentName(reporter.segments)));
    EXPECT_LE(kept.size(), reporter.segmentBytes * 3);
    // More than 400 bytes means at least nine lines, so the older segments are still filled and
    // not dropped along with the oldest.
    EXPECT_GT(kept.size(), reporter.segmentBytes * 2);
    // Consecutive events up to the last one sent, each line whole.
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at < kept.size()) {
        const std::size_t end = kept.find('\n', at);
        const std::string line = kept.substr(at, end - at);
        ASSERT_THAT(line, testing::StartsWith("{\"event\":\"e\",\"params\":{\"n\":"));
        // The 4 skips the name, its quotes and the colon; stoi then stops at the closing brace.
        numbers.push_back(std::stoi(line.substr(line.find("\"n\":") + 4)));
        at = end + 1;
    }
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 99);
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        // A gap or a repeat at the border between two segments would show here.
        EXPECT_EQ(numbers[i], numbers[i - 1] + 1);
    }
}

TEST_F(AnalyticsReporterTest, FailedSendsKeepTheEventsAndWarnOncePerRunOfFailures) {
    reporter.ReportEvent("a", {});
    files->failWrites = true;
    reporter.SendEventsImmediately();
    now = 1766491201;
    reporter.ReportEvent("b", {});
    reporter.SendEventsImmediately();

    EXPECT_EQ(reporter.BufferedCount(), 2u);
    EXPECT_FALSE(files->Exists("analytics.jsonl"));
    // Two sends failed but one line was logged: the second belongs to the same run of failures.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_THAT(log.lines[0].message, HasSubstr("analytics.jsonl"));

    files->failWrites = false;
    reporter.SendEventsImmediately();
    EXPECT_EQ(reporter.BufferedCount(), 0u);
    // The kept events go out in the order reported, with the times of their reports and not of the
    // send that worked.
    EXPECT_EQ(Written(),
              "{\"event\":\"a\",\"params\":{},\"t\":1766491200}\n"
              "{\"event\":\"b\",\"params\":{},\"t\":1766491201}\n");
    EXPECT_EQ(log.lines.size(), 1u);

    // A failure after a success starts a new run, which is warned about again.
    files->failWrites = true;
    reporter.ReportEvent("c", {});
    reporter.SendEventsImmediately();
    reporter.SendEventsImmediately();
    EXPECT_EQ(log.lines.size(), 2u);
    // Failing twice does not buffer the event twice.
    EXPECT_EQ(reporter.BufferedCount(), 1u);
}

TEST_F(AnalyticsReporterTest, ResetDropsEventsAndRestoresTheSystemClockAndWarnings) {
    files->failWrites = true;
    reporter.ReportEvent("dropped", {});
    // Uses up the warning of this run, so that the second one below can come just from Reset.
    reporter.SendEventsImmediately();
    reporter.Reset();
    EXPECT_EQ(reporter.BufferedCount(), 0u);

    // The real clock can tick during the report, so readings on both sides bound the stamp instead
    // of an exact value.
    std::int64_t before = AnalyticsReporter::SystemClock();
    reporter.ReportEvent("kept", {});
    std::int64_t after = AnalyticsReporter::SystemClock();
    reporter.SendEventsImmediately();
    // No send has succeeded in between, so without the reset the second failure would have stayed
    // silent.
    EXPECT_EQ(log.lines.size(), 2u);

    files->failWrites = false;
    reporter.SendEventsImmediately();
    std::string line = Written();
    // The file begins with "kept", so the event dropped by the reset was not written before it.
    EXPECT_THAT(line, testing::StartsWith("{\"event\":\"kept\",\"params\":{},\"t\":"));
    // The last colon stands before the time, which ends the line; stoll stops at the brace after
    // it.
    std::int64_t stamp = std::stoll(line.substr(line.rfind(':') + 1));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
}

}  // namespace
}  // namespace Engine
