/*
 * Ties scene names to the functions that build them, and guards the scenes that need an unfinished
 * order. The guard loads the orders afresh on every call, and its two failures, no open order and
 * an exception, share one exit to the order screen.
 */
#include "content/Scenes.h"

#include "content/DemoScene.h"
#include "content/JewelryScene.h"
#include "content/LevelScene.h"
#include "content/OrdersScene.h"
#include "content/RawStonesScene.h"
#include "content/SettingsScene.h"
#include "content/ShopScene.h"
#include "content/SlicerLabScene.h"
#include "content/StartScene.h"
#include "content/WelcomeScene.h"

#include <exception>
#include <string>

#include "ui/SceneNotice.h"

namespace Content {

bool OrderInProgressOrBack(Engine::World& world, Models::AcceptedOrdersModel& orders) {
    std::string problem;
    try {
        orders.Load();
        // Count is tested first because GetLast is dereferenced. Only the last order counts: an
        // earlier unfinished one does not make this true.
        if (orders.Count() > 0 && !orders.GetLast()->completed) {
            return true;
        }
        problem = "No order in progress: accept one here";
    } catch (const std::exception& error) {
        problem = std::string("Could not read the orders: ") + error.what();
    }
    UI::SceneNotice::Post(std::move(problem));
    world.LoadScene(kOrdersScene);
    return false;
}

void RegisterScenes(Engine::SceneRegistry& scenes) {
    scenes.Register(kStartScene, BuildStartScene);
    scenes.Register(kWelcomeScene, BuildWelcomeScene);
    scenes.Register(kOrdersScene, BuildOrdersScene);
    scenes.Register(kShopScene, BuildShopScene);
    scenes.Register(kSettingsScene, BuildSettingsScene);
    scenes.Register(kRawStonesScene, BuildRawStonesScene);
    scenes.Register(kLevelScene, BuildLevelScene);
    scenes.Register(kJewelryScene, BuildJewelryScene);
    scenes.Register(kSlicerLabScene, BuildSlicerLabScene);
    // The demo's name is a literal here, with no constant in Scenes.h.
    scenes.Register("Demo", BuildDemoScene);
}

}  // namespace Content
