#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Toggle;
class Transform;
class World;
}  // namespace Engine

namespace Core {
class LoadScene;
}

namespace UI {
class CashPanel;
}

namespace Content {

// Where an element sits in its parent: pinned at `anchor` (fractions of the parent's rect, (0, 0) the
// bottom left), `size` canvas units, its centre moved by `offset` from the anchor point. Directly on a
// canvas, `region` Column makes a bar: pinned at the same distance from the nearer of the safe area's
// top and bottom edges as from the reference frame's, so a taller screen's extra height goes between
// the bars and the middle.
struct UiPlace {
    Engine::Vector2 anchor{0.5f, 0.5f};  ///< Fractions of the parent's rect.
    Engine::Vector2 size{400, 120};      ///< Canvas units.
    Engine::Vector2 offset{0, 0};        ///< Canvas units.
    Engine::LayoutRegion region = Engine::LayoutRegion::Reference;
};

// A bar at `anchor` of the column (see UiPlace).
inline UiPlace EdgeBar(Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 offset = {0, 0}) {
    return {anchor, size, offset, Engine::LayoutRegion::Column};
}

// The building blocks of the authored screens: canvases, panels, labels, buttons and toggles laid out in
// the portrait reference resolution (1080 x 1920 canvas units).
class UiKit {
public:
    static constexpr float kWidth = 1080;   ///< Canvas units.
    static constexpr float kHeight = 1920;  ///< Canvas units.

    // The pointer dispatcher of a scene; created first so that it reads input before anything else.
    static void EventSystem(Engine::World& world);
    // The fade into a screen (see UI::ScreenFade), on a canvas of its own above the screen's.
    static void FadeIn(Engine::World& world);
    // Makes the button the screen's main action, which pulses while the player waits.
    static void MainAction(Engine::Button& button);
    // A screen-filling canvas that fits the reference frame into the safe area; higher sortingOrder is
    // drawn and hit on top.
    static Engine::GameObject& Canvas(Engine::World& world, const std::string& name, int sortingOrder = 0,
                                      Engine::Transform* parent = nullptr);
    // An element with a rect and nothing else; transparent to pointers unless `blocks`.
    static Engine::RectTransform& Element(Engine::Transform& parent, const std::string& name,
                                          const UiPlace& place, bool blocks = false);
    // An element stretched over the whole parent rect, inset by `inset` units on every side.
    static Engine::RectTransform& Fill(Engine::Transform& parent, const std::string& name, float inset = 0,
                                       bool blocks = false);
    // A coloured card with rounded corners and a soft shadow that catches pointers over it.
    static Engine::Image& Panel(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                                Engine::Color color);
    // A screen-filling vertical gradient behind everything else on its canvas; catches pointers.
    static Engine::Image& Background(Engine::Transform& parent, Engine::Color top = kBackgroundTop,
                                     Engine::Color bottom = kBackgroundBottom);
    // A plain rounded bar (a track or a fill), transparent to pointers.
    static Engine::Image& Bar(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                              Engine::Color color);
    static Engine::Text& Label(Engine::Transform& parent, const std::string& name, const std::string& text,
                               const UiPlace& place, Engine::Color color = kText);
    // A pill-shaped button with a bold caption child named "Label", in `color`; it clicks when clicked.
    static Engine::Button& Button(Engine::Transform& parent, const std::string& name,
                                  const std::string& caption, const UiPlace& place,
                                  Engine::Color color = kButton);
    // Gives the button's object a scene loader for `scene`, called by every click after the listeners
    // already added.
    static Core::LoadScene& LoadOnClick(Engine::Button& button, const char* scene);
    // The cash display at the top of a screen: a pill named "Cash Panel" with its CashPanel and the
    // label "Cash Amount".
    static UI::CashPanel& CashPanel(Engine::Transform& parent);
    // A switch with a caption child named "Label"; it clicks when switched.
    static Engine::Toggle& Toggle(Engine::Transform& parent, const std::string& name,
                                  const std::string& caption, const UiPlace& place);
    // The click of a control: a one-shot on its object, muted by the sound setting.
    static Engine::AudioSource& ClickSound(Engine::GameObject& control);

    static constexpr Engine::Color kText{0.97f, 0.96f, 1.0f, 1};
    static constexpr Engine::Color kMuted{0.72f, 0.7f, 0.86f, 1};
    static constexpr Engine::Color kGold{1.0f, 0.8f, 0.3f, 1};
    static constexpr Engine::Color kPanel{0.16f, 0.13f, 0.3f, 0.9f};
    static constexpr Engine::Color kPanelLight{0.25f, 0.21f, 0.44f, 1};
    static constexpr Engine::Color kButton{0.98f, 0.58f, 0.2f, 1};     ///< The main action: warm orange.
    static constexpr Engine::Color kSecondary{0.4f, 0.36f, 0.85f, 1};  ///< Other ways: violet.
    static constexpr Engine::Color kAccept{0.2f, 0.72f, 0.45f, 1};
    static constexpr Engine::Color kDecline{0.86f, 0.3f, 0.38f, 1};
    static constexpr Engine::Color kTrack{0.08f, 0.06f, 0.17f, 0.85f};
    static constexpr Engine::Color kBackgroundTop{0.3f, 0.22f, 0.52f, 1};
    static constexpr Engine::Color kBackgroundBottom{0.08f, 0.06f, 0.18f, 1};
    static constexpr float kCorner = 44;  ///< Canvas units, of cards.
};

}  // namespace Content
