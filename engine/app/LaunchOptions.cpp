/*
 * Turns the command line into a LaunchOptions value or a one-line error. Parse walks the arguments
 * once from left to right: each branch fetches its value through a local lambda, checks it and
 * stores it, and the first bad argument ends the parse with nullopt. Conflicts with --replay are
 * checked after the loop, so the order of options on the command line does not matter to them.
 * Usage is plain text that shares nothing with Parse, so an option or default changed in one has
 * to be changed in the other.
 */
#include "engine/app/LaunchOptions.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace Engine {

namespace {
// Succeeds only when the number takes up the whole text and fits T. from_chars skips no spaces and
// accepts no plus sign, so " 12" and "+12" fail, and a minus sign is refused when T is unsigned.
// With "12x" out already holds 12 when the end check fails, so use out only after a true result.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An option where a value belongs means the value was left out.
bool IsOption(const std::string& arg) {
    // A single dash is not treated as an option, so "--frames -5" reaches the range check and gets
    // the message about whole numbers instead of "needs a value". The price is that no value can
    // begin with "--".
    return arg.starts_with("--") || arg == "-h";
}
}  // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // Starts from the defaults in the header; an option given twice keeps its last value.
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Stays bound to the option's own name even after the lambda below moves i on, which the
        // later error texts and the choice between record and replay rely on.
        const std::string& arg = args[i];
        // Takes the next argument as the value and leaves i on it, so the loop's own increment
        // then steps past it. In "--frames --headless" the value counts as left out: error is set
        // and i does not move. An empty argument is passed on as a value, so branches that cannot
        // use one test for it themselves.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || IsOption(args[i + 1])) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // whole parse fail.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--offscreen") {
            options.offscreen = true;
        } else if (arg == "--window") {
            if (!value(text)) {
                return std::nullopt;
            }
            const auto x = text.find('x');
            int w = 0;
            int h = 0;
            // The npos test has to come first: npos + 1 wraps to 0, so without it "640" would be
            // read as 640x640. The split is at the first x, so "640x480x2" leaves "480x2" for the
            // height, which ParseNumber refuses.
            if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) ||
                !ParseNumber(text.substr(x + 1), h) || w < 16 || h < 16 || w > 16384 || h > 16384) {
                error = "--window needs a size WxH, 16 to 16384 pixels each, not \"" + text + "\"";
                return std::nullopt;
            }
            options.windowWidth = w;
            options.windowHeight = h;
        } else if (arg == "--screenshot-dir") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = "--screenshot-dir needs a directory";
                return std::nullopt;
            }
            options.screenshotDir = text;
        } else if (arg == "--screenshot-every") {
            std::int64_t n = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!ParseNumber(text, n) || n < 1) {
                error = "--screenshot-every needs a whole number of frames, 1 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            options.screenshotEvery = n;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--autoplay-finger") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text != "careful" && text != "human") {
                error = "--autoplay-finger is careful or human, not \"" + text + "\"";
                return std::nullopt;
            }
            options.autoplayFinger = text;
        } else if (arg == "--orders") {
            std::int64_t n = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            if (!ParseNumber(text, n) || n < 1) {
                error = "--orders needs a whole number of orders, 1 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            options.orders = n;
        } else if (arg == "--frames") {
            std::int64_t n = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            // Zero is allowed here, unlike for --orders and --screenshot-every; the optional keeps
            // "0 frames" distinct from no limit given.
            if (!ParseNumber(text, n) || n < 0) {
                error = "--frames needs a whole number of frames, 0 or more, not \"" + text + "\"";
                return std::nullopt;
            }
            options.frames = n;
        } else if (arg == "--seed") {
            std::uint64_t s = 0;
            if (!value(text)) {
                return std::nullopt;
            }
            // The unsigned 64-bit type does the range check: "-1" and anything above
            // 18446744073709551615 fail in ParseNumber.
            if (!ParseNumber(text, s)) {
                error = "--seed needs a non-negative whole number, not \"" + text + "\"";
                return std::nullopt;
            }
            options.seed = s;
        } else if (arg == "--data-dir") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = "--data-dir needs a directory";
                return std::nullopt;
            }
            options.dataDir = text;
        } else if (arg == "--scene") {
            if (!value(text)) {
                return std::nullopt;
            }
            // Names are not checked here; whatever text was given is stored.
            options.scene = text;
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(text)) {
                return std::nullopt;
            }
            if (text.empty()) {
                error = arg + " needs a file";
                return std::nullopt;
            }
            (arg == "--record" ? options.record : options.replay) = text;
        } else if (arg == "--replay-speed") {
            if (!value(text)) {
                return std::nullopt;
            }
            char* end = nullptr;
            const double speed = std::strtod(text.c_str(), &end);
            // The range is written as a negated "inside" test so that "nan", which strtod accepts,
            // is refused as well: both speed < 0.1 and speed > 100 would be false for it.
            // Comparing end with the end of the text refuses trailing characters, as in "2x".
            if (text.empty() || end != text.c_str() + text.size() || !(speed >= 0.1 && speed <= 100)) {
                error = "--replay-speed needs a number from 0.1 to 100, not \"" + text + "\"";
                return std::nullopt;
            }
            options.replaySpeed = speed;
        } else if (arg == "--audio") {
            if (!value(text)) {
                return std::nullopt;
            }
            // "null" asks for silence, which differs from leaving the option out: then the field
            // stays unset and the kind of run decides.
            if (text != "openal" && text != "null") {
                error = "--audio needs openal or null, not \"" + text + "\"";
                return std::nullopt;
            }
            options.audio = text;
        } else {
            // Names must match exactly, so "--frames=10" and a stray word without dashes end up
            // here too.
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // The optionals are tested for being set, not for their value, so "--seed 0" conflicts with
    // --replay as well.
    if (options.replay && (options.record || options.autoplay || options.seed || options.scene)) {
        error = "--replay plays the record's own run: no --record, --autoplay, --seed or --scene with it";
        return std::nullopt;
    }
    return options;
}

