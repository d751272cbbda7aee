#include "engine/platform/PreferenceStore.h"

#include <exception>

#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

namespace Engine {

bool PreferenceStore::Replace(const FileChange& change, FileSystem& files) {
    try {
        files.Write(change.name, change.contents);
    } catch (const std::exception& error) {
        EngineContext::Current().saves.NoteFailure(error);
        return false;
    }
    try {
        MarkDone(change.name);
    } catch (const std::exception& error) {
        // The file is in place; its pending copy, the same contents, is written again at the next start.
        Log::Warning("Saved " + change.name + " but could not mark it done: " + error.what());
    }
    EngineContext::Current().saves.NoteSuccess(change.name);
    return true;
}

bool PreferenceStore::Commit(std::span<const FloatChange> floats, std::span<const FileChange> changes,
                             FileSystem& files) {
    try {
        Stage(floats, changes);
    } catch (const std::exception& error) {
        EngineContext::Current().saves.NoteFailure(error);
        throw;
    }
    EngineContext::Current().saves.NoteSuccess(storeFileName);
    bool allWritten = true;
    for (const FileChange& change : changes) {
        allWritten = Replace(change, files) && allWritten;
    }
    return allWritten;
}

int PreferenceStore::FinishPending(FileSystem& files) {
    int written = 0;
    for (const std::string& name : PendingNames()) {
        std::optional<std::string> contents = Pending(name);
        if (contents && Replace(FileChange{name, std::move(*contents)}, files)) {
            ++written;
        }
    }
    return written;
}

}  // namespace Engine
