// Two runs of one program stand for two runs of the game: "save DIR" buys a gem material and stores an
// order; "check DIR", in a new process, must read both back with their asset references resolved.
#include <iostream>
#include <string>

#include "content/Catalogues.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"

namespace {
// Prints the reason and returns 1, so that main can report and exit in one statement.
int Fail(const std::string& why) {
    std::cerr << "round trip: " << why << "\n";
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Fail("usage: catalogue_round_trip save|check DIR");
    }
    const std::string mode = argv[1];
    // Set before the first Load and Save, so that both runs work on DIR.
    Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(argv[2]));
    Content::Catalogues::Register();
    auto materials = Content::Catalogues::GemMaterials();
    auto orders = Content::Catalogues::AcceptedOrders();
    // Both modes load first. The check wants exactly one order, so the save run needs a DIR that
    // holds none yet.
    materials->Load();
    orders->Load();

    // Any word other than save runs the checks.
    if (mode == "save") {
        auto order = std::make_shared<Models::Items::Order>();
        order->gemMaterial = materials->Get("Diamond");
        order->gemShape = Content::Catalogues::GemShapes()->Get("Heart");
        // 91.25 has an exact binary form, so the check can compare it with != after the trip
        // through text.
        order->accuracy = 91.25f;
        order->revenue = 420;
        orders->Add(order);
        orders->Save();
        // Set after the orders are saved, so the purchase reaches the disk through the materials'
        // own Save.
        materials->Get("Diamond")->buyed = true;
        materials->Save();
        return 0;
    }
    if (orders->Count() != 1) {
        return Fail("expected one saved order, found " + std::to_string(orders->Count()));
    }
    const auto& order = *orders->GetLast();
    if (!order.gemMaterial || order.gemMaterial->name != "Diamond" || order.revenue != 420 ||
        order.accuracy != 91.25f) {
        return Fail("the order did not come back as saved");
    }
    // Compares pointers, not names: the order's record must lead to the very object that
    // Assets::Find returns.
    if (order.gemMaterial->cutFrontMaterial != Engine::Assets::Find<Engine::Material>("Diamond Cut Front")) {
        return Fail("the order's material reference does not resolve to the authored material");
    }
    if (!order.gemShape || order.gemShape->shapeModel != Engine::Assets::Find<Engine::Prefab>("Gem Heart")) {
        return Fail("the order's template reference does not resolve to the authored template");
    }
    // Asks the catalogue, not the order's own record, whether the purchase was kept.
    if (!materials->Get("Diamond")->buyed) {
        return Fail("the purchase was not kept");
    }
    return 0;
}
