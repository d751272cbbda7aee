#include "engine/platform/PreferenceStore.h"

#include <exception>

#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"

namespace Engine {

namespace {
// A file name as it can be shown: quoted, with control bytes (a NUL among them) written as \xHH.
std::string Printable(const std::string& name) {
    std::string out = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}
}  // namespace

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

int PreferenceStore::FinishPending(FileSystem& files, const PendingCheck& check) {
    int written = 0;
    for (const std::string& name : PendingNames()) {
        std::optional<std::string> contents = Pending(name);
        if (!contents) {
            continue;
        }
        if (std::string reason = check ? check(name, *contents) : std::string(); !reason.empty()) {
            SetAside(name, reason);
            Log::Warning("Set aside the save of " + Printable(name) + " left pending in " + storeFileName +
                         ", never to be written: " + reason + " (kept as " + _lastSetAside + ")");
            continue;
        }
        if (Replace(FileChange{name, std::move(*contents)}, files)) {
            ++written;
        }
    }
    return written;
}

void PreferenceStore::SetAside(const std::string& name, const std::string& reason) {
    std::string key;
    for (int n = 1; key.empty() || HasKey(key); ++n) {
        key = "setAsideSave" + std::to_string(n);
    }
    const std::optional<std::string> contents = Pending(name);
    SetString(key, "name: " + Printable(name) + "\nreason: " + reason + "\n" + contents.value_or(""));
    MarkDone(name);
    _lastSetAside = key;
}

}  // namespace Engine
