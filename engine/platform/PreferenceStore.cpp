#include "engine/platform/PreferenceStore.h"

#include <charconv>
#include <exception>
#include <stdexcept>

#include "engine/platform/ContentHash.h"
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
// A journal row that changes a file's end: this marker (no file of the game starts with a NUL), the
// kept length and its hash in hexadecimal, a line break, then the tail.
constexpr std::string_view tailMarker("\0tail ", 6);

std::string TailRow(const FileTail& tail, std::string_view contents) {
    char hash[17];
    const auto end = std::to_chars(hash, hash + sizeof hash, tail.keepHash, 16).ptr;
    std::string row(tailMarker);
    row += std::to_string(tail.keep);
    row += ' ';
    row.append(hash, end);
    row += '\n';
    row += contents;
    return row;
}

// The change a tail row holds; nullopt for a row of whole contents. Throws std::runtime_error for a
// tail row that is cut short or garbled.
std::optional<FileChange> ReadTailRow(const std::string& name, std::string_view row) {
    if (row.substr(0, tailMarker.size()) != tailMarker) {
        return std::nullopt;
    }
    row.remove_prefix(tailMarker.size());
    FileTail tail;
    const char* const end = row.data() + row.size();
    auto [afterKeep, keepError] = std::from_chars(row.data(), end, tail.keep);
    if (keepError != std::errc() || afterKeep == end || *afterKeep != ' ') {
        throw std::runtime_error("its change of the file's end is garbled");
    }
    auto [afterHash, hashError] = std::from_chars(afterKeep + 1, end, tail.keepHash, 16);
    if (hashError != std::errc() || afterHash == end || *afterHash != '\n') {
        throw std::runtime_error("its change of the file's end is garbled");
    }
    return FileChange{name, std::string(afterHash + 1, end), tail};
}

// A change of a file's end that does not fit the file it finds.
class MismatchedTail : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file a change of its end makes; throws MismatchedTail saying why when the file does not
// start as the change expects, and the file system's error when the file cannot be read.
std::string Apply(const FileChange& change, const FileSystem& files) {
    std::optional<std::string> contents = files.Read(change.name);
    if (!contents) {
        throw MismatchedTail("it changes the end of a file that is missing");
    }
    const FileTail& tail = *change.tail;
    if (contents->size() < tail.keep ||
        ContentHash::Of(std::string_view(*contents).substr(0, tail.keep)) != tail.keepHash) {
        throw MismatchedTail("it changes the end of a file whose first " + std::to_string(tail.keep) +
                             " bytes are not the ones it was made for");
    }
    contents->resize(tail.keep);
    *contents += change.contents;
    return std::move(*contents);
}

}  // namespace

std::optional<std::string> PreferenceStore::PendingContents(std::string_view name,
                                                            const FileSystem& files) const {
    std::optional<std::string> row = Pending(name);
    if (!row) {
        return std::nullopt;
    }
    try {
        if (std::optional<FileChange> change = ReadTailRow(std::string(name), *row)) {
            return Apply(*change, files);
        }
    } catch (const std::runtime_error& error) {
        throw std::runtime_error("The save of " + std::string(name) + " left pending in " + storeFileName +
                                 " cannot be read: " + error.what());
    }
    return row;
}

bool PreferenceStore::Replace(const FileChange& change, FileSystem& files) {
    try {
        if (change.tail) {
            files.WriteTail(change.name, change.tail->keep, change.contents);
        } else {
            files.Write(change.name, change.contents);
        }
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
    // Tail rows are small: only whole contents are worth not copying.
    std::vector<std::string> tailRows;
    tailRows.reserve(changes.size());
    std::vector<PendingRow> rows;
    rows.reserve(changes.size());
    for (const FileChange& change : changes) {
        if (change.tail) {
            tailRows.push_back(TailRow(*change.tail, change.contents));
            rows.push_back({change.name, tailRows.back()});
        } else {
            rows.push_back({change.name, change.contents});
        }
    }
    try {
        Stage(floats, rows);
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
        // A change of the file's end is checked as the file it makes, and written as it is.
        std::optional<FileChange> tail;
        std::string reason;
        std::string whole;
        // A file that cannot be read now leaves the row pending: the error ends the start, and a later
        // one applies the row. Only a row that does not fit its file is set aside.
        try {
            tail = ReadTailRow(name, *contents);
        } catch (const std::runtime_error& error) {
            reason = error.what();
        }
        if (tail && reason.empty()) {
            try {
                whole = Apply(*tail, files);
            } catch (const MismatchedTail& error) {
                reason = error.what();
            }
        }
        if (reason.empty() && check) {
            reason = check(name, tail ? whole : *contents);
        }
        if (!reason.empty()) {
            SetAside(name, reason);
            Log::Warning("Set aside the save of " + Printable(name) + " left pending in " + storeFileName +
                         ", never to be written: " + reason + " (kept as " + _lastSetAside + ")");
            continue;
        }
        std::string().swap(whole);
        if (Replace(tail ? std::move(*tail) : FileChange{name, std::move(*contents)}, files)) {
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
