#pragma once

namespace Engine {
class World;
}

namespace Content {

// Name of the object that lives through every scene load: the music and the interstitial panel.
inline constexpr const char* kPersistentObject = "Music";

// The first scene the game loads: chooses the next scene (the welcome screen on the first launch, the
// order screen afterwards), writes the first-launch defaults and creates the persistent object.
void BuildStartScene(Engine::World& world);

}  // namespace Content
