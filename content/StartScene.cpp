#include "content/StartScene.h"

#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/UiKit.h"
#include "core/common/PersistAcrossScenes.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/LoadSceneDependsOnPreference.h"
#include "game/common/MuteAudioIfPreferenceMuted.h"
#include "management/InitDefaultPreferences.h"
#include "ui/Reclamations.h"
#include "ui/SaveNotice.h"

namespace Content {

namespace {
// The interstitial shown every few levels: an in-house tip or a shop promotion, never an advert.
void BuildInterstitial(Engine::World& world, Engine::GameObject& host) {
    Engine::GameObject& canvas = UiKit::Canvas(world, "Interstitial Canvas", 100, &host.transform());
    Engine::RectTransform& panel = UiKit::Fill(canvas.transform(), "Interstitial", 0, true);
    panel.region = Engine::LayoutRegion::Screen;
    panel.gameObject().SetActive(false);
    // The whole screen behind dims while the card shows in the middle.
    auto& dim = UiKit::Fill(panel.transform(), "Dim").gameObject().AddComponent<Engine::Image>();
    dim.color = Engine::Color(0.02f, 0.01f, 0.06f, 0.6f);
    Engine::Transform& frame =
        UiKit::Element(panel.transform(), "Card Frame", {{0.5f, 0.5f}, {UiKit::kWidth, UiKit::kHeight}})
            .transform();
    UiKit::Panel(frame, "Backdrop", {{0.5f, 0.5f}, {900, 700}}, UiKit::kPanelLight);

    struct Entry {
        const char* name;
        const char* title;
        const char* text;
    };
    // Shown over the order screen once a piece is finished: about that screen or the wheel after it.
    const Entry entries[] = {
        {"Tip Pick The Stone", "Tip",
         "After you accept, pick the stone on the wheel that the see-through gem fills best: less to cut "
         "away."},
        {"Tip Decline", "Tip",
         "Can't take an order yet? Decline it and the next one comes at once. Red parts are in the shop."},
        {"Shop Promotion", "New in the shop",
         "Sapphire, Emerald and Diamond pay for themselves: orders for them come more often once you own "
         "them."},
    };
    auto& reclamations = host.AddComponent<UI::Reclamations>();
    for (const Entry& entry : entries) {
        Engine::RectTransform& page = UiKit::Fill(frame, entry.name);
        Engine::Text& title =
            UiKit::Label(page.transform(), "Title", entry.title, {{0.5f, 0.62f}, {800, 120}}, UiKit::kGold);
        title.bold = true;
        UiKit::Label(page.transform(), "Text", entry.text, {{0.5f, 0.48f}, {800, 340}}).fontSize = 52;
        page.gameObject().SetActive(false);
        reclamations.reclamationList.push_back(&page.gameObject());
    }
    reclamations.reclamationPanel = &panel.gameObject();
    reclamations.reclamationEvery = 3;
    reclamations.animationDuration = 4;
    // A tap anywhere puts it away.
    UiKit::Label(frame, "Dismiss Hint", "Tap to continue", {{0.5f, 0.36f}, {800, 70}}, UiKit::kMuted)
        .fontSize = 40;
    panel.gameObject().AddComponent<Engine::Button>().onClick.AddListener(&reclamations,
                                                                          &UI::Reclamations::Dismiss);
}

// A strip at the top that tells the player when a save failed.
void BuildSaveNotice(Engine::World& world, Engine::GameObject& host) {
    Engine::GameObject& canvas = UiKit::Canvas(world, "Save Notice Canvas", 110, &host.transform());
    Engine::Image& strip =
        UiKit::Panel(canvas.transform(), "Save Notice", EdgeBar({0.5f, 0.95f}, {1000, 120}), UiKit::kPanel);
    strip.gameObject().SetActive(false);
    auto& notice = host.AddComponent<UI::SaveNotice>();
    notice.panel = &strip.gameObject();
    notice.text = &UiKit::Label(strip.transform(), "Text", "", {{0.5f, 0.5f}, {960, 100}});
}
}  // namespace

void BuildStartScene(Engine::World& world) {
    // The chooser reads "firstLaunch" before the defaults below mark the first launch as handled.
    auto& chooser =
        world.CreateObject("Scene Chooser").AddComponent<Game::Common::LoadSceneDependsOnPreference>();
    chooser.prefsName = "firstLaunch";
    chooser.loadSceneOnTrue = kOrdersScene;
    chooser.loadSceneOnFalse = kWelcomeScene;
    chooser.LoadScene();

    world.CreateObject("Default Preferences").AddComponent<Management::InitDefaultPreferences>();

    Engine::GameObject& music = world.CreateObject(kPersistentObject);
    music.AddComponent<Core::Common::PersistAcrossScenes>();
    auto& source = music.AddComponent<Engine::AudioSource>();
    source.clip = Sounds::kMusic;
    source.loop = true;
    // Under the effects; turned down while the chime rings.
    source.SetVolume(Sounds::kMusicVolume);
    source.ducks = true;
    // The loop's first sample carries the last chord's release: it starts from silence.
    source.fadeInSeconds = 0.5f;
    music.AddComponent<Game::Common::MuteMusicIfPreferenceMuted>();
    BuildInterstitial(world, music);
    BuildSaveNotice(world, music);
}

}  // namespace Content
