/*
 * Reports level starts and finishes to the engine's shared analytics reporter. Init stores the
 * reporter pointer, LevelStart notes the scene clock, and LevelFinish reports the time passed
 * since that note. Both reports refill the same static parameter list, so they depend on running
 * one after the other.
 */
#include "analytics/AnalyticsFacade.h"

#include <cmath>
#include <stdexcept>

#include "engine/scene/Time.h"

namespace AnalyticsFacades {

Engine::AnalyticsReporter* AnalyticsFacade::AnalyticsInstance = nullptr;
Engine::AnalyticsParameters AnalyticsFacade::EventParameters;
float AnalyticsFacade::TimeStartLevel = 0;

namespace {
// Whole seconds, fraction cut off toward zero; saturates instead of overflowing.
int WholeSeconds(float seconds) {
    // NaN and infinity have no int value, so they become 0 before the cast below.
    if (!std::isfinite(seconds)) {
        return 0;
    }
    const double t = std::trunc(static_cast<double>(seconds));
    if (t >= 2147483647.0) {
        return 2147483647;
    }
    if (t <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int>(t);
}
}  // namespace

void AnalyticsFacade::Init() {
    AnalyticsInstance = &Engine::AnalyticsReporter::Shared();
}

Engine::AnalyticsReporter& AnalyticsFacade::Reporter() {
    if (AnalyticsInstance == nullptr) {
        throw std::logic_error("analytics used before AnalyticsFacade::Init");
    }
    return *AnalyticsInstance;
}

void AnalyticsFacade::LevelStart(int levelId) {
    // Fetched first, so that without Init the call throws before the parameters or the timer
    // change.
    Engine::AnalyticsReporter& reporter = Reporter();
    EventParameters.clear();
    EventParameters.emplace_back(LEVEL, levelId);
    TimeStartLevel = Engine::Time::timeSinceLevelLoad();
    reporter.ReportEvent(LEVEL_START, EventParameters);
    reporter.SendEventsImmediately();
}

void AnalyticsFacade::LevelFinish(int levelId, int progress) {
    Engine::AnalyticsReporter& reporter = Reporter();
    EventParameters.clear();
    EventParameters.emplace_back(LEVEL, levelId);
    EventParameters.emplace_back(RESULT, std::string("win"));
    // With a start at 2.5 and a finish at 65.4 the difference is 62.9, reported as 62. Without a
    // LevelStart the start counts as 0.
    EventParameters.emplace_back(TIME, WholeSeconds(Engine::Time::timeSinceLevelLoad() - TimeStartLevel));
    EventParameters.emplace_back(PROGRESS, progress);
    reporter.ReportEvent(LEVEL_FINISH, EventParameters);
    reporter.SendEventsImmediately();
}

void AnalyticsFacade::Reset() {
    AnalyticsInstance = nullptr;
    EventParameters.clear();
    TimeStartLevel = 0;
}

}  // namespace AnalyticsFacades
