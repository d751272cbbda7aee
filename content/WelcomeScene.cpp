#include "content/WelcomeScene.h"

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/MainScreenGemRotation.h"
#include "ui/ShopItemPreview.h"

namespace Content {

namespace {
constexpr const char* kEmblemGem = "Gem Round Brilliant";
constexpr const char* kEmblemMaterial = "Sapphire";
}  // namespace

void BuildWelcomeScene(Engine::World& world) {
    UiKit::EventSystem(world);
    Engine::GameObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -5});
    camera.AddComponent<Engine::Camera>();
    UiKit::FadeIn(world);
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Background(root);
    // The emblem: a cut gem turning in a soft halo.
    auto& halo = UiKit::Element(root, "Emblem Halo", {{0.5f, 0.8f}, {340, 340}})
                     .gameObject()
                     .AddComponent<Engine::Image>();
    halo.shape = Engine::ImageShape::Circle;
    halo.color = Engine::Color(0.78f, 0.84f, 1.0f, 0.08f);
    Engine::GameObject& emblem = UiKit::Element(root, "Emblem", {{0.5f, 0.8f}, {420, 420}}).gameObject();
    emblem.AddComponent<Game::Controls::MainScreenGemRotation>().rotationSpeed = 40;
    const auto gem = Engine::Assets::Find<Engine::Prefab>(kEmblemGem);
    const auto material = Catalogues::GemMaterials()->Get(kEmblemMaterial);
    if (gem && material) {
        UI::ShopItemPreview::Create(emblem, *gem, material->cutFrontMaterial, material->cutBackMaterial);
    }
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
