#pragma once

#include <string>
#include <string_view>

namespace Core::Data {

// The player's settings and cash account on the platform's preference store. Booleans are stored as
// the integers 1 (true) and 0; anything but exactly 1 reads as false. The first-launch flag is stored
// inverted: "firstLaunch" holds 1 once the first launch has been handled.
class PlayerPreferences {
public:
    static bool IsFirstLaunch();
    static void SetFirstLaunch(bool value);

    static void SetPlayerName(std::string_view value);
    static std::string GetPlayerName();

    static void SetSoundEnabled(bool value);
    static bool GetSoundEnabled();
    static void SetVibrationEnabled(bool value);
    static bool GetVibrationEnabled();

    static void SetCashAmount(float value);
    static float GetCashAmount();
    // Deposit: no bound and no check.
    static void AddCash(float value);
    // Succeeds (and writes the remainder) when cash - value >= 0; otherwise changes nothing and
    // returns false (also when the remainder is not a number).
    static bool WithdrawCash(float value);

    static void SetScore(float value);
    static float GetScore();
    static std::string GetColorTheme();
    static void SetColorTheme(std::string_view theme);

private:
    static const std::string _playerName;
    static const std::string _soundEnabled;
    static const std::string _vibrationEnabled;
    static const std::string _cashAmount;
    static const std::string _score;
    static const std::string _firsLaunch;
    static const std::string _colorTheme;
};

}  // namespace Core::Data
