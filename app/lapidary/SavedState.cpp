/*
 * Copies the saved state out of the current stores into a snapshot, and builds fresh in-memory
 * stores from such a snapshot. Both directions walk the same key and file tables, so an entry
 * outside the tables is neither captured nor restored. What a store lacks is left out of the
 * snapshot and stays absent in the rebuilt stores.
 */
#include "app/lapidary/SavedState.h"

#include <memory>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"

namespace {
// The preference keys by the type the game reads them as.
constexpr const char* kIntKeys[] = {"soundEnabled", "vibrationEnabled", "firstLaunch"};
// A key belongs in one table: Capture reads it with that table's getter and InstallInMemory writes
// it with the matching setter.
constexpr const char* kFloatKeys[] = {"cashAmount", "score"};
constexpr const char* kStringKeys[] = {"playerName", "colorTheme"};
// With the cut in progress, so that a run started on a cut to take up again replays as it went.
constexpr const char* kFiles[] = {"AcceptedOrders.json",   "GemMaterials.json",  "GemShapes.json",
                                  "JewelryMaterials.json", "JewelryShapes.json", "RawStoneShapes.json",
                                  "CutInProgress.json"};
}  // namespace

// Reads whichever stores are current, so it must run before InstallInMemory if the player's own
// state is wanted.
InputRecord::Snapshot SavedState::Capture() {
    InputRecord::Snapshot s;
    const Engine::PreferenceStore& prefs = Engine::Platform::Preferences();
    for (const char* key : kIntKeys) {
        // Keeps a missing key apart from a stored zero: a score of 0 gets an entry, a score never
        // saved gets none.
        if (prefs.HasKey(key)) {
            s.ints[key] = prefs.GetInt(key);
        }
    }
    for (const char* key : kFloatKeys) {
        if (prefs.HasKey(key)) {
            s.floats[key] = prefs.GetFloat(key);
        }
    }
    for (const char* key : kStringKeys) {
        if (prefs.HasKey(key)) {
            s.strings[key] = prefs.GetString(key);
        }
    }
    for (const char* name : kFiles) {
        // A catalogue read from its pending entry while it has one, as the game does.
        if (auto pending = prefs.PendingContents(name, Engine::Platform::Files())) {
            s.files[name] = std::move(*pending);
        } else if (auto contents = Engine::Platform::Files().Read(name)) {
            s.files[name] = std::move(*contents);
        }
    }
    return s;
}

// Pending contents that Capture found are written here as plain files.
void SavedState::InstallInMemory(const InputRecord::Snapshot& snapshot) {
    auto files = std::make_unique<Engine::MemoryFileSystem>();
    for (const char* name : kFiles) {
        if (const auto it = snapshot.files.find(name); it != snapshot.files.end()) {
            files->Write(name, it->second);
        }
    }
    auto prefs = std::make_unique<Engine::MemoryPreferenceStore>();
    for (const char* key : kIntKeys) {
        if (const auto it = snapshot.ints.find(key); it != snapshot.ints.end()) {
            prefs->SetInt(key, it->second);
        }
    }
    for (const char* key : kFloatKeys) {
        if (const auto it = snapshot.floats.find(key); it != snapshot.floats.end()) {
            prefs->SetFloat(key, it->second);
        }
    }
    for (const char* key : kStringKeys) {
        if (const auto it = snapshot.strings.find(key); it != snapshot.strings.end()) {
            prefs->SetString(key, it->second);
        }
    }
    // Swapped in only once both stores are filled; an exception while filling leaves the current
    // ones in place.
    Engine::Platform::SetFiles(std::move(files));
    Engine::Platform::SetPreferences(std::move(prefs));
}
