#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <memory>
#include <random>

#include "engine/math/Plane.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/mesh_cutter/CutterTestSupport.h"
#include "tests/support/WorldTest.h"

namespace MeshCutter {
namespace {

using CutterTesting::IsClosed;
using CutterTesting::Volume;
using Engine::GameObject;
using Engine::Mesh;
using Engine::Plane;
using Engine::Vector3;

struct ShapeCase {
    const char* name;
    Mesh (*make)();
    Vector3 normal;
    friend void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }
};

class MeshCutClosedTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshCutClosedTest, MiddleCutGivesTwoClosedPiecesThatAddUpToTheWhole) {
    // Through the centre of a closed convex shape: each piece is closed (caps included), lies on its side
    // of the plane, and holds about half; the two volumes add up to the original's.
    const ShapeCase& c = GetParam();
    const Mesh source = c.make();
    ASSERT_TRUE(IsClosed(source));
    const double whole = Volume(source);
    ASSERT_GT(whole, 0.0);

    const Plane blade(c.normal, Vector3::Zero);
    Mesh left, right;
    const MeshCut::CutInfo info = MeshCut::CutMesh(source, blade, 1, left, right);
    EXPECT_EQ(info.outlines, 1);
    EXPECT_TRUE(IsClosed(left));
    EXPECT_TRUE(IsClosed(right));
    const double l = Volume(left);
    const double r = Volume(right);
    EXPECT_NEAR((l + r) / whole, 1.0, 1e-4);
    EXPECT_NEAR(l / whole, 0.5, 0.02);
    for (const Vector3& p : left.vertices()) {
        EXPECT_GE(blade.GetDistanceToPoint(p), -1e-6f);
    }
    for (const Vector3& p : right.vertices()) {
        EXPECT_LE(blade.GetDistanceToPoint(p), 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshCutClosedTest,
    ::testing::Values(
        ShapeCase{"UnweldedSphere", [] { return Engine::MeshPrimitives::Sphere(1000); },
                  Vector3(0.3f, 1, -0.2f)},
        ShapeCase{"WeldedSphere", [] { return Engine::MeshPrimitives::Sphere(2000, 1.5f, false); },
                  Vector3(1, 0.1f, 0)},
        ShapeCase{"UnweldedBox", [] { return Engine::MeshPrimitives::Box(Vector3(1, 2, 3), true); },
                  Vector3(1, 1, 1)},
        ShapeCase{"WeldedBox", [] { return Engine::MeshPrimitives::Box(); }, Vector3(0, 1, 0.4f)}),
    [](const auto& info) { return std::string(info.param.name); });

class MeshCutStoneTest : public TestSupport::WorldTest {};

TEST_F(MeshCutStoneTest, RepeatedCutsOfTheGrowingStoneStayClosed) {
    // The knife's use: the victim (turned and scaled) is cut again and again, keeping its left piece,
    // with the earlier caps cut like any other triangle. After every cut both pieces are closed and add
    // up to what was there before, and the material list stays at its first extension.
    GameObject& victim = world.CreateObject("stone");
    victim.AddComponent<Engine::MeshFilter>().sharedMesh =
        std::make_shared<Mesh>(Engine::MeshPrimitives::Sphere(600, 1.0f, true));
    auto stone = std::make_shared<Engine::Material>();
    stone->name = "Stone";
    auto cap = std::make_shared<Engine::Material>();
    cap->name = "Cap";
    auto back = std::make_shared<Engine::Material>();
    back->name = "Cap Back";
    victim.AddComponent<Engine::MeshRenderer>().materials = {stone};
    victim.transform().SetPosition(Vector3(3, 1, -2));
    victim.transform().SetRotation(Engine::Quaternion::Euler(20, 45, 0));
    victim.transform().SetLocalScale(Vector3(1.5f, 1.5f, 1.5f));

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    double before = Volume(*victim.GetComponent<Engine::MeshFilter>()->sharedMesh);
    for (int cut = 0; cut < 12; ++cut) {
        SCOPED_TRACE(testing::Message() << "cut " << cut);
        // Through a point near the mean of the stone's vertices, which lies inside the convex stone.
        const Mesh& current = *victim.GetComponent<Engine::MeshFilter>()->sharedMesh;
        Vector3 mean = Vector3::Zero;
        for (const Vector3& p : current.vertices()) {
            mean += p / static_cast<float>(current.vertexCount());
        }
        const Vector3 direction(unit(random), unit(random), unit(random));
        const Vector3 anchor = victim.transform().TransformPoint(
            mean + Vector3(unit(random), unit(random), unit(random)) * 0.05f);
        const auto pieces = MeshCut::Cut(victim, anchor, direction, cap, back);
        const Mesh& kept = *pieces[0]->GetComponent<Engine::MeshFilter>()->sharedMesh;
        const Mesh& cutOff = *pieces[1]->GetComponent<Engine::MeshFilter>()->sharedMesh;
        ASSERT_TRUE(IsClosed(kept));
        ASSERT_TRUE(IsClosed(cutOff));
        const double after = Volume(kept);
        EXPECT_NEAR((after + Volume(cutOff)) / before, 1.0, 1e-4);
        EXPECT_EQ(victim.GetComponent<Engine::MeshRenderer>()->materials.size(), 3u);
        EXPECT_EQ(kept.subMeshCount(), 2);
        world.Destroy(*pieces[1]);
        before = after;
    }
    EXPECT_GT(before, 0.0);
}

}  // namespace
}  // namespace MeshCutter
