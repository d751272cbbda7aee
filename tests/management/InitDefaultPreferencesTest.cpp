/*
 * Checks how default preferences are written at startup, by adding the component to a fresh object
 * and reading the store afterwards. No frame is stepped in between, so the component must do its
 * work as soon as it is added. Running the helper twice in one test stands for two launches on the
 * same store.
 */
#include "management/InitDefaultPreferences.h"

#include <gtest/gtest.h>

#include "core/data/PlayerPreferences.h"
#include "tests/support/DataTest.h"

namespace {

class InitDefaultPreferencesTest : public TestSupport::DataTest {
protected:
    void RunScene() { world.CreateObject("Defaults").AddComponent<Management::InitDefaultPreferences>(); }
};

TEST_F(InitDefaultPreferencesTest, FirstLaunchWritesTheDefaults) {
    RunScene();
    // The fallback of -1 tells a missing key from a stored 0 or 1.
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 1);
    EXPECT_EQ(prefs.GetInt("vibrationEnabled", -1), 1);
    // Checked apart from the value, since a stored zero must exist as a key.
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
    // Text under a key that is read as a number makes the flag unusable while the other values
    // survive. The run must repair the flag, keep 915 and the disabled sound, and fill in the
    // absent vibration and theme.
    prefs.SetString("firstLaunch", "damaged");
    RunScene();
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 915.0f);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 0);
    EXPECT_EQ(prefs.GetInt("vibrationEnabled", -1), 1);
    EXPECT_EQ(prefs.GetString("colorTheme"), "dark");
}

}  // namespace
