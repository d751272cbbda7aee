/*
 * Checks a tool that reveals a mesh one triangle at a time. The viewer takes the victim's mesh in
 * the first frame, and each Step then puts a new mesh on the victim's filter holding one triangle
 * more than the last and logs the number of indices shown. Tests therefore run a frame before
 * stepping, except where they check that stepping too early throws. The source mesh is shared with
 * the fixture, which lets tests confirm that it is never the mesh being edited.
 */
#include "dev_tools/MeshAutoTriangles.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::GameObject;
using Engine::Mesh;
using Engine::Vector3;
using Temporary::MeshAutoTriangles;

// Two sub-meshes: triangles (0, 1, 2) and (2, 1, 3) in the first, (3, 4, 0) in the second.
std::shared_ptr<Mesh> TwoPartMesh() {
    auto mesh = std::make_shared<Mesh>();
    // Five vertices, so the valid indices are 0 to 4, and 4 is used only by the second sub-mesh.
    mesh->SetVertices(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 0, 0}});
    // Normals are set so that their absence from the shown mesh means something.
    mesh->SetNormals(std::vector<Vector3>(5, Vector3::Back));
    mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
    mesh->SetTriangles({3, 4, 0}, 1);
    return mesh;
}

class MeshAutoTrianglesTest : public TestSupport::WorldTest {
protected:
    MeshAutoTrianglesTest() {
        filter.sharedMesh = source;
        viewer.victim = &victim;
    }

    // The numbers logged so far, in order.
    std::vector<std::string> Logged() const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines) {
            lines.push_back(line.message);
        }
        return lines;
    }

    const Mesh& Shown() const { return *filter.sharedMesh; }

    std::shared_ptr<Mesh> source = TwoPartMesh();
    // Members are built in the order declared: the filter needs the victim, and the constructor
    // body needs them all.
    GameObject& victim = world.CreateObject("Victim");
    Engine::MeshFilter& filter = victim.AddComponent<Engine::MeshFilter>();
    MeshAutoTriangles& viewer = world.CreateObject("Viewer").AddComponent<MeshAutoTriangles>();
};

TEST_F(MeshAutoTrianglesTest, EachStepShowsTheNextTriangleAcrossSubMeshes) {
    Frames(1);
    ASSERT_EQ(viewer.SourceMesh(), source);
    EXPECT_EQ(filter.sharedMesh, source) << "nothing changes before the first step";

    // The lists grow by three indices a step. The third step adds (3, 4, 0) from the second
    // sub-mesh, yet all nine indices land in one sub-mesh.
    const std::vector<std::vector<int>> expected{{0, 1, 2}, {0, 1, 2, 2, 1, 3}, {0, 1, 2, 2, 1, 3, 3, 4, 0}};
    for (std::size_t step = 0; step < expected.size(); ++step) {
        viewer.Step();
        EXPECT_EQ(viewer.StepCount(), static_cast<int>(step + 1));
        EXPECT_EQ(viewer.Triangles(), expected[step]);
        ASSERT_NE(filter.sharedMesh, source);
        EXPECT_EQ(Shown().subMeshCount(), 1);
        EXPECT_EQ(Shown().GetTriangles(0), expected[step]);
        EXPECT_EQ(Shown().vertices(), source->vertices());
        EXPECT_TRUE(Shown().normals().empty()) << "positions and indices only";
        EXPECT_TRUE(Shown().uv().empty());
    }
    EXPECT_EQ(Logged(), (std::vector<std::string>{"3", "6", "9"}));
    EXPECT_EQ(source->triangleCount(), 3) << "the source mesh is left alone";
}

TEST_F(MeshAutoTrianglesTest, OnceEveryTriangleIsShownAStepOnlyLogsTheCount) {
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        viewer.Step();
    }
    // Keeping the pointer lets the test tell an untouched mesh from an equal one built again.
    const auto shown = filter.sharedMesh;
    viewer.Step();
    viewer.Step();
    EXPECT_EQ(viewer.StepCount(), 3);
    EXPECT_EQ(viewer.Triangles().size(), 9u);
    EXPECT_EQ(filter.sharedMesh, shown) << "the last mesh stays";
    // Three steps log 3, 6 and 9, and the two extra steps repeat 9.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"3", "6", "9", "9", "9"}));
}

TEST_F(MeshAutoTrianglesTest, AMeshWithoutTrianglesShowsNothing) {
    // Must come before the first frame, because the viewer takes its triangles there.
    source->SetSubMeshCount(0);
    Frames(1);
    viewer.Step();
    EXPECT_EQ(viewer.StepCount(), 0);
    EXPECT_EQ(filter.sharedMesh, source);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"0"}));
}

TEST_F(MeshAutoTrianglesTest, TheMeshIsTheOneTakenAtStart) {
    Frames(1);
    auto other = std::make_shared<Mesh>();
    other->SetVertices(std::vector<Vector3>{{5, 5, 5}, {6, 5, 5}, {5, 6, 5}});
    other->SetTriangles({2, 1, 0}, 0);
    // Swapped in after the start, with other positions and the reverse winding, so a viewer that
    // read the filter again would fail both checks below.
    filter.sharedMesh = other;
    viewer.Step();
    EXPECT_EQ(Shown().vertices(), source->vertices());
    EXPECT_EQ(Shown().GetTriangles(0), (std::vector<int>{0, 1, 2}));
}

TEST_F(MeshAutoTrianglesTest, AStepBeforeStartOrWithoutAMeshFilterThrows) {
    EXPECT_THROW(viewer.Step(), std::logic_error) << "no mesh taken yet";
    Frames(1);
    world.Destroy(filter);
    Frames(1);
    // Here the mesh was taken, but the filter to show it on is gone. The count stays 0, so a
    // failed step is not counted.
    EXPECT_THROW(viewer.Step(), std::logic_error);
    EXPECT_EQ(viewer.StepCount(), 0);
}

TEST_F(MeshAutoTrianglesTest, AVictimWithoutAMeshIsReportedAtStart) {
    // Starting without a mesh logs an error and does not throw; the exception comes from Step.
    filter.sharedMesh.reset();
    Frames(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Victim has no mesh"));
    EXPECT_THROW(viewer.Step(), std::logic_error);
}

}  // namespace
