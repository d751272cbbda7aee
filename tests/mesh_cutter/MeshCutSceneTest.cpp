#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <stdexcept>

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

using CutterTesting::Corners;
using CutterTesting::MakeMesh;
using CutterTesting::Triangles;
using Engine::GameObject;
using Engine::Material;
using Engine::Mesh;
using Engine::MeshFilter;
using Engine::MeshRenderer;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;

std::shared_ptr<const Material> Named(const char* name) {
    auto material = std::make_shared<Material>();
    material->name = name;
    return material;
}

bool Near(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    return (a - b).Magnitude() < tolerance;
}

class MeshCutSceneTest : public TestSupport::WorldTest {
protected:
    GameObject& MakeVictim(Mesh mesh, std::vector<std::shared_ptr<const Material>> materials) {
        GameObject& victim = world.CreateObject("stone");
        victim.AddComponent<MeshFilter>().sharedMesh = std::make_shared<Mesh>(std::move(mesh));
        victim.AddComponent<MeshRenderer>().materials = std::move(materials);
        return victim;
    }
    static const Mesh& MeshOf(const GameObject& object) {
        return *object.GetComponent<MeshFilter>()->sharedMesh;
    }
    static const std::vector<std::shared_ptr<const Material>>& MaterialsOf(const GameObject& object) {
        return object.GetComponent<MeshRenderer>()->materials;
    }
    static std::vector<std::string> NamesOf(const GameObject& object) {
        std::vector<std::string> names;
        for (const auto& m : MaterialsOf(object)) {
            names.push_back(m->name);
        }
        return names;
    }

    const std::shared_ptr<const Material> stone = Named("Stone");
    const std::shared_ptr<const Material> cap = Named("Cap");
    const std::shared_ptr<const Material> capBack = Named("Cap Back");
};

Mesh OneTriangle() {
    const Vector3 z(0, 0, 1);
    return MakeMesh({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)}, {z, z, z},
                    {Vector2(0, 0), Vector2(1, 0), Vector2(0, 1)}, {{0, 1, 2}});
}

TEST_F(MeshCutSceneTest, OneTriangleCutIntoTheVictimAndANewRightSide) {
    // Anchor (0.5, 0, 0), direction (-1, 0, 0): the local plane has n = (1, 0, 0), d = -0.5, so the corner
    // B = (1, 0, 0) is left (kept by the victim) and A, C go to the new object.
    GameObject& victim = MakeVictim(OneTriangle(), {stone});
    const auto pieces = MeshCut::Cut(victim, Vector3(0.5f, 0, 0), Vector3(-1, 0, 0), cap, capBack);

    EXPECT_EQ(pieces[0], &victim);
    ASSERT_NE(pieces[1], nullptr);
    EXPECT_EQ(victim.name, "left side");
    EXPECT_EQ(pieces[1]->name, "right side");
    EXPECT_EQ(MeshOf(victim).name, "Split Mesh Left");
    EXPECT_EQ(MeshOf(*pieces[1]).name, "Split Mesh Right");
    EXPECT_EQ(Triangles(MeshOf(victim), 0).size(), 1u);
    EXPECT_EQ(Triangles(MeshOf(*pieces[1]), 0).size(), 2u);

    // The caps go to sub-mesh 1, the index of the front cap material; the back material has none.
    EXPECT_EQ(NamesOf(victim), (std::vector<std::string>{"Stone", "Cap", "Cap Back"}));
    EXPECT_EQ(NamesOf(*pieces[1]), NamesOf(victim));
    EXPECT_EQ(MeshOf(victim).subMeshCount(), 2);
    EXPECT_EQ(Triangles(MeshOf(victim), 1).size(), 1u);
    EXPECT_EQ(Triangles(MeshOf(*pieces[1]), 1).size(), 1u);
    EXPECT_EQ(pieces[1]->GetComponents<Engine::Component>().size(), 2u);  // filter and renderer only
}

