#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/lapidary/InputRecord.h"
#include "app/lapidary/PlayReport.h"
#include "engine/app/Application.h"

// Records a run's input from its first frame: every event pushed into the input state (attached until
// destroyed), each frame's time when the run is not at the fixed 1/60 s, and the run's lines with their
// state hashes. A screen that changes size or safe area ends the record there (the events after it would land
// elsewhere when played at the recorded size).
//
// With level records on, every scored order also writes the record up to then into the data directory
// (level-record-00.txt to -19.txt, the slot after the last kept in level-records.txt, so the last 20
// levels are kept), through the data directory's atomic writes; a record above kMaxLevelRecordSize is
// not written.
class Recorder {
public:
    static constexpr int kLevelRecords = 20;
    static constexpr std::size_t kMaxLevelRecordSize = 4u << 20;  ///< Bytes.

    // Events a run keeps only for its level records: about an hour of play.
    static constexpr std::size_t kLevelRecordEvents = 250'000;

    // `start` holds the run's seed, scene, screen and saved state; `timed`: frames take real time;
    // `wholeRun`: the run's record is wanted (it may grow to InputRecord's limits, not only
    // kLevelRecordEvents). A record that reaches its limit ends there.
    Recorder(Engine::Application& app, InputRecord start, bool timed, bool levelRecords, bool wholeRun);
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Call after every frame with its time; the lines the frame made.
    std::vector<PlayReport::Line> AfterFrame(double frameSeconds);
    // The record of the run so far.
    InputRecord Record() const;
    // The seconds a frame lasts in a timed run: rounded to whole microseconds, as recorded.
    static double RecordedSeconds(double seconds);

    // The frames of the last level scored while recording: from the frame the level's scene began to
    // the frame its order was scored.
    struct Level {
        std::int64_t start = 0;
        std::int64_t scored = 0;
    };
    // The last scored level, when the record holds it whole; a level started before the record or
    // left since (another scene) is none.
    std::optional<Level> LastLevel() const;

private:
    void SaveLevelRecord();

    Engine::Application& _app;
    InputRecord _record;
    PlayReport _report;
    bool _timed;
    bool _levelRecords;
    std::size_t _maxEvents;
    std::uint64_t _frameHash = 0;  ///< The state's hash after the last recorded frame.
    bool _ended = false;           ///< The screen changed size: nothing more is recorded.
    std::string _scene;            ///< The scene after the last recorded frame.
    std::optional<std::int64_t> _levelStart;
    std::optional<Level> _lastLevel;
};
