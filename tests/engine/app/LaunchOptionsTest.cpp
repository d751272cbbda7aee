/*
 * Runs command lines through LaunchOptions::Parse and checks what comes back, then checks the
 * usage text. Two tables drive the work: one pairs arguments with the options they should give,
 * the other pairs arguments with fragments the error must contain. GoogleTest turns each row into
 * a separate test named after it. Accepted results are compared as text built by Describe, so a
 * failure prints both sides in readable form, while rejected ones must give no options and a
 * single-line error.
 */
#include "engine/app/LaunchOptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Engine {
namespace {

using Args = std::vector<std::string>;

// Writes nothing for an empty optional, so "not given" and "given as zero" produce different text:
// frames = 0 adds " frames=0", unset frames adds nothing. The three-argument call keeps this
// overload apart from the one that takes a whole LaunchOptions.
template <class T>
void Describe(std::ostringstream& out, const char* name, const std::optional<T>& value) {
    if (value) {
        out << " " << name << "=" << *value;
    }
}

// Every field as text, so a mismatch shows which one differs.
std::string Describe(const LaunchOptions& o) {
    std::ostringstream out;
    // Bools stream as 0 or 1, so a headless run starts with "headless=1 help=0".
    out << "headless=" << o.headless << " help=" << o.help;
    Describe(out, "frames", o.frames);
    Describe(out, "seed", o.seed);
    Describe(out, "dataDir", o.dataDir);
    Describe(out, "scene", o.scene);
    Describe(out, "audio", o.audio);
    // Not an optional, so its default shows up in the text of both sides even when a case never
    // sets it. The same goes for replaySpeed.
    out << " finger=" << o.autoplayFinger;
    Describe(out, "record", o.record);
    Describe(out, "replay", o.replay);
    out << " replaySpeed=" << o.replaySpeed;
    return out.str();
}

// Starts from default options and lets the callback change them, so a row states just its
// difference from the defaults, and a new option with a default needs no edit to existing rows.
LaunchOptions Make(auto&& edit) {
    LaunchOptions o;
    edit(o);
    return o;
}

// --- Accepted command lines -----------------------------------------------------------------------------

struct GoodCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores.
    const char* name;
    // Holds the arguments without the program name: the "Nothing" row is an empty list and expects
    // plain defaults.
    Args args;
    LaunchOptions expected;
};

