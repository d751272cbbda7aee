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
        Engine::AnalyticsReporter::Shared().clock = [] { return std::int64_t{1766491200}; };
        Engine::Assets::Register<Core::Data::Model<Models::Items::Order>>("AcceptedOrders", orders);
    }
    ~LevelEventsTest() override { AnalyticsFacade::Reset(); }

    void AcceptOrders(int count, float lastAccuracy) {
        for (int i = 0; i < count; ++i) {
            auto order = std::make_shared<Models::Items::Order>();
            order->accuracy = lastAccuracy;
            orders->Add(order);
        }
        orders->Save();
    }

    template <class Trigger>
    Trigger& Place(void (Trigger::*send)()) {
        auto& trigger = world.CreateObject("Analytics").AddComponent<Trigger>();
        trigger.acceptedOrders = orders;
        trigger.onStart.AddListener(&trigger, send);
        return trigger;
    }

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
    for (const Case c : {Case{87.5f, 88}, Case{86.5f, 86}, Case{0.4f, 0}}) {
        orders->Fill(Models::AcceptedOrdersModel::List{});
        files.Remove("analytics.jsonl");
        AcceptOrders(2, c.accuracy);
        Place<Game::AnalyticsEvents::LevelFinish>(&Game::AnalyticsEvents::LevelFinish::SendLevelFinishEvent);
        // The finish is sent in the next frame, 75.6 s after the level started.
        AnalyticsFacade::TimeStartLevel = Engine::Time::timeSinceLevelLoad() + 1.0f / 60.0f - 75.6f;
        Frames(1);
        EXPECT_EQ(Sent(),
                  "{\"event\":\"level_finish\",\"params\":{\"level\":2,\"result\":\"win\",\"time\":75,"
                  "\"progress\":" +
                      std::to_string(c.progress) + "},\"t\":1766491200}\n")
            << c.accuracy;
    }
}

TEST_F(LevelEventsTest, ReportingBeforeInitIsAnErrorNotACrash) {
    EXPECT_THROW(AnalyticsFacade::LevelStart(1), std::logic_error);
}

}  // namespace
