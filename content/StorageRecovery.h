#pragma once

#include <string>
#include <vector>

namespace Content {

// Start-up check of the saved progress, item by item: a catalogue whose saved contents cannot be read is
// kept aside (its text as "<file>.damaged", or "<file>.damaged-N" when that name is taken, never
// deleted) and saved again as authored, so the game starts with it afresh while every other item stays
// as saved. Reset wipes the saved progress for a new start.
class StorageRecovery {
public:
    // Checks every catalogue; returns the player's words for the parts that were set aside ("your
    // accepted orders"), in catalogue order. Call after Catalogues::Register and before the first scene.
    static std::vector<std::string> CheckCatalogues();

    // The notice for the player about the parts set aside; empty for none.
    static std::string Notice(const std::vector<std::string>& parts);

    // Tells the player through the save notice (Engine::Platform::Saves()) and the log.
    static void Tell(const std::vector<std::string>& parts);

    // Removes every catalogue file, the level in progress and the analytics log, deletes every
    // preference and registers the authored catalogues again: the game as on its first launch. Files
    // kept aside stay.
    static void Reset();

    // A free name for a copy of `name` kept aside, for `exists` telling which names are taken.
    template <class Exists>
    static std::string AsideName(const std::string& name, Exists exists) {
        std::string aside = name + ".damaged";
        for (int n = 2; exists(aside) && n < 1000; ++n) {
            aside = name + ".damaged-" + std::to_string(n);
        }
        return aside;
    }
};

}  // namespace Content
