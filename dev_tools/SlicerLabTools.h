#pragma once

#include "dev_tools/MeshAutoTriangles.h"
#include "dev_tools/TestCutterV3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "mesh_slicer/DrawCut.h"
#include "mesh_slicer/MouseClickCut.h"

namespace Temporary {

// Development aid of the slicer lab scene. DrawCut and MouseClickCut both act on the left mouse button,
// so only one of them is enabled at a time; keys drive the other tools. Key codes are the ASCII codes of
// the characters:
//
//   1       DrawCut only (draw a line across the object to cut it)
//   2       MouseClickCut only (click an object to cut it)
//   0       neither mouse tool
//   C       TestCutterV3::Cut: crop its victim at the knife's height
//   W / S   raise / lower TestCutterV3's knife by knifeStep
//   T       MeshAutoTriangles::Step: show one more triangle
//
// Tools that are not set are skipped. The keys are read every frame.
class SlicerLabTools : public Engine::Component {
public:
    enum class Tool { None, DrawCut, MouseClickCut };

    static constexpr int kNoToolKey = '0';
    static constexpr int kDrawCutKey = '1';
    static constexpr int kMouseClickCutKey = '2';
    static constexpr int kCropKey = 'C';
    static constexpr int kKnifeUpKey = 'W';
    static constexpr int kKnifeDownKey = 'S';
    static constexpr int kStepKey = 'T';

    Engine::Ref<MeshSlicer::DrawCut> drawCut;
    Engine::Ref<MeshSlicer::MouseClickCut> mouseClickCut;
    Engine::Ref<TestCutterV3> testCutter;
    Engine::Ref<MeshAutoTriangles> autoTriangles;
    Tool startTool = Tool::DrawCut;  ///< The mouse tool enabled when the scene starts.
    float knifeStep = 0.1f;          ///< Metres per press of W or S.

    void OnStart() override;
    void OnFrame() override;

    // Enables the chosen mouse tool and disables the other.
    void Select(Tool tool);
    Tool ActiveTool() const { return _activeTool; }

private:
    void MoveKnife(float dy);

    Tool _activeTool = Tool::None;
};

}  // namespace Temporary
