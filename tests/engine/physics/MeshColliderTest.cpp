/*
 * Tests ConvexHull::Compute on point clouds, then MeshCollider inside a running physics world. The
 * hull tests compare the result with its input: face limit, vertex origin and extent. The collider
 * tests assign generated sphere meshes and observe the resulting shape from outside, by letting a
 * ball come to rest or by casting rays down at it. Sphere radii are known, so the expected heights
 * follow directly from them.
 */
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/ConvexHull.h"
#include "engine/physics/MeshCollider.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace PhysicsTests {
namespace {

using Engine::ConvexHull;
using Engine::GameObject;
using Engine::Mesh;
using Engine::MeshCollider;
using Engine::MeshPrimitives;
using Engine::Vector3;

std::vector<Vector3> CubeCorners(float half) {
    std::vector<Vector3> corners;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of i sets the sign of x, bit 1 that of y and bit 2 that of z; i = 3 gives (half,
        // half, -half).
        corners.emplace_back((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
    }
    return corners;
}

struct HullCase {
    const char* name;
    std::vector<Vector3> points;
    int maxFaces;
    int expectedVertices;   ///< -1: only bounded by maxFaces
    int expectedFaces;      ///< -1: only bounded by maxFaces
    float boundsTolerance;  ///< How far the hull's bounds may shrink from the points' bounds.
};

void PrintTo(const HullCase& c, std::ostream* os) {
    *os << c.name;
}

// Works on its own copy of the list. The added points lie inside only if the cube's half size is
// above 0.9; the last one sits close to a corner, where a sloppy hull would most likely keep it.
std::vector<Vector3> WithInteriorPoints(std::vector<Vector3> points) {
    points.insert(points.end(), {{0, 0, 0}, {0.2f, -0.3f, 0.1f}, {0.9f, 0.9f, 0.9f}});
    return points;
}

class ConvexHullTest : public ::testing::TestWithParam<HullCase> {};

TEST_P(ConvexHullTest, KeepsInputPointsWithinTheFaceLimitAndTheExtent) {
    const HullCase& c = GetParam();
    const ConvexHull hull = ConvexHull::Compute(c.points, c.maxFaces);

    EXPECT_LE(hull.faceCount(), c.maxFaces);
    if (c.expectedVertices >= 0) {
        EXPECT_EQ(static_cast<int>(hull.vertices().size()), c.expectedVertices);
    }
    if (c.expectedFaces >= 0) {
        // Faces are polygons here, not triangles: a cube is expected to have 6, not 12.
        EXPECT_EQ(hull.faceCount(), c.expectedFaces);
    }
    // Needs at least one point, as does the hull below, so the empty input has a test of its own.
    Vector3 low = c.points.front();
    Vector3 high = low;
    for (const Vector3& p : c.points) {
        low = Vector3::Min(low, p);
        high = Vector3::Max(high, p);
    }
    Vector3 hullLow = hull.vertices().front();
    Vector3 hullHigh = hullLow;
    for (const Vector3& v : hull.vertices()) {
        // Compared without tolerance: a hull vertex has to be an input point unchanged, not one
        // that was merged or moved.
        EXPECT_TRUE(std::any_of(c.points.begin(), c.points.end(),
                                [&](const Vector3& p) { return p.ExactlyEquals(v); }))
            << "hull vertex " << v.ToString() << " is not an input point";
        hullLow = Vector3::Min(hullLow, v);
        hullHigh = Vector3::Max(hullHigh, v);
    }
    // As the hull's vertices are input points, its bounds can only be equal or smaller. The
    // tolerance says how much may be lost, 0 for the cubes and most for the sphere cut down to 40
    // faces.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(hullLow[i], low[i], c.boundsTolerance) << "axis " << i;
        EXPECT_NEAR(hullHigh[i], high[i], c.boundsTolerance) << "axis " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ConvexHullTest,
    ::testing::Values(
        HullCase{"Cube", CubeCorners(1), 255, 8, 6, 0},
        HullCase{"CubeWithInteriorPoints", WithInteriorPoints(CubeCorners(1)), 255, 8, 6, 0},
        HullCase{"WeldedSphere1000", MeshPrimitives::Sphere(1000, 1, false).vertices(), 255, -1, -1, 0.05f},
        HullCase{"Sphere1000", MeshPrimitives::Sphere(1000).vertices(), 255, -1, -1, 0.05f},
        HullCase{"Sphere5000", MeshPrimitives::Sphere(5000).vertices(), 255, -1, -1, 0.05f},
        HullCase{"Sphere1000To40Faces", MeshPrimitives::Sphere(1000).vertices(), 40, -1, -1, 0.35f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConvexHull, NoPointsGiveAnEmptyHull) {
    EXPECT_TRUE(ConvexHull::Compute(std::vector<Vector3>{}).empty());
}

// Each call makes a new mesh object, so assigning its result hands the collider a different mesh,
// not a changed one.
std::shared_ptr<Mesh> SphereMesh(int triangles, float radius) {
    return std::make_shared<Mesh>(MeshPrimitives::Sphere(triangles, radius));
}

TEST_F(PhysicsTest, ConvexMeshOfAThousandTriangleSphereIsBoundedAndCollides) {
    GameObject& floor = Floor();
    GameObject& ball = world.CreateObject("ball");
    ball.transform().SetPosition({0, 2, 0});
    auto& collider = ball.AddComponent<MeshCollider>();
    collider.SetSharedMesh(SphereMesh(1000, 0.5f));
    ball.AddComponent<Engine::Rigidbody>();
    ball.AddComponent<ContactRecorder>();
    // Makes sure the input is as dense as the test claims before the hull's face count is judged.
    ASSERT_GE(collider.sharedMesh()->triangleCount(), 900);

    PhysicsSteps(150);
    EXPECT_LE(collider.Hull().faceCount(), ConvexHull::kMaxFaces);
    EXPECT_GT(collider.Hull().faceCount(), 100) << "still round";
    // The faces are flat and lie slightly inside the sphere, so the centre may settle a little
    // below the radius of 0.5.
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.04f) << "rests on the floor";
    EXPECT_EQ(Log(ball).Count("begin"), 1);
    EXPECT_EQ(Log(floor).First("begin")->other, "ball");
}

// A static convex mesh collider probed by a ray from above: the hit height follows the assigned mesh.
TEST_F(PhysicsTest, AssigningANewMeshRebuildsTheShape) {
    GameObject& ball = world.CreateObject("ball");
    auto& collider = ball.AddComponent<MeshCollider>();
    collider.SetSharedMesh(SphereMesh(1000, 0.5f));
    // Slightly off the axis, which hardly matters for the height: a true sphere of radius 0.5 is
    // sqrt(0.25 - 0.0005) = 0.4995 high there. The tolerances below are for the flat faces.
    const Engine::Ray down({0.01f, 10, 0.02f}, Vector3::Down);
    Engine::RaycastHit hit;

    PhysicsSteps(1);
    ASSERT_TRUE(physics->Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 0.03f);
    const unsigned revision = collider.Revision();

    collider.SetSharedMesh(SphereMesh(1000, 2.0f));
    // The revision has to change with the assignment itself, before any step has run.
    EXPECT_NE(collider.Revision(), revision);
    PhysicsSteps(1);
    ASSERT_TRUE(physics->Raycast(down, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.1f);
    // Any vertex will do, since hull vertices are mesh points and those lie at the radius from the
    // centre.
    EXPECT_NEAR(collider.Hull().vertices().front().Magnitude(), 2.0f, 1e-4f) << "the hull follows too";

    collider.SetSharedMesh(nullptr);
    PhysicsSteps(1);
    EXPECT_FALSE(physics->Raycast(down, hit)) << "no mesh, no shape";
    // The ball is the only object in this world, so a collider without a mesh must leave no body
    // behind.
    EXPECT_EQ(physics->BodyCount(), 0u);
}

TEST_F(PhysicsTest, ObjectScaleAppliesToMeshShapes) {
    for (const bool convex : {true, false}) {
        GameObject& ball = world.CreateObject(convex ? "convex" : "concave");
        // The two balls stand 10 m apart, so one ray can only hit one of them: x = -5 tests the
        // convex shape, x = 5 the concave one.
        ball.transform().SetPosition({convex ? -5.0f : 5.0f, 0, 0});
        ball.transform().SetLocalScale({1, 3, 1});
        auto& collider = ball.AddComponent<MeshCollider>();
        collider.convex = convex;
        collider.SetSharedMesh(SphereMesh(1000, 0.5f));
    }
    Engine::RaycastHit hit;
    for (const float x : {-5.0f, 5.0f}) {
        // No step is run after the balls are set up, so the query itself has to see the new
        // colliders and their scale.
        ASSERT_TRUE(physics->Raycast(Engine::Ray({x + 0.01f, 10, 0.02f}, Vector3::Down), hit)) << x;
        // The radius of 0.5 times the y scale of 3 gives 1.5; an ignored scale would give 0.5.
        EXPECT_NEAR(hit.point.y, 1.5f, 0.06f) << x;
    }
}

}  // namespace
}  // namespace PhysicsTests
