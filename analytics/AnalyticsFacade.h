#pragma once

#include "engine/analytics/AnalyticsReporter.h"

namespace AnalyticsFacades {

// The game's two level events, their parameter keys and the level timer. Init must run before a report.
class AnalyticsFacade {
public:
    static constexpr const char* LEVEL_START = "level_start";
    static constexpr const char* LEVEL_FINISH = "level_finish";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* RESULT = "result";
    static constexpr const char* TIME = "time";
    static constexpr const char* PROGRESS = "progress";

    static Engine::AnalyticsReporter* AnalyticsInstance;
    // Reused by every report: cleared and refilled each time.
    static Engine::AnalyticsParameters EventParameters;
    // Time since the scene was loaded at the last level start, seconds.
    static float TimeStartLevel;

    static void Init();
    // Reports "level_start" with "level", then sends the buffered events.
    static void LevelStart(int levelId);
    // Reports "level_finish" with "level", "result" ("win"), "time" (whole seconds since the level
    // start) and "progress", then sends the buffered events.
    static void LevelFinish(int levelId, int progress);

    // Back to the state at the start of a run (tests).
    static void Reset();

private:
    static Engine::AnalyticsReporter& Reporter();
};

}  // namespace AnalyticsFacades
