/*
 * Builds the settings screen: three switches, a way back and a reset that asks first. Each switch
 * carries its own setting component, whose ToggleEnabled runs when the value changes; the two
 * audio switches then pass the world to FollowSetting. The confirmation is a hidden panel on a
 * second canvas: the reset button shows it, one answer hides it again, and the other clears the
 * data and loads the start scene.
 */
#include "content/SettingsScene.h"

#include "content/Scenes.h"
#include "content/StorageRecovery.h"
#include "content/UiKit.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "ui/ToggleMusicEnabled.h"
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
    // The switches are children of the root, not of this card, so they are lined up by number: the
    // card and the middle switch share the height 0.54, the others sit 0.13 above and below.
    UiKit::Panel(root, "Settings Card", {{0.5f, 0.54f}, {860, 700}}, UiKit::kPanel);

    // Each switch reaches every sound at once, the music playing on from the start screen included.
    auto& music = UiKit::Toggle(root, "Music Toggle", "Music", {{0.5f, 0.67f}, {700, 150}});
    auto& musicSetting = music.gameObject().AddComponent<UI::ToggleMusicEnabled>();
    // FollowSetting comes second because it has to act on the setting ToggleEnabled has just
    // changed. The switch's new value is not passed on.
    music.onValueChanged.AddListener(musicSetting, [&musicSetting](bool) {
        musicSetting.ToggleEnabled();
        Game::Common::MuteAudioIfPreferenceMuted::FollowSetting(musicSetting.world());
    });

    auto& sound = UiKit::Toggle(root, "Sound Toggle", "Sounds", {{0.5f, 0.54f}, {700, 150}});
    auto& soundSetting = sound.gameObject().AddComponent<UI::ToggleSoundEnabled>();
    sound.onValueChanged.AddListener(soundSetting, [&soundSetting](bool) {
        soundSetting.ToggleEnabled();
        Game::Common::MuteAudioIfPreferenceMuted::FollowSetting(soundSetting.world());
    });

    auto& vibration = UiKit::Toggle(root, "Vibration Toggle", "Vibration", {{0.5f, 0.41f}, {700, 150}});
    auto& vibrationSetting = vibration.gameObject().AddComponent<UI::ToggleVibrationEnabled>();
    vibration.onValueChanged.AddListener(vibrationSetting,
                                         [&vibrationSetting](bool) { vibrationSetting.ToggleEnabled(); });

    auto& back = UiKit::Button(root, "Back Button", "Back", {{0.5f, 0.15f}, {600, 150}}, UiKit::kSecondary);
    UiKit::LoadOnClick(back, kOrdersScene);

    // Everything saved goes, after a confirmation; the game starts again as on its first launch.
    auto& reset =
        UiKit::Button(root, "Reset Button", "Reset game data", {{0.5f, 0.3f}, {700, 130}}, UiKit::kDecline);
    Engine::GameObject& confirmCanvas = UiKit::Canvas(world, "Reset Canvas", 50);
    Engine::RectTransform& confirm = UiKit::Fill(confirmCanvas.transform(), "Reset Confirmation", 0, true);
    // Dim, card and answers are all built below this object, so this one flag shows or hides them
    // together.
    confirm.gameObject().SetActive(false);
    auto& dim = UiKit::Fill(confirm.transform(), "Dim").gameObject().AddComponent<Engine::Image>();
    dim.color = Engine::Color(0.02f, 0.01f, 0.06f, 0.7f);
    Engine::Image& card =
        UiKit::Panel(confirm.transform(), "Reset Card", {{0.5f, 0.5f}, {940, 760}}, UiKit::kPanelLight);
    UiKit::Label(card.transform(), "Title", "Reset game data?", {{0.5f, 0.84f}, {860, 110}}, UiKit::kGold)
        .bold = true;
    UiKit::Label(card.transform(), "Text",
                 "Your cash, everything you bought and every order go, and the game starts as new.",
                 {{0.5f, 0.6f}, {840, 260}})
        .fontSize = 50;
    auto& yes = UiKit::Button(card.transform(), "Confirm Reset Button", "Reset", {{0.5f, 0.32f}, {700, 140}},
                              UiKit::kDecline);
    auto& no = UiKit::Button(card.transform(), "Keep Data Button", "Keep my progress",
                             {{0.5f, 0.13f}, {700, 130}}, UiKit::kSecondary);
    // The lambdas outlive this function, but confirmPanel is a reference, so what they hold is the
    // object in the scene and not a local variable.
    Engine::GameObject& confirmPanel = confirm.gameObject();
    reset.onClick.AddListener(confirmPanel, [&confirmPanel] { confirmPanel.SetActive(true); });
    no.onClick.AddListener(confirmPanel, [&confirmPanel] { confirmPanel.SetActive(false); });
    // A failed reset is logged and goes no further, so the click still leads to the start scene,
    // with whatever data is left.
    yes.onClick.AddListener(confirmPanel, [] {
        try {
            StorageRecovery::Reset();
        } catch (const std::exception& error) {
            Engine::Log::Warning(std::string("Could not reset the game data: ") + error.what());
        }
    });
    UiKit::LoadOnClick(yes, kStartScene);
}

}  // namespace Content
