/*
 * Builds interface pieces in code: each call creates a rect object, adds components to it and
 * returns a reference. A canvas made straight from the world is the root, and every other rect
 * takes its world from the parent it is given. Element places a rect of fixed size and Fill
 * stretches one over its parent; panels, bars, labels and the controls are layered on these two.
 * Defaults are set first and overridden through the returned reference, so a caller's changes have
 * to come after the call, as when a button replaces its panel's corners and shadow.
 */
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
#include "ui/CashPanel.h"
#include "ui/IdlePulse.h"
#include "ui/ScreenFade.h"

namespace Content {

void UiKit::EventSystem(Engine::World& world) {
    world.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
}

// Covers the whole screen with the background's bottom colour and hands that image to the
// ScreenFade component. Order 90 is lower than the 100 and 110 of the interstitial and save notice
// canvases. The cover takes raycasts, so it can block taps on what lies beneath.
void UiKit::FadeIn(Engine::World& world) {
    Engine::GameObject& canvas = Canvas(world, "Screen Fade Canvas", 90);
    Engine::RectTransform& rect = Fill(canvas.transform(), UI::ScreenFade::kName, 0, true);
    rect.region = Engine::LayoutRegion::Screen;
    auto& cover = rect.gameObject().AddComponent<Engine::Image>();
    cover.color = kBackgroundBottom;
    rect.gameObject().AddComponent<UI::ScreenFade>().cover = &cover;
}

void UiKit::MainAction(Engine::Button& button) {
    button.gameObject().AddComponent<UI::IdlePulse>();
}

// Given a parent, the canvas belongs to that object: the start scene hangs its canvases on the
// persistent object this way, so they outlive scene loads.
Engine::GameObject& UiKit::Canvas(Engine::World& world, const std::string& name, int sortingOrder,
                                  Engine::Transform* parent) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(world, name, parent);
    auto& canvas = rect.gameObject().AddComponent<Engine::Canvas>();
    canvas.referenceResolution = Engine::Vector2(kWidth, kHeight);
    canvas.sortingOrder = sortingOrder;
    canvas.scaleMode = Engine::Canvas::ScaleMode::FitReference;
    return rect.gameObject();
}

Engine::RectTransform& UiKit::Element(Engine::Transform& parent, const std::string& name,
                                      const UiPlace& place, bool blocks) {
    // Both anchors get the same point, so sizeDelta is the element's actual size rather than a
    // difference from its parent's.
    Engine::RectTransform& rect = Engine::RectTransform::Create(parent.gameObject().world(), name, &parent);
    rect.anchorMin = place.anchor;
    rect.anchorMax = place.anchor;
    rect.sizeDelta = place.size;
    rect.anchoredPosition = place.offset;
    rect.raycastTarget = blocks;
    rect.region = place.region;
    if (place.region == Engine::LayoutRegion::Column) {
        // The same distance from the nearer edge as in the reference frame.
        const bool top = place.anchor.y >= 0.5f;
        // The anchor moves to the edge and the lost distance goes into the position, added to the
        // offset already set. With anchor y 0.95 the element hangs from the top, 0.05 of kHeight
        // below it; with 0.1 it stands 0.1 of kHeight above the bottom. Exactly 0.5 counts as top.
        rect.anchorMin.y = rect.anchorMax.y = top ? 1.0f : 0.0f;
        rect.anchoredPosition.y += top ? -(1.0f - place.anchor.y) * kHeight : place.anchor.y * kHeight;
    }
    return rect;
}

Engine::RectTransform& UiKit::Fill(Engine::Transform& parent, const std::string& name, float inset,
                                   bool blocks) {
    Engine::RectTransform& rect = Engine::RectTransform::Create(parent.gameObject().world(), name, &parent);
    rect.anchorMin = Engine::Vector2(0, 0);
    rect.anchorMax = Engine::Vector2(1, 1);
    // The anchors sit on the parent's corners, so the rect follows its size; a positive inset of
    // 20 leaves 20 units free on each side.
    rect.SetOffsetMin(Engine::Vector2(inset, inset));
    rect.SetOffsetMax(Engine::Vector2(-inset, -inset));
    rect.raycastTarget = blocks;
    return rect;
}

Engine::Image& UiKit::Panel(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                            Engine::Color color) {
    auto& image = Element(parent, name, place, true).gameObject().AddComponent<Engine::Image>();
    image.color = color;
    image.shape = Engine::ImageShape::RoundedRectangle;
    image.cornerRadius = kCorner;
    image.shadow = 14;
    return image;
}

Engine::Image& UiKit::Background(Engine::Transform& parent, Engine::Color top, Engine::Color bottom) {
    Engine::RectTransform& rect = Fill(parent, "Background", 0, true);
    rect.region = Engine::LayoutRegion::Screen;
    auto& image = rect.gameObject().AddComponent<Engine::Image>();
    image.color = top;
    // The bottom colour is stored as a ratio to the top one: 0.5 above and 0.25 below gives a tint
    // of 0.5. This needs every colour channel of `top` to be nonzero; the alpha of `bottom` is not
    // used.
    image.bottomTint = Engine::Color(bottom.r / top.r, bottom.g / top.g, bottom.b / top.b, 1);
    return image;
}

