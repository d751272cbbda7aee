#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Game::FX {

// A piece cut off the stone, for show only: it falls under gravity with a little spin and fades out,
// then destroys its object. It has no collider or tag, so it never touches the stone, the knife or the
// score, and it draws nothing from the shared random generator.
class FallingSlice : public Engine::Component {
public:
    Engine::Vector3 velocity;  ///< Metres per second.
    Engine::Vector3 spinAxis{1, 0, 0};
    float spinRate = 90;    ///< Degrees per second.
    float gravity = 9.81f;  ///< Metres per second squared, downwards.
    float lifetime = 1.2f;  ///< Seconds until it has faded out and is destroyed.

    // A show-only copy of `piece` (its mesh and look, at its pose in the world), falling away from where
    // it was cut; `variant` varies the drift and spin from one slice to the next. Nothing when the piece
    // has no mesh to show.
    static FallingSlice* Drop(Engine::GameObject& piece, int variant);

    void OnFrame() override;

    float Age() const { return _age; }

private:
    std::vector<std::shared_ptr<Engine::Material>> _materials;  ///< Own copies, faded.
    std::vector<float> _alpha;                                  ///< Their alpha at the start.
    float _age = 0;
};

}  // namespace Game::FX
