/*
 * Writes raw keys and reads them through the static methods of PlayerPreferences, and the other
 * way round, so that both the stored form and its meaning are held fixed. Flags are stored as
 * ints, the cash as a float, and a missing key has a meaning of its own, as for music and the
 * first launch. The state lives in the fixture's store, not in an object, so table rows overwrite
 * or delete their keys before each check. Failing writes have to leave the old value and reach
 * both the caller and the shared save record.
 */
#include "core/data/PlayerPreferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingLogSink.h"
#include "tests/support/DataTest.h"

namespace {

using Core::Data::PlayerPreferences;

class PlayerPreferencesTest : public TestSupport::DataTest {};

TEST_F(PlayerPreferencesTest, EmptyStoreReadsAsFirstLaunchWithEverythingOff) {
    // With the key missing this is true while the flags are false, which is why it is stored
    // inverted: a missing value then reads like a stored 0.
    EXPECT_TRUE(PlayerPreferences::IsFirstLaunch());
    EXPECT_FALSE(PlayerPreferences::GetSoundEnabled());
    EXPECT_FALSE(PlayerPreferences::GetVibrationEnabled());
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 0.0f);
    EXPECT_EQ(PlayerPreferences::GetPlayerName(), "");
    EXPECT_EQ(PlayerPreferences::GetColorTheme(), "");
}

TEST_F(PlayerPreferencesTest, FlagsAreTrueOnlyForExactlyOne) {
    struct Case {
        int stored;
        bool expected;
    };
    // 2 and -1 are the cases that matter: a plain conversion of the int to bool would turn them
    // on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        prefs.SetInt("soundEnabled", c.stored);
        prefs.SetInt("vibrationEnabled", c.stored);
        EXPECT_EQ(PlayerPreferences::GetSoundEnabled(), c.expected) << c.stored;
        EXPECT_EQ(PlayerPreferences::GetVibrationEnabled(), c.expected) << c.stored;
    }
    PlayerPreferences::SetSoundEnabled(true);
    EXPECT_EQ(prefs.GetInt("soundEnabled"), 1);
    PlayerPreferences::SetSoundEnabled(false);
    EXPECT_EQ(prefs.GetInt("soundEnabled"), 0);
}

TEST_F(PlayerPreferencesTest, MusicFollowsTheOldSoundKeyUntilItsOwnIsStored) {
    struct Case {
        int sound;  ///< Stored under "soundEnabled"; -1 for nothing.
        int music;  ///< Stored under "musicEnabled"; -1 for nothing.
        bool expected;
    };
    // A stored music value wins even when it is no valid flag: {1, 2} gives false and does not
    // fall back to the sound, which is on.
    for (const Case c : {Case{1, -1, true}, Case{0, -1, false}, Case{-1, -1, false}, Case{0, 1, true},
                         Case{1, 0, false}, Case{1, 2, false}}) {
        // Both keys go first, since -1 means missing and the row before may have stored them.
        prefs.DeleteKey("soundEnabled");
        prefs.DeleteKey("musicEnabled");
        if (c.sound >= 0) {
            prefs.SetInt("soundEnabled", c.sound);
        }
        if (c.music >= 0) {
            prefs.SetInt("musicEnabled", c.music);
        }
        EXPECT_EQ(PlayerPreferences::GetMusicEnabled(), c.expected) << c.sound << " " << c.music;
    }
    PlayerPreferences::SetMusicEnabled(false);
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(prefs.GetInt("musicEnabled", -1), 0);
    EXPECT_EQ(prefs.GetInt("soundEnabled", -1), 1) << "the sounds' switch is left alone";
}

TEST_F(PlayerPreferencesTest, FirstLaunchIsStoredInverted) {
    PlayerPreferences::SetFirstLaunch(false);
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_FALSE(PlayerPreferences::IsFirstLaunch());
    PlayerPreferences::SetFirstLaunch(true);
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 0);
    EXPECT_TRUE(PlayerPreferences::IsFirstLaunch());
    // Unlike the flags above, this key does not need exactly 1: 7 also says that the first launch
    // is over.
    prefs.SetInt("firstLaunch", 7);
    EXPECT_FALSE(PlayerPreferences::IsFirstLaunch());
}

TEST_F(PlayerPreferencesTest, WithdrawalNeverLeavesANegativeBalance) {
    struct Case {
        float balance;
        float amount;
        bool accepted;
        float after;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Taking the whole balance is accepted, 100 - 100 = 0, while 100.5 is refused and takes
    // nothing. A negative amount adds: 100 - (-20) = 120. NaN compares false with everything, so a
    // check that refuses on amount > balance would let it through.
    for (const Case c : {Case{100, 100, true, 0}, Case{100, 100.5f, false, 100}, Case{100, 40, true, 60},
                         Case{100, -20, true, 120}, Case{0, 0, true, 0}, Case{100, nan, false, 100}}) {
        PlayerPreferences::SetCashAmount(c.balance);
        EXPECT_EQ(PlayerPreferences::WithdrawCash(c.amount), c.accepted) << c.balance << " - " << c.amount;
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.after);
    }
}

TEST_F(PlayerPreferencesTest, DepositAddsToTheBalance) {
    PlayerPreferences::SetCashAmount(12);
    PlayerPreferences::AddCash(37);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 49.0f);
    PlayerPreferences::AddCash(-50);
    // 49 - 50 = -1: the lower bound belongs to WithdrawCash, not to the balance itself.
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), -1.0f) << "a deposit has no bound and no check";
}

// A balance that is not a number would swallow every later reward; it counts as 0 and the next
// change replaces it.
TEST_F(PlayerPreferencesTest, NonFiniteCashCountsAsZero) {
    Engine::RecordingLogSink log;
    Engine::LogSink* previous = Engine::Log::SetSink(&log);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
        PlayerPreferences::SetCashAmount(bad);
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), 0.0f);
        PlayerPreferences::AddCash(37);
        // 0 + 37. Added to the stored value instead, NaN and minus infinity would both stay as
        // they are.
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), 37.0f);
    }
    // The sink is a local object, so the old one goes back before it is destroyed. An ASSERT above
    // would return early and skip this.
    Engine::Log::SetSink(previous);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "counted as 0"));
}

TEST_F(PlayerPreferencesTest, FailedWritesThrowAndAreNoted) {
    PlayerPreferences::SetCashAmount(50);
    prefs.failWrites = true;
    EXPECT_THROW(PlayerPreferences::AddCash(10), std::runtime_error);
    EXPECT_THROW(PlayerPreferences::SetSoundEnabled(true), std::runtime_error);
    prefs.failWrites = false;
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 50.0f);
    // One for each of the two refused writes, counted although the exception also reached the
    // caller.
    EXPECT_EQ(Engine::Platform::Saves().Failures(), 2);
    EXPECT_EQ(Engine::Platform::Saves().Notice(), "Could not save: write failed");
}

}  // namespace
