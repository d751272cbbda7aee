/*
 * Builds the catalogues, stone templates and orders that the wheel tests run on. The constructor
 * registers both empty catalogues and hands the same shared pointers to the spawner, so shapes and
 * orders a test adds later reach it without more wiring. They have to be added before the first
 * frame, when the wheel is built.
 */
#include "tests/game/instantiating/RawStoneWheelTest.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/World.h"

namespace TestSupport {

RawStoneWheelTest::RawStoneWheelTest() {
    Engine::Assets::Register<Core::Data::Model<Models::Items::RawStoneShape>>("RawStoneShapes", shapes);
    Engine::Assets::Register<Core::Data::Model<Models::Items::Order>>("AcceptedOrders", orders);
    spawner.rawStoneShapes = shapes;
    spawner.acceptedOrdersModel = orders;
}

std::shared_ptr<const Engine::Prefab> RawStoneWheelTest::StoneTemplate(const std::string& name,
                                                                       bool renderer) {
    auto prefab = std::make_shared<Engine::Prefab>(
        Engine::Prefab{name, [renderer](Engine::GameObject& root) {
                           root.transform().SetLocalRotation(TemplateRotation());
                           if (renderer) {
                               // One empty slot, so a test can see that the spawner put a material
                               // there.
                               root.AddComponent<Engine::MeshRenderer>().materials = {nullptr};
                           }
                           root.AddComponent<Engine::BoxCollider>();
                           root.world().CreateObject("Facet", &root.transform());
                       }});
    Engine::Assets::Register<Engine::Prefab>(name, prefab);
    return prefab;
}

std::shared_ptr<const Engine::Material> RawStoneWheelTest::NewMaterial(const std::string& name) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

void RawStoneWheelTest::AddShapes(int count) {
    for (int i = 0; i < count; ++i) {
        // Count grows with each Add, so numbering carries on: with two shapes present,
        // AddShapes(2) makes "Stone 2" and "Stone 3".
        const std::string name = "Stone " + std::to_string(shapes->Count());
        auto shape = std::make_shared<Models::Items::RawStoneShape>();
        shape->name = name;
        shape->shapeModel = StoneTemplate(name);
        shapes->Add(shape);
    }
}

std::shared_ptr<Models::Items::Order> RawStoneWheelTest::AddOrder(const std::string& label) {
    auto order = std::make_shared<Models::Items::Order>();
    order->name = label;
    auto material = std::make_shared<Models::Items::GemMaterial>();
    material->name = label + " material";
    // Each order gets its own raw material, which lets a test tell the last order's from an
    // earlier one's.
    material->rawMaterial = NewMaterial(label + " raw");
    order->gemMaterial = material;
    orders->Add(order);
    return order;
}

}  // namespace TestSupport