TEST_F(MeshCutSceneTest, PlaneIsTakenIntoTheVictimsSpace) {
    // The victim is moved, turned and scaled by 2 under a moved, turned parent. Every left vertex must lie
    // on the world side opposite to the cut direction, every right vertex on its side; the right piece
    // shares the victim's parent, world pose and local scale.
    GameObject& parent = world.CreateObject("holder");
    parent.transform().SetPosition(Vector3(1, 2, 3));
    parent.transform().SetRotation(Quaternion::Euler(10, 20, 30));
    GameObject& victim = MakeVictim(Engine::MeshPrimitives::Sphere(400), {stone});
    victim.transform().SetParent(&parent.transform(), false);
    victim.transform().SetLocalPosition(Vector3(0.5f, -1, 0.25f));
    victim.transform().SetLocalRotation(Quaternion::Euler(-40, 70, 15));
    victim.transform().SetLocalScale(Vector3(2, 2, 2));

    const Vector3 anchor = victim.transform().TransformPoint(Vector3(0.2f, 0.1f, 0));
    const Vector3 direction(0.3f, -1.0f, 0.6f);
    const auto pieces = MeshCut::Cut(victim, anchor, direction, cap, capBack);
    GameObject& rightSide = *pieces[1];

    EXPECT_EQ(rightSide.transform().parent(), &parent.transform());
    EXPECT_TRUE(Near(rightSide.transform().position(), victim.transform().position()));
    EXPECT_LT(Quaternion::Angle(rightSide.transform().rotation(), victim.transform().rotation()), 0.01f);
    EXPECT_TRUE(Near(rightSide.transform().localScale(), Vector3(2, 2, 2)));

    const Vector3 unit = direction.Normalized();
    for (const Vector3& p : MeshOf(victim).vertices()) {
        EXPECT_LT(Vector3::Dot(victim.transform().TransformPoint(p) - anchor, unit), 1e-4f);
    }
    for (const Vector3& p : MeshOf(rightSide).vertices()) {
        EXPECT_GT(Vector3::Dot(rightSide.transform().TransformPoint(p) - anchor, unit), -1e-4f);
    }
}

TEST_F(MeshCutSceneTest, NormalIgnoresTheVictimsScale) {
    // Scale (1, 3, 1): the direction (-1, -1, 0) is only turned into local space, not scaled, so the local
    // plane through the origin is x + y = 0. The triangle at local x + y = 0.5 is left by that rule, though
    // in the world (y stretched three times) it lies on the direction's side of the world plane.
    const Vector3 z(0, 0, 1);
    GameObject& victim =
        MakeVictim(MakeMesh({Vector3(1, -0.5f, 0), Vector3(1.2f, -0.6f, 0), Vector3(1.1f, -0.5f, 0.1f)},
                            {z, z, z}, std::vector<Vector2>(3), {{0, 1, 2}}),
                   {stone});
    victim.transform().SetLocalScale(Vector3(1, 3, 1));
    const auto pieces = MeshCut::Cut(victim, Vector3::Zero, Vector3(-1, -1, 0), cap, capBack);
    EXPECT_EQ(Triangles(MeshOf(victim), 0).size(), 1u);
    EXPECT_EQ(MeshOf(*pieces[1]).triangleCount(), 0);
}

TEST_F(MeshCutSceneTest, CuttingAgainKeepsTheCapMaterialsAndTheirSubMesh) {
    // The second cut finds the back cap material last and leaves the list alone; the first cut's caps,
    // in sub-mesh 1, are cut like any triangle and stay in sub-mesh 1 with the new caps.
    GameObject& victim = MakeVictim(Engine::MeshPrimitives::Box(), {stone});
    MeshCut::Cut(victim, Vector3(0, 0.1f, 0), Vector3(0, -1, 0), cap, capBack);
    const std::size_t firstCaps = Triangles(MeshOf(victim), 1).size();
    const auto pieces = MeshCut::Cut(victim, Vector3(0.2f, 0, 0), Vector3(-1, 0, 0), cap, capBack);

    EXPECT_EQ(NamesOf(victim), (std::vector<std::string>{"Stone", "Cap", "Cap Back"}));
    EXPECT_EQ(NamesOf(*pieces[1]), NamesOf(victim));
    const Mesh& mesh = MeshOf(victim);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    EXPECT_GT(Triangles(mesh, 1).size(), firstCaps);
    EXPECT_TRUE(CutterTesting::IsClosed(mesh));
    // Kept: x > 0.2 and y > 0.1 of the unit box, 0.3 x 0.4 x 1.
    EXPECT_NEAR(CutterTesting::Volume(mesh), 0.12, 1e-5);
}

