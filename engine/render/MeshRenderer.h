#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

// Draws its object's mesh; sub-mesh i uses materials[i].
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<const Material>> materials;
    bool visible = true;
};

}  // namespace Engine
