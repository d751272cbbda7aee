#include "engine/platform/Platform.h"

#include <utility>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RecordingVibrator.h"

namespace Engine {

namespace {

std::unique_ptr<FileSystem> installedFiles;
std::unique_ptr<PreferenceStore> installedPreferences;
std::unique_ptr<Vibrator> installedVibrator;
std::unique_ptr<DataDirectoryLock> installedLock;
SaveStatus saveStatus;

// The service, creating the default on first use.
template <typename Default, typename Service>
Service& Get(std::unique_ptr<Service>& service) {
    if (!service) {
        service = std::make_unique<Default>();
    }
    return *service;
}

}  // namespace

FileSystem& Platform::Files() {
    return Get<MemoryFileSystem>(installedFiles);
}

PreferenceStore& Platform::Preferences() {
    return Get<MemoryPreferenceStore>(installedPreferences);
}

Vibrator& Platform::Vibration() {
    return Get<RecordingVibrator>(installedVibrator);
}

SaveStatus& Platform::Saves() {
    return saveStatus;
}

const DataDirectoryLock* Platform::DataLock() {
    return installedLock.get();
}

std::unique_ptr<DataDirectoryLock> Platform::SetDataLock(std::unique_ptr<DataDirectoryLock> lock) {
    return std::exchange(installedLock, std::move(lock));
}

std::unique_ptr<FileSystem> Platform::SetFiles(std::unique_ptr<FileSystem> files) {
    return std::exchange(installedFiles, std::move(files));
}

std::unique_ptr<PreferenceStore> Platform::SetPreferences(std::unique_ptr<PreferenceStore> preferences) {
    return std::exchange(installedPreferences, std::move(preferences));
}

std::unique_ptr<Vibrator> Platform::SetVibration(std::unique_ptr<Vibrator> vibrator) {
    return std::exchange(installedVibrator, std::move(vibrator));
}

void Platform::Reset() {
    installedFiles.reset();
    installedPreferences.reset();
    installedVibrator.reset();
    saveStatus.Clear();
    // Last: the services above may still have been writing under it.
    installedLock.reset();
}

}  // namespace Engine
