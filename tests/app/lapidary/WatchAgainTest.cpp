/*
 * Lets a bot play the native game to its completion screen, presses the watch button there, and
 * checks that watching the level back changes neither the running game nor its files. The fixture
 * gives the game a temporary directory and drives it through a GameLoop with a Recorder attached.
 * PlayToCompletion has to come first, then PressWatchAgain; from then on loop->watch() is non-null
 * until the watch ends. Both tests compare snapshots of the directory from before and after, and
 * the first also replays the finished record in a second Application.
 */
#include "app/lapidary/WatchAgain.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "app/lapidary/Autoplay.h"
#include "app/lapidary/GameLoop.h"
#include "app/lapidary/Presenter.h"
#include "app/lapidary/Recorder.h"
#include "app/lapidary/Replay.h"
#include "app/lapidary/SavedState.h"
#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "core/common/PersistAcrossScenes.h"
#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "management/OrderFactory.h"

namespace {

namespace fs = std::filesystem;

// Every file of the data directory, by name, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& dir) {
    // Keys are paths relative to the directory in a sorted map, so comparing two snapshots with ==
    // does not depend on the iteration order and fails on an added, missing or altered file.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(entry.path(), dir).string()] = bytes.str();
        }
    }
    return files;
}

// Pushes the press only. The caller steps a frame and pushes the release itself, which lets a test
// look at the state between the two.
void Click(Engine::InputState& input, const Engine::Rect& rect) {
    input.PushMousePosition(rect.Center());
    input.PushMouseButton(0, true);
}

// The native game on a data directory of its own, played by the bot to its first completion screen.
class WatchAgainTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side apart. Tests within one process
    // get the same path, so whatever is there is removed first.
    WatchAgainTest() : dir(fs::temp_directory_path() / ("lapidary-watch-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The order run state and the persistent instance are static and outlive a test, so both
        // are emptied before this game is built and again in the destructor.
        Management::OrderFactory::ExchangeRunState({});
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
        Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(dir));
        Engine::Platform::SetPreferences(
            std::make_unique<Engine::SqlitePreferenceStore>(dir / Engine::PreferenceStore::storeFileName));
        // Must be the same value as start.seed below, because the replay seeds the generator from
        // the record.
        Engine::Random::Shared().Seed(3);
        app = std::make_unique<Engine::Application>();
        Content::RegisterScenes(app->world().Scenes());
        Content::Catalogues::Register();
        Content::Sounds::Register();
        options.headless = true;
        options.frames = 1'000'000;
        presenter = std::make_unique<Presenter>(*app, options, nullptr);
        InputRecord start;
        start.contentVersion = Content::kContentVersion;
        start.seed = 3;
        start.scene = Content::kStartScene;
        start.screenWidth = Engine::Screen::width();
        start.screenHeight = Engine::Screen::height();
        // The saved state is captured before the scene loads. The replay does the same in order:
        // it installs this state, then loads the scene.
        start.start = SavedState::Capture();
        app->world().LoadSceneNow(Content::kStartScene);
        loop = std::make_unique<GameLoop>(*app, *presenter, options, out, err);
        loop->SetRecorder(std::make_unique<Recorder>(*app, std::move(start), false, true, false));
        bot = std::make_unique<Autoplay>(*app, 1, botLines, Autoplay::Finger::Human);
    }
    ~WatchAgainTest() override {
        // Bot, loop and presenter were built on a reference to the application, so they go before
        // it. The application in turn goes before the shared state is emptied and its directory
        // deleted.
        bot.reset();
        loop.reset();
        presenter.reset();
        app.reset();
        Management::OrderFactory::ExchangeRunState({});
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the process from a destructor.
        fs::remove_all(dir, ignored);
    }

    // The bot plays until its order is scored, then the completion screen settles (no bot meanwhile).
    void PlayToCompletion() {
        for (int frame = 0; !loop->recorder()->LastLevel(); ++frame) {
            ASSERT_LT(frame, 200'000) << "the bot did not finish its level";
            // The bot acts before the step, so that the frame about to run can see its input.
            bot->BeforeFrame();
            ASSERT_TRUE(loop->Step());
        }
        Frames(90);
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(loop->Step());
        }
    }
    Engine::Rect RectOf(const char* name) {
        Engine::GameObject* object = app->world().Find(name);
        if (object == nullptr || !object->activeInHierarchy()) {
            // ASSERT macros need a function returning void, so this records the failure and hands
            // back an empty rectangle.
            ADD_FAILURE() << name << " is not shown";
            return {};
        }
        return object->GetComponent<Engine::RectTransform>()->ScreenRect();
    }
    // Presses "Watch again" as a player would; the watch begins after the frame of the click.
    void PressWatchAgain() {
        Click(Engine::Input::State(), RectOf("Watch Again Button"));
        Frames(1);
        Engine::Input::State().PushMouseButton(0, false);
        Frames(1);
        ASSERT_NE(loop->watch(), nullptr) << "the click did not start the watch";
    }

    fs::path dir;
    // Declared before app, so it is constructed ahead of the constructor's body and destroyed
    // after the application.
    Engine::EngineContext engine;
    Engine::LaunchOptions options;
    std::unique_ptr<Engine::Application> app;
    std::unique_ptr<Presenter> presenter;
    std::unique_ptr<GameLoop> loop;
    std::unique_ptr<Autoplay> bot;
    std::ostringstream out, err, botLines;
};

