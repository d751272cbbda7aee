#include "game/analytics_events/LevelStart.h"

#include "analytics/AnalyticsFacade.h"

namespace Game::AnalyticsEvents {

void LevelStart::OnStart() {
    AnalyticsFacades::AnalyticsFacade::Init();
    acceptedOrders->Load();
    onStart.Invoke();
}

// The level number is the count of accepted orders: abandoned ones are purged after every level.
void LevelStart::SendLevelStartEvent() {
    AnalyticsFacades::AnalyticsFacade::LevelStart(acceptedOrders->Count());
}

}  // namespace Game::AnalyticsEvents
