#include "engine/platform/MemoryFileSystem.h"

#include <stdexcept>

namespace Engine {

MemoryFileSystem::MemoryFileSystem(std::filesystem::path root) : _root(std::move(root)) {}

std::optional<std::string> MemoryFileSystem::Read(std::string_view name) const {
    ValidateName(name);
    auto it = _files.find(name);
    if (it == _files.end()) {
        return std::nullopt;
    }
    return it->second;
}

void MemoryFileSystem::Write(std::string_view name, std::string_view contents) {
    ValidateName(name);
    if (failWrites) {
        throw std::runtime_error("Cannot write '" + (_root / name).string() + "': writes are set to fail");
    }
    auto it = _files.find(name);
    if (it == _files.end()) {
        _files.emplace(std::string(name), std::string(contents));
    } else {
        it->second.assign(contents);
    }
}

void MemoryFileSystem::Append(std::string_view name, std::string_view contents) {
    ValidateName(name);
    if (failWrites) {
        throw std::runtime_error("Cannot append to '" + (_root / name).string() +
                                 "': writes are set to fail");
    }
    auto it = _files.find(name);
    if (it == _files.end()) {
        _files.emplace(std::string(name), std::string(contents));
    } else {
        it->second.append(contents);
    }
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
    _files.erase(it);
    return true;
}

std::filesystem::path MemoryFileSystem::Root() const {
    return _root;
}

}  // namespace Engine
