/*
 * Checks two components against the fixture's file store. ResetModelsData replaces saved catalogue
 * files with the authored lists, and SaveAcceptedOrder writes the orders held in memory. The
 * fixture registers authored catalogues as its members are initialised, then writes a "saved
 * progress" file for each of the same names. A test wires the component, runs one frame and loads
 * a fresh model by name, so what it compares is the stored text and not the object in memory.
 */
#include "game/helpers/ResetModelsData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "game/SaveAcceptedOrder.h"
#include "tests/support/DataTest.h"

namespace {

using namespace Models::Items;

// The model every shape entry names, saved or authored.
std::shared_ptr<const Engine::Prefab> Model() {
    // Looks before registering, so repeated calls return one shared prefab instead of registering
    // "Model" again.
    if (auto registered = Engine::Assets::Find<Engine::Prefab>("Model")) {
        return registered;
    }
    auto model = std::make_shared<Engine::Prefab>();
    model->name = "Model";
    Engine::Assets::Register<Engine::Prefab>("Model", model);
    return model;
}

template <class ModelT>
std::shared_ptr<ModelT> Authored(const std::string& name, const std::string& entry) {
    // Entry is a smart pointer type, so element_type gives the record to construct.
    auto record = std::make_shared<typename ModelT::Entry::element_type>();
    record->name = entry;
    // The requires test is settled at compile time for each ModelT. Orders and materials, whose
    // records lack the member, skip the assignment, so one template serves all six catalogues.
    if constexpr (requires { record->shapeModel; }) {
        record->shapeModel = Model();
    }
    if constexpr (requires { record->jewelryShapeModel; }) {
        record->jewelryShapeModel = Model();
    }
    auto model = std::make_shared<ModelT>(name, typename ModelT::List{record});
    // Registered under the record's base Model type rather than ModelT, while the caller still
    // gets the concrete pointer.
    Engine::Assets::Register<Core::Data::Model<typename ModelT::Entry::element_type>>(name, model);
    return model;
}

// Six authored catalogues, each with one entry, and saved progress that differs from them in every file.
class ResetModelsDataTest : public TestSupport::DataTest {
protected:
    // The members below are initialised before this body runs, so the authored lists already exist
    // when the differing files are written.
    ResetModelsDataTest() {
        Model();
        // The shape catalogues' entries name their model; the others ignore the members.
        for (const char* name : kFiles) {
            files.Write(std::string(name) + ".json",
                        R"({"useForSaveResourcesOnly":false,"list":[{"name":"saved progress",)"
                        R"("shapeModel":{"asset":"Model"},"jewelryShapeModel":{"asset":"Model"}}]})");
        }
    }

    // The entry names a fresh load of catalogue ModelT finds.
    template <class ModelT>
    static std::string Loaded(const std::string& name) {
        // Builds a second model with the same name, so entries held by the fixture's own object
        // cannot leak into the result. Every name gets a trailing semicolon, so entries a and b
        // give "a;b;" and an empty catalogue gives "". That checks count and order too.
        ModelT model(name);
        model.Load();
        std::string names;
        for (const auto& entry : model.All()) {
            names += entry->name + ";";
        }
        return names;
    }

    // These names must match the ones passed to Authored below and to Loaded in the tests, since
    // file and catalogue are paired by name alone.
    static constexpr const char* kFiles[] = {"AcceptedOrders",   "GemMaterials",  "GemShapes",
                                             "JewelryMaterials", "JewelryShapes", "RawStoneShapes"};
    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        Authored<Models::AcceptedOrdersModel>("AcceptedOrders", "authored order");
    std::shared_ptr<Models::GemMaterialsModel> gemMaterials =
        Authored<Models::GemMaterialsModel>("GemMaterials", "authored material");
    std::shared_ptr<Models::GemShapesModel> gemShapes =
        Authored<Models::GemShapesModel>("GemShapes", "authored shape");
    std::shared_ptr<Models::JewelryMaterialsModel> jewelryMaterials =
        Authored<Models::JewelryMaterialsModel>("JewelryMaterials", "authored jewelry material");
    std::shared_ptr<Models::JewelryShapesModel> jewelryShapes =
        Authored<Models::JewelryShapesModel>("JewelryShapes", "authored jewelry shape");
    std::shared_ptr<Models::RawStoneShapesModel> rawStones =
        Authored<Models::RawStoneShapesModel>("RawStoneShapes", "authored stone");
};

TEST_F(ResetModelsDataTest, AtStartEverySavedCatalogueIsReplacedByTheAuthoredOne) {
    auto& reset = world.CreateObject("Reset").AddComponent<Game::Helpers::ResetModelsData>();
    reset.acceptedOrdersModel = orders;
    reset.gemMaterialsModel = gemMaterials;
    reset.gemShapesModel = gemShapes;
    reset.jewelryMaterialsModel = jewelryMaterials;
    reset.jewelryShapesModel = jewelryShapes;
    reset.rawStoneShapesModel = rawStones;
    // All six pointers are set before this frame, the first in which the component runs.
    Frames(1);
    EXPECT_EQ(Loaded<Models::AcceptedOrdersModel>("AcceptedOrders"), "authored order;");
    EXPECT_EQ(Loaded<Models::GemMaterialsModel>("GemMaterials"), "authored material;");
    EXPECT_EQ(Loaded<Models::GemShapesModel>("GemShapes"), "authored shape;");
    EXPECT_EQ(Loaded<Models::JewelryMaterialsModel>("JewelryMaterials"), "authored jewelry material;");
    EXPECT_EQ(Loaded<Models::JewelryShapesModel>("JewelryShapes"), "authored jewelry shape;");
    EXPECT_EQ(Loaded<Models::RawStoneShapesModel>("RawStoneShapes"), "authored stone;");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Models Data Reset"));
}

TEST_F(ResetModelsDataTest, SaveAcceptedOrderWritesTheOrdersInMemoryWithoutLoading) {
    auto added = std::make_shared<Order>();
    added->name = "added in memory";
    // Changes the list in memory; the file still says "saved progress" until the frame runs.
    orders->Add(added);
    world.CreateObject("Save").AddComponent<Game::SaveAcceptedOrder>().acceptedOrders = orders;
    Frames(1);
    // Had the component loaded the file first, "saved progress" would appear here in place of the
    // two names.
    EXPECT_EQ(Loaded<Models::AcceptedOrdersModel>("AcceptedOrders"), "authored order;added in memory;");
    EXPECT_EQ(Loaded<Models::GemShapesModel>("GemShapes"), "saved progress;") << "no other file";
}

}  // namespace
