/*
 * Sets up a bench for trying the slicing tools by hand. Shape makes a drawn object and Exhibit
 * adds a collider to it; four exhibits stand in a row on a floor, two units apart. All tools sit
 * on one object, each tool that works on a fixed target gets it here, and SlicerLabTools receives
 * pointers to the four of them. Physics is installed before anything else, because colliders and
 * loose pieces depend on it.
 */
#include "content/SlicerLabScene.h"

#include <memory>

#include "core/helpers/DrawNormals.h"
#include "dev_tools/MeshAutoTriangles.h"
#include "dev_tools/SlicerLabTools.h"
#include "dev_tools/TestCutterV3.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "mesh_slicer/BackgroundColorChange.h"
#include "mesh_slicer/DrawCut.h"
#include "mesh_slicer/MouseClickCut.h"

namespace Content {

namespace {

// Also used as the height of each exhibit's centre, which puts its lowest point at 0.5 - 0.5 = 0,
// the top of the floor.
constexpr float kRadius = 0.5f;  ///< Of every exhibit; they stand on the floor's top at y = 0.

// Each call makes a new material and registers it nowhere, so changing the colour of one object
// leaves the others as they are.
std::shared_ptr<const Engine::Material> Colour(const char* name, const Engine::Color& color) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    return material;
}

// An object drawing `mesh` in one material at `position`.
Engine::GameObject& Shape(Engine::World& world, const char* name, Engine::Mesh mesh,
                          const Engine::Vector3& position, const Engine::Color& color) {
    Engine::GameObject& object = world.CreateObject(name);
    object.transform().SetPosition(position);
    // The mesh is moved into shared ownership, so that Exhibit can hand the very same mesh to its
    // collider without copying it.
    auto shared = std::make_shared<Engine::Mesh>(std::move(mesh));
    object.AddComponent<Engine::MeshFilter>().sharedMesh = shared;
    object.AddComponent<Engine::MeshRenderer>().materials = {Colour(name, color)};
    return object;
}

// As Shape, with a convex mesh collider of the mesh (raycasts and falling pieces find it).
Engine::GameObject& Exhibit(Engine::World& world, const char* name, Engine::Mesh mesh, float x,
                            const Engine::Color& color) {
    Engine::GameObject& object = Shape(world, name, std::move(mesh), {x, kRadius, 0}, color);
    auto& collider = object.AddComponent<Engine::MeshCollider>();
    // The flag is set first, so it is already in place when the collider receives its mesh.
    collider.convex = true;
    // Taking the mesh from the filter keeps the clickable shape identical to the drawn one.
    collider.SetSharedMesh(object.GetComponent<Engine::MeshFilter>()->sharedMesh);
    return object;
}

}  // namespace

void BuildSlicerLabScene(Engine::World& world) {
    // The world needs its physics before the colliders below are added.
    world.SetPhysics(std::make_unique<Engine::PhysicsWorld>());

    Engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 1, -6});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.pixelWidth = 1920;
    camera.pixelHeight = 1080;
    auto& background = cameraObject.AddComponent<MeshSlicer::BackgroundColorChange>();
    background.camera = &camera;
    // The first and last keys have the same colour, so the background does not jump when the cycle
    // starts over.
    background.gradient.SetKeys({{Engine::Color(0.16f, 0.2f, 0.35f), 0.0f},
                                 {Engine::Color(0.35f, 0.2f, 0.4f), 0.5f},
                                 {Engine::Color(0.16f, 0.2f, 0.35f), 1.0f}});
    background.timeUntilChange = 0.1f;

    // The floor catches the pieces that cuts set loose; clicks on it are ignored.
    const Engine::Vector3 floorSize(10, 0.2f, 3);
    // The same size goes to the drawn box and to its collider. With a thickness of 0.2 the centre
    // lies at -0.1, which brings the top to y = 0, where the exhibits stand.
    Engine::GameObject& floor = Shape(world, "Floor", Engine::MeshPrimitives::Box(floorSize),
                                      {0, -floorSize.y * 0.5f, 0}, Engine::Color(0.45f, 0.45f, 0.45f));
    floor.tag = "Safe";
    floor.AddComponent<Engine::BoxCollider>().size = floorSize;

    Engine::GameObject& sphere = Exhibit(world, "Sphere", Engine::MeshPrimitives::Sphere(400, kRadius, true),
                                         -3, Engine::Color(0.8f, 0.25f, 0.25f));
    sphere.AddComponent<Core::Helpers::DrawNormals>();
    // An edge of 2 * 0.5 = 1 makes the box as tall as the spheres, so it too rests on the floor.
    // It covers x from -1.5 to -0.5 and leaves a gap to the sphere, which ends at -2.5.
    Exhibit(world, "Box", Engine::MeshPrimitives::Box(Engine::Vector3::One * (2 * kRadius)), -1,
            Engine::Color(0.25f, 0.6f, 0.85f));
    Engine::GameObject& cropStone =
        Exhibit(world, "Crop Stone", Engine::MeshPrimitives::Sphere(256, kRadius, false), 1,
                Engine::Color(0.3f, 0.75f, 0.4f));
    Engine::GameObject& viewer =
        Exhibit(world, "Triangle Viewer", Engine::MeshPrimitives::Sphere(128, kRadius, false), 3,
                Engine::Color(0.85f, 0.7f, 0.3f));
    // A thin blade that only shows the crop height: no collider, so clicks and pieces pass it.
    Engine::GameObject& knife = Shape(world, "Crop Knife", Engine::MeshPrimitives::Box({1.4f, 0.02f, 1.4f}),
                                      {1, 0.15f, 0}, Engine::Color(0.85f, 0.85f, 0.9f));

    Engine::GameObject& tools = world.CreateObject("Slicer Lab Tools");
    auto& drawCut = tools.AddComponent<MeshSlicer::DrawCut>();
    // DrawCut is bound to the sphere, while MouseClickCut below gets no target, as it works on
    // whatever is clicked.
    drawCut.obj = &sphere;
    auto& clickCut = tools.AddComponent<MeshSlicer::MouseClickCut>();
    clickCut.angle = MeshSlicer::Angle::Up;
    auto& testCutter = tools.AddComponent<Temporary::TestCutterV3>();
    testCutter.victim = &cropStone;
    // The knife starts at height 0.15, inside the stone's span from 0 to 1, and its 1.4 wide blade
    // sticks out beyond the stone's diameter of 1, so it can be seen from the start.
    testCutter.knife = &knife;
    auto& triangles = tools.AddComponent<Temporary::MeshAutoTriangles>();
    triangles.victim = &viewer;
    auto& lab = tools.AddComponent<Temporary::SlicerLabTools>();
    // These pointers refer to components on the same object, so the tools and their switch exist
    // side by side.
    lab.drawCut = &drawCut;
    lab.mouseClickCut = &clickCut;
    lab.testCutter = &testCutter;
    lab.autoTriangles = &triangles;
    lab.startTool = Temporary::SlicerLabTools::Tool::DrawCut;
    lab.knifeStep = 0.1f;
}

}  // namespace Content
