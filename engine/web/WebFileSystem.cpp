/*
 * Maps file names to prefixed localStorage keys and gives files the FileSystem behaviour on top of
 * single items. Every operation on a file passes through KeyOf, so names are validated before the
 * storage is touched. Write and Append both end in Put, which turns storage results into
 * SaveErrors and, after a success, records a version for the file. Stamp combines the stored size
 * with that version, which lives in memory only.
 */
#include "engine/web/WebFileSystem.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/platform/SaveError.h"
#include "engine/web/LocalStorage.h"

namespace Engine {

std::string WebFileSystem::KeyOf(std::string_view name) {
    ValidateName(name);
    std::string key = keyPrefix;
    key += name;
    return key;
}

std::optional<std::string> WebFileSystem::Read(std::string_view name) const {
    const std::string key = KeyOf(name);
    // The size is asked first so that an oversized item is refused before a buffer of its length
    // is made on this side; a missing file passes through and Get returns nullopt.
    if (const std::optional<std::uint64_t> size = LocalStorage::Size(key); size && *size > maxReadSize) {
        // Shifting by 20 divides by 1048576, turning bytes into MiB for the message.
        throw std::runtime_error("Cannot read '" + key + "': " + std::to_string(*size) +
                                 " bytes is over the limit of " + std::to_string(maxReadSize >> 20) + " MiB");
    }
    return LocalStorage::Get(key);
}

std::optional<FileStamp> WebFileSystem::Stamp(std::string_view name) const {
    const std::string key = KeyOf(name);
    const std::optional<std::uint64_t> size = LocalStorage::Size(key);
    if (!size) {
        return std::nullopt;
    }
    // The item must exist, but the version may not: a file stored by an earlier page load has no
    // entry in _versions and reports 0.
    FileStamp stamp;
    stamp.size = *size;
    const auto it = _versions.find(name);
    stamp.modifiedNanoseconds = it != _versions.end() ? it->second : 0;
    return stamp;
}

void WebFileSystem::Put(std::string_view name, std::string_view contents, const char* action) {
    const std::string key = KeyOf(name);
    switch (LocalStorage::Set(key, contents)) {
        case LocalStorage::SetResult::Done:
            break;
        case LocalStorage::SetResult::Full:
            throw SaveError("Cannot " + std::string(action) + " '" + key +
                                "': the browser's storage for this site is full (" +
                                LocalStorage::LastError() + ")",
                            "storage full");
        case LocalStorage::SetResult::NotText:
            throw SaveError(
                "Cannot " + std::string(action) + " '" + key + "': the contents are not UTF-8 text",
                "not text");
        case LocalStorage::SetResult::Unavailable:
            throw SaveError("Cannot " + std::string(action) + " '" + key +
                                "': browser storage failed: " + LocalStorage::LastError(),
                            "storage unavailable");
    }
    // Wall-clock nanoseconds, kept rising within this object even when the clock is coarse or steps back.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Reached only after a successful store, since the other cases throw. With a last version of
    // 1000, a clock reading of 900 gives 1001 and one of 5000 gives 5000, so two writes never
    // share a version.
    _lastVersion = std::max(_lastVersion + 1, now);
    _versions.insert_or_assign(std::string(name), _lastVersion);
}

void WebFileSystem::Write(std::string_view name, std::string_view contents) {
    Put(name, contents, "write");
}

void WebFileSystem::Append(std::string_view name, std::string_view contents) {
    // localStorage cannot append, so the whole item is read, extended and stored again; a missing
    // file starts out empty.
    std::string file = LocalStorage::Get(KeyOf(name)).value_or(std::string());
    // Keeps appended text on its own line: "a" plus "b" becomes "a\nb", while "a\n" plus "b" gains
    // no extra newline.
    if (!file.empty() && file.back() != '\n') {
        file += '\n';
    }
    file += contents;
    Put(name, file, "append to");
}

bool WebFileSystem::Exists(std::string_view name) const {
    return LocalStorage::Size(KeyOf(name)).has_value();
}

bool WebFileSystem::Remove(std::string_view name) {
    const bool removed = LocalStorage::Remove(KeyOf(name));
    if (removed) {
        // Forgets the version with the file, but _lastVersion stays, so a file written again under
        // this name still gets a higher version than before.
        const auto it = _versions.find(name);
        if (it != _versions.end()) {
            _versions.erase(it);
        }
    }
    return removed;
}

std::filesystem::path WebFileSystem::Root() const {
    std::string root = keyPrefix;
    // Drops the trailing slash of the prefix, because path's operator/ puts one back when a name
    // is joined.
    root.pop_back();
    return root;
}

}  // namespace Engine
