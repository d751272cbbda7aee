#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LogSink.h"

namespace Engine {

// Keeps every line it receives, for tests that check what was logged.
class RecordingLogSink final : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    void Write(LogLevel level, std::string_view message) override;

    // True when some line contains the text.
    bool Contains(std::string_view text) const;
    // True when some line of that level contains the text.
    bool Contains(LogLevel level, std::string_view text) const;

    std::vector<Line> lines;
};

}  // namespace Engine