Engine::Image& UiKit::Bar(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                          Engine::Color color) {
    auto& image = Element(parent, name, place).gameObject().AddComponent<Engine::Image>();
    image.color = color;
    image.shape = Engine::ImageShape::RoundedRectangle;
    // Half the height makes the ends full half circles: a bar 40 high gets a radius of 20.
    image.cornerRadius = place.size.y * 0.5f;
    return image;
}

Engine::Text& UiKit::Label(Engine::Transform& parent, const std::string& name, const std::string& text,
                           const UiPlace& place, Engine::Color color) {
    auto& label = Element(parent, name, place).gameObject().AddComponent<Engine::Text>();
    label.text = text;
    label.color = color;
    return label;
}

// Everything scales with the height: at 400 by 120 the corner radius is 60, the caption 340 wide
// and its font size 43.2. The click sound is the first listener; LoadOnClick adds its own beside
// it.
Engine::Button& UiKit::Button(Engine::Transform& parent, const std::string& name, const std::string& caption,
                              const UiPlace& place, Engine::Color color) {
    Engine::Image& background = Panel(parent, name, place, color);
    background.cornerRadius = place.size.y * 0.5f;
    background.bottomTint = Engine::Color(0.8f, 0.8f, 0.8f, 1);
    background.shadow = 10;
    Engine::Transform& root = background.transform();
    Engine::Text& label =
        Label(root, "Label", caption, {{0.5f, 0.5f}, place.size - Engine::Vector2(place.size.y * 0.5f, 0)});
    label.bold = true;
    label.fontSize = place.size.y * 0.36f;
    auto& button = root.gameObject().AddComponent<Engine::Button>();
    Engine::AudioSource& click = ClickSound(root.gameObject());
    button.onClick.AddListener(&click, &Engine::AudioSource::Play);
    return button;
}

// The loader sits on the button's own object, so the listener's target lives as long as the
// button.
Core::LoadScene& UiKit::LoadOnClick(Engine::Button& button, const char* scene) {
    auto& loader = button.gameObject().AddComponent<Core::LoadScene>();
    loader.sceneName = scene;
    button.onClick.AddListener(&loader, &Core::LoadScene::Load);
    return loader;
}

UI::CashPanel& UiKit::CashPanel(Engine::Transform& parent) {
    Engine::Image& box = Panel(parent, "Cash Panel", EdgeBar({0.5f, 0.95f}, {520, 110}), kPanel);
    box.cornerRadius = 55;
    // A coin on the left of the amount.
    auto& coin = Element(box.transform(), "Coin", {{0.0f, 0.5f}, {76, 76}, {56, 0}})
                     .gameObject()
                     .AddComponent<Engine::Image>();
    coin.shape = Engine::ImageShape::Circle;
    coin.color = kGold;
    coin.bottomTint = Engine::Color(0.85f, 0.7f, 0.55f, 1);
    auto& cash = box.gameObject().AddComponent<UI::CashPanel>();
    // The shift of 30 keeps the amount clear of the coin: with centred pivots the coin spans 18 to
    // 94 from the left edge and the text 120 to 460.
    Engine::Text& amount =
        Label(box.transform(), "Cash Amount", "", {{0.5f, 0.5f}, {340, 90}, {30, 0}}, kGold);
    amount.bold = true;
    cash.cashAmount = &amount;
    return cash;
}

Engine::Toggle& UiKit::Toggle(Engine::Transform& parent, const std::string& name, const std::string& caption,
                              const UiPlace& place) {
    Engine::Image& background = Panel(parent, name, place, kPanelLight);
    Engine::Transform& root = background.transform();
    // The caption on the left, the switch drawn at the right end.
    Engine::Text& label =
        Label(root, "Label", caption,
              {{0.5f, 0.5f}, {place.size.x - place.size.y * 2.2f, place.size.y}, {-place.size.y * 0.9f, 0}});
    label.alignment = Engine::TextAlignment::Left;
    label.fontSize = place.size.y * 0.34f;
    auto& toggle = root.gameObject().AddComponent<Engine::Toggle>();
    Engine::AudioSource& click = ClickSound(root.gameObject());
    // The event passes the new value, which Play does not take, so a lambda drops it; the click
    // sounds for on and off alike.
    toggle.onValueChanged.AddListener(click, [&click](bool) { click.Play(); });
    return toggle;
}

Engine::AudioSource& UiKit::ClickSound(Engine::GameObject& control) {
    auto& click = control.AddComponent<Engine::AudioSource>();
    click.clip = Sounds::kClick;
    // Without this the click could sound as soon as the screen appears, not just on a press.
    click.playOnAwake = false;
    control.AddComponent<Game::Common::MuteAudioIfPreferenceMuted>();
    return click;
}

}  // namespace Content
