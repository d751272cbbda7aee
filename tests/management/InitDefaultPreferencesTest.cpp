/*
 * Runs the component that fills in default preferences against stores in different states (empty,
 * already filled, partly damaged, or lacking the music switch) and checks which keys it writes and
 * which it leaves alone.
 */
#include "management/InitDefaultPreferences.h"

#include <gtest/gtest.h>

#include "core/data/PlayerPreferences.h"
#include "tests/support/DataTest.h"

namespace {

class InitDefaultPreferencesTest : public TestSupport::DataTest {
protected:
    // Adding the component must be enough to run it, since the tests read the store right
    // afterwards without stepping a frame. Each call adds a new object, standing for another
    // launch on the same store.
    void RunScene() { world.CreateObject("Defaults").AddComponent<Management::InitDefaultPreferences>(); }
};

TEST_F(InitDefaultPreferencesTest, FirstLaunchWritesTheDefaults) {
    RunScene();
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 1);
    EXPECT_EQ(prefs.GetInt("musicEnabled", -1), 1);
    EXPECT_EQ(prefs.GetInt("vibrationEnabled", -1), 1);
    // The fallback of -1 tells a stored zero from a missing key.
    EXPECT_TRUE(prefs.HasKey("score"));
    EXPECT_EQ(prefs.GetFloat("score", -1), 0.0f);
    EXPECT_EQ(prefs.GetFloat("cashAmount", -1), 0.0f);
    EXPECT_EQ(prefs.GetString("colorTheme"), "dark");
    EXPECT_FALSE(prefs.HasKey("playerName"));
}

TEST_F(InitDefaultPreferencesTest, LaterLaunchesChangeNothing) {
    RunScene();
    Core::Data::PlayerPreferences::SetSoundEnabled(false);
    Core::Data::PlayerPreferences::SetCashAmount(250);
    RunScene();
    EXPECT_FALSE(Core::Data::PlayerPreferences::GetSoundEnabled());
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), 250.0f);
}

// A lost or damaged first-launch flag alone must not reset what the player has.
TEST_F(InitDefaultPreferencesTest, DefaultsFillOnlyKeysWithoutAValue) {
    prefs.SetFloat("cashAmount", 915);
    prefs.SetInt("soundEnabled", 0);
    // The flag holds a string where a number is expected. The run must replace it with 1 and still
    // keep the cash and sound values set above.
    prefs.SetString("firstLaunch", "damaged");
    RunScene();
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 915.0f);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 0);
    EXPECT_EQ(prefs.GetInt("vibrationEnabled", -1), 1);
    EXPECT_EQ(prefs.GetString("colorTheme"), "dark");
}

// Settings stored when one switch served music and sounds keep their meaning for both.
TEST_F(InitDefaultPreferencesTest, TheMusicSwitchStartsFromTheOldSoundSwitch) {
    // Both turns share one store, so the flag and the sound switch are set again and the music key
    // is deleted to bring back the old state.
    for (const int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        prefs.SetInt("firstLaunch", 1);
        prefs.SetInt("soundEnabled", sound);
        prefs.DeleteKey("musicEnabled");
        RunScene();
        EXPECT_EQ(prefs.GetInt("musicEnabled", -1), sound);
        // Once stored, each switch goes its own way.
        Core::Data::PlayerPreferences::SetSoundEnabled(sound == 0);
        // With sound 0, the sound switch has just been turned on, yet music must stay 0: the copy
        // is made only while the music key is missing.
        RunScene();
        EXPECT_EQ(prefs.GetInt("musicEnabled", -1), sound);
    }
}

}  // namespace
