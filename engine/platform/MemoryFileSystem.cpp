/*
 * Keeps each file as a string with a version in a map keyed by name. Write and Append check the
 * name and the failure switch first, then go through Change, which gives the entry a new version.
 * Stamp reports that version in place of a modification time. The version counter is a plain
 * global without locking, so instances used from several threads need outside synchronisation.
 */
#include "engine/platform/MemoryFileSystem.h"

#include <stdexcept>

namespace Engine {

namespace {
// Shared by every instance, so a stamp taken on one never matches a file of another.
std::int64_t lastVersion = 0;
}  // namespace

MemoryFileSystem::MemoryFileSystem(std::filesystem::path root) : _root(std::move(root)) {}

std::optional<std::string> MemoryFileSystem::Read(std::string_view name) const {
    ValidateName(name);
    // This switch affects reading contents; Stamp and Exists still answer while it is set.
    if (failReads) {
        throw std::runtime_error("Cannot read '" + (_root / name).string() + "': reads are set to fail");
    }
    auto it = _files.find(name);
    if (it == _files.end()) {
        return std::nullopt;
    }
    return it->second.contents;
}

std::optional<FileStamp> MemoryFileSystem::Stamp(std::string_view name) const {
    ValidateName(name);
    auto it = _files.find(name);
    if (it == _files.end()) {
        return std::nullopt;
    }
    FileStamp stamp;
    stamp.size = it->second.contents.size();
    stamp.modifiedNanoseconds = it->second.version;
    return stamp;
}

// Returns the entry for the caller to edit, creating an empty one when missing. Call it after
// every check that can refuse the change, or a refused write would leave an empty file or a new
// version behind. Writing identical contents still changes the stamp.
MemoryFileSystem::File& MemoryFileSystem::Change(std::string_view name) {
    auto it = _files.find(name);
    if (it == _files.end()) {
        it = _files.emplace(std::string(name), File{}).first;
    }
    it->second.version = ++lastVersion;
    return it->second;
}

void MemoryFileSystem::Write(std::string_view name, std::string_view contents) {
    ValidateName(name);
    if (failWrites) {
        throw std::runtime_error("Cannot write '" + (_root / name).string() + "': writes are set to fail");
    }
    Change(name).contents.assign(contents);
}

void MemoryFileSystem::Append(std::string_view name, std::string_view contents) {
    ValidateName(name);
    if (failWrites) {
        throw std::runtime_error("Cannot append to '" + (_root / name).string() +
                                 "': writes are set to fail");
    }
    std::string& file = Change(name).contents;
    // Appending "cd" to "ab" gives "ab\ncd"; an empty file gets no leading line break.
    if (!file.empty() && file.back() != '\n') {
        file += '\n';
    }
    file.append(contents);
}

bool MemoryFileSystem::Exists(std::string_view name) const {
    ValidateName(name);
    return _files.contains(name);
}

bool MemoryFileSystem::Remove(std::string_view name) {
    ValidateName(name);
    auto it = _files.find(name);
    if (it == _files.end()) {
        return false;
    }
    // The counter lives outside the entry, so a file removed and written again gets a higher
    // version than before.
    _files.erase(it);
    return true;
}

std::filesystem::path MemoryFileSystem::Root() const {
    return _root;
}

}  // namespace Engine
