/*
 * Checks where log lines go and how their text is built. Lines reach stderr with a level prefix
 * until SetSink installs another sink, which then receives level and message separately.
 * Log::Format is tested on its own, without a sink, because it just returns the finished string.
 */
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/RecordingLogSink.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using LogTest = TestSupport::EngineTest;

TEST_F(LogTest, DefaultSinkWritesLevelPrefixedLinesToStderrOnly) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Log::Info("cut done");
    Log::Warning("low on gems");
    Log::Error("save failed");
    // Both captures end before the checks, so that GoogleTest's own failure output is not
    // swallowed.
    std::string err = testing::internal::GetCapturedStderr();
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(err, "[info] cut done\n[warning] low on gems\n[error] save failed\n");
    EXPECT_EQ(out, "");
}

TEST_F(LogTest, InstalledSinkReceivesLinesWithTheirLevel) {
    RecordingLogSink sink;
    Log::SetSink(&sink);
    Log::Info("one");
    Log::Warning("two");
    Log::Error("three");

    // An ASSERT, because the lines below index into the vector.
    ASSERT_EQ(sink.lines.size(), 3u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::Info);
    EXPECT_EQ(sink.lines[0].message, "one");
    EXPECT_EQ(sink.lines[1].level, LogLevel::Warning);
    EXPECT_EQ(sink.lines[2].level, LogLevel::Error);
    EXPECT_EQ(sink.lines[2].message, "three");
}

TEST_F(LogTest, SetSinkHandsBackThePreviousSinkAndNullptrRestoresTheDefault) {
    RecordingLogSink first;
    RecordingLogSink second;
    // The default sink is reported as nullptr, so passing the returned pointer back to SetSink
    // restores whatever was there before.
    EXPECT_EQ(Log::SetSink(&first), nullptr);
    EXPECT_EQ(Log::SetSink(&second), &first);
    Log::Info("to second");
    EXPECT_EQ(Log::SetSink(nullptr), &second);

    testing::internal::CaptureStderr();
    Log::Info("to stderr");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] to stderr\n");
    // The first sink was replaced before anything was logged, so it stays empty.
    EXPECT_TRUE(first.lines.empty());
    ASSERT_EQ(second.lines.size(), 1u);
    EXPECT_EQ(second.lines[0].message, "to second");
}

TEST_F(LogTest, RecordingSinkFindsTextInsideLines) {
    RecordingLogSink sink;
    // Writes to the sink directly, without Log. Contains matches any part of a message, and the
    // overload with a level also needs the level to match.
    sink.Write(LogLevel::Warning, "Doubles found 12");
    EXPECT_TRUE(sink.Contains("found"));
    EXPECT_TRUE(sink.Contains("Doubles found 12"));
    EXPECT_FALSE(sink.Contains("found 13"));
    EXPECT_TRUE(sink.Contains(LogLevel::Warning, "found"));
    EXPECT_FALSE(sink.Contains(LogLevel::Error, "found"));
}

// A placeholder is braces around digits alone, naming an argument that exists; anything else stays
// as written, including an index too large for an integer. "{00}" counts as index 0 and gives
// "12". Doubled braces are no escape: in "{{0}}" the inner part is replaced and the outer pair
// remains, giving "{12}".
TEST(LogFormatTest, ReplacesPlaceholdersByStreamedArguments) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    // Every pattern gets the arguments 12, "gem", 2.5.
    const Case cases[] = {
        {"Doubles found {0}", "Doubles found 12"},
        {"{0}{1}{2}", "12gem2.5"},
        {"{1} {0} {1} {1}", "gem 12 gem gem"},
        {"no placeholders", "no placeholders"},
        {"", ""},
        {"{3} missing, {0} present", "{3} missing, 12 present"},
        {"{10}", "{10}"},
        {"{99999999999999999999999}", "{99999999999999999999999}"},
        {"{00}", "12"},
        {"{} {x} {-1} { 0} {0 }", "{} {x} {-1} { 0} {0 }"},
        {"{{0}}", "{12}"},
        {"unclosed {0", "unclosed {0"},
        {"trailing {", "trailing {"},
        {"}{0}{", "}12{"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(Log::Format(c.pattern, 12, "gem", 2.5), c.expected);
    }
}

TEST(LogFormatTest, WithoutArgumentsLeavesPlaceholders) {
    // With no arguments, no index is in range, so the pattern comes back unchanged.
    EXPECT_EQ(Log::Format("{0} and {1}"), "{0} and {1}");
}

TEST(LogFormatTest, StreamsAnyTypeWithOutputOperator) {
    // Arguments are written as operator<< would write them, so 'c' appears as a letter and not as
    // its character code.
    EXPECT_EQ(Log::Format("{0}|{1}|{2}|{3}", std::string("text"), 'c', -7L, std::string_view("view")),
              "text|c|-7|view");
}

}  // namespace
}  // namespace Engine
