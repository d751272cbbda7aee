/*
 * Checks the components that put the last accepted order on a stage: each creates one of the
 * order's templates under its own object, gives it the tag, layer and materials of its kind, and
 * hands it to the onInstantiate listeners. Stage adds such a component with a listener, the next
 * frame makes it act, and the instance arrives in received. Orders therefore have to be in place
 * before the frame runs. One parameterised test covers the four kinds, and the rest cover saved
 * against unsaved orders, an undefined layer and incomplete orders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Layers.h"
#include "game/instantiating/InstantiateGemResult.h"
#include "game/instantiating/InstantiateGemShape.h"
#include "game/instantiating/InstantiateJewelry.h"
#include "game/instantiating/InstantiateRawStone.h"
#include "models/AcceptedOrdersModel.h"
#include "tests/support/DataTest.h"

namespace {

using namespace Game::Instantiating;
using Engine::GameObject;
using Engine::Material;
using Models::Items::Order;
using ::testing::ElementsAre;

// Differs from the template's layer, so a test can see whether the root was moved to the
// "GemShape" layer or left alone.
constexpr int kGemShapeLayer = 8;
constexpr int kTemplateLayer = 3;

using MaterialList = std::vector<std::shared_ptr<const Material>>;

// Public: the staging cases below reach the fixture from outside.
class StagingTest : public TestSupport::DataTest {
public:
    // The members declared at the end of the class, orders and stageObject among them, are already
    // initialised when this body uses them.
    StagingTest() {
        Engine::Layers::Define(kGemShapeLayer, "GemShape");
        Engine::Assets::Register<Core::Data::Model<Order>>("AcceptedOrders", orders);
        stageObject.transform().SetPosition({0, 10, 0});
    }

    static std::shared_ptr<const Material> NewMaterial(const std::string& name) {
        auto material = std::make_shared<Material>();
        material->name = name;
        Engine::Assets::Register<Material>(name, material);
        return material;
    }

    // A template on layer 3 at local position (1, 2, 3), with a mesh, a renderer with one placeholder
    // material and a child "Facet" on layer 3.
    static std::shared_ptr<const Engine::Prefab> Template(const std::string& name, bool renderer = true) {
        // The lambda runs at instantiation, after this function has returned, so it holds its own
        // copy of renderer.
        auto prefab = std::make_shared<Engine::Prefab>(Engine::Prefab{
            name, [renderer](GameObject& root) {
                root.layer = kTemplateLayer;
                // A position away from zero shows whether an instance keeps its template's local
                // placement under the stage.
                root.transform().SetLocalPosition({1, 2, 3});
                root.AddComponent<Engine::MeshFilter>().SetMesh(std::make_shared<Engine::Mesh>());
                if (renderer) {
                    // One slot only, although a gem result ends up with two materials, so staging
                    // has to replace the whole list and not fill the existing slots.
                    root.AddComponent<Engine::MeshRenderer>().materials = {nullptr};
                }
                GameObject& child = root.world().CreateObject("Facet", &root.transform());
                child.layer = kTemplateLayer;
            }});
        Engine::Assets::Register<Engine::Prefab>(name, prefab);
        return prefab;
    }

    // An order whose items are all named after `label`.
    std::shared_ptr<Order> NewOrder(const std::string& label) {
        // Every template and material gets its own suffix, so a name such as "second front" shows
        // both which order and which of its items was used.
        auto order = std::make_shared<Order>();
        order->name = label;
        auto gemShape = std::make_shared<Models::Items::GemShape>();
        gemShape->shapeModel = Template(label + " gem");
        order->gemShape = gemShape;
        order->rawStoneShape = Stone(Template(label + " stone"));
        auto gemMaterial = std::make_shared<Models::Items::GemMaterial>();
        gemMaterial->rawMaterial = NewMaterial(label + " raw");
        gemMaterial->cutFrontMaterial = NewMaterial(label + " front");
        gemMaterial->cutBackMaterial = NewMaterial(label + " back");
        order->gemMaterial = gemMaterial;
        auto jewelryShape = std::make_shared<Models::Items::JewelryShape>();
        jewelryShape->jewelryShapeModel = Template(label + " jewelry");
        order->jewelryShape = jewelryShape;
        auto jewelryMaterial = std::make_shared<Models::Items::JewelryMaterial>();
        jewelryMaterial->jewelryMaterial = NewMaterial(label + " metal");
        order->jewelryMaterial = jewelryMaterial;
        return order;
    }

    // A raw stone of this model.
    static std::shared_ptr<Models::Items::RawStoneShape> Stone(std::shared_ptr<const Engine::Prefab> model) {
        auto stone = std::make_shared<Models::Items::RawStoneShape>();
        stone->shapeModel = std::move(model);
        return stone;
    }

    // Adds a staging component of type T to the stage, recording what it hands on.
    template <class T>
    T& Stage() {
        T& stager = stageObject.AddComponent<T>();
        // Set after AddComponent has returned, which is early enough because the component acts
        // only when the next frame enables it.
        stager.acceptedOrders = orders;
        // Appends in the order of arrival. The pointers are plain ones, as the instances live in
        // the world and not in this list.
        stager.onInstantiate.AddListener([this](GameObject* instance) { received.push_back(instance); });
        return stager;
    }

    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    std::shared_ptr<const Material> projection = NewMaterial("projection");
    // The world comes from a base class and so exists before this initialiser uses it.
    GameObject& stageObject = world.CreateObject("Stage");
    std::vector<GameObject*> received;
};

// One kind of staging component and the state its instance must have when handed on. Each kind is
// a separate type, so the case stores a function that adds the component once the test has its
// fixture.
struct StagingCase {
    const char* name;
    std::function<void(StagingTest&)> stage;
    std::string templateName;
    std::string tag;
    int layer;
    std::vector<std::string> materials;
};

class StagingKindsTest : public StagingTest, public ::testing::WithParamInterface<StagingCase> {};

std::vector<std::string> Names(const MaterialList& materials) {
    std::vector<std::string> names;
    for (const auto& m : materials) {
        names.push_back(m ? m->name : "<none>");
    }
    return names;
}

TEST_P(StagingKindsTest, StagesTheLastOrderUnderItsOwnObject) {
    const StagingCase& c = GetParam();
    // Two orders, so a component that took the first one would show up through names beginning
    // with "first".
    orders->Add(NewOrder("first"));
    orders->Add(NewOrder("second"));
    // Captured in the listener: the instance is finished when it is handed on.
    std::string tagSeen;
    int layerSeen = -1;
    MaterialList materialsSeen;
    c.stage(*this);
    // Looks the component up by its base class, which works for whichever kind the case has added.
    for (auto* stager : stageObject.GetComponents<InstantiateFromOrder>()) {
        // Captures the locals by reference, which holds because the event fires inside Frames,
        // while this test body is still running.
        stager->onInstantiate.AddListener([&](GameObject* instance) {
            tagSeen = instance->tag;
            layerSeen = instance->layer;
            materialsSeen = instance->GetComponent<Engine::MeshRenderer>()->materials;
        });
    }
    EXPECT_TRUE(received.empty()) << "acts when first enabled, not when added";
    Frames(1);

    // An ASSERT, since the next line reads received[0].
    ASSERT_EQ(received.size(), 1u);
    GameObject& instance = *received[0];
    EXPECT_EQ(instance.name, c.templateName);
    EXPECT_EQ(instance.transform().parent(), &stageObject.transform());
    EXPECT_EQ(instance.transform().localPosition(), Engine::Vector3(1, 2, 3));
    // The stage stands at (0, 10, 0) without rotation, so the local (1, 2, 3) becomes (1, 12, 3)
    // in the world.
    EXPECT_EQ(instance.transform().position(), Engine::Vector3(1, 12, 3));
    EXPECT_EQ(tagSeen, c.tag);
    EXPECT_EQ(layerSeen, c.layer);
    EXPECT_EQ(Names(materialsSeen), c.materials);
    EXPECT_EQ(instance.transform().Find("Facet")->gameObject().layer, kTemplateLayer)
        << "children keep theirs";

    // A component that acted in every frame would have handed on four instances by now.
    Frames(3);
    EXPECT_EQ(received.size(), 1u) << "once";
    EXPECT_EQ(stageObject.transform().childCount(), 1);
    EXPECT_TRUE(log.lines.empty());
}

// The two gem kinds build the same template and differ in materials: one projection material, or
// the front and back cut materials in that order. Raw stones and jewelry stay on the template's
// layer, and jewelry gets no tag of its own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StagingKindsTest,
    ::testing::Values(StagingCase{"RawStone",
                                  [](StagingTest& t) { t.Stage<InstantiateRawStone>(); },
                                  "second stone",
                                  "Gem",
                                  kTemplateLayer,
                                  {"second raw"}},
                      StagingCase{"GemShape",
                                  [](StagingTest& t) {
                                      // The projection material belongs to the component and not
                                      // to the order, so it is assigned here once Stage has
                                      // returned.
                                      t.Stage<InstantiateGemShape>().gemShapeProjectionMaterial =
                                          t.projection;
                                  },
                                  "second gem",
                                  "GemShape",
                                  kGemShapeLayer,
                                  {"projection"}},
                      StagingCase{"GemResult",
                                  [](StagingTest& t) { t.Stage<InstantiateGemResult>(); },
                                  "second gem",
                                  "GemShape",
                                  kGemShapeLayer,
                                  {"second front", "second back"}},
                      StagingCase{"Jewelry",
                                  [](StagingTest& t) { t.Stage<InstantiateJewelry>(); },
                                  "second jewelry",
                                  "Untagged",
                                  kTemplateLayer,
                                  {"second metal"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StagingTest, EachComponentLoadsTheSavedOrdersItself) {
    orders->Add(NewOrder("saved"));
    orders->Save();
    // Added after the save, so the list in memory ends with "unsaved" while the file ends with
    // "saved". A component that skipped loading would stage the wrong one.
    orders->Add(NewOrder("unsaved"));
    Stage<InstantiateRawStone>();
    Stage<InstantiateGemShape>();
    Stage<InstantiateGemResult>();
    Frames(1);
    std::vector<std::string> names;
    for (GameObject* instance : received) {
        names.push_back(instance->name);
    }
    // ElementsAre also checks the sequence: the instances arrive in the order in which the
    // components were added.
    EXPECT_THAT(names, ElementsAre("saved stone", "saved gem", "saved gem"));
}

TEST_F(StagingTest, UndefinedGemShapeLayerLeavesTheTemplateLayer) {
    // Replaces the name that the constructor gave this layer, so no layer is called "GemShape" any
    // more. The tag does not depend on it and is still set.
    Engine::Layers::Define(kGemShapeLayer, "");
    orders->Add(NewOrder("only"));
    Stage<InstantiateGemShape>();
    Frames(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->layer, kTemplateLayer);
    EXPECT_EQ(received[0]->tag, "GemShape");
}

// Each order lacks one thing that the component paired with it needs: a renderer, a gem shape, a
// gem material or a stone template.
TEST_F(StagingTest, MissingOrderItemsOrRendererAreLoggedAndNothingIsHandedOn) {
    auto noRenderer = NewOrder("bare");
    noRenderer->rawStoneShape = Stone(Template("bare stone", false));
    auto noShape = NewOrder("shapeless");
    noShape->gemShape.reset();
    auto noMaterial = NewOrder("plain");
    noMaterial->gemMaterial.reset();
    auto noTemplate = NewOrder("empty");
    noTemplate->rawStoneShape = Stone(nullptr);

    // The components are added through functions because each may only join the stage once its own
    // order has been saved.
    const std::vector<std::pair<std::shared_ptr<Order>, std::function<void()>>> cases{
        {noRenderer, [this] { Stage<InstantiateRawStone>(); }},
        {noShape, [this] { Stage<InstantiateGemShape>(); }},
        {noMaterial, [this] { Stage<InstantiateGemResult>(); }},
        {noTemplate, [this] { Stage<InstantiateRawStone>(); }},
    };
    for (const auto& [order, stage] : cases) {
        SCOPED_TRACE(order->name);
        // Fill replaces the list, so the incomplete order is the only one and thus the last.
        // Saving it makes a component that loads the file find it too.
        orders->Fill(Models::AcceptedOrdersModel::List{order});
        orders->Save();
        // Cleared so that the count below belongs to this case alone.
        log.lines.clear();
        stage();
        Frames(1);
        EXPECT_TRUE(received.empty());
        // The components of earlier cases are still on the stage, so a single line also shows that
        // they do not try again.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

}  // namespace
