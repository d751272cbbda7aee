#include "content/UiKit.h"

#include "content/Sounds.h"
#include "core/scene/LoadScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"

namespace Content {

void UiKit::EventSystem(Engine::World& world) {
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
}

Engine::GameObject& UiKit::Canvas(Engine::World& world, const std::string& name, int sortingOrder,
                                  Engine::Transform* parent) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(world, name, parent);
    auto& canvas = rect.gameObject().AddComponent<Engine::Canvas>();
    canvas.referenceResolution = Engine::Vector2(kWidth, kHeight);
    canvas.sortingOrder = sortingOrder;
    return rect.gameObject();
}

Engine::RectTransform& UiKit::Element(Engine::Transform& parent, const std::string& name,
                                      const UiPlace& place, bool blocks) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(parent.gameObject().world(), name, &parent);
    rect.anchorMin = place.anchor;
    rect.anchorMax = place.anchor;
    rect.sizeDelta = place.size;
    rect.anchoredPosition = place.offset;
    rect.raycastTarget = blocks;
    return rect;
}

Engine::RectTransform& UiKit::Fill(Engine::Transform& parent, const std::string& name, float inset,
                                   bool blocks) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(parent.gameObject().world(), name, &parent);
    rect.anchorMin = Engine::Vector2(0, 0);
    rect.anchorMax = Engine::Vector2(1, 1);
    rect.SetOffsetMin(Engine::Vector2(inset, inset));
    rect.SetOffsetMax(Engine::Vector2(-inset, -inset));
    rect.raycastTarget = blocks;
    return rect;
}

Engine::Image& UiKit::Panel(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                            Engine::Color color) {
    auto& image = Element(parent, name, place, true).gameObject().AddComponent<Engine::Image>();
    image.color = color;
    return image;
}

Engine::Text& UiKit::Label(Engine::Transform& parent, const std::string& name, const std::string& text,
                           const UiPlace& place, Engine::Color color) {
    auto& label = Element(parent, name, place).gameObject().AddComponent<Engine::Text>();
    label.text = text;
    label.color = color;
    return label;
}

Engine::Button& UiKit::Button(Engine::Transform& parent, const std::string& name, const std::string& caption,
                              const UiPlace& place) {
    Engine::Image& background = Panel(parent, name, place, kButton);
    Engine::Transform& root = background.transform();
    Label(root, "Label", caption, {{0.5f, 0.5f}, place.size});
    auto& button = root.gameObject().AddComponent<Engine::Button>();
    Engine::AudioSource& click = ClickSound(root.gameObject());
    button.onClick.AddListener(&click, &Engine::AudioSource::Play);
    return button;
}

Core::LoadScene& UiKit::LoadOnClick(Engine::Button& button, const char* scene) {
    auto& loader = button.gameObject().AddComponent<Core::LoadScene>();
    loader.sceneName = scene;
    button.onClick.AddListener(&loader, &Core::LoadScene::Load);
    return loader;
}

Engine::Toggle& UiKit::Toggle(Engine::Transform& parent, const std::string& name, const std::string& caption,
                              const UiPlace& place) {
    Engine::Image& background = Panel(parent, name, place, kPanel);
    Engine::Transform& root = background.transform();
    Label(root, "Label", caption, {{0.5f, 0.5f}, place.size});
    auto& toggle = root.gameObject().AddComponent<Engine::Toggle>();
    Engine::AudioSource& click = ClickSound(root.gameObject());
    toggle.onValueChanged.AddListener(click, [&click](bool) { click.Play(); });
    return toggle;
}

Engine::AudioSource& UiKit::ClickSound(Engine::GameObject& control) {
    auto& click = control.AddComponent<Engine::AudioSource>();
    click.clip = Sounds::kClick;
    click.playOnAwake = false;
    control.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    return click;
}

}  // namespace Content