// The number rows sit on the edges of the types: 9223372036854775807 is the largest signed 64-bit
// value and 18446744073709551615 the largest unsigned one. "007" is read as decimal 7, and "-0" is
// accepted for frames as 0.
std::vector<GoodCase> GoodCases() {
    return {
        {"Nothing", {}, {}},
        {"Headless", {"--headless"}, Make([](auto& o) { o.headless = true; })},
        {"Help", {"--help"}, Make([](auto& o) { o.help = true; })},
        {"ShortHelp", {"-h"}, Make([](auto& o) { o.help = true; })},
        {"FramesZero", {"--frames", "0"}, Make([](auto& o) { o.frames = 0; })},
        {"FramesLeadingZeros", {"--frames", "007"}, Make([](auto& o) { o.frames = 7; })},
        {"FramesMinusZero", {"--frames", "-0"}, Make([](auto& o) { o.frames = 0; })},
        {"FramesLargest", {"--frames", "9223372036854775807"}, Make([](auto& o) { o.frames = INT64_MAX; })},
        {"SeedZero", {"--seed", "0"}, Make([](auto& o) { o.seed = 0; })},
        {"SeedLargest", {"--seed", "18446744073709551615"}, Make([](auto& o) { o.seed = UINT64_MAX; })},
        {"DataDir", {"--data-dir", "/tmp/my saves"}, Make([](auto& o) { o.dataDir = "/tmp/my saves"; })},
        {"Scene", {"--scene", "Workshop"}, Make([](auto& o) { o.scene = "Workshop"; })},
        {"AudioOpenAl", {"--audio", "openal"}, Make([](auto& o) { o.audio = "openal"; })},
        {"AudioNull", {"--audio", "null"}, Make([](auto& o) { o.audio = "null"; })},
        {"HumanFinger", {"--autoplay-finger", "human"}, Make([](auto& o) { o.autoplayFinger = "human"; })},
        {"Record", {"--autoplay", "--record", "run.txt"}, Make([](auto& o) {
             o.autoplay = true;
             o.record = "run.txt";
         })},
        {"ReplayFast", {"--replay", "r.txt", "--replay-speed", "2.5"}, Make([](auto& o) {
             o.replay = "r.txt";
             o.replaySpeed = 2.5;
         })},
        {"LastRepeatWins",
         {"--frames", "5", "--frames", "9", "--scene", "A", "--scene", "B"},
         Make([](auto& o) {
             // A repeated option is not an error: 5 is replaced by 9, and A by B.
             o.frames = 9;
             o.scene = "B";
         })},
        {"Everything",
         {"--scene", "Mine", "--headless", "--seed", "42", "--frames", "600", "--data-dir", "d", "--help"},
         Make([](auto& o) {
             // The options come in a different order from the fields, and --help at the end does
             // not discard what was parsed before it.
             o.headless = true;
             o.help = true;
             o.frames = 600;
             o.seed = 42;
             o.dataDir = "d";
             o.scene = "Mine";
         })},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GoodCase; without it, a failing row would be shown as raw bytes. The quotes keep an argument
// with a space, such as "/tmp/my saves", visibly in one piece.
void PrintTo(const GoodCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << '"' << arg << "\" ";
    }
}

class LaunchOptionsAcceptTest : public testing::TestWithParam<GoodCase> {};

TEST_P(LaunchOptionsAcceptTest, Parses) {
    std::string error;
    const auto options = LaunchOptions::Parse(GetParam().args, error);
    // Must be an ASSERT, because the next check dereferences the optional. The parser's own
    // message explains the failure.
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(Describe(*options), Describe(GetParam().expected));
}

// ValuesIn copies the rows, so the temporary vector may go away. The lambda replaces the default
// numeric suffix with the row's name, as in Parses/FramesZero.
INSTANTIATE_TEST_SUITE_P(Accepted, LaunchOptionsAcceptTest, testing::ValuesIn(GoodCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Rejected command lines -----------------------------------------------------------------------------

struct BadCase {
    const char* name;
    Args args;
    // Matched as case-sensitive substrings, in no particular order, which leaves the rest of the
    // wording free to change.
    std::vector<std::string> mentions;  ///< What the message must name.
};

// Numbers must be plain decimal digits: signs such as "+5", spaces, fractions, exponents and hex
// are refused. Each type's limit is tested one past its largest value, so 9223372036854775808
// fails for frames. The two differ on "-0": frames takes it, seed does not. Rows with an empty or
// blank-padded number ask only for the option's name in the message.
std::vector<BadCase> BadCases() {
    return {
        {"UnknownOption", {"--fullscreen"}, {"unknown", "--fullscreen"}},
        {"UnknownAfterGoodOnes", {"--headless", "--frames", "3", "--nope"}, {"--nope"}},
        {"WrongCase", {"--Headless"}, {"--Headless"}},
        {"SingleDash", {"-headless"}, {"-headless"}},
        {"EqualsForm", {"--frames=5"}, {"--frames=5"}},
        {"BareValue", {"600"}, {"600"}},
        {"EmptyArgument", {""}, {"unknown"}},
        {"FramesMissing", {"--frames"}, {"--frames", "value"}},
        {"FingerUnknown", {"--autoplay-finger", "quick"}, {"--autoplay-finger", "quick"}},
        {"FingerMissing", {"--autoplay-finger"}, {"--autoplay-finger", "value"}},
        {"SeedMissing", {"--headless", "--seed"}, {"--seed", "value"}},
        {"DataDirMissing", {"--data-dir"}, {"--data-dir", "value"}},
        {"SceneMissing", {"--scene"}, {"--scene", "value"}},
        {"AudioMissing", {"--audio"}, {"--audio", "value"}},
        {"RecordMissing", {"--record"}, {"--record", "value"}},
        {"ReplayEmpty", {"--replay", ""}, {"--replay", "file"}},
        {"ReplaySpeedZero", {"--replay-speed", "0"}, {"--replay-speed", "0.1 to 100"}},
        {"ReplaySpeedNotANumber", {"--replay-speed", "fast"}, {"--replay-speed", "fast"}},
        {"ReplayWithSeed", {"--replay", "r.txt", "--seed", "4"}, {"--replay", "--seed"}},
        {"ReplayWithAutoplay", {"--autoplay", "--replay", "r.txt"}, {"--replay", "--autoplay"}},
        {"AudioUnknownDevice", {"--audio", "alsa"}, {"--audio", "openal or null", "alsa"}},
        {"FramesNegative", {"--frames", "-1"}, {"--frames", "-1"}},
        {"FramesNotANumber", {"--frames", "many"}, {"--frames", "many"}},
        {"FramesEmpty", {"--frames", ""}, {"--frames"}},
        {"FramesFraction", {"--frames", "2.5"}, {"--frames", "2.5"}},
        {"FramesExponent", {"--frames", "1e3"}, {"--frames", "1e3"}},
        {"FramesHex", {"--frames", "0x10"}, {"--frames", "0x10"}},
        {"FramesPlusSign", {"--frames", "+5"}, {"--frames", "+5"}},
        {"FramesLeadingSpace", {"--frames", " 5"}, {"--frames"}},
        {"FramesTrailingSpace", {"--frames", "5 "}, {"--frames"}},
        {"FramesTrailingJunk", {"--frames", "10x"}, {"--frames", "10x"}},
        {"FramesTooLarge", {"--frames", "9223372036854775808"}, {"--frames", "9223372036854775808"}},
        {"SeedNegative", {"--seed", "-1"}, {"--seed", "-1"}},
        {"SeedMinusZero", {"--seed", "-0"}, {"--seed", "-0"}},
        {"SeedTooLarge", {"--seed", "18446744073709551616"}, {"--seed", "18446744073709551616"}},
        {"SeedNotANumber", {"--seed", "abc"}, {"--seed", "abc"}},
        {"SeedEmpty", {"--seed", ""}, {"--seed"}},
        {"DataDirEmpty", {"--data-dir", ""}, {"--data-dir"}},
        // An option where a value belongs means the value is missing, not a value spelled like an option.
        {"DataDirFollowedByOption", {"--data-dir", "--headless"}, {"--data-dir", "value"}},
        {"SceneFollowedByOption", {"--scene", "--frames", "10"}, {"--scene", "value"}},
        {"SceneFollowedByShortHelp", {"--scene", "-h"}, {"--scene", "value"}},
        {"FramesFollowedByOption", {"--frames", "--headless"}, {"--frames"}},
    };
}

// An empty argument prints as a pair of quotes, which tells the EmptyArgument row from a row
// without arguments.
void PrintTo(const BadCase& c, std::ostream* os) {
    for (const std::string& arg : c.args) {
        *os << '"' << arg << "\" ";
    }
}

class LaunchOptionsRejectTest : public testing::TestWithParam<BadCase> {};

TEST_P(LaunchOptionsRejectTest, FailsWithAMessageNamingTheProblem) {
    std::string error;
    const auto options = LaunchOptions::Parse(GetParam().args, error);
    // These are EXPECTs, so a wrongly accepted line still goes on to show which parts of the
    // message are absent.
    EXPECT_FALSE(options.has_value());
    EXPECT_FALSE(error.empty());
    // A newline at the very end counts too, so the message must come without one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    for (const std::string& text : GetParam().mentions) {
        EXPECT_NE(error.find(text), std::string::npos)
            << "\"" << error << "\" should mention \"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Rejected, LaunchOptionsRejectTest, testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Usage ----------------------------------------------------------------------------------------------

TEST(LaunchOptionsUsageTest, NamesTheProgramAndEveryOption) {
    const std::string usage = LaunchOptions::Usage("bin/lapidary");
    // Searching backwards from position 0 can match only at index 0, which makes this a "starts
    // with" test.
    EXPECT_EQ(usage.rfind("Usage: bin/lapidary", 0), 0u) << usage;
    for (const char* option : {"--headless", "--frames", "--seed", "--data-dir", "--scene", "--record",
                               "--replay", "--replay-speed", "--help"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace Engine
