/*
 * Turns key presses into tool changes, knife moves and single calls on other development
 * components. OnStart and the number keys both go through Select, which keeps _activeTool and the
 * enabled flags of the two mouse tools in agreement.
 */
#include "dev_tools/SlicerLabTools.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Temporary {

using Engine::Input;

void SlicerLabTools::OnStart() {
    Select(startTool);
}

void SlicerLabTools::OnFrame() {
    // The keys are tested independently, so when 0 and 1 go down in the same frame the later test
    // wins and DrawCut ends up active.
    if (Input::GetKeyDown(kNoToolKey)) {
        Select(Tool::None);
    }
    if (Input::GetKeyDown(kDrawCutKey)) {
        Select(Tool::DrawCut);
    }
    if (Input::GetKeyDown(kMouseClickCutKey)) {
        Select(Tool::MouseClickCut);
    }
    if (Input::GetKeyDown(kKnifeUpKey)) {
        MoveKnife(knifeStep);
    }
    if (Input::GetKeyDown(kKnifeDownKey)) {
        MoveKnife(-knifeStep);
    }
    if (Input::GetKeyDown(kCropKey) && testCutter) {
        testCutter->Cut();
    }
    if (Input::GetKeyDown(kStepKey) && autoTriangles) {
        autoTriangles->Step();
    }
}

void SlicerLabTools::Select(Tool tool) {
    _activeTool = tool;
    if (drawCut) {
        drawCut->enabled = tool == Tool::DrawCut;
    }
    if (mouseClickCut) {
        mouseClickCut->enabled = tool == Tool::MouseClickCut;
    }
}

void SlicerLabTools::MoveKnife(float dy) {
    if (!testCutter || !testCutter->knife) {
        return;
    }
    Engine::Transform& knife = testCutter->knife->transform();
    knife.SetPosition(knife.position() + Engine::Vector3(0, dy, 0));
}

}  // namespace Temporary
