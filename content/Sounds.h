#pragma once

#include "engine/audio/AudioClip.h"

namespace Content {

// The game's sounds, synthesized at start (there are no sound files): each clip built from sine partials
// and filtered noise with smooth envelopes, peaks well below full scale, the loops seamless.
class Sounds {
public:
    // Clip names, as the audio sources name them.
    static constexpr const char* kGrind = "grind";           ///< Loop: the knife grinding the stone.
    static constexpr const char* kClick = "click";           ///< A button or toggle.
    static constexpr const char* kCoin = "coin";             ///< A purchase.
    static constexpr const char* kChime = "chime";           ///< The order is scored Great or Perfect.
    static constexpr const char* kSoftChime = "soft-chime";  ///< The order is scored Good or Rough.
    static constexpr const char* kCrack = "crack";           ///< A cut reached into the target gem.
    static constexpr const char* kMusic = "music";           ///< Loop: the calm music of every screen.

    // Builds every clip and registers it with the current audio system.
    static void Register();

    static Engine::AudioClip Grind();
    static Engine::AudioClip Click();
    static Engine::AudioClip Coin();
    static Engine::AudioClip Chime();
    static Engine::AudioClip SoftChime();
    static Engine::AudioClip Crack();
    static Engine::AudioClip Music();
};

}  // namespace Content
