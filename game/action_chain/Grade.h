#pragma once

namespace Game::ActionChain {

// The grade of a cut from its accuracy in percent: Perfect from 97, Great from 90, Good from 75, Rough
// from 40, Ruined below (and for a value that is not a number).
class Grade {
public:
    enum class Kind { Ruined, Rough, Good, Great, Perfect };

    static Kind Of(float accuracy);
    // "Perfect", "Great", "Good", "Rough" or "Ruined".
    static const char* Name(Kind kind);
    // Whether the grade earns the full celebration (confetti and the chime).
    static bool Celebrated(Kind kind) { return kind >= Kind::Great; }
};

}  // namespace Game::ActionChain
