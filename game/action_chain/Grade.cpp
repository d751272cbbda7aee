/*
 * Grades an accuracy by testing the lower bounds from the highest down, so the first match is the
 * best grade earned, and supplies the grades' display names.
 */
#include "game/action_chain/Grade.h"

namespace Game::ActionChain {

Grade::Kind Grade::Of(float accuracy) {
    if (accuracy >= 97) {
        return Kind::Perfect;
    }
    if (accuracy >= 90) {
        return Kind::Great;
    }
    if (accuracy >= 75) {
        return Kind::Good;
    }
    if (accuracy >= 40) {
        return Kind::Rough;
    }
    // NaN ends up here because it fails every comparison above.
    return Kind::Ruined;
}

const char* Grade::Name(Kind kind) {
    switch (kind) {
        case Kind::Perfect:
            return "Perfect";
        case Kind::Great:
            return "Great";
        case Kind::Good:
            return "Good";
        case Kind::Rough:
            return "Rough";
        case Kind::Ruined:
            break;
    }
    return "Ruined";
}

}  // namespace Game::ActionChain
