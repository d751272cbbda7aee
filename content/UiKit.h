#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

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

namespace Content {

// Where an element sits in its parent: pinned at `anchor` (fractions of the parent's rect, (0, 0) the
// bottom left), `size` canvas units, its centre moved by `offset` from the anchor point.
struct UiPlace {
    Engine::Vector2 anchor{0.5f, 0.5f};  ///< Fractions of the parent's rect.
    Engine::Vector2 size{400, 120};      ///< Canvas units.
    Engine::Vector2 offset{0, 0};        ///< Canvas units.
};

// The building blocks of the authored screens: canvases, panels, labels, buttons and toggles laid out in
// the portrait reference resolution (1080 x 1920 canvas units).
class UiKit {
public:
    static constexpr float kWidth = 1080;   ///< Canvas units.
    static constexpr float kHeight = 1920;  ///< Canvas units.

    // The pointer dispatcher of a scene; created first so that it reads input before anything else.
    static void EventSystem(Engine::World& world);
    // A screen-filling canvas; higher sortingOrder is drawn and hit on top.
    static Engine::GameObject& Canvas(Engine::World& world, const std::string& name, int sortingOrder = 0,
                                      Engine::Transform* parent = nullptr);
    // An element with a rect and nothing else; transparent to pointers unless `blocks`.
    static Engine::RectTransform& Element(Engine::Transform& parent, const std::string& name,
                                          const UiPlace& place, bool blocks = false);
    // An element stretched over the whole parent rect, inset by `inset` units on every side.
    static Engine::RectTransform& Fill(Engine::Transform& parent, const std::string& name, float inset = 0,
                                       bool blocks = false);
    // A coloured background that catches pointers over it.
    static Engine::Image& Panel(Engine::Transform& parent, const std::string& name, const UiPlace& place,
                                Engine::Color color);
    static Engine::Text& Label(Engine::Transform& parent, const std::string& name, const std::string& text,
                               const UiPlace& place, Engine::Color color = kText);
    // A button with a caption child named "Label"; it clicks when clicked.
    static Engine::Button& Button(Engine::Transform& parent, const std::string& name,
                                  const std::string& caption, const UiPlace& place);
    // Gives the button's object a scene loader for `scene`, called by every click after the listeners
    // already added.
    static Core::LoadScene& LoadOnClick(Engine::Button& button, const char* scene);
    // A switch with a caption child named "Label"; it clicks when switched.
    static Engine::Toggle& Toggle(Engine::Transform& parent, const std::string& name,
                                  const std::string& caption, const UiPlace& place);
    // The click of a control: a one-shot on its object, muted by the sound setting.
    static Engine::AudioSource& ClickSound(Engine::GameObject& control);

    static constexpr Engine::Color kText{0.95f, 0.95f, 0.97f, 1};
    static constexpr Engine::Color kMuted{0.7f, 0.72f, 0.78f, 1};
    static constexpr Engine::Color kPanel{0.1f, 0.11f, 0.16f, 0.92f};
    static constexpr Engine::Color kButton{0.23f, 0.45f, 0.85f, 1};
};

}  // namespace Content
