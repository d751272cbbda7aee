/*
 * Runs one set of tests over three settings switches, each a toggle with a component that ties it
 * to a stored preference. At the first frame the component copies the stored value into the toggle
 * without notifying, and after that each change of the toggle calls ToggleEnabled, which stores
 * the new state. A small traits type per setting names the component, the preference key and the
 * accessors, so that the test bodies stay the same for all three.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/PlayerPreferences.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "tests/support/DataTest.h"
#include "ui/ToggleMusicEnabled.h"
#include "ui/ToggleSoundEnabled.h"
#include "ui/ToggleVibrationEnabled.h"

namespace {

using Core::Data::PlayerPreferences;

// kOtherKey belongs to a different setting; finding it written would show that a component stores
// under the wrong key.
struct SoundSetting {
    using Component = UI::ToggleSoundEnabled;
    static constexpr const char* kKey = "soundEnabled";
    static constexpr const char* kOtherKey = "vibrationEnabled";
    static bool Get() { return PlayerPreferences::GetSoundEnabled(); }
    static void Set(bool on) { PlayerPreferences::SetSoundEnabled(on); }
};

struct MusicSetting {
    using Component = UI::ToggleMusicEnabled;
    static constexpr const char* kKey = "musicEnabled";
    static constexpr const char* kOtherKey = "soundEnabled";
    static bool Get() { return PlayerPreferences::GetMusicEnabled(); }
    static void Set(bool on) { PlayerPreferences::SetMusicEnabled(on); }
};

struct VibrationSetting {
    using Component = UI::ToggleVibrationEnabled;
    static constexpr const char* kKey = "vibrationEnabled";
    static constexpr const char* kOtherKey = "soundEnabled";
    static bool Get() { return PlayerPreferences::GetVibrationEnabled(); }
    static void Set(bool on) { PlayerPreferences::SetVibrationEnabled(on); }
};

// A settings switch as authored: the toggle and the component on one object, the toggle's change
// wired to ToggleEnabled, and a second listener that stands for the switch's sound or animation.
template <class Setting>
class SettingsToggleTest : public TestSupport::DataTest {
protected:
    using Component = typename Setting::Component;

    SettingsToggleTest() {
        // ToggleEnabled is not given the new value, so the component has to read the state from
        // the toggle on its own object.
        toggle.onValueChanged.AddListener(component, [this](bool) { component.ToggleEnabled(); });
        toggle.onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
    }

    // Sends a pointer click to the object, so the state changes the way it does for a press and
    // not through a direct setter.
    void Click() { Engine::PointerEvents::SendClick(object, Engine::PointerEventData{}); }

    // The order of these members matters: the toggle and the component are added to the object
    // declared before them.
    Engine::GameObject& object = world.CreateObject("Switch");
    Engine::Toggle& toggle = object.AddComponent<Engine::Toggle>();
    Component& component = object.AddComponent<Component>();
    std::vector<bool> changes;
};

using Settings = ::testing::Types<SoundSetting, MusicSetting, VibrationSetting>;
// Each TYPED_TEST below runs once per setting. Its fixture is a dependent base class, so members
// need this-> to be found.
TYPED_TEST_SUITE(SettingsToggleTest, Settings);

TYPED_TEST(SettingsToggleTest, FirstEnableShowsTheStoredSettingWithoutWritingIt) {
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored);
        TypeParam::Set(stored);
        // The authored state is the opposite one, so that showing the setting is a change.
        auto& object = this->world.CreateObject("Another Switch");
        auto& toggle = object.template AddComponent<Engine::Toggle>();
        toggle.SetIsOnWithoutNotify(!stored);
        auto& component = object.template AddComponent<typename TypeParam::Component>();
        int notified = 0;
        toggle.onValueChanged.AddListener(component, [&](bool) {
            ++notified;
            component.ToggleEnabled();
        });
        this->Frames(1);
        EXPECT_EQ(toggle.isOn(), stored);
        // A notification here would run ToggleEnabled and write the preference, although the
        // player changed nothing.
        EXPECT_EQ(notified, 0);
        EXPECT_EQ(TypeParam::Get(), stored);
    }
}

TYPED_TEST(SettingsToggleTest, AMissingSettingShowsOffAndStaysUnwritten) {
    // The toggle starts on by default, so finding it off after the frame is the component's doing.
    ASSERT_TRUE(this->toggle.isOn());
    this->Frames(1);
    EXPECT_FALSE(this->toggle.isOn());
    EXPECT_FALSE(this->prefs.HasKey(TypeParam::kKey));
    EXPECT_TRUE(this->changes.empty());
}

TYPED_TEST(SettingsToggleTest, EveryClickStoresTheNewState) {
    TypeParam::Set(true);
    this->Frames(1);
    this->Click();
    EXPECT_FALSE(this->toggle.isOn());
    EXPECT_FALSE(TypeParam::Get());
    // The fallback of -1 tells a key that was never written from a stored 0.
    EXPECT_EQ(this->prefs.GetInt(TypeParam::kKey, -1), 0);
    this->Click();
    EXPECT_TRUE(TypeParam::Get());
    EXPECT_EQ(this->prefs.GetInt(TypeParam::kKey, -1), 1);
    // The first frame adds no entry, since the toggle is set silently; only the two clicks were
    // heard.
    EXPECT_EQ(this->changes, (std::vector<bool>{false, true}));
    EXPECT_FALSE(this->prefs.HasKey(TypeParam::kOtherKey));
}

TYPED_TEST(SettingsToggleTest, AChangeBeforeTheFirstFrameIsStoredToo) {
    // No frame has run yet, so ToggleEnabled has to find the toggle without relying on OnStart.
    this->toggle.SetIsOn(false);
    EXPECT_EQ(this->prefs.GetInt(TypeParam::kKey, -1), 0);
    this->toggle.SetIsOn(true);
    EXPECT_TRUE(TypeParam::Get());
}

TYPED_TEST(SettingsToggleTest, WithoutAToggleOnItsObjectItFailsAndStoresNothing) {
    auto& bare = this->world.CreateObject("Bare");
    auto& component = bare.template AddComponent<typename TypeParam::Component>();
    // Called directly, the component throws to its caller; during a frame the same lack of a
    // toggle is caught and logged under the object's name.
    EXPECT_THROW(component.ToggleEnabled(), std::logic_error);
    this->Frames(1);
    EXPECT_TRUE(this->log.Contains(Engine::LogLevel::Error, "Bare: OnStart failed"));
    EXPECT_FALSE(this->prefs.HasKey(TypeParam::kKey));
}

}  // namespace
