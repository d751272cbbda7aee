/*
 * Buffers analytics events in memory as lines of JSON and appends them to a local file in one
 * batch when asked to send. The time stamp is taken when an event is reported, not when it is
 * sent. Before a batch is appended, a file that would grow too large is shifted into numbered
 * older segments. Exceptions stay inside: an event that cannot be encoded is dropped with a
 * warning, while a batch that cannot be written stays buffered for the next send.
 */
#include "engine/analytics/AnalyticsReporter.h"

#include <chrono>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

#include "engine/platform/EngineContext.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace Engine {

namespace {

// Keeps the keys in insertion order, so parameters come out as they were given.
using Json = nlohmann::ordered_json;

std::string ToLine(std::string_view name, const AnalyticsParameters& params, std::int64_t time) {
    Json paramsJson = Json::object();
    for (const auto& [key, value] : params) {
        // Named by an init-capture: clang 14 cannot capture a structured binding.
        std::visit([&paramsJson, &field = key](const auto& held) { paramsJson[field] = held; }, value);
    }
    Json event = Json::object();
    event["event"] = std::string(name);
    event["params"] = std::move(paramsJson);
    event["t"] = time;
    // An indent of -1 keeps the event on one line, and line breaks inside strings are escaped, so
    // the newline added below separates events reliably. The replace handler substitutes invalid
    // UTF-8 instead of throwing, which would lose the event.
    std::string line = event.dump(-1, ' ', false, Json::error_handler_t::replace);
    line += '\n';
    return line;
}

// Logging may itself throw, and an exception leaving a noexcept function would end the program, so
// it is swallowed.
void WarnDropped(std::string_view name, const char* reason) noexcept {
    try {
        Log::Warning(Log::Format("Analytics: dropped event '{0}': {1}", name, reason));
    } catch (...) {
    }
}

}  // namespace

AnalyticsReporter& AnalyticsReporter::Shared() {
    return EngineContext::Current().analytics.GetOrCreate();
}

std::int64_t AnalyticsReporter::SystemClock() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

void AnalyticsReporter::ReportEvent(std::string_view name, const AnalyticsParameters& params) {
    try {
        _lines.push_back(ToLine(name, params, clock ? clock() : SystemClock()));
    } catch (const std::exception& error) {
        WarnDropped(name, error.what());
    } catch (...) {
        WarnDropped(name, "unknown error");
    }
}

void AnalyticsReporter::SendEventsImmediately() {
    if (_lines.empty()) {
        return;
    }
    try {
        std::size_t size = 0;
        for (const std::string& line : _lines) {
            size += line.size();
        }
        std::string batch;
        batch.reserve(size);
        for (const std::string& line : _lines) {
            batch += line;
        }
        // Rotation must come before the append, since it removes the current file after copying
        // it.
        RotateIfFull(batch.size());
        Platform::Files().Append(fileName, batch);
        // Cleared only after Append has returned; if it throws, the lines remain for the next
        // attempt.
        _lines.clear();
        _failing = false;
    } catch (const std::exception& error) {
        NoteFailure(error.what());
    } catch (...) {
        NoteFailure("unknown error");
    }
}

std::string AnalyticsReporter::SegmentName(int age) {
    return age == 0 ? std::string(fileName) : std::string(fileName) + "." + std::to_string(age);
}

void AnalyticsReporter::RotateIfFull(std::size_t incoming) {
    FileSystem& files = Platform::Files();
    const std::optional<FileStamp> newest = files.Stamp(fileName);
    // An empty file is not rotated, so a batch larger than segmentBytes is still written whole.
    // With a limit of 100, a file of 80 bytes accepts 20 more, but 21 cause a rotation.
    if (!newest || newest->size == 0 || newest->size + incoming <= segmentBytes) {
        return;
    }
    // Works from the oldest segment down so that each text is copied before it is overwritten.
    // With three segments, age 1 goes to age 2, then age 0 to age 1; the former age 2 is lost.
    for (int age = segments - 1; age >= 1; --age) {
        if (const std::optional<std::string> text = files.Read(SegmentName(age - 1))) {
            files.Write(SegmentName(age), *text);
        } else {
            // A gap moves along with the rest: without this removal the older text would stay and
            // appear out of turn.
            files.Remove(SegmentName(age));
        }
    }
    files.Remove(fileName);
}

// Warns once per run of failures; a successful send clears the flag, so a later failure is
// reported again.
void AnalyticsReporter::NoteFailure(const char* reason) noexcept {
    if (_failing) {
        return;
    }
    _failing = true;
    try {
        Log::Warning(Log::Format("Analytics: cannot send {0} events, keeping them to send later: {1}",
                                 _lines.size(), reason));
    } catch (...) {
    }
}

// Discards events not yet sent, without writing them.
void AnalyticsReporter::Reset() {
    _lines.clear();
    clock = SystemClock;
    _failing = false;
}

}  // namespace Engine
