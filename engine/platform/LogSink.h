#pragma once

#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

// Receives every line written through Log.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

}  // namespace Engine
