/*
 * Reads input records from text or a file and writes them out, turning each handled failure into a
 * reason in `error`. Load checks the file itself and leaves the content to Parse, so text from any
 * source meets the same conditions before a replay starts.
 */
#include "app/lapidary/ReplayFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "content/Scenes.h"
#include "engine/platform/NativeFileSystem.h"

std::optional<InputRecord> ReplayFiles::Parse(std::string_view text, const Engine::SceneRegistry& scenes,
                                              std::string& error) {
    std::optional<InputRecord> record = InputRecord::Decode(text, error);
    if (!record) {
        return std::nullopt;
    }
    // A replay has to repeat the run exactly, so a record from other content is refused here
    // instead of diverging midway.
    if (record->contentVersion != Content::kContentVersion) {
        error = "it was recorded by content version " + std::to_string(record->contentVersion) +
                " and this game is version " + std::to_string(Content::kContentVersion);
        return std::nullopt;
    }
    if (!scenes.Contains(record->scene)) {
        error = "it starts in a scene this game does not have";
        return std::nullopt;
    }
    return record;
}

std::optional<InputRecord> ReplayFiles::Load(const std::string& path, const Engine::SceneRegistry& scenes,
                                             std::string& error) {
    std::error_code ec;
    // Keeps out directories, and also pipes and devices, which have no size to check before
    // reading.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "it is not a regular file";
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is never loaded into memory.
    if (ec || size > InputRecord::kMaxTextSize) {
        error = "it is larger than " + std::to_string(InputRecord::kMaxTextSize >> 20) + " MiB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open is neither good nor at its end, so it is caught here too.
    if (!in.good() && !in.eof()) {
        error = "it cannot be read";
        return std::nullopt;
    }
    return Parse(text, scenes, error);
}

bool ReplayFiles::Save(const std::string& path, const InputRecord& record, std::string& error) {
    try {
        // Made absolute so that a bare name such as run.txt has a parent, the current directory,
        // to open the file system on.
        const std::filesystem::path target = std::filesystem::absolute(path);
        Engine::NativeFileSystem files(target.parent_path());
        files.Write(target.filename().string(), record.Encode());
        return true;
    } catch (const std::exception& e) {
        // Encoding and path errors land here as well, so the caller sees false and a reason, not
        // an exception.
        error = e.what();
        return false;
    }
}
