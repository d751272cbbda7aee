/*
 * Checks that each screen stays readable and usable at many window shapes by comparing pixel
 * rectangles. The fixture sets the resolution and safe-area insets from the test parameter before
 * a scene is loaded; Enter then loads the scene and steps it so that cameras and layout settle.
 * ExpectLaidOut flattens the canvases into a list of elements in drawing order and compares them
 * in pairs. Meshes go through ProjectedBounds, and the tests hold the resulting boxes against the
 * free slot between two interface elements. Y grows upward, so the slot under a title ends at
 * title.y and the slot over a card starts at card.y + card.height.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "core/common/PersistAcrossScenes.h"
#include "core/data/PlayerPreferences.h"
#include "core/movement/RotateByFaces.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "management/OrderFactory.h"
#include "models/items/Order.h"
#include "tests/support/DataTest.h"
#include "ui/Reclamations.h"
#include "ui/ReplayButtons.h"

namespace {

using Engine::Rect;
using Engine::Vector2;

constexpr float kSlack = 0.5f;  ///< Pixels of rounding allowed at an edge.

struct ScreenSize {
    int width;
    int height;
    // Safe-area insets of a device of that shape: a notch and a home indicator on the tall phones.
    float left, top, right, bottom;
};

// Phones (one with a notch in portrait and turned sideways), tablets both ways, desktop windows and tabs.
const ScreenSize kSizes[] = {
    {360, 640, 0, 0, 0, 0},  {390, 844, 0, 47, 0, 34}, {412, 915, 0, 24, 0, 0},   {768, 1024, 0, 0, 0, 0},
    {1024, 768, 0, 0, 0, 0}, {1280, 720, 0, 0, 0, 0},  {844, 390, 47, 0, 47, 21}, {1920, 1080, 0, 0, 0, 0},
};

// Each side may stick out by kSlack: in an outer rect spanning 0 to 360, an inner one from -0.4 to
// 360.4 passes and one starting at -0.6 fails.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool Overlap(const Rect& a, const Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return out.str();
}

// Starts at b's parent, so an object is not its own ancestor; objects are compared by address.
bool IsAncestor(const Engine::GameObject& a, const Engine::GameObject& b) {
    for (const Engine::Transform* t = b.transform().parent(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &a) {
            return true;
        }
    }
    return false;
}

// One element of the laid-out screens, in drawing order.
struct Element {
    // Not owned: valid only while the scene it was collected from stays loaded.
    const Engine::GameObject* object;
    Rect rect;  ///< Screen pixels.
    bool interactive;
    bool text;
    bool opaque;  ///< Draws something that hides what is under it.
};

// Adds a parent before its children and siblings in order, so a higher index in `out` means drawn
// later; ExpectLaidOut relies on this to tell which element covers which. An inactive object ends
// the walk for its whole subtree.
void Collect(const Engine::GameObject& object, std::vector<Element>& out) {
    if (!object.activeSelf()) {
        return;
    }
    if (const auto* rect = object.GetComponent<Engine::RectTransform>()) {
        const auto* button = object.GetComponent<Engine::Button>();
        const auto* toggle = object.GetComponent<Engine::Toggle>();
        const auto* text = object.GetComponent<Engine::Text>();
        const auto* image = object.GetComponent<Engine::Image>();
        // The flags are independent: a button with its own image is both interactive and opaque.
        // An image with alpha of 0.3 or less counts as a tint that leaves the text under it
        // readable.
        Element e{&object, rect->ScreenRect(),
                  (button != nullptr && button->enabled) || (toggle != nullptr && toggle->enabled),
                  text != nullptr && text->enabled && !text->text.empty(),
                  image != nullptr && image->enabled && image->color.a > 0.3f};
        // Plain containers are left out of the list, but their children are still visited below.
        if (e.interactive || e.text || e.opaque) {
            out.push_back(e);
        }
    }
    for (const Engine::Transform* child : object.transform().children()) {
        Collect(child->gameObject(), out);
    }
}

// The outline box of every active mesh below `object` as the main camera draws it.
Rect ProjectedBounds(const Engine::GameObject& object, const Engine::Camera& camera) {
    // The bounds start inverted so that the first vertex replaces both ends.
    float low[2] = {1e9f, 1e9f};
    float high[2] = {-1e9f, -1e9f};
    // A std::function rather than an auto lambda, because the body calls itself by name to go down
    // the tree.
    std::function<void(const Engine::GameObject&)> visit = [&](const Engine::GameObject& o) {
        if (!o.activeSelf()) {
            return;
        }
        if (const auto* filter = o.GetComponent<Engine::MeshFilter>(); filter && filter->sharedMesh) {
            const Engine::Matrix4x4 model = o.transform().localToWorldMatrix();
            for (const Engine::Vector3& v : filter->sharedMesh->vertices()) {
                // Projecting the vertices themselves keeps the box tight around a turned stone,
                // where the corners of a mesh's bounding box would make it too large.
                const Engine::Vector3 p = camera.WorldToScreenPoint(model.MultiplyPoint3x4(v));
                low[0] = std::min(low[0], p.x);
                low[1] = std::min(low[1], p.y);
                high[0] = std::max(high[0], p.x);
                high[1] = std::max(high[1], p.y);
            }
        }
        for (const Engine::Transform* child : o.transform().children()) {
            visit(child->gameObject());
        }
    };
    visit(object);
    return Rect::MinMaxRect(low[0], low[1], high[0], high[1]);
}

// Every screen of the game laid out at every size: read from the rects and the projected meshes, with
// no drawing.
class ScreenLayoutTest : public TestSupport::DataTest, public ::testing::WithParamInterface<ScreenSize> {
protected:
    // The screen is sized before a scene is loaded, so the scene is built for the size under test.
    // currentInstance is static and could still name an object from an earlier test's world, hence
    // the reset.
    ScreenLayoutTest() {
        Content::Catalogues::Register();
        Content::RegisterScenes(world.Scenes());
        Management::OrderFactory::ResetRunState();
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
        const ScreenSize& size = GetParam();
        Engine::Screen::SetResolution(size.width, size.height);
        Engine::Screen::SetSafeAreaInsets(size.left, size.top, size.right, size.bottom);
    }
    // The insets are static too: without this a notch would carry over into later tests of the
    // same process.
    ~ScreenLayoutTest() override {
        Management::OrderFactory::ResetRunState();
        Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    }

    // Throws instead of returning null because callers chain straight into the result; GoogleTest
    // then reports a failure with the missing name rather than the run ending in a null
    // dereference.
    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error("no active object " + name);
        }
        return *object;
    }
    Rect ScreenRectOf(const std::string& name) {
        return Object(name).GetComponent<Engine::RectTransform>()->ScreenRect();
    }

    // Call before Enter, so that the scene finds the order when it starts. `accept` also writes it
    // to the accepted orders, which the wheel, level and jewelry tests use; the orders screen
    // needs only the current order.
    void Offer(const std::string& material, const std::string& shape, bool accept) {
        auto order = std::make_shared<Models::Items::Order>();
        order->name = "Test Order";
        order->hash = 1281505947;
        order->gemMaterial = Content::Catalogues::GemMaterials()->Get(material);
        order->gemShape = Content::Catalogues::GemShapes()->Get(shape);
        order->jewelryMaterial = Content::Catalogues::JewelryMaterials()->Get(0);
        order->jewelryShape = Content::Catalogues::JewelryShapes()->Get(0);
        order->rawStoneShape = Content::Catalogues::RawStoneShapes()->Get(0);
        Management::OrderFactory::SetCurrentOrder(order);
        if (accept) {
            auto orders = Content::Catalogues::AcceptedOrders();
            orders->Add(order);
            orders->Save();
        }
    }

    // Loads the scene and plays `steps` physics steps with the cameras fitted to the screen each frame,
    // as the game's loop does.
    void Enter(const char* scene, int steps = 30) {
        // A failed load returns from Enter alone: the failure is recorded and the calling test
        // goes on.
        ASSERT_TRUE(world.LoadSceneNow(scene));
        Steps(steps);
    }
    void Steps(int steps) {
        for (int i = 0; i < steps; ++i) {
            // Fitted before the step, so that code running in the step sees a camera that matches
            // the screen.
            Engine::RenderSystem::FitCameras(world, Engine::Screen::width(), Engine::Screen::height(),
                                             Engine::Screen::ReferenceFrame());
            PhysicsSteps(1);
        }
        // Fitted once more so that projections measured after the last step use an up-to-date
        // camera.
        Engine::RenderSystem::FitCameras(world, Engine::Screen::width(), Engine::Screen::height(),
                                         Engine::Screen::ReferenceFrame());
    }

    // Every control and label inside the safe area, no two controls over each other, no card drawn over
    // a label it is not the label's own background.
    void ExpectLaidOut(const std::string& screen) {
        SCOPED_TRACE(screen);
        std::vector<Element> elements;
        std::vector<Engine::Canvas*> canvases = Engine::Canvas::InputCanvases(world);
        // Indices must rise with drawing order across canvases as well as inside each one, or the
        // cover check below would run the wrong way round.
        std::reverse(canvases.begin(), canvases.end());  // drawn bottom first
        for (const Engine::Canvas* canvas : canvases) {
            // Only the children are collected, so the canvas's own rect takes no part in the pair
            // checks.
            for (const Engine::Transform* child : canvas->transform().children()) {
                Collect(child->gameObject(), elements);
            }
        }
        const Rect safe = Engine::Screen::safeArea();
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Element& a = elements[i];
            // Purely opaque elements are exempt: a background may run under the notch to the
            // screen's edge.
            if (a.interactive || a.text) {
                EXPECT_TRUE(Inside(a.rect, safe)) << a.object->name << " " << Describe(a.rect)
                                                  << " leaves the safe area " << Describe(safe);
            }
            // Each pair is met once, with b the one drawn later.
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const Element& b = elements[j];
                // Nested elements overlap by design, such as a button and the label inside it.
                if (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object) ||
                    !Overlap(a.rect, b.rect)) {
                    continue;
                }
                EXPECT_FALSE(a.interactive && b.interactive)
                    << a.object->name << " " << Describe(a.rect) << " and " << b.object->name << " "
                    << Describe(b.rect) << " overlap";
                // Only this direction is a fault. A label drawn after a card has the higher index,
                // so the card is `a` and the pair passes.
                EXPECT_FALSE(a.text && b.opaque)
                    << b.object->name << " " << Describe(b.rect) << " covers the text of " << a.object->name
                    << " " << Describe(a.rect);
            }
        }
    }

    void ExpectInside(const std::string& what, const Rect& bounds, const Rect& slot) {
        EXPECT_TRUE(Inside(bounds, slot)) << what << " " << Describe(bounds) << " leaves " << Describe(slot);
    }
};

TEST_P(ScreenLayoutTest, WelcomeWithTheEmblemAboveTheTitle) {
    Enter(Content::kWelcomeScene);
    ExpectLaidOut("Welcome");
    const Rect safe = Engine::Screen::safeArea();
    const Rect title = ScreenRectOf("Title");
    // The slot runs from the title's top edge to the top of the safe area, so the emblem may
    // neither touch the title nor slide under a notch.
    ExpectInside("the emblem", ScreenRectOf("Emblem"),
                 Rect::MinMaxRect(safe.x, title.y + title.height, safe.x + safe.width, safe.y + safe.height));
}

TEST_P(ScreenLayoutTest, OrdersWithTheGemPreviewBetweenTitleAndCard) {
    for (const bool owned : {true, false}) {
        // The two passes give different label texts, as the second order needs the shop. The
        // camera and the rects are looked up again after each Enter because loading replaces the
        // scene's objects.
        Offer(owned ? "Ruby" : "Diamond", owned ? "Princess" : "Heart", false);
        Enter(Content::kOrdersScene);
        ExpectLaidOut(owned ? "Orders, acceptable" : "Orders, needing the shop");
        const Engine::Camera& camera = *Engine::Camera::main();
        const Rect title = ScreenRectOf("Title");
        const Rect card = ScreenRectOf("Order Card");
        // The slot spans the full screen width, not the safe area: a mesh may reach the sides, and
        // only the card and the title limit it vertically.
        ExpectInside(
            "the gem", ProjectedBounds(Object("Gem Placeholder"), camera),
            Rect::MinMaxRect(0, card.y + card.height, static_cast<float>(Engine::Screen::width()), title.y));
    }
}

TEST_P(ScreenLayoutTest, ShopOnBothTabs) {
    Core::Data::PlayerPreferences::SetCashAmount(500);
    Enter(Content::kShopScene);
    ExpectLaidOut("Shop, materials");
    Engine::InputState& input = Engine::Input::State();
    input.PushMousePosition(ScreenRectOf("Shapes Tab").Center());
    // Press and release get a step each, so that the interface sees the button go down and then
    // up. Enter's 30 steps of 0.02 s have already outlasted the fade-in that blocks presses.
    input.PushMouseButton(0, true);
    PhysicsSteps(1);
    input.PushMouseButton(0, false);
    Steps(30);
    ExpectLaidOut("Shop, shapes");
}

TEST_P(ScreenLayoutTest, Settings) {
    Enter(Content::kSettingsScene);
    ExpectLaidOut("Settings");
}

TEST_P(ScreenLayoutTest, WheelStonesBetweenHeaderAndButtonInsideTheScreen) {
    Offer("Ruby", "Princess", true);
    Enter(Content::kRawStonesScene);
    ExpectLaidOut("RawStones");
    const Engine::Camera& camera = *Engine::Camera::main();
    const Rect header = ScreenRectOf("Header");
    const Rect confirm = ScreenRectOf("Confirm Button");
    const Rect slot = Rect::MinMaxRect(0, confirm.y + confirm.height,
                                       static_cast<float>(Engine::Screen::width()), header.y);
    // The stones are measured one by one, so a failure names the stone that leaves the slot.
    for (const Engine::Transform* piece : Object("Wheel").transform().children()) {
        ExpectInside(piece->gameObject().name, ProjectedBounds(piece->gameObject(), camera), slot);
    }
}

TEST_P(ScreenLayoutTest, LevelWhileCuttingAndItsCompletionScreen) {
    Offer("Ruby", "Princess", true);
    Enter(Content::kLevelScene, 60);
    ExpectLaidOut("Level, cutting");
    const Engine::Camera& camera = *Engine::Camera::main();
    const Rect screen = Engine::Screen::rect();
    // While cutting, the stone is only held to the screen; the tighter slot between the cards
    // applies once the level is completed.
    ExpectInside("the stone", ProjectedBounds(Object("Stone Holder"), camera), screen);

    // A player reaches the end through strokes, the first of which puts the tutorial hint away.
    Object("Tutorial Hint").SetActive(false);
    // Raising the event directly completes the level without simulating the strokes, which is why
    // the hint had to be hidden by hand.
    Object("Stone Holder").GetComponent<Core::Movement::RotateByFaces>()->onCicle.Invoke();
    // 240 steps are 4.8 s, time for the completion sequence to bring up the panel asserted next.
    Steps(240);
    ASSERT_TRUE(Object("Finish Panel").activeInHierarchy());
    ExpectLaidOut("Level, completed");
    // With "Watch again", "Share" and the share's longest message shown, as in a browser.
    auto* replays = Object("Finish Panel").GetComponent<UI::ReplayButtons>();
    replays->Offer(true, true);
    replays->Tell("This replay is too long to share as a link (40123 characters).");
    Steps(2);
    ExpectLaidOut("Level, completed, with the replay buttons");
    // ExpectLaidOut skips inactive elements, so a button that never appeared would pass there;
    // looking each one up by name throws if it is not shown.
    for (const char* name : {"Watch Again Button", "Share Button", "Share Message Text"}) {
        ExpectInside(name, ScreenRectOf(name), Engine::Screen::safeArea());
    }
    // The cut stone turns between the title and the accuracy card, the ordered gem small in its own card.
    const Rect title = ScreenRectOf("Finish Title Card");
    const Rect accuracy = ScreenRectOf("Accuracy Panel");
    ExpectInside("the cut stone", ProjectedBounds(Object("Stone Holder"), camera),
                 Rect::MinMaxRect(0, accuracy.y + accuracy.height, screen.width, title.y));
    ExpectInside("the ordered gem", ProjectedBounds(Object("Result Gem"), camera),
                 ScreenRectOf("Ordered Card"));
}

TEST_P(ScreenLayoutTest, JewelryBetweenHeaderAndMeter) {
    Offer("Ruby", "Princess", true);
    Enter(Content::kJewelryScene);
    ExpectLaidOut("Jewelry");
    const Engine::Camera& camera = *Engine::Camera::main();
    const Rect header = ScreenRectOf("Header");
    const Rect meter = ScreenRectOf("Meter");
    const Rect slot =
        Rect::MinMaxRect(0, meter.y + meter.height, static_cast<float>(Engine::Screen::width()), header.y);
    // Both meshes are held to the same slot separately, so either one leaving it is reported by
    // name.
    ExpectInside("the gem", ProjectedBounds(Object("Gem Placeholder"), camera), slot);
    ExpectInside("the jewelry", ProjectedBounds(Object("Jewelry Placeholder"), camera), slot);
}

TEST_P(ScreenLayoutTest, InterstitialOverTheOrders) {
    // The start scene comes first because the persistent object carrying Reclamations is created
    // there and lives on into the orders scene.
    Enter(Content::kStartScene, 2);
    Offer("Ruby", "Princess", false);
    Enter(Content::kOrdersScene);
    auto* reclamations = Object(Content::kPersistentObject).GetComponent<UI::Reclamations>();
    // Bounded by the interval itself: if the interstitial never shows, the assertion below fails
    // instead of the loop running forever.
    for (int i = 0; i < reclamations->reclamationEvery && !reclamations->IsShowing(); ++i) {
        reclamations->Reclamate();
    }
    ASSERT_TRUE(reclamations->IsShowing());
    PhysicsSteps(2);
    // Only the interstitial's canvas: it covers the screen below it on purpose.
    std::vector<Element> elements;
    Collect(Object("Interstitial Canvas"), elements);
    const Rect safe = Engine::Screen::safeArea();
    for (const Element& e : elements) {
        if (e.text) {
            EXPECT_TRUE(Inside(e.rect, safe)) << e.object->name << " " << Describe(e.rect);
            EXPECT_TRUE(Inside(e.rect, ScreenRectOf("Backdrop")))
                << e.object->name << " " << Describe(e.rect);
        }
    }
    // The arguments are reversed on purpose: the screen must fit in the dim, which may be larger.
    EXPECT_TRUE(Inside(Engine::Screen::rect(), ScreenRectOf("Dim"))) << "the dim covers the whole screen";
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs each to be
// unique, so two entries of kSizes may not share both width and height.
std::string SizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(EverySize, ScreenLayoutTest, ::testing::ValuesIn(kSizes), SizeName);

}  // namespace
