/*
 * Checks the text of a face counter, first by calling the panel directly and then by letting a
 * face rotator drive it through events. The fixture puts the label and the panel on one object.
 * The later tests give a stone a mesh with a known set of normals and connect the rotator's events
 * to the panel before initialising the rotator, because the first text comes out of the init
 * event.
 */
#include "ui/FacesProgressPanel.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "core/movement/RotateByFaces.h"
#include "engine/render/MeshFilter.h"
#include "tests/support/WorldTest.h"

namespace {

class FacesProgressPanelTest : public TestSupport::WorldTest {
protected:
    // Members are initialised in declaration order before this body runs, so panelObject and panel
    // already exist here.
    FacesProgressPanelTest() { panel.facesCompletedText = panelObject.AddComponent<Engine::Text>(); }

    const std::string& Shown() const { return panel.facesCompletedText->text; }

    Engine::GameObject& panelObject = world.CreateObject("Faces");
    UI::FacesProgressPanel& panel = panelObject.AddComponent<UI::FacesProgressPanel>();
};

TEST_F(FacesProgressPanelTest, ShowsFaceNumberSlashTotal) {
    panel.Init(5);
    EXPECT_EQ(Shown(), "1 / 5");
    panel.UpdateCurrentFace(0);
    EXPECT_EQ(Shown(), "1 / 5");
    panel.UpdateCurrentFace(4);
    EXPECT_EQ(Shown(), "5 / 5");
    // The index counts from zero and is shown plus one. INT_MAX + 1 does not fit an int, so this
    // text needs the sum made in a wider type; the index is not clamped to the total either.
    panel.UpdateCurrentFace(INT_MAX);
    EXPECT_EQ(Shown(), "2147483648 / 5");
}

TEST_F(FacesProgressPanelTest, FollowsTheFaceRotationThroughACycle) {
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::Mesh mesh;
    mesh.SetVertices(std::vector<Engine::Vector3>(3));
    mesh.SetNormals({Engine::Vector3::Up, Engine::Vector3::Right, Engine::Vector3::Left});
    stone.AddComponent<Engine::MeshFilter>().SetMesh(std::make_shared<Engine::Mesh>(std::move(mesh)));
    auto& rotator = stone.AddComponent<Core::Movement::RotateByFaces>();
    rotator.onInit.AddListener(&panel, &UI::FacesProgressPanel::Init);
    rotator.onRotateNext.AddListener(&panel, &UI::FacesProgressPanel::UpdateCurrentFace);

    rotator.Init(&stone);
    std::vector<std::string> shown{Shown()};
    for (int i = 0; i < 3; ++i) {
        rotator.RotateNext();
        shown.push_back(Shown());
    }
    // Init shows face 1, two steps reach face 3, and the third step wraps to index 0, which reads
    // as 1 again.
    EXPECT_EQ(shown, (std::vector<std::string>{"1 / 3", "2 / 3", "3 / 3", "1 / 3"}));
}

TEST_F(FacesProgressPanelTest, StaysAtTheTotalOnceTheLastFaceIsDone) {
    Engine::GameObject& stone = world.CreateObject("Stone");
    Engine::Mesh mesh;
    mesh.SetVertices(std::vector<Engine::Vector3>(2));
    mesh.SetNormals({Engine::Vector3::Up, Engine::Vector3::Right});
    stone.AddComponent<Engine::MeshFilter>().SetMesh(std::make_shared<Engine::Mesh>(std::move(mesh)));
    auto& rotator = stone.AddComponent<Core::Movement::RotateByFaces>();
    rotator.onInit.AddListener(&panel, &UI::FacesProgressPanel::Init);
    rotator.onRotateNext.AddListener(&panel, &UI::FacesProgressPanel::UpdateCurrentFace);
    // This extra connection is what sets the test apart from the cycle above: the end of the cycle
    // now reaches the panel.
    rotator.onCicle.AddListener(&panel, &UI::FacesProgressPanel::Complete);

    rotator.Init(&stone);
    std::vector<std::string> shown{Shown()};
    for (int i = 0; i < 3; ++i) {
        rotator.RotateNext();
        shown.push_back(Shown());
    }
    // The second step ends the cycle of two faces, and from then on the text holds at the total,
    // even for a third step.
    EXPECT_EQ(shown, (std::vector<std::string>{"1 / 2", "2 / 2", "2 / 2", "2 / 2"}));
    // A new Init ends the completed state, so the same panel counts from 1 again.
    rotator.Init(&stone);
    EXPECT_EQ(Shown(), "1 / 2");
}

}  // namespace
