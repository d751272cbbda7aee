#include "content/WelcomeScene.h"

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Content {

void BuildWelcomeScene(Engine::World& world) {
    UiKit::EventSystem(world);
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Panel(root, "Background", {{0.5f, 0.5f}, {UiKit::kWidth, UiKit::kHeight}}, UiKit::kPanel);
    UiKit::Label(root, "Title", "Lapidary", {{0.5f, 0.78f}, {900, 200}});
    UiKit::Label(root, "Pitch",
                 "Customers order gems. Pick a raw stone, then drag the knife up through it, face by face. "
                 "The closer your gem comes to the order, the more it pays.",
                 {{0.5f, 0.55f}, {900, 400}}, UiKit::kMuted);
    auto& play = UiKit::Button(root, "Play Button", "Play", {{0.5f, 0.25f}, {600, 160}});
    UiKit::LoadOnClick(play, kOrdersScene);
}

}  // namespace Content
