#pragma once

#include <string>

#include "engine/scene/SceneRegistry.h"
#include "engine/scene/World.h"
#include "models/AcceptedOrdersModel.h"

namespace Content {

// The scene the game starts in when no --scene is given.
inline constexpr const char* kStartScene = "Start";
// The screens of the game, by the names the loading components use.
inline constexpr const char* kWelcomeScene = "Welcome";
inline constexpr const char* kOrdersScene = "Orders";
inline constexpr const char* kShopScene = "Shop";
inline constexpr const char* kSettingsScene = "Settings";
inline constexpr const char* kRawStonesScene = "RawStones";
inline constexpr const char* kLevelScene = "Level";
inline constexpr const char* kJewelryScene = "Jewelry";
// Development scene with the plane slicer's hand tools.
inline constexpr const char* kSlicerLabScene = "SlicerLab";

// The content's version: raised whenever the content or the rules make the same input play otherwise,
// so that input recorded by another version is refused instead of played into a different game.
inline constexpr int kContentVersion = 3;

// True when the last accepted order is not completed yet, the order a wheel or level works on.
// Otherwise (no order, a paid one, a file that cannot be read) posts a notice for the order screen,
// loads it and returns false: the caller builds nothing else.
bool OrderInProgressOrBack(Engine::World& world, Models::AcceptedOrdersModel& orders);

// Registers every authored scene by name.
void RegisterScenes(Engine::SceneRegistry& scenes);

}  // namespace Content
