/*
 * Checks that the bot gives up with an exception naming the order when the knife cannot return to
 * rest. The test saves an order, loads the level, moves the knife away from its rest point, then
 * alternates the bot with application frames until it throws.
 */
#include "app/lapidary/Autoplay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "game/controls/KnifeTouchDrag.h"
#include "management/OrderFactory.h"
#include "tests/support/DataTest.h"
#include "tests/support/content/OfferOrder.h"

namespace {

using testing::HasSubstr;

class AutoplayTest : public TestSupport::DataTest {
protected:
    AutoplayTest() {
        Content::Catalogues::Register();
        Content::RegisterScenes(app.world().Scenes());
        // The run state is static, so it is reset on both sides of a test.
        Management::OrderFactory::ResetRunState();
    }
    ~AutoplayTest() override { Management::OrderFactory::ResetRunState(); }

    Engine::Application app;
};

// A knife that never comes back to rest leaves the bot waiting for it: the run stops naming the order.
TEST_F(AutoplayTest, ALevelThatMakesNoProgressStopsTheRunNamingTheOrder) {
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Load();
    orders->Add(TestSupport::OfferOrder("Ruby", "Princess"));
    // Saved before the level scene loads, so that the order is already stored when the scene
    // starts.
    orders->Save();
    ASSERT_TRUE(app.world().LoadSceneNow(Content::kLevelScene));
    app.Frame(Engine::Application::kHeadlessFrameTime);
    Engine::GameObject* knife = app.world().Find("Knife");
    ASSERT_NE(knife, nullptr);
    auto* drag = knife->GetComponent<Game::Controls::KnifeTouchDrag>();
    // With the drag component disabled first, it cannot bring the knife back from the 3 units
    // above rest.
    drag->enabled = false;
    knife->transform().SetPosition(drag->RestPoint() + Engine::Vector3(0, 3, 0));

    std::ostringstream lines;
    Autoplay bot(app, 1, lines);
    // Far below the 2000 frames of the loop, so the stall is noticed in time; the expected message
    // repeats this number.
    bot.stalledStrokeFrames = 120;
    try {
        for (int frame = 0; frame < 2000; ++frame) {
            bot.BeforeFrame();
            app.Frame(Engine::Application::kHeadlessFrameTime);
        }
        ADD_FAILURE() << "the stalled level did not stop the run";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("order 1 (4242: Princess in Ruby from "));
        EXPECT_THAT(error.what(), HasSubstr("makes no progress: 120 frames waiting for the knife at rest"));
    }
    EXPECT_EQ(lines.str(), "");
}

}  // namespace
