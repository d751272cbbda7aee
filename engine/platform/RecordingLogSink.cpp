/*
 * Appends log lines in the order they arrive and searches them one by one. Both searches are
 * case-sensitive substring matches, so an empty text matches any line that passes the level test.
 */
#include "engine/platform/RecordingLogSink.h"

#include <algorithm>

namespace Engine {

void RecordingLogSink::Write(LogLevel level, std::string_view message) {
    lines.push_back({level, std::string(message)});
}

bool RecordingLogSink::Contains(std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const Line& line) { return line.message.find(text) != std::string::npos; });
}

bool RecordingLogSink::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(lines.begin(), lines.end(), [&](const Line& line) {
        return line.level == level && line.message.find(text) != std::string::npos;
    });
}

}  // namespace Engine