TEST_F(MeshCutSceneTest, PlaneMissingTheMeshStillExtendsTheMaterialsAndReturnsBoth) {
    GameObject& victim = MakeVictim(OneTriangle(), {stone, Named("Inclusion")});
    const auto pieces = MeshCut::Cut(victim, Vector3(5, 0, 0), Vector3(1, 0, 0), cap, capBack);
    EXPECT_EQ(NamesOf(victim), (std::vector<std::string>{"Stone", "Inclusion", "Cap", "Cap Back"}));
    EXPECT_EQ(MeshOf(victim).triangleCount(), 1);
    EXPECT_EQ(MeshOf(*pieces[1]).vertexCount(), 0);
    EXPECT_EQ(MeshOf(*pieces[1]).subMeshCount(), 0);
}

struct MaterialListCase {
    const char* name;
    std::vector<const char*> before;
    std::vector<const char*> after;
    int capSubMesh;
    friend void PrintTo(const MaterialListCase& c, std::ostream* out) { *out << c.name; }
};

class MeshCutMaterialListTest : public MeshCutSceneTest,
                                public ::testing::WithParamInterface<MaterialListCase> {};

TEST_P(MeshCutMaterialListTest, ListIsExtendedUnlessItEndsWithTheBackCapByName) {
    // Compared by name, not identity. An empty list is extended; a one-entry list already ending with the
    // back cap material caps into sub-mesh 0 (there is no sub-mesh -1).
    const MaterialListCase& c = GetParam();
    std::vector<std::shared_ptr<const Material>> before;
    for (const char* name : c.before) {
        before.push_back(Named(name));
    }
    GameObject& victim = MakeVictim(OneTriangle(), before);
    MeshCut::Cut(victim, Vector3(0.5f, 0, 0), Vector3(-1, 0, 0), cap, capBack);
    EXPECT_EQ(NamesOf(victim), std::vector<std::string>(c.after.begin(), c.after.end()));
    EXPECT_EQ(MeshOf(victim).subMeshCount(), c.capSubMesh + 1);
    EXPECT_EQ(Triangles(MeshOf(victim), c.capSubMesh).size(), c.capSubMesh == 0 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MeshCutMaterialListTest,
    ::testing::Values(
        MaterialListCase{"FirstCut", {"Stone"}, {"Stone", "Cap", "Cap Back"}, 1},
        MaterialListCase{"CutBefore", {"Stone", "Cap", "Cap Back"}, {"Stone", "Cap", "Cap Back"}, 1},
        MaterialListCase{"BackNotLast", {"Cap Back", "Stone"}, {"Cap Back", "Stone", "Cap", "Cap Back"}, 2},
        MaterialListCase{"Empty", {}, {"Cap", "Cap Back"}, 0},
        MaterialListCase{"OnlyTheBack", {"Cap Back"}, {"Cap Back"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MeshCutSceneTest, MissingComponentsOrMaterialsAreRefused) {
    GameObject& bare = world.CreateObject("bare");
    EXPECT_THROW(MeshCut::Cut(bare, Vector3::Zero, Vector3::Up, cap, capBack), std::invalid_argument);
    GameObject& victim = MakeVictim(OneTriangle(), {stone});
    EXPECT_THROW(MeshCut::Cut(victim, Vector3::Zero, Vector3::Up, nullptr, capBack), std::invalid_argument);
    EXPECT_EQ(victim.name, "stone");
}

TEST_F(MeshCutSceneTest, VictimWithoutAMeshIsCutAsAnEmptyOne) {
    GameObject& victim = world.CreateObject("stone");
    victim.AddComponent<MeshFilter>();
    victim.AddComponent<MeshRenderer>().materials = {stone};
    const auto pieces = MeshCut::Cut(victim, Vector3::Zero, Vector3::Up, cap, capBack);
    EXPECT_EQ(MeshOf(victim).vertexCount(), 0);
    EXPECT_EQ(MeshOf(*pieces[1]).vertexCount(), 0);
}

}  // namespace
}  // namespace MeshCutter
