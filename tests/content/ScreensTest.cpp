/*
 * Plays through the game's screens with injected pointer input and checks which scene comes up,
 * what its labels say and what was stored. Enter loads a scene and waits out its fade, Tap and
 * Swipe feed the input state and step the world, and scene changes are looked for a step or more
 * later. Scenes hand work to each other through the saved catalogues, the preferences, the cut
 * record and the current order, so tests fill these before Enter and reload them before checking.
 * References obtained through Object belong to the loaded scene and have to be looked up again
 * after a change. The colour and outline helpers turn readability and spacing into numbers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "core/common/PersistAcrossScenes.h"
#include "core/data/PlayerPreferences.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/controls/CarouselRotate.h"
#include "game/progress/CutRecord.h"
#include "game/ui/RawStoneNames.h"
#include "management/OrderFactory.h"
#include "models/items/Order.h"
#include "tests/support/DataTest.h"
#include "tests/support/content/OfferOrder.h"
#include "ui/OrderPanel.h"
#include "ui/Reclamations.h"
#include "ui/ScreenFade.h"
#include "ui/ShootMeter.h"

namespace {

using Core::Data::PlayerPreferences;
using Management::OrderFactory;

// WCAG relative luminance of an sRGB colour.
float Luminance(Engine::Color c) {
    // Undoes the sRGB encoding: a straight line near black, a power curve above it. Channels run
    // from 0 to 1, so black gives a luminance of 0 and white 1; alpha is ignored, which is why
    // translucent colours go through Over first.
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// The lighter colour goes on top, so argument order does not matter. The 0.05 terms keep the
// divisor above zero: black against white gives 1.05 / 0.05 = 21, equal colours give 1.
float Contrast(Engine::Color a, Engine::Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `over` drawn with its alpha on an opaque `under`.
Engine::Color Over(Engine::Color over, Engine::Color under) {
    // A channel of 1.0 at alpha 0.8 over 0.5 gives 0.8 + 0.1 = 0.9.
    auto mix = [&](float o, float u) { return o * over.a + u * (1 - over.a); };
    return Engine::Color(mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b), 1);
}

// The authored screens, driven the way a player drives them: by pointer presses on their elements.
class ScreensTest : public TestSupport::DataTest {
protected:
    // The run state and currentInstance are static, so they are cleared to keep one test's order
    // or persistent object out of the next.
    ScreensTest() {
        Content::Catalogues::Register();
        Content::RegisterScenes(world.Scenes());
        OrderFactory::ResetRunState();
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    }
    ~ScreensTest() override { OrderFactory::ResetRunState(); }

    // Throws so that a misspelt or hidden element fails the test with its name; use world.Find
    // where absence is the expected result.
    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* object = world.Find(name);
        if (object == nullptr) {
            throw std::runtime_error("no active object " + name);
        }
        return *object;
    }

    // Press and release over the centre of the element, one physics step each.
    void Tap(Engine::GameObject& element) {
        // The element must be active and have a RectTransform. Its centre is read once, before the
        // first step, so an element that moves during the press is not followed.
        const Engine::Vector2 centre = element.GetComponent<Engine::RectTransform>()->ScreenRect().Center();
        Engine::InputState& input = Engine::Input::State();
        input.PushMousePosition(centre);
        input.PushMouseButton(0, true);
        // The step between press and release lets the interface see both. A tap that changes the
        // scene usually needs one more step from the caller before the new scene is active.
        PhysicsSteps(1);
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }
    void Tap(const std::string& name) { Tap(Object(name)); }

    // Moves the finger from `from` by `by` pixels over `steps` physics steps, then lifts it.
    void Swipe(Engine::Vector2 from, Engine::Vector2 by, int steps) {
        Engine::InputState& input = Engine::Input::State();
        input.PushMousePosition(from);
        input.PushMouseButton(0, true);
        PhysicsSteps(1);
        // Counting from 1 puts the last position exactly at from + by: a move of 150 from y = 700
        // in 5 steps visits 730, 760, 790, 820 and 850. With 0 steps the loop is skipped, so
        // nothing is divided by zero.
        for (int i = 1; i <= steps; ++i) {
            input.PushMousePosition(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
            PhysicsSteps(1);
        }
        input.PushMouseButton(0, false);
        PhysicsSteps(1);
    }

    std::string Label(const std::string& name) { return Object(name).GetComponent<Engine::Text>()->text; }

    // Loads the scene and waits for its fade-in, which holds off every press.
    void Enter(const char* scene) {
        ASSERT_TRUE(world.LoadSceneNow(scene));
        // The fade has to have begun before it can be waited for; these steps let the scene start
        // it.
        PhysicsSteps(2);
        // Limited to 100 steps, 2 s, so a fade that never ends shows up as failing checks rather
        // than a hang.
        for (int i = 0; i < 100 && UI::ScreenFade::AnyFading(); ++i) {
            PhysicsSteps(1);
        }
    }

    // Loads first, so the count is that of the saved orders and not of additions held only in
    // memory.
    int SavedOrders() {
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        return orders->Count();
    }
};

TEST_F(ScreensTest, StartChoosesWelcomeOnTheFirstLaunchAndTheOrdersAfterwards) {
    Enter(Content::kStartScene);
    PhysicsSteps(2);
    EXPECT_EQ(world.ActiveSceneName(), Content::kWelcomeScene);
    // The default of -1 tells a stored value from a missing one.
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    Tap("Play Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);

    Enter(Content::kStartScene);
    PhysicsSteps(2);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
    int music = 0;
    // Starting a second time could leave two persistent objects, and two musics playing; the roots
    // are counted to show that one remains.
    for (Engine::GameObject* root : world.RootObjects()) {
        music += root->name == Content::kPersistentObject ? 1 : 0;
    }
    EXPECT_EQ(music, 1) << "the music object of the first start lives on alone";
}

TEST_F(ScreensTest, AcceptingAnOwnedOrderSavesItAndGoesToTheWheel) {
    TestSupport::OfferOrder("Ruby", "Princess");
    Enter(Content::kOrdersScene);
    EXPECT_EQ(Label("Order Number"), "4242");
    EXPECT_EQ(Label("Order Cost"), "350$");
    EXPECT_EQ(Label("Gem Material"), "Ruby");
    EXPECT_EQ(Label("Jewelry Piece"), "Silver Ring");
    Tap("Accept Button");
    PhysicsSteps(1);
    // Read back from storage: the accepted order must be saved by the time the wheel scene is
    // active.
    EXPECT_EQ(SavedOrders(), 1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kRawStonesScene);
}

// The wheel and the level work on an accepted order not completed yet; entered without one (a start
// scene, a stale state) they send the player back to the orders with a notice, and nothing is paid.
TEST_F(ScreensTest, WheelAndLevelWithoutAnOrderInProgressGoBackToTheOrders) {
    struct Case {
        const char* scene;
        bool paidOrder;  // else no order at all
    };
    for (const Case c : {Case{Content::kRawStonesScene, false}, Case{Content::kRawStonesScene, true},
                         Case{Content::kLevelScene, false}, Case{Content::kLevelScene, true}}) {
        SCOPED_TRACE(std::string(c.scene) + (c.paidOrder ? " after a paid order" : " with no order"));
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        // Drops the order left by the previous case, so each case starts with exactly the state it
        // describes.
        orders->All().clear();
        if (c.paidOrder) {
            auto order = TestSupport::OfferOrder("Ruby", "Princess");
            order->completed = true;
            order->revenue = 400;
            orders->Add(order);
        }
        orders->Save();
        // A known balance makes a wrong payment visible: paying the 400 of the completed order
        // again would change the 100 checked below.
        PlayerPreferences::SetCashAmount(100);
        Enter(c.scene);
        PhysicsSteps(2);
        EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
        EXPECT_EQ(Label("Scene Notice Text"), "No order in progress: accept one here");
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), 100);
    }
}

TEST_F(ScreensTest, AnOrderNeedingTheShopCannotBeAccepted) {
    TestSupport::OfferOrder("Diamond", "Princess");
    Enter(Content::kOrdersScene);
    EXPECT_EQ(Label("Gem Material"), "Diamond (buy this in shop)");
    // The warning stays red and reads at 4.5:1 on the card, wherever the camera's gradient shows through.
    const Engine::Color warning = Object("Gem Material").GetComponent<Engine::Text>()->color;
    EXPECT_GT(warning.r, 0.9f);
    // The margin over the stronger of green and blue keeps the colour red; a pale pink would pass
    // the first check but not this one.
    EXPECT_GT(warning.r - std::max(warning.g, warning.b), 0.5f);
    const Engine::Color card = Object("Order Card").GetComponent<Engine::Image>()->color;
    const auto* camera = Object("Main Camera").GetComponent<Engine::Camera>();
    // The card may be translucent, so its colour is blended over both ends of the gradient before
    // the contrast is measured.
    for (const Engine::Color behind : {camera->backgroundColor, camera->backgroundColorBottom}) {
        EXPECT_GE(Contrast(warning, Over(card, behind)), 4.5f);
    }
    // The button is pressed all the same: neither a saved order nor a scene change may follow.
    Tap("Accept Button");
    PhysicsSteps(1);
    EXPECT_EQ(SavedOrders(), 0);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, DecliningSlidesTheCardAwayAndOffersAnotherOrder) {
    const auto declined = TestSupport::OfferOrder("Diamond", "Heart");
    Enter(Content::kOrdersScene);
    // Kept only for its address. Once the screen is rebuilt it may point to a destroyed object, so
    // it is compared and not dereferenced.
    Engine::GameObject* card = &Object("Order Card");
    Tap("Decline Button");
    PhysicsSteps(40);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
    Engine::GameObject& again = Object("Order Card");
    EXPECT_NE(&again, card) << "the screen was built again";
    // Compares identity, not contents. `declined` keeps the old order alive, so a new one cannot
    // turn up at the same address.
    EXPECT_NE(again.GetComponent<UI::OrderPanel>()->ShownOrder(), declined);
    EXPECT_EQ(SavedOrders(), 0);
}

TEST_F(ScreensTest, BuyingAShapeInTheShopPaysForItAndSavesIt) {
    PlayerPreferences::SetCashAmount(500);
    Enter(Content::kShopScene);
    EXPECT_EQ(Label("Cash Amount"), "500$");
    Tap("Shapes Tab");
    PhysicsSteps(1);
    // The item views are listed in catalogue order: "Oval" is the third shape.
    Engine::Transform* items = Object("Shapes Page").transform().Find("Items");
    ASSERT_NE(items, nullptr);
    Engine::GameObject& oval = items->GetChild(2)->gameObject();
    EXPECT_EQ(oval.transform().Find("Name")->gameObject().GetComponent<Engine::Text>()->text, "Oval");
    // The button sits under "Locked" and the badge under "Unlocked", so finding them through this
    // item's own transform avoids the identically named children of the other items.
    Engine::GameObject& buy = oval.transform().Find("Locked")->Find("Buy Button")->gameObject();
    Tap(buy);
    EXPECT_EQ(Object("Cash Panel").GetComponent<Engine::AudioSource>()->PlayRequests(), 1)
        << "the coin rings";
    // The shape costs 160: 500 - 160 = 340.
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 340.0f);
    EXPECT_EQ(Label("Cash Amount"), "340$");
    EXPECT_FALSE(buy.activeInHierarchy()) << "an owned shape cannot be bought again";
    // The unlock moment: the preview's well flares and the badge pops in, then both settle.
    auto* well = oval.transform().Find("Gem Well")->gameObject().GetComponent<Engine::Image>();
    Engine::Transform& badge = *oval.transform().Find("Unlocked")->Find("Owned Badge");
    // The first item is not part of the purchase, so its well gives the resting colour.
    const Engine::Color settled =
        items->GetChild(0)->Find("Gem Well")->gameObject().GetComponent<Engine::Image>()->color;
    EXPECT_GT(well->color.r, settled.r + 0.3f) << "flared";
    // 10 steps are 0.2 s, while the badge is still larger than its final size; the next 30 bring
    // the total past 0.8 s, when both effects must be over.
    PhysicsSteps(10);
    EXPECT_GT(badge.localScale().x, 1.0f) << "overshooting";
    PhysicsSteps(30);
    // An exact comparison: the flare has to end on the resting colour itself, not merely near it.
    EXPECT_EQ(well->color, settled);
    EXPECT_FLOAT_EQ(badge.localScale().x, 1.0f);
    auto saved = Content::Catalogues::GemShapes();
    saved->Load();
    // Checked after a Load, so the purchase is known to be saved and not just shown.
    EXPECT_TRUE(saved->Get("Oval")->buyed);

    Tap("Close Button");
    PhysicsSteps(40);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, TheWheelStoresTheStoneInFrontInTheOrder) {
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Add(TestSupport::OfferOrder("Ruby", "Princess"));
    orders->Save();
    Enter(Content::kRawStonesScene);
    auto* carousel = Object("Wheel").GetComponent<Game::Controls::CarouselRotate>();
    // A finger moving up the screen brings the next stone to the front.
    Swipe({540, 700}, {0, 150}, 5);
    // 1.2 s for the wheel to come to rest after the finger lifts, so that the selected index is
    // final.
    PhysicsSteps(60);
    EXPECT_EQ(carousel->GetSelectedIndex(), 1);
    // Every stone is named under it, the one in front lit.
    const auto* names = Object("Stone Names").GetComponent<UI::RawStoneNames>();
    const auto shapes = Content::Catalogues::RawStoneShapes();
    for (int i = 0; i < shapes->Count(); ++i) {
        ASSERT_NE(names->Label(i), nullptr);
        EXPECT_EQ(names->Label(i)->text, shapes->Get(i)->name);
        // Exactly one label may be bold, the one at the selected index 1.
        EXPECT_EQ(names->Label(i)->bold, i == 1) << i;
    }
    Tap("Confirm Button");
    PhysicsSteps(1);
    // Loaded again because Confirm changes the saved order; the copy held here may predate it.
    orders->Load();
    EXPECT_EQ(orders->GetLast()->rawStoneShape->name, shapes->Get(1)->name);
    EXPECT_EQ(world.ActiveSceneName(), Content::kLevelScene);
}

// The outline a convex stone shows on the screen: the convex hull of its projected vertices.
std::vector<Engine::Vector2> ScreenOutline(const Engine::GameObject& piece, const Engine::Camera& camera) {
    std::vector<Engine::Vector2> points;
    // The piece must carry a MeshFilter with a mesh, and should be convex: the hull of a hollowed
    // shape would cover more than the shape does.
    const auto& mesh = piece.GetComponent<Engine::MeshFilter>()->sharedMesh;
    const Engine::Matrix4x4 model = piece.transform().localToWorldMatrix();
    for (const Engine::Vector3& v : mesh->vertices()) {
        const Engine::Vector3 p = camera.WorldToScreenPoint(model.MultiplyPoint3x4(v));
        points.emplace_back(p.x, p.y);
    }
    // The hull is built by the monotone chain method, which needs the points ordered by x and then
    // y.
    std::sort(points.begin(), points.end(),
              [](Engine::Vector2 a, Engine::Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Twice the signed area of the triangle o, a, b: positive for a turn to the left, zero when
    // the three are in line.
    auto cross = [](Engine::Vector2 o, Engine::Vector2 a, Engine::Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // Room for both chains, each of which adds a point at most once.
    std::vector<Engine::Vector2> hull(2 * points.size());
    std::size_t k = 0;
    // The lower chain, left to right. Popping on zero as well drops points in line and duplicates,
    // which flat-shaded meshes have many of. For the unit square, (0,1) is pushed and then popped
    // when (1,0) arrives, leaving (0,0), (1,0), (1,1).
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain, right to left, starting at the second-last point since the last one already
    // ends the lower chain. `lower` stops the popping from eating into that finished chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0) {
            --k;
        }
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so the last entry is dropped: the unit
    // square holds 5 entries here and keeps 4.
    hull.resize(k > 0 ? k - 1 : 0);
    return hull;
}

// The widest gap between two convex outlines along one of their edges' normals (negative: they overlap).
float Gap(const std::vector<Engine::Vector2>& a, const std::vector<Engine::Vector2>& b) {
    // Separating axis test: two convex outlines are apart exactly when the normal of some edge of
    // either one separates them, so both outlines supply axes and the largest gap counts. Where
    // two corners are nearest, the result can be smaller than the true distance but not larger.
    float best = -1e9f;
    for (const auto* outline : {&a, &b}) {
        for (std::size_t i = 0; i < outline->size(); ++i) {
            // The modulo joins the last point to the first, closing the outline.
            const Engine::Vector2 edge = (*outline)[(i + 1) % outline->size()] - (*outline)[i];
            // Unit length makes the projections, and so the gap, come out in pixels.
            const Engine::Vector2 axis = Engine::Vector2(edge.y, -edge.x).Normalized();
            float aLow = 1e9f, aHigh = -1e9f, bLow = 1e9f, bHigh = -1e9f;
            for (const Engine::Vector2 p : a) {
                aLow = std::min(aLow, Engine::Vector2::Dot(p, axis));
                aHigh = std::max(aHigh, Engine::Vector2::Dot(p, axis));
            }
            for (const Engine::Vector2 p : b) {
                bLow = std::min(bLow, Engine::Vector2::Dot(p, axis));
                bHigh = std::max(bHigh, Engine::Vector2::Dot(p, axis));
            }
            // Covers either outline coming first on the axis. Ranges 0 to 10 and 14 to 20 give
            // max(14 - 10, 0 - 20) = 4; overlapping ranges give a negative value.
            best = std::max(best, std::max(bLow - aHigh, aLow - bHigh));
        }
    }
    return best;
}

TEST_F(ScreensTest, EveryStoneOnTheWheelStandsClearOfItsNeighboursAndOfTheCards) {
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Add(TestSupport::OfferOrder("Ruby", "Princess"));
    orders->Save();
    // The 4 pixel gap and the bounds below are tied to this resolution, so it is set before the
    // scene is loaded.
    Engine::Screen::SetResolution(540, 960);
    Enter(Content::kRawStonesScene);
    // Enter in this fixture does not fit the cameras, so it is done here before anything is
    // projected.
    Engine::RenderSystem::FitCameras(world, 540, 960);
    const Engine::Camera& camera = *Engine::Camera::main();
    const Engine::Rect header = Object("Header").GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect confirm = Object("Confirm Button").GetComponent<Engine::RectTransform>()->ScreenRect();
    std::vector<std::vector<Engine::Vector2>> outlines;
    for (const Engine::Transform* piece : Object("Wheel").transform().children()) {
        outlines.push_back(ScreenOutline(piece->gameObject(), camera));
    }
    ASSERT_EQ(outlines.size(), 5u);
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        // The modulo also compares the last stone with the first, since the wheel is a ring.
        EXPECT_GT(Gap(outlines[i], outlines[(i + 1) % outlines.size()]), 4.0f)
            << "stones " << i << ", " << i + 1;
        for (const Engine::Vector2 p : outlines[i]) {
            EXPECT_TRUE(p.x > 0 && p.x < 540 && p.y < header.y && p.y > confirm.y + confirm.height)
                << "stone " << i << " " << p;
        }
    }
}

TEST_F(ScreensTest, SettingTheGemEasesItDownAndAcknowledgesTheTimingOnly) {
    struct Case {
        const char* what;
        bool onTarget;
        const char* result;
    };
    for (const Case c :
         {Case{"on the green target", true, "Perfect setting!"}, Case{"off it", false, "Set"}}) {
        SCOPED_TRACE(c.what);
        PlayerPreferences::SetCashAmount(100);
        auto orders = Content::Catalogues::AcceptedOrders();
        orders->Load();
        orders->Add(TestSupport::OfferOrder("Ruby", "Princess"));
        orders->Save();
        Enter(Content::kJewelryScene);
        Engine::Transform& gem = Object("Gem Placeholder").transform();
        // Taken before the next step so that the check catches a gem that jumps to a new
        // orientation in a single step.
        const Engine::Quaternion held = gem.rotation();
        PhysicsSteps(1);
        EXPECT_LT(Engine::Quaternion::Angle(held, gem.rotation()), 10.0f) << "no snap as the turn begins";
        // The meter swings sin(2.5 t): wait until the pointer is well inside the target, or well out.
        auto* meter = Object("Meter").GetComponent<UI::ShootMeter>();
        auto ready = [&] {
            // The limits leave room for the tap itself: sin(2.5 t) changes by at most 2.5 * 0.02 =
            // 0.05 a step, so the two steps of a tap move the pointer by no more than 0.1.
            const float v = std::fabs(meter->GetCurrentValue());
            return c.onTarget ? v < 0.1f : v > 0.5f;
        };
        // One full swing takes about 2.5 s, some 126 steps, so 300 steps pass both zones more than
        // once.
        for (int i = 0; i < 300 && !ready(); ++i) {
            PhysicsSteps(1);
        }
        const float height = gem.position().y;
        Tap("Set Button");
        PhysicsSteps(10);  // 0.2 s of the 0.4 s ease: on its way, most of it done
        // The whole drop is 1.2. Here it has to be between 0.6 and 1.15, past half way but not yet
        // seated.
        EXPECT_LT(gem.position().y, height - 0.6f);
        EXPECT_GT(gem.position().y, height - 1.15f);
        EXPECT_EQ(world.Find("Setting Result"), nullptr) << "shown once it is in its seat";
        // 22 steps since the tap are 0.44 s, just beyond the 0.4 s ease.
        PhysicsSteps(12);
        EXPECT_NEAR(gem.position().y, height - 1.2f, 1e-4f) << "in its seat";
        EXPECT_EQ(Label("Setting Result"), c.result);
        // The glint is heard only for a setting on target, while the clink below comes either way.
        EXPECT_EQ(Object("Glint Sound").GetComponent<Engine::AudioSource>()->PlayRequests(),
                  c.onTarget ? 1 : 0);
        EXPECT_EQ(Object("Gem And Jewelry").GetComponent<Engine::AudioSource>()->PlayRequests(), 1)
            << "clink";
        EXPECT_EQ(Label("Finished Piece"), "Ruby Princess in Silver Ring: 350$");
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), 100.0f) << "the timing pays nothing";
        PhysicsSteps(60);
        EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
    }
}

TEST_F(ScreensTest, TheTipWaitsForTheFinishedPieceAndATapPutsItAway) {
    Enter(Content::kStartScene);
    PhysicsSteps(2);
    // The pointer stays usable through the scene changes below because the object it belongs to
    // persists across them.
    auto* tips = world.Find(Content::kPersistentObject)->GetComponent<UI::Reclamations>();
    ASSERT_NE(tips, nullptr);
    auto orders = Content::Catalogues::AcceptedOrders();
    // Every third finished piece brings a tip; none covers the jewelry step itself.
    for (int piece = 1; piece <= 3; ++piece) {
        SCOPED_TRACE(piece);
        orders->Load();
        orders->Add(TestSupport::OfferOrder("Ruby", "Princess"));
        orders->Save();
        Enter(Content::kJewelryScene);
        for (int step = 0; step < 30; ++step) {
            PhysicsSteps(1);
            ASSERT_FALSE(tips->IsShowing());
        }
        Tap("Set Button");
        // The scene is tested before each step, so the inner assertion only ever runs while the
        // jewelry scene is still active; the tip may come up just after the change.
        for (int step = 0; step < 200 && world.ActiveSceneName() != Content::kOrdersScene; ++step) {
            ASSERT_FALSE(tips->IsShowing());
            PhysicsSteps(1);
        }
        ASSERT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
        PhysicsSteps(1);
        // The first two pieces must bring no tip, the third must.
        EXPECT_EQ(tips->IsShowing(), piece == 3);
    }
    Tap("Interstitial");
    EXPECT_FALSE(tips->IsShowing());
    PhysicsSteps(30);  // the order screen fades in
    Tap("Accept Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kRawStonesScene) << "the order screen takes taps again";
}

TEST_F(ScreensTest, ANewScreenTakesNoPressUntilItHasFadedIn) {
    // Loaded directly because Enter would wait until the fade is over, which is the very time
    // under test.
    ASSERT_TRUE(world.LoadSceneNow(Content::kSettingsScene));
    PhysicsSteps(2);
    ASSERT_TRUE(UI::ScreenFade::AnyFading());
    Tap("Back Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kSettingsScene);
    Frames(15);  // 0.25 s
    EXPECT_FALSE(UI::ScreenFade::AnyFading());
    // The same tap now works, which shows that the first was ignored because of the fade and not
    // because it missed the button.
    Tap("Back Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

TEST_F(ScreensTest, SettingsTogglesStoreThePreferences) {
    PlayerPreferences::SetSoundEnabled(true);
    PlayerPreferences::SetVibrationEnabled(true);
    Enter(Content::kSettingsScene);
    Tap("Sound Toggle");
    EXPECT_FALSE(PlayerPreferences::GetSoundEnabled());
    // Checked between the taps so that one toggle changing both preferences would be noticed.
    EXPECT_TRUE(PlayerPreferences::GetVibrationEnabled());
    Tap("Vibration Toggle");
    EXPECT_FALSE(PlayerPreferences::GetVibrationEnabled());
    Tap("Back Button");
    PhysicsSteps(1);
    EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
}

// A level left in progress for the last accepted order: the order screen offers it before any other
// order. Continuing goes to the level; discarding drops the record and gives the orders on offer.
TEST_F(ScreensTest, ACutInProgressIsOfferedFirstAndCanBeContinuedOrDiscarded) {
    auto orders = Content::Catalogues::AcceptedOrders();
    const auto order = TestSupport::OfferOrder("Ruby", "Princess");
    orders->Add(order);
    orders->Save();
    Game::Progress::CutRecord record;
    // The record refers to its order by hash; the last part of the test depends on this.
    record.order = order->hash;
    record.rawStone = order->rawStoneShape->name;
    record.face = 2;
    record.Save();
    // Continuing must come first: it leaves the record in place for the second pass, whereas
    // discarding removes it.
    for (const bool carryOn : {true, false}) {
        SCOPED_TRACE(carryOn ? "continue" : "discard");
        Enter(Content::kOrdersScene);
        ASSERT_NE(world.Find("Cut In Progress"), nullptr);
        EXPECT_EQ(Object("Continue Cut Button")
                      .transform()
                      .Find("Label")
                      ->gameObject()
                      .GetComponent<Engine::Text>()
                      ->text,
                  "Continue your cut");
        Tap(carryOn ? "Continue Cut Button" : "Discard Cut Button");
        PhysicsSteps(1);
        if (carryOn) {
            EXPECT_EQ(world.ActiveSceneName(), Content::kLevelScene);
            EXPECT_TRUE(Game::Progress::CutRecord::Load().has_value());
        } else {
            EXPECT_EQ(world.ActiveSceneName(), Content::kOrdersScene);
            EXPECT_EQ(world.Find("Cut In Progress"), nullptr);
            EXPECT_FALSE(Game::Progress::CutRecord::Load().has_value());
            EXPECT_EQ(SavedOrders(), 1) << "the order stays, abandoned";
        }
    }
    // A record for another order than the last one is not offered.
    record.order += 1;
    // Saved anew because the discard pass removed the stored record; only the order's hash now
    // differs from the one that was offered.
    record.Save();
    Enter(Content::kOrdersScene);
    EXPECT_EQ(world.Find("Cut In Progress"), nullptr);
}

TEST_F(ScreensTest, ResetGameDataAsksFirstThenStartsAsNew) {
    PlayerPreferences::SetCashAmount(500);
    Enter(Content::kSettingsScene);
    Tap("Reset Button");
    ASSERT_NE(world.Find("Reset Confirmation"), nullptr);
    // Opening the confirmation and backing out must delete nothing, so the 500 is checked before
    // the reset is asked for again.
    Tap("Keep Data Button");
    EXPECT_EQ(world.Find("Reset Confirmation"), nullptr);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 500);
    Tap("Reset Button");
    Tap("Confirm Reset Button");
    // Several steps, as the reset and the scene change that follows are not finished within the
    // tap.
    PhysicsSteps(3);
    EXPECT_EQ(world.ActiveSceneName(), Content::kWelcomeScene);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 0);
}

}  // namespace
