#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The game's command line.
struct LaunchOptions {
    bool headless = false;
    bool help = false;
    bool autoplay = false;               ///< --autoplay: a bot plays orders through the input.
    std::optional<std::int64_t> orders;  ///< --orders N: with --autoplay, stop after N scored orders.
    // --autoplay-finger careful|human: how the bot drags the knife (slow and exact, or quick flicks).
    std::string autoplayFinger = "careful";
    std::optional<std::int64_t> frames;  ///< --frames N: stop after N frames.
    std::optional<std::uint64_t> seed;   ///< --seed S: seed of the shared random generator.
    std::optional<std::string> dataDir;  ///< --data-dir DIR
    std::optional<std::string> scene;    ///< --scene NAME: first scene instead of the default.
    // --audio openal|null: the sound device; unset, a headless or offscreen run is silent and a windowed
    // one opens OpenAL's default device.
    std::optional<std::string> audio;
    bool offscreen = false;  ///< --offscreen: draw without a window (EGL, no display).
    int windowWidth = 540;   ///< --window WxH, pixels
    int windowHeight = 960;
    std::optional<std::string> screenshotDir;     ///< --screenshot-dir DIR
    std::optional<std::int64_t> screenshotEvery;  ///< --screenshot-every N: also every N-th frame
    std::optional<std::string> record;  ///< --record FILE: the run's input is written there at its end.
    std::optional<std::string> replay;  ///< --replay FILE: the run plays a record's input.
    double replaySpeed = 1;             ///< --replay-speed N: drawn replays at N times real time.

    // Parses argv[1..]; on failure returns nullopt and sets error to a one-line message.
    static std::optional<LaunchOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string Usage(const std::string& program);
};

}  // namespace Engine
