/*
 * Passes the victim, the knife's world position and a downward direction to the cutter's Crop.
 */
#include "dev_tools/TestCutterV3.h"

#include "engine/scene/Transform.h"
#include "mesh_slicer/Cutter.h"

namespace Temporary {

void TestCutterV3::Cut() {
    MeshSlicer::Cutter::Crop(*victim, knife->transform().position(), Engine::Vector3::Down, nullptr, true,
                             false);
}

}  // namespace Temporary
