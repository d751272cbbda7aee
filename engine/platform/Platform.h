#pragma once

#include <memory>

#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/SaveStatus.h"
#include "engine/platform/Vibrator.h"

namespace Engine {

// The platform services the game uses, reachable from anywhere.
// The current EngineContext owns the services. Until one is set, an in-memory default is used
// (MemoryFileSystem, MemoryPreferenceStore, RecordingVibrator), so code and tests work without any setup.
// References from the getters stay valid until that service is replaced or Reset is called.
class Platform {
public:
    static FileSystem& Files();
    static PreferenceStore& Preferences();
    static Vibrator& Vibration();
    // Failed saves of this run and the notice for the player.
    static SaveStatus& Saves();
    // The lock on the data directory the files and preferences live in; nullptr when none is held
    // (tests, in-memory services).
    static const DataDirectoryLock* DataLock();

    // Each installs the service (nullptr: a fresh default on next use) and hands back the previous one,
    // which is destroyed unless the caller keeps it; nullptr when no service had been used or set yet.
    static std::unique_ptr<FileSystem> SetFiles(std::unique_ptr<FileSystem> files);
    static std::unique_ptr<PreferenceStore> SetPreferences(std::unique_ptr<PreferenceStore> preferences);
    static std::unique_ptr<Vibrator> SetVibration(std::unique_ptr<Vibrator> vibrator);
    static std::unique_ptr<DataDirectoryLock> SetDataLock(std::unique_ptr<DataDirectoryLock> lock);

    // Destroys every service (releasing the lock) and goes back to fresh defaults.
    static void Reset();
};

}  // namespace Engine
