#pragma once

#include "app/lapidary/InputRecord.h"

// The saved state a run plays from: the player's preferences and the catalogue files.
class SavedState {
public:
    // What the current stores hold now.
    static InputRecord::Snapshot Capture();
    // Makes fresh in-memory stores holding `snapshot` the current ones: the saved state on disk (or in
    // the browser) is neither read nor written from then on.
    static void InstallInMemory(const InputRecord::Snapshot& snapshot);
};
