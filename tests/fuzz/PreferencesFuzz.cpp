// The preference store over an arbitrary database file: opening and reading either fail with an error
// or give values, and a value written then reads back as written.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/data/PlayerPreferences.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {
// The process id in the name keeps fuzzing processes that run side by side out of each other's
// directory. The error_code form of is_directory gives false instead of throwing where /dev/shm
// does not exist, and the system's temporary directory is used then.
std::filesystem::path Directory() {
    const std::filesystem::path shm = "/dev/shm";
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
    return base / ("lapidary-fuzz-preferences-" + std::to_string(::getpid()));
}

// Aborts rather than throws, so that a wrong value cannot end up in the catch below, which accepts
// a runtime_error as a proper refusal.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = Directory();
    // Starts each input from an empty directory, or files left beside the last database could
    // change the result and a crash would not repeat from its input alone.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "prefs.sqlite";
    // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
    // file before the store opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using Core::Data::PlayerPreferences;
    try {
        Engine::Platform::SetPreferences(std::make_unique<Engine::SqlitePreferenceStore>(path));
        PlayerPreferences::IsFirstLaunch();
        PlayerPreferences::GetPlayerName();
        PlayerPreferences::GetSoundEnabled();
        PlayerPreferences::GetVibrationEnabled();
        PlayerPreferences::GetCashAmount();
        PlayerPreferences::GetScore();
        PlayerPreferences::GetColorTheme();

        // 123.5 has an exact binary form, so the comparison after it can ask for equality.
        PlayerPreferences::SetCashAmount(123.5f);
        Check(PlayerPreferences::GetCashAmount() == 123.5f);
        PlayerPreferences::SetPlayerName("fuzz");
        Check(PlayerPreferences::GetPlayerName() == "fuzz");
        PlayerPreferences::SetSoundEnabled(false);
        Check(!PlayerPreferences::GetSoundEnabled());
    } catch (const std::runtime_error&) {
    }
    // Reached after a refusal too. It takes the store away from the platform before the next input
    // deletes the directory under it.
    Engine::Platform::SetPreferences(nullptr);
    return 0;
}
