#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/PreferenceStore.h"

namespace Core::Data {

// The player's settings and cash account on the platform's preference store. Booleans are stored as
// the integers 1 (true) and 0; anything but exactly 1 reads as false. The first-launch flag is stored
// inverted: "firstLaunch" holds 1 once the first launch has been handled.
// A failed write throws and is noted in Engine::Platform::Saves(). A cash that is not a finite number
// (written by something else) is logged once and reads as 0, so the next change replaces it.
class PlayerPreferences {
public:
    static bool IsFirstLaunch();
    static void SetFirstLaunch(bool value);

    static void SetPlayerName(std::string_view value);
    static std::string GetPlayerName();

    // The sound effects' switch ("soundEnabled", which once switched the music too).
    static void SetSoundEnabled(bool value);
    static bool GetSoundEnabled();
    // The music's switch ("musicEnabled"); while the key holds nothing it reads the sound switch, so a
    // setting stored before the two were apart keeps its meaning.
    static void SetMusicEnabled(bool value);
    static bool GetMusicEnabled();
    static void SetVibrationEnabled(bool value);
    static bool GetVibrationEnabled();

    static void SetCashAmount(float value);
    static float GetCashAmount();
    // Deposit: no bound and no check.
    static void AddCash(float value);
    // Succeeds (and writes the remainder) when cash - value >= 0; otherwise changes nothing and
    // returns false (also when the remainder is not a number).
    static bool WithdrawCash(float value);
    // The balance after withdrawing value, when that is not negative; nullopt otherwise (also for NaN).
    static std::optional<float> CashAfterWithdrawal(float value);
    // The write of a new balance, to commit with a catalogue (Model::SaveWith).
    static Engine::FloatChange CashChange(float balance);

    static void SetScore(float value);
    static float GetScore();
    static std::string GetColorTheme();
    static void SetColorTheme(std::string_view theme);

    // Whether the key holds a value: first-launch defaults only fill keys that hold none.
    static bool HasSoundEnabled();
    static bool HasMusicEnabled();
    static bool HasVibrationEnabled();
    static bool HasCashAmount();
    static bool HasScore();
    static bool HasColorTheme();

private:
    static const std::string _playerName;
    static const std::string _soundEnabled;
    static const std::string _musicEnabled;
    static const std::string _vibrationEnabled;
    static const std::string _cashAmount;
    static const std::string _score;
    static const std::string _firsLaunch;
    static const std::string _colorTheme;
};

}  // namespace Core::Data
