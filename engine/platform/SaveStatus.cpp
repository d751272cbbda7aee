/*
 * Keeps one current player notice and a count of repeated save failures, logging each event as it
 * arrives.
 */
#include "engine/platform/SaveStatus.h"

#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/SaveError.h"

namespace Engine {

void SaveStatus::NoteFailure(const std::exception& error) {
    const auto* saveError = dynamic_cast<const SaveError*>(&error);
    ++_failures;
    ++_noticeId;
    _notice = "Could not save: " + (saveError != nullptr ? saveError->reason() : std::string("write failed"));
    // This comparison needs the previous message, so it runs before _lastError is overwritten:
    // errors A, A, B give 1, 2, 1.
    _inARow = _inARow > 0 && _lastError == error.what() ? _inARow + 1 : 1;
    _lastError = error.what();
    Log::Error(_notice + " (" + _lastError + ")");
}

void SaveStatus::Tell(std::string notice) {
    ++_noticeId;
    _notice = std::move(notice);
    Log::Warning(_notice);
}

void SaveStatus::NoteSuccess(std::string_view what) {
    if (!what.empty() && _lastError.find(what) != std::string::npos) {
        _inARow = 0;
    }
}

// _noticeId keeps its value, so the next notice still gets a new id.
void SaveStatus::Clear() {
    _failures = 0;
    _inARow = 0;
    _notice.clear();
    _lastError.clear();
}

}  // namespace Engine
