/*
 * Loads the accepted orders at start, before the hook runs, and on request reports their count
 * with the last order's accuracy rounded to a whole number.
 */
#include "game/analytics_events/LevelFinish.h"

#include "analytics/AnalyticsFacade.h"
#include "engine/math/Mathf.h"

namespace Game::AnalyticsEvents {

void LevelFinish::OnStart() {
    AnalyticsFacades::AnalyticsFacade::Init();
    acceptedOrders->Load();
    onStart.Invoke();
}

void LevelFinish::SendLevelFinishEvent() {
    AnalyticsFacades::AnalyticsFacade::LevelFinish(
        acceptedOrders->Count(), Engine::Mathf::RoundToInt(acceptedOrders->GetLast()->accuracy));
}

}  // namespace Game::AnalyticsEvents
