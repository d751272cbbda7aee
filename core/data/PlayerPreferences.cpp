/*
 * Each setting lives under one fixed string key in the platform's preference store, and nothing is
 * cached here, so every getter asks the store again. Getters supply a default for a missing key;
 * setters hand a small lambda to one shared wrapper, which records the outcome and lets exceptions
 * reach the caller. Deposits and withdrawals read the balance through a check for non-finite
 * numbers, compute the new total and write that total back. CashChange stands apart: it describes
 * a write without performing it.
 */
#include "core/data/PlayerPreferences.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace Core::Data {

// These strings are the stored key names: changing one makes a value saved under the old name read
// as missing.
const std::string PlayerPreferences::_playerName = "playerName";
const std::string PlayerPreferences::_soundEnabled = "soundEnabled";
const std::string PlayerPreferences::_musicEnabled = "musicEnabled";
const std::string PlayerPreferences::_vibrationEnabled = "vibrationEnabled";
const std::string PlayerPreferences::_cashAmount = "cashAmount";
const std::string PlayerPreferences::_score = "score";
const std::string PlayerPreferences::_firsLaunch = "firstLaunch";
const std::string PlayerPreferences::_colorTheme = "colorTheme";

namespace {
// Reads and writes; every write goes through Write, which notes a failure before passing it on.
class Store {
public:
    static const Engine::PreferenceStore& Read() { return Engine::Platform::Preferences(); }

    template <typename Change>
    static void Write(Change change) {
        // Success is noted only once the change has returned. Because the catch rethrows,
        // WithdrawCash cannot return true after a failed write.
        try {
            change(Engine::Platform::Preferences());
            Engine::Platform::Saves().NoteSuccess(Engine::PreferenceStore::storeFileName);
        } catch (const std::exception& error) {
            Engine::Platform::Saves().NoteFailure(error);
            throw;
        }
    }
};

// A missing key also reads as false here, so code that must tell "off" from "not set yet" has to
// ask HasKey.
bool GetFlag(const std::string& key) {
    return Store::Read().GetInt(key, 0) == 1;
}
void SetFlag(const std::string& key, bool value) {
    Store::Write([&](Engine::PreferenceStore& store) { store.SetInt(key, value ? 1 : 0); });
}
void SetFloat(const std::string& key, float value) {
    Store::Write([&](Engine::PreferenceStore& store) { store.SetFloat(key, value); });
}
void SetString(const std::string& key, std::string_view value) {
    Store::Write([&](Engine::PreferenceStore& store) { store.SetString(key, value); });
}

// Logged once per run: every read of the bad value would say the same.
bool loggedBadCash = false;
}  // namespace

bool PlayerPreferences::IsFirstLaunch() {
    // A missing key gives 0, so an empty store counts as a first launch. A negated GetFlag would
    // differ for odd values: a stored 2 is not a first launch here, but GetFlag would read it as
    // false.
    return Store::Read().GetInt(_firsLaunch, 0) == 0;
}
void PlayerPreferences::SetFirstLaunch(bool value) {
    Store::Write([&](Engine::PreferenceStore& store) { store.SetInt(_firsLaunch, value ? 0 : 1); });
}

void PlayerPreferences::SetPlayerName(std::string_view value) {
    SetString(_playerName, value);
}
std::string PlayerPreferences::GetPlayerName() {
    return Store::Read().GetString(_playerName, "");
}

void PlayerPreferences::SetSoundEnabled(bool value) {
    SetFlag(_soundEnabled, value);
}
bool PlayerPreferences::GetSoundEnabled() {
    return GetFlag(_soundEnabled);
}
void PlayerPreferences::SetMusicEnabled(bool value) {
    SetFlag(_musicEnabled, value);
}
bool PlayerPreferences::GetMusicEnabled() {
    // The key test is needed because GetFlag gives false both for a missing key and for a stored
    // 0. With sound on and no music key the result is true; once music is stored as 0 it is false
    // whatever the sound switch says.
    return Store::Read().HasKey(_musicEnabled) ? GetFlag(_musicEnabled) : GetSoundEnabled();
}
void PlayerPreferences::SetVibrationEnabled(bool value) {
    SetFlag(_vibrationEnabled, value);
}
bool PlayerPreferences::GetVibrationEnabled() {
    return GetFlag(_vibrationEnabled);
}

void PlayerPreferences::SetCashAmount(float value) {
    SetFloat(_cashAmount, value);
}
float PlayerPreferences::GetCashAmount() {
    const float cash = Store::Read().GetFloat(_cashAmount, 0.0f);
    // Only the returned number is replaced by 0; reading leaves the bad value in the store.
    if (std::isfinite(cash)) {
        return cash;
    }
    if (!loggedBadCash) {
        loggedBadCash = true;
        Engine::Log::Warning("Preference \"" + _cashAmount + "\" holds " +
                             (std::isnan(cash) ? "NaN" : std::to_string(cash)) +
                             ", not a cash amount: counted as 0");
    }
    return 0.0f;
}
// Starting from GetCashAmount means a stored NaN counts as 0, so a deposit of 5 leaves 5 instead
// of another NaN.
void PlayerPreferences::AddCash(float value) {
    SetCashAmount(GetCashAmount() + value);
}

bool PlayerPreferences::WithdrawCash(float value) {
    const std::optional<float> remainder = CashAfterWithdrawal(value);
    // Tests that a remainder exists, not its value: from a balance of 10, withdrawing 10 leaves 0
    // and succeeds, while 10.5 gives -0.5, hence no remainder and no write.
    if (remainder) {
        SetCashAmount(*remainder);
        return true;
    }
    return false;
}

std::optional<float> PlayerPreferences::CashAfterWithdrawal(float value) {
    const float remainder = GetCashAmount() - value;
    if (remainder >= 0.0f) {  // false for NaN
        return remainder;
    }
    return std::nullopt;
}

// The balance is the new total, not an amount to add. This call neither stores anything nor notes
// an outcome in Saves.
Engine::FloatChange PlayerPreferences::CashChange(float balance) {
    return Engine::FloatChange{_cashAmount, balance};
}

void PlayerPreferences::SetScore(float value) {
    SetFloat(_score, value);
}
float PlayerPreferences::GetScore() {
    return Store::Read().GetFloat(_score, 0.0f);
}
std::string PlayerPreferences::GetColorTheme() {
    return Store::Read().GetString(_colorTheme, "");
}
void PlayerPreferences::SetColorTheme(std::string_view theme) {
    SetString(_colorTheme, theme);
}

// The presence checks separate a stored false, 0 or empty text from a missing key, which the plain
// getters report alike.
bool PlayerPreferences::HasSoundEnabled() {
    return Store::Read().HasKey(_soundEnabled);
}
bool PlayerPreferences::HasMusicEnabled() {
    return Store::Read().HasKey(_musicEnabled);
}
bool PlayerPreferences::HasVibrationEnabled() {
    return Store::Read().HasKey(_vibrationEnabled);
}
bool PlayerPreferences::HasCashAmount() {
    return Store::Read().HasKey(_cashAmount);
}
bool PlayerPreferences::HasScore() {
    return Store::Read().HasKey(_score);
}
bool PlayerPreferences::HasColorTheme() {
    return Store::Read().HasKey(_colorTheme);
}

}  // namespace Core::Data
