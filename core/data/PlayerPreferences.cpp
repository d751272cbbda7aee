#include "core/data/PlayerPreferences.h"

#include "engine/platform/Platform.h"

namespace Core::Data {

const std::string PlayerPreferences::_playerName = "playerName";
const std::string PlayerPreferences::_soundEnabled = "soundEnabled";
const std::string PlayerPreferences::_vibrationEnabled = "vibrationEnabled";
const std::string PlayerPreferences::_cashAmount = "cashAmount";
const std::string PlayerPreferences::_score = "score";
const std::string PlayerPreferences::_firsLaunch = "firstLaunch";
const std::string PlayerPreferences::_colorTheme = "colorTheme";

namespace {
Engine::PreferenceStore& Store() {
    return Engine::Platform::Preferences();
}
bool GetFlag(const std::string& key) {
    return Store().GetInt(key, 0) == 1;
}
void SetFlag(const std::string& key, bool value) {
    Store().SetInt(key, value ? 1 : 0);
}
}  // namespace

bool PlayerPreferences::IsFirstLaunch() {
    return Store().GetInt(_firsLaunch, 0) == 0;
}
void PlayerPreferences::SetFirstLaunch(bool value) {
    Store().SetInt(_firsLaunch, value ? 0 : 1);
}

void PlayerPreferences::SetPlayerName(std::string_view value) {
    Store().SetString(_playerName, value);
}
std::string PlayerPreferences::GetPlayerName() {
    return Store().GetString(_playerName, "");
}

void PlayerPreferences::SetSoundEnabled(bool value) {
    SetFlag(_soundEnabled, value);
}
bool PlayerPreferences::GetSoundEnabled() {
    return GetFlag(_soundEnabled);
}
void PlayerPreferences::SetVibrationEnabled(bool value) {
    SetFlag(_vibrationEnabled, value);
}
bool PlayerPreferences::GetVibrationEnabled() {
    return GetFlag(_vibrationEnabled);
}

void PlayerPreferences::SetCashAmount(float value) {
    Store().SetFloat(_cashAmount, value);
}
float PlayerPreferences::GetCashAmount() {
    return Store().GetFloat(_cashAmount, 0.0f);
}
void PlayerPreferences::AddCash(float value) {
    SetCashAmount(GetCashAmount() + value);
}

bool PlayerPreferences::WithdrawCash(float value) {
    const float remainder = GetCashAmount() - value;
    if (remainder >= 0.0f) {  // false for NaN
        SetCashAmount(remainder);
        return true;
    }
    return false;
}

void PlayerPreferences::SetScore(float value) {
    Store().SetFloat(_score, value);
}
float PlayerPreferences::GetScore() {
    return Store().GetFloat(_score, 0.0f);
}
std::string PlayerPreferences::GetColorTheme() {
    return Store().GetString(_colorTheme, "");
}
void PlayerPreferences::SetColorTheme(std::string_view theme) {
    Store().SetString(_colorTheme, theme);
}

}  // namespace Core::Data
