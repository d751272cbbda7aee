#include "content/SettingsScene.h"

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "ui/ToggleSoundEnabled.h"
#include "ui/ToggleVibrationEnabled.h"

namespace Content {

void BuildSettingsScene(Engine::World& world) {
    UiKit::EventSystem(world);
    UiKit::FadeIn(world);
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Background(root);
    UiKit::Label(root, "Title", "Settings", {{0.5f, 0.85f}, {900, 140}}).bold = true;
    UiKit::Panel(root, "Settings Card", {{0.5f, 0.54f}, {860, 600}}, UiKit::kPanel);

    auto& sound = UiKit::Toggle(root, "Sound Toggle", "Sound", {{0.5f, 0.62f}, {700, 160}});
    auto& soundSetting = sound.gameObject().AddComponent<UI::ToggleSoundEnabled>();
    // The setting reaches every sound at once, the music playing on from the start screen included.
    sound.onValueChanged.AddListener(soundSetting, [&soundSetting](bool) {
        soundSetting.ToggleEnabled();
        Game::Common::MuteAudioIfPreferenceMuted::FollowSetting(soundSetting.world());
    });

    auto& vibration = UiKit::Toggle(root, "Vibration Toggle", "Vibration", {{0.5f, 0.45f}, {700, 160}});
    auto& vibrationSetting = vibration.gameObject().AddComponent<UI::ToggleVibrationEnabled>();
    vibration.onValueChanged.AddListener(vibrationSetting,
                                         [&vibrationSetting](bool) { vibrationSetting.ToggleEnabled(); });

    auto& back = UiKit::Button(root, "Back Button", "Back", {{0.5f, 0.15f}, {600, 150}}, UiKit::kSecondary);
    UiKit::LoadOnClick(back, kOrdersScene);
}

}  // namespace Content
