#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace Engine {

// What this run knows about failed saves: whether any failed and the notice for the player about the
// last one ("Could not save: disk full"). Each failure is logged once, where it is noted.
class SaveStatus {
public:
    // Logs the failure and makes its notice current. The reason is a SaveError's short reason, or
    // "write failed" for any other error.
    void NoteFailure(const std::exception& error);
    // A save of `what` (a file's name) went through: when the last failure named it, the failures in a
    // row start again from none. A save of something else leaves them.
    void NoteSuccess(std::string_view what);

    // Makes `notice` current without counting a failure: news about the saved data for the player
    // (what could not be read at start). Logged as a warning.
    void Tell(std::string notice);

    bool AnyFailed() const { return _failures > 0; }
    int Failures() const { return _failures; }
    // Failures in a row with the very message of the last one (the same save, the same cause), counted
    // since a save of what it names went through.
    int FailuresInARow() const { return _inARow; }
    // The notice of the last failure; empty when none failed.
    const std::string& Notice() const { return _notice; }
    // The full message of the last failure, for logs and the exit report.
    const std::string& LastError() const { return _lastError; }
    // Rises with every failure, so a presenter can tell a new notice from one it has shown.
    std::uint64_t NoticeId() const { return _noticeId; }

    void Clear();

private:
    int _failures = 0;
    int _inARow = 0;
    std::uint64_t _noticeId = 0;
    std::string _notice;
    std::string _lastError;
};

}  // namespace Engine
