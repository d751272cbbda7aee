#pragma once

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/fx/Vibrate.h"

namespace Game::FX {

// Warns when a cut reaches into the target gem: the part of the gem's ghost below the knife plane
// flashes red and fades over flashTime, the crack sounds and the device vibrates (Vibrate keeps to the
// setting). Check runs after each cut (the cutter's onCut); a face warns again only when a cut goes
// deeper than the deepest so far on it by more than depthToWarn, and NextFace starts a face afresh.
class CutIntoGemFlash : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> gem;         ///< The ghost of the target gem, with a mesh filter.
    Engine::Ref<Engine::GameObject> knifePlane;  ///< The cut is the horizontal plane through it.
    Engine::Ref<Engine::AudioSource> crack;      ///< May be unset.
    Engine::Ref<Vibrate> vibrate;                ///< May be unset.
    Engine::Color flashColor{1.0f, 0.15f, 0.12f, 0.85f};
    float flashTime = 0.6f;     ///< Seconds.
    float depthToWarn = 0.02f;  ///< Metres into the gem.

    void SetGem(Engine::GameObject* instance) { gem = instance; }
    void Check();
    void NextFace(int /*face*/) { _deepest = 0; }

    void OnFrame() override;

    int Warnings() const { return _warnings; }
    // The red part of the ghost; unset before the first warning.
    Engine::GameObject* Flash() const { return _flash.Get(); }

private:
    Engine::Ref<Engine::GameObject> _flash;
    std::shared_ptr<Engine::Material> _material;
    float _deepest = 0;  ///< Metres into the gem on this face.
    float _shown = -1;   ///< Seconds since the flash began; negative while none shows.
    int _warnings = 0;
};

}  // namespace Game::FX
