#pragma once

#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LogSink.h"

namespace Engine {

// Diagnostic log. Lines go to the current sink; the default sink writes "[level] message" to stderr,
// because stdout carries the game's machine-readable output; it drops debug lines unless the environment
// has LAPIDARY_LOG=debug.
class Log {
public:
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink in the current EngineContext; the caller keeps it alive while it is installed.
    // nullptr restores the default sink.
    // Returns the sink that was installed before, nullptr meaning the default one.
    static LogSink* SetSink(LogSink* sink);

    // Replaces {0}, {1}, ... in the pattern by the arguments, each streamed through operator<<.
    // A placeholder whose index has no argument, and any other brace, is left as it is.
    template <typename... Args>
    static std::string Format(std::string_view pattern, const Args&... args) {
        std::vector<std::string> texts;
        texts.reserve(sizeof...(args));
        (texts.push_back(ToText(args)), ...);
        return FormatTexts(pattern, texts);
    }

    static std::string FormatTexts(std::string_view pattern, std::span<const std::string> args);

private:
    template <typename T>
    static std::string ToText(const T& value) {
        std::ostringstream stream;
        stream << value;
        return std::move(stream).str();
    }
};

}  // namespace Engine
