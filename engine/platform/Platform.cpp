/*
 * Platform keeps no state of its own: every call reaches into the current EngineContext. The
 * getters for files, preferences and vibration go through Get, which fills an empty slot on
 * demand, while the setters swap the slot's pointer and return what it held. Reset empties the
 * slots in an order that keeps the data lock until the end.
 */
#include "engine/platform/Platform.h"

#include <utility>

#include "engine/platform/EngineContext.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RecordingVibrator.h"

namespace Engine {

namespace {

// The service, creating the default on first use.
template <typename Default, typename Service>
Service& Get(std::unique_ptr<Service>& service) {
    // A slot emptied by a setter given nullptr, or by Reset, is refilled here, so the next getter
    // call builds a new default instead of dereferencing null.
    if (!service) {
        service = std::make_unique<Default>();
    }
    return *service;
}

}  // namespace

FileSystem& Platform::Files() {
    return Get<MemoryFileSystem>(EngineContext::Current().files);
}

PreferenceStore& Platform::Preferences() {
    return Get<MemoryPreferenceStore>(EngineContext::Current().preferences);
}

Vibrator& Platform::Vibration() {
    return Get<RecordingVibrator>(EngineContext::Current().vibration);
}

SaveStatus& Platform::Saves() {
    return EngineContext::Current().saves;
}

// Creates nothing, unlike the service getters: a lock has no default, so callers must handle
// nullptr.
const DataDirectoryLock* Platform::DataLock() {
    return EngineContext::Current().dataLock.Get();
}

std::unique_ptr<DataDirectoryLock> Platform::SetDataLock(std::unique_ptr<DataDirectoryLock> lock) {
    return EngineContext::Current().dataLock.Exchange(std::move(lock));
}

std::unique_ptr<FileSystem> Platform::SetFiles(std::unique_ptr<FileSystem> files) {
    return std::exchange(EngineContext::Current().files, std::move(files));
}

std::unique_ptr<PreferenceStore> Platform::SetPreferences(std::unique_ptr<PreferenceStore> preferences) {
    return std::exchange(EngineContext::Current().preferences, std::move(preferences));
}

std::unique_ptr<Vibrator> Platform::SetVibration(std::unique_ptr<Vibrator> vibrator) {
    return std::exchange(EngineContext::Current().vibration, std::move(vibrator));
}

void Platform::Reset() {
    EngineContext& context = EngineContext::Current();
    context.vibration.reset();
    context.preferences.reset();
    context.files.reset();
    context.saves.Clear();
    // Last: the services above may still have been writing under it.
    context.dataLock.Reset();
}

}  // namespace Engine
