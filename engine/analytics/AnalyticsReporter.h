#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/AnalyticsValue.h"

namespace Engine {

// Buffers analytics events and sends them to analytics.jsonl in Platform::Files(), one JSON object a line:
// {"event":"level_start","params":{"level":3},"t":1766491200}
// Nothing here throws into the game: failures are logged as warnings and the events are kept.
//
// The log keeps its most recent segments * segmentBytes (256 KiB): analytics.jsonl is the newest
// segment, analytics.jsonl.1 the one before it and so on. A send that would take the newest past
// segmentBytes first moves each segment one place back (the oldest is dropped, whole lines only), so an
// append never rewrites more than one segment, even where appending rewrites the file (the browser).
class AnalyticsReporter {
public:
    // The reporter the game uses, the current EngineContext's.
    static AnalyticsReporter& Shared();

    // Seconds since the Unix epoch from the system clock.
    static std::int64_t SystemClock();

    static constexpr std::string_view fileName = "analytics.jsonl";

    // Buffers the event stamped with clock(). Invalid UTF-8 in the texts is written as U+FFFD, and a
    // parameter name given twice keeps its first place and takes the last value.
    void ReportEvent(std::string_view name, const AnalyticsParameters& params = {});

    // Appends every buffered event, in the order reported, in one Append. When that fails the events
    // stay buffered for the next call; one warning is logged for a run of failures, not one per call.
    void SendEventsImmediately();

    std::size_t BufferedCount() const { return _lines.size(); }

    // The name of the segment `age` places older than the newest (0: fileName).
    static std::string SegmentName(int age);

    std::uint64_t segmentBytes = 32 * 1024;
    int segments = 8;

    // Drops the buffer and goes back to the system clock and a fresh warning state: for tests.
    void Reset();

    // Gives the time stamp of each event; an empty function means the system clock.
    std::function<std::int64_t()> clock = SystemClock;

private:
    // Makes room for `incoming` bytes in the newest segment.
    void RotateIfFull(std::size_t incoming);
    // Logs the failure unless this run of failures was logged already.
    void NoteFailure(const char* reason) noexcept;

    // The buffered events, each already one line with its "\n".
    std::vector<std::string> _lines;
    // Set by a failed send and cleared by a successful one, so a run of failures is logged once.
    bool _failing = false;
};

}  // namespace Engine
