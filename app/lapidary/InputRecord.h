#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputState.h"

// A run's input as the engine saw it, with what it needs to be played again: the seed, the screen, the
// content version, the saved state the run started from, every event with the frame before which it was
// pushed and the physics steps run by then, each frame's time (unless all were 1/60 s), and checkpoints:
// the run's JSON lines with a hash of the game's state at each, and the end.
//
// The text is a JSON header line and a line of base64url (varints, positions as deltas of their float
// bits), so it is exact, compact and safe in a file or a link. Decode refuses anything damaged or out of
// its limits with a one-line message.
class InputRecord {
public:
    static constexpr int kFormat = 1;
    static constexpr std::size_t kMaxTextSize = 16u << 20;  ///< Bytes.
    static constexpr std::int64_t kMaxFrames = 2'000'000;
    static constexpr std::size_t kMaxEvents = 4'000'000;
    static constexpr std::size_t kMaxLines = 100'000;
    static constexpr std::size_t kMaxLineLength = 4096;  ///< Bytes.
    static constexpr std::uint32_t kMaxFrameMicros = 1'000'000;

    struct Event {
        std::int64_t frame = 0;  ///< Frames begun before it was pushed.
        std::int64_t step = 0;   ///< Physics steps run by then.
        Engine::InputEvent input;
    };
    struct Line {
        std::int64_t frame = 0;  ///< Frames run when the line was made.
        std::string text;
        std::uint64_t hash = 0;
    };
    // Saved state at the start: preferences by type and data files by name.
    struct Snapshot {
        std::map<std::string, int> ints;
        std::map<std::string, float> floats;
        std::map<std::string, std::string> strings;
        std::map<std::string, std::string> files;
    };

    int contentVersion = 0;
    std::uint64_t seed = 0;
    int screenWidth = 1080;
    int screenHeight = 1920;
    std::string scene;
    bool fitCameras = false;  ///< The cameras followed the screen (a window's), as they must in the replay.
    // The screen's safe-area insets in pixels (left, top, right, bottom): a phone's notch and home bar.
    std::array<float, 4> safeArea{0, 0, 0, 0};
    Snapshot start;
    // Each frame's time in microseconds, one per frame; empty: every frame lasted 1/60 s.
    std::vector<std::uint32_t> frameMicros;
    std::vector<Event> events;
    std::vector<Line> lines;
    std::int64_t frames = 0;  ///< Frames the run lasted.
    std::uint64_t endHash = 0;

    std::string Encode() const;
    // The record in `text`, or nullopt with `error` set.
    static std::optional<InputRecord> Decode(std::string_view text, std::string& error);
};