TEST_F(WatchAgainTest, WatchingTheLevelToItsEndLeavesTheGameAndItsSavedDataAsTheyWere) {
    PlayToCompletion();
    const std::map<std::string, std::string> saved = Contents(dir);
    // Proves that the snapshot holds real saved data; two empty directories would compare equal as
    // well.
    ASSERT_TRUE(saved.contains("analytics.jsonl"));
    ASSERT_TRUE(saved.contains("AcceptedOrders.json"));
    const auto onOffer = Management::OrderFactory::OrderOnOffer();
    const int cleared = Management::OrderFactory::ClearedOrderCount();
    Engine::GameObject* persistent = Core::Common::PersistAcrossScenes::currentInstance.Get();
    // PressWatchAgain steps the loop twice, and those are the only frames the game may count. From
    // 5000 the clock must stand at 5002 after the watch, however many steps that took.
    const std::int64_t frame = app->world().GetClock().FrameCount() + 2;
    const std::uint64_t generator = Engine::Random::Shared().Fingerprint();

    PressWatchAgain();
    bool showed = false;
    int steps = 0;
    while (loop->watch() != nullptr) {
        // Read before the step, since the step may end the watch and leave loop->watch() null.
        showed = showed || loop->watch()->Showing();
        ASSERT_TRUE(loop->Step());
        ASSERT_LT(++steps, 100'000);
    }
    EXPECT_TRUE(showed);
    EXPECT_EQ(app->world().Find("Share Message"), nullptr) << "the watch stopped early";
    EXPECT_EQ(err.str(), "");

    EXPECT_EQ(Contents(dir), saved) << "the saved data changed";
    EXPECT_EQ(Management::OrderFactory::OrderOnOffer(), onOffer);
    EXPECT_EQ(Management::OrderFactory::ClearedOrderCount(), cleared);
    // Compares addresses: the same object has to survive, not an equal one built anew.
    EXPECT_EQ(Core::Common::PersistAcrossScenes::currentInstance.Get(), persistent);
    EXPECT_EQ(app->world().GetClock().FrameCount(), frame) << "the game ran frames while it was watched";
    EXPECT_EQ(Engine::Random::Shared().Fingerprint(), generator);
    EXPECT_EQ(app->world().ActiveSceneName(), Content::kLevelScene);

    // The game goes on from its completion screen, and its record (the watch inside) still replays.
    while (!bot->Done()) {
        bot->BeforeFrame();
        ASSERT_TRUE(loop->Step());
    }
    const InputRecord record = loop->recorder()->Record();
    Engine::EngineContext replayed;
    // Repeats the fixture's start in a fresh context: saved state, seed and empty run state all
    // have to be in place before the recorded scene loads.
    SavedState::InstallInMemory(record.start);
    Engine::Random::Shared().Seed(record.seed);
    Management::OrderFactory::ExchangeRunState({});
    Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    Engine::Application replayApp;
    Content::RegisterScenes(replayApp.world().Scenes());
    Content::Catalogues::Register();
    Content::Sounds::Register();
    replayApp.world().LoadSceneNow(record.scene);
    std::ostringstream lines;
    Replay replay(replayApp, record, lines);
    while (!replay.Done()) {
        replay.BeforeFrame();
        // The frame length comes from the replay, not from a constant, so that each frame lasts as
        // long as the replay asks for.
        replayApp.Frame(replay.FrameSeconds());
        ASSERT_NO_THROW(replay.AfterFrame());
    }
    // The replay must report the very lines that the bot wrote during the live run.
    EXPECT_EQ(lines.str(), botLines.str());
}

TEST_F(WatchAgainTest, BackLeavesMidLevelAndTheButtonsShowWhatTheGameCanDo) {
    PlayToCompletion();
    EXPECT_EQ(app->world().Find("Share Button"), nullptr) << "no share without a page";
    const std::map<std::string, std::string> saved = Contents(dir);
    PressWatchAgain();
    // Valid only while the watch lasts. Once Back has been released the test asks loop->watch()
    // again and leaves this reference alone.
    WatchAgain& watch = *loop->watch();
    while (!watch.Showing()) {
        ASSERT_TRUE(loop->Step());
    }
    // Moves well into the level first, so that Back interrupts a watch in progress.
    Frames(120);
    const std::optional<Engine::Rect> back = watch.BackRect();
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(Engine::Screen::rect().Contains(back->Center()));
    // During the watch the click goes to the viewer's own input, not to Engine::Input::State(),
    // which PressWatchAgain uses for the game.
    Click(watch.viewer(), *back);
    Frames(1);
    ASSERT_NE(loop->watch(), nullptr) << "a press is not yet a click";
    watch.viewer().PushMouseButton(0, false);
    Frames(2);
    EXPECT_EQ(loop->watch(), nullptr) << "Back did not leave";
    EXPECT_EQ(Contents(dir), saved);
    // Watched again once more, to the end this time.
    PressWatchAgain();
    // Leaving early must not spoil a second watch, so this one runs to its end and is held to the
    // same snapshot.
    while (loop->watch() != nullptr) {
        ASSERT_TRUE(loop->Step());
    }
    EXPECT_EQ(app->world().Find("Share Message"), nullptr) << "the watch stopped early";
    EXPECT_EQ(Contents(dir), saved);
}

}  // namespace
