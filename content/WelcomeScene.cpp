#include "content/WelcomeScene.h"

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Content {

void BuildWelcomeScene(Engine::World& world) {
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Background(root);
    // The emblem: a cut stone drawn as a turned square with a glint.
    Engine::RectTransform& emblem = UiKit::Element(root, "Emblem", {{0.5f, 0.8f}, {240, 240}});
    emblem.transform().SetLocalRotation(Engine::Quaternion::Euler(0, 0, 45));
    auto& stone = emblem.gameObject().AddComponent<Engine::Image>();
    stone.shape = Engine::ImageShape::RoundedRectangle;
    stone.cornerRadius = 36;
    stone.color = Engine::Color(0.45f, 0.85f, 1.0f, 1);
    stone.bottomTint = Engine::Color(0.45f, 0.4f, 0.9f, 1);
    stone.shadow = 18;
    auto& glint = UiKit::Element(emblem.transform(), "Glint", {{0.32f, 0.68f}, {60, 60}})
                      .gameObject()
                      .AddComponent<Engine::Image>();
    glint.shape = Engine::ImageShape::Circle;
    glint.color = Engine::Color(1, 1, 1, 0.7f);
    Engine::Text& title = UiKit::Label(root, "Title", "Lapidary", {{0.5f, 0.64f}, {900, 190}}, UiKit::kGold);
    title.bold = true;
    Engine::Image& card = UiKit::Panel(root, "Pitch Card", {{0.5f, 0.44f}, {900, 420}}, UiKit::kPanel);
    Engine::Text& pitch =
        UiKit::Label(card.transform(), "Pitch",
                     "Customers order gems. Pick a raw stone, then drag the knife up through "
                     "it, face by face. The closer your gem comes to the order, the more it pays.",
                     {{0.5f, 0.5f}, {800, 340}}, UiKit::kText);
    pitch.fontSize = 54;
    auto& play = UiKit::Button(root, "Play Button", "Play", {{0.5f, 0.2f}, {600, 170}});
    UiKit::MainAction(play);
    UiKit::LoadOnClick(play, kOrdersScene);
}

}  // namespace Content
