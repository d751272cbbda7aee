/*
 * Checks the JSON lines that the level start and level finish triggers write to analytics.jsonl. A
 * test saves orders to the "AcceptedOrders" catalogue, places a trigger whose onStart calls its
 * send method, and runs one frame so that the event goes out. The level number is the count of
 * saved orders, and the finish also reports the seconds since the level start and a whole-number
 * progress. The facade and the reporter are shared by the whole process, so the fixture resets the
 * facade around each test and pins the reporter's clock.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "analytics/AnalyticsFacade.h"
#include "engine/analytics/AnalyticsReporter.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Time.h"
#include "game/analytics_events/LevelFinish.h"
#include "game/analytics_events/LevelStart.h"
#include "tests/support/DataTest.h"

namespace {

using AnalyticsFacades::AnalyticsFacade;

class LevelEventsTest : public TestSupport::DataTest {
protected:
    LevelEventsTest() {
        AnalyticsFacade::Reset();
        // A constant clock gives each event the same "t", which lets the tests compare whole
        // lines.
        Engine::AnalyticsReporter::Shared().clock = [] { return std::int64_t{1766491200}; };
        Engine::Assets::Register<Core::Data::Model<Models::Items::Order>>("AcceptedOrders", orders);
    }
    ~LevelEventsTest() override { AnalyticsFacade::Reset(); }

    // Gives every new order the same accuracy, and adds to whatever the list already holds. The
    // save matters because the triggers count the stored orders.
    void AcceptOrders(int count, float lastAccuracy) {
        for (int i = 0; i < count; ++i) {
            auto order = std::make_shared<Models::Items::Order>();
            order->accuracy = lastAccuracy;
            orders->Add(order);
        }
        orders->Save();
    }

    // Hooks up the send method before the object's first frame. Nothing is sent here: onStart
    // fires in the next frame, so a caller has to run one before reading Sent().
    template <class Trigger>
    Trigger& Place(void (Trigger::*send)()) {
        auto& trigger = world.CreateObject("Analytics").AddComponent<Trigger>();
        trigger.acceptedOrders = orders;
        trigger.onStart.AddListener(&trigger, send);
        return trigger;
    }

    // A file that does not exist reads as an empty string, so an event that was not sent shows up
    // as a plain mismatch.
    std::string Sent() const { return files.Read("analytics.jsonl").value_or(""); }

    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
};

TEST_F(LevelEventsTest, LevelStartReportsTheLevelNumberAndSendsAtOnce) {
    AcceptOrders(3, 0);
    Place<Game::AnalyticsEvents::LevelStart>(&Game::AnalyticsEvents::LevelStart::SendLevelStartEvent);
    Frames(1);
    EXPECT_EQ(Sent(), "{\"event\":\"level_start\",\"params\":{\"level\":3},\"t\":1766491200}\n");
    EXPECT_EQ(Engine::AnalyticsReporter::Shared().BufferedCount(), 0u);
}

TEST_F(LevelEventsTest, LevelFinishReportsTimeAndRoundedProgress) {
    struct Case {
        float accuracy;
        int progress;
    };
    // The two halves go to the even neighbour: 87.5 becomes 88, but 86.5 becomes 86.
    for (const Case c : {Case{87.5f, 88}, Case{86.5f, 86}, Case{0.4f, 0}}) {
        // Without emptying the list, the second case would hold four orders and report level 4
        // instead of 2.
        orders->Fill(Models::AcceptedOrdersModel::List{});
        files.Remove("analytics.jsonl");
        AcceptOrders(2, c.accuracy);
        Place<Game::AnalyticsEvents::LevelFinish>(&Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
        // The finish is sent in the next frame, 75.6 s after the level started.
        AnalyticsFacade::TimeStartLevel = Engine::Time::timeSinceLevelLoad() + 1.0f / 60.0f - 75.6f;
        // This frame adds its 1/60 s, so the trigger sees 75.6 s. The expected 75 shows that time
        // is cut to whole seconds, while progress is rounded.
        Frames(1);
        EXPECT_EQ(Sent(),
                  "{\"event\":\"level_finish\",\"params\":{\"level\":2,\"result\":\"win\",\"time\":75,"
                  "\"progress\":" +
                      std::to_string(c.progress) + "},\"t\":1766491200}\n")
            << c.accuracy;
    }
}

TEST_F(LevelEventsTest, TheFinishTimeRunsFromTheLevelStart) {
    AcceptOrders(1, 50);
    Frames(80, 0.25);  // the level starts 20 s after its scene loaded
    float startedAt = -1;
    auto& start =
        Place<Game::AnalyticsEvents::LevelStart>(&Game::AnalyticsEvents::LevelStart::SendLevelStartEvent);
    // Runs in the same frame as the send, so both see the same level time.
    start.onStart.AddListener([&] { startedAt = Engine::Time::timeSinceLevelLoad(); });
    Frames(1);
    ASSERT_GT(startedAt, 19.0f);
    Frames(123, 0.25);  // and finishes 30.75 s later
    float finishedAt = -1;
    auto& finish =
        Place<Game::AnalyticsEvents::LevelFinish>(&Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
    finish.onStart.AddListener([&] { finishedAt = Engine::Time::timeSinceLevelLoad(); });
    Frames(1);
    // 123 frames of 0.25 s plus the last frame of 1/60 s make about 30.77 s, which is cut to 30;
    // rounding would give 31.
    const int seconds = static_cast<int>(finishedAt - startedAt);
    ASSERT_EQ(seconds, 30);
    EXPECT_THAT(Sent(), ::testing::HasSubstr("\"time\":30,"));
}

TEST_F(LevelEventsTest, EachTriggerCountsTheSavedOrdersNotAStaleList) {
    // Another scene saved three orders; this catalogue still holds one from before.
    Models::AcceptedOrdersModel elsewhere("AcceptedOrders");
    // The accuracies differ so that the source of the progress can be told: the last order gives
    // 88, while an average would give about 39 and the stale order 3.
    for (float accuracy : {10.0f, 20.0f, 87.5f}) {
        auto order = std::make_shared<Models::Items::Order>();
        order->accuracy = accuracy;
        elsewhere.Add(order);
    }
    elsewhere.Save();
    auto stale = std::make_shared<Models::Items::Order>();
    stale->accuracy = 3;
    for (const bool start : {true, false}) {
        orders->Fill(Models::AcceptedOrdersModel::List{stale});
        files.Remove("analytics.jsonl");
        if (start) {
            Place<Game::AnalyticsEvents::LevelStart>(&Game::AnalyticsEvents::LevelStart::SendLevelStartEvent);
        } else {
            Place<Game::AnalyticsEvents::LevelFinish>(
                &Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
        }
        Frames(1);
        // The level is the start event's only parameter, so a brace closes it there; in the finish
        // event a comma follows.
        EXPECT_THAT(Sent(), ::testing::HasSubstr(start ? "{\"level\":3}" : "{\"level\":3,")) << start;
        if (!start) {
            EXPECT_THAT(Sent(), ::testing::HasSubstr("\"progress\":88}"));
        }
    }
}

// No trigger is placed here, so the facade is still as the fixture's Reset left it.
TEST_F(LevelEventsTest, ReportingBeforeInitIsAnErrorNotACrash) {
    EXPECT_THROW(AnalyticsFacade::LevelStart(1), std::logic_error);
}

}  // namespace
