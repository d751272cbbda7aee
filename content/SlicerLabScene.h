#pragma once

namespace Engine {
class World;
}

namespace Content {

// Development scene of the plane slicer's tools, meant for a desktop window (landscape camera). On a
// floor tagged "Safe" stand, from left to right: "Sphere", cut by DrawCut along a line drawn with the
// mouse; "Box", cut horizontally by MouseClickCut where it is clicked; "Crop Stone", cropped by
// TestCutterV3 at the height of "Crop Knife"; and "Triangle Viewer", shown triangle by triangle by
// MeshAutoTriangles. "Slicer Lab Tools" holds the tools and the keys that drive them (see
// Temporary::SlicerLabTools; DrawCut is active at start). The camera ("Main Camera", at negative z looking
// along +z, so that DrawCut's points lie on the plane z = 0) cycles its background through a gradient.
void BuildSlicerLabScene(Engine::World& world);

}  // namespace Content
