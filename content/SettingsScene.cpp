#include "content/SettingsScene.h"

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "ui/ToggleSoundEnabled.h"
#include "ui/ToggleVibrationEnabled.h"

namespace Content {

void BuildSettingsScene(Engine::World& world) {
    UiKit::EventSystem(world);
    Engine::GameObject& canvas = UiKit::Canvas(world, "Canvas");
    Engine::Transform& root = canvas.transform();
    UiKit::Panel(root, "Background", {{0.5f, 0.5f}, {UiKit::kWidth, UiKit::kHeight}}, UiKit::kPanel);
    UiKit::Label(root, "Title", "Settings", {{0.5f, 0.85f}, {900, 160}});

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

    auto& back = UiKit::Button(root, "Back Button", "Back", {{0.5f, 0.15f}, {600, 160}});
    UiKit::LoadOnClick(back, kOrdersScene);
}

}  // namespace Content
