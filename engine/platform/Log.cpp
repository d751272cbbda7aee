/*
 * Sends each log line to the sink installed in the current EngineContext, or to a stderr sink
 * shared by the process when none is installed. The sink is looked up for each line, so SetSink or
 * a change of context affects the very next one. FormatTexts fills in placeholders for
 * Log::Format, whose arguments arrive already turned into text.
 */
#include "engine/platform/Log.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/platform/EngineContext.h"

namespace Engine {

namespace {

// Debug lines only with LAPIDARY_LOG=debug in the environment.
class StderrSink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        if (level == LogLevel::Debug && !_debug) {
            return;
        }
        // The whole line in one write, so it is not split by other output to stderr.
        std::string line;
        // 12 covers the additions for the longest level name: "[warning] " and the line break take
        // 11.
        line.reserve(message.size() + 12);
        line += '[';
        line += LogLevelName(level);
        line += "] ";
        line += message;
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

private:
    // Read once, when the sink is constructed; changing the variable later has no effect.
    bool _debug = [] {
        const char* level = std::getenv("LAPIDARY_LOG");
        return level != nullptr && std::string_view(level) == "debug";
    }();
};

StderrSink defaultSink;

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "unknown";
}

void Log::Write(LogLevel level, std::string_view message) {
    LogSink* installed = EngineContext::Current().logSink;
    LogSink* sink = installed != nullptr ? installed : &defaultSink;
    sink->Write(level, message);
}

LogSink* Log::SetSink(LogSink* sink) {
    return std::exchange(EngineContext::Current().logSink, sink);
}

// Makes one pass and does not rescan inserted text: "{0}/{7}" with the single argument "a{0}"
// gives "a{0}/{7}".
std::string Log::FormatTexts(std::string_view pattern, std::span<const std::string> args) {
    std::string result;
    result.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '{') {
            result += pattern[i++];
            continue;
        }
        // Try to read "{digits}"; on anything else copy the brace and carry on after it.
        size_t end = i + 1;
        size_t index = 0;
        bool tooLarge = false;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') {
            // Once the index is out of range it stops growing, so a long run of digits cannot
            // overflow it; the digits are still skipped to find the closing brace.
            if (!tooLarge) {
                index = index * 10 + static_cast<size_t>(pattern[end] - '0');
                tooLarge = index >= args.size();
            }
            ++end;
        }
        // At least one digit is required, so "{}" is copied unchanged.
        bool isPlaceholder = end > i + 1 && end < pattern.size() && pattern[end] == '}';
        if (isPlaceholder && !tooLarge) {
            result += args[index];
            i = end + 1;
        } else {
            result += pattern[i++];
        }
    }
    return result;
}

}  // namespace Engine
