#pragma once

#include <memory>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "game/instantiating/RawStonesCircleSpawner.h"
#include "models/AcceptedOrdersModel.h"
#include "models/RawStoneShapesModel.h"
#include "tests/support/DataTest.h"

namespace TestSupport {

// The raw stone wheel: an object "Wheel" carrying a RawStonesCircleSpawner over the authored catalogues
// "RawStoneShapes" and "AcceptedOrders" (both empty until filled). The wheel is built in the first frame.
class RawStoneWheelTest : public DataTest {
protected:
    RawStoneWheelTest();

    // Local rotation every stone template gives its root.
    static Engine::Quaternion TemplateRotation() { return Engine::Quaternion::Euler(0, 30, 0); }

    // A registered template "<name>" with a mesh renderer (holding one placeholder material) on its root
    // when asked, and a child "Facet".
    static std::shared_ptr<const Engine::Prefab> StoneTemplate(const std::string& name, bool renderer = true);
    static std::shared_ptr<const Engine::Material> NewMaterial(const std::string& name);

    // Appends raw stone shapes "Stone <i>" (i counting on from the catalogue's size), template "Stone <i>".
    void AddShapes(int count);
    // Appends an order "<label>" whose gem material's raw material is "<label> raw".
    std::shared_ptr<Models::Items::Order> AddOrder(const std::string& label);

    std::shared_ptr<Models::RawStoneShapesModel> shapes =
        std::make_shared<Models::RawStoneShapesModel>("RawStoneShapes");
    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    Engine::GameObject& wheel = world.CreateObject("Wheel");
    Game::Instantiating::RawStonesCircleSpawner& spawner =
        wheel.AddComponent<Game::Instantiating::RawStonesCircleSpawner>();
};

}  // namespace TestSupport
