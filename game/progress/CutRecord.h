#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Plane.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::Progress {

// A level in progress, saved at each cut and each new face: the accepted order it is for (its number and
// the raw stone picked), the face the player is at and the cut planes applied so far, in the stone's own
// space and in order. The cutter is deterministic, so the planes applied to the raw stone give the same
// stone again; its volume and vertex count after the last cut are kept to tell.
//
// Stored as the file "CutInProgress.json", replaced atomically at each save but not synced to the disk:
// it moves no cash, and a save per cut must not stall the frame. A crash of the game leaves the previous
// record or this one; one torn by a power cut is set aside by Load. A copy a commit of the preference
// store left pending is read first.
struct CutRecord {
    static inline const std::string fileName = "CutInProgress.json";

    int order = 0;
    std::string rawStone;
    int face = 0;
    std::vector<Engine::Plane> planes;
    float volume = 0;
    int vertices = 0;

    std::string Text() const;
    // Throws std::runtime_error naming what is wrong.
    static CutRecord Parse(std::string_view text);

    // The saved record; nullopt when there is none. One that cannot be read is kept aside under
    // "CutInProgress.json.damaged", logged and counts as none.
    static std::optional<CutRecord> Load();
    // Throws std::runtime_error naming the file when it cannot be written; the last record stays.
    void Save() const;
    // No record left; a failure is logged only (a stale record is never resumed for another order).
    static void Discard();

    // Whether it continues `orders`' last order: that order is not completed, has this number and
    // this raw stone.
    bool Continues(const Models::AcceptedOrdersModel& orders) const;
    // The saved record when it continues the last accepted order (loaded here), else nullopt.
    static std::optional<CutRecord> Resumable(Models::AcceptedOrdersModel& orders);
};

}  // namespace Game::Progress