// The defaults are written out as literals, so a change to windowWidth or windowHeight, for
// example, also needs a change to 540x960 here.
std::string LaunchOptions::Usage(const std::string& program) {
    return "Usage: " + program +
           " [options]\n"
           "\n"
           "Options:\n"
           "  --headless        run without a window or drawing, at a fixed frame time of 1/60 s\n"
           "  --window WxH      the window's size in pixels (default 540x960)\n"
           "  --offscreen       draw at the window's size without a window (no display needed)\n"
           "  --screenshot-dir DIR  write a PNG of the first drawn frame of every scene entered\n"
           "  --screenshot-every N  with --screenshot-dir: also every N-th frame\n"
           "  --frames N        stop after N frames (default: 600 headless or offscreen, a window runs\n"
           "                    until closed; with --autoplay the bot's limit, 2000000, a failure)\n"
           "  --seed S          seed of the random generator (default: from the clock)\n"
           "  --data-dir DIR    where saves and preferences live (default: $LAPIDARY_DATA_DIR,\n"
           "                    else $XDG_DATA_HOME/lapidary, else ~/.local/share/lapidary)\n"
           "  --scene NAME      start in scene NAME\n"
           "  --autoplay        a bot plays through the screens by touch (in SlicerLab: its tools)\n"
           "  --orders N        with --autoplay: stop after N scored orders (default 1)\n"
           "  --autoplay-finger careful|human  with --autoplay: strokes slow and exact (default), or\n"
           "                    quick ones at about a screen height per second with short pauses\n"
           "  --record FILE     write the run's input to FILE when it ends\n"
           "  --replay FILE     play the input recorded in FILE and print the run's lines (exit 2 when\n"
           "                    the record is refused or the replay goes elsewhere)\n"
           "  --replay-speed N  with --replay, drawn: N times real time (default 1)\n"
           "  --audio openal|null  sound through OpenAL's default device, or none (default: none when\n"
           "                    headless or offscreen); a run without a window keeps to real time with "
           "sound\n"
           "  --help            show this help\n";
}

}  // namespace Engine
