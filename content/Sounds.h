#pragma once

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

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
    static constexpr const char* kSnap = "snap";             ///< The wheel settles on a stone.
    static constexpr const char* kTurn = "turn";  ///< The stone turns to its next face; the jewelry turns.
    static constexpr const char* kTick = "tick";  ///< A step of a counter or bar filling.
    static constexpr const char* kConfetti = "confetti";  ///< The confetti's pops.
    static constexpr const char* kClink = "clink";        ///< The gem drops into its setting.
    static constexpr const char* kGlint = "glint";        ///< A perfect setting sparkles.

    static constexpr float kMusicVolume = 1.0f;  ///< The music source's volume.

    // A source for `clip` on `object` that plays when asked (not on awake) and follows the sounds' switch.
    static Engine::AudioSource& Attach(Engine::GameObject& object, const char* clip);

    // Builds every clip and registers it with the current audio system.
    static void Register();

    static Engine::AudioClip Grind();
    static Engine::AudioClip Click();
    static Engine::AudioClip Coin();
    static Engine::AudioClip Chime();
    static Engine::AudioClip SoftChime();
    static Engine::AudioClip Crack();
    static Engine::AudioClip Snap();
    static Engine::AudioClip Turn();
    static Engine::AudioClip Tick();
    static Engine::AudioClip Confetti();
    static Engine::AudioClip Clink();
    static Engine::AudioClip Glint();
    // The same seed makes the same music.
    static Engine::AudioClip Music(std::uint32_t seed = kMusicSeed);
    static constexpr std::uint32_t kMusicSeed = 11;
};

}  // namespace Content
