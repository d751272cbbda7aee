/*
 * Shows the player's cash as text and can let it run from an earlier amount to the current
 * balance. ShowFrom freezes the text at a starting amount, CountUp starts the clock, and OnFrame
 * then moves the text along until UpdateValue writes the exact balance. The balance is read anew
 * each frame, so a change during the count is followed.
 */
#include "ui/CashPanel.h"

#include <cmath>
#include <cstdlib>

#include "core/data/PlayerPreferences.h"
#include "engine/math/Mathf.h"
#include "engine/platform/FloatText.h"
#include "engine/scene/Time.h"

namespace UI {

namespace {
constexpr int kSignificantDigits = 7;
}  // namespace

void CashPanel::OnStart() {
    if (_holding) {
        cashAmount->text = CashText(_from);
    } else {
        UpdateValue();
    }
}

void CashPanel::OnFrame() {
    if (_countTime <= 0) {
        return;
    }
    _counted += Engine::Time::deltaTime();
    const float balance = Core::Data::PlayerPreferences::GetCashAmount();
    // An infinite or NaN end would spoil the interpolation, so the count ends at once.
    if (_counted >= _countTime || !std::isfinite(balance) || !std::isfinite(_from)) {
        _countTime = 0;
        UpdateValue();
        return;
    }
    const float t = _counted / _countTime;
    // Fast at first, then slowing: halfway, t * (2 - t) is 0.75, so going from 100 to 200 shows
    // 175.
    const float shown = _from + (balance - _from) * t * (2 - t);
    cashAmount->text = CashText(std::floor(shown));
}

void CashPanel::UpdateValue() {
    _holding = false;
    _countTime = 0;
    cashAmount->text = CashText(Core::Data::PlayerPreferences::GetCashAmount());
}

void CashPanel::ShowFrom(float from) {
    _from = from;
    _holding = true;
    _countTime = 0;
    // The label may not be set yet; OnStart then shows the held amount.
    if (cashAmount) {
        cashAmount->text = CashText(from);
    }
}

void CashPanel::CountUp(float seconds) {
    _holding = false;
    // Written this way round so that NaN also ends here.
    if (!(seconds > 0)) {
        UpdateValue();
        return;
    }
    _countTime = seconds;
    _counted = 0;
}

std::string CashPanel::CashText(float balance) {
    if (std::isnan(balance)) {
        return "0$";
    }
    // The sign is dropped: -5 reads "5$".
    return FormatGeneral(Engine::Mathf::Abs(balance)) + "$";
}

std::string CashPanel::FormatGeneral(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    if (value == 0) {
        return "0";
    }
    // Every float is exactly a double with at most 112 significant decimal digits, so this is the
    // exact decimal value: "d.ddd...e±x".
    const std::string exact =
        Engine::FloatText::Scientific(static_cast<double>(Engine::Mathf::Abs(value)), 120);
    const std::size_t e = exact.find('e');
    int exponent = std::atoi(exact.c_str() + e + 1);

    std::string digits;
    digits.push_back(exact[0]);
    digits.append(exact, 2, kSignificantDigits - 1);
    // The digits beyond the seventh are exact: a half or more rounds away from zero.
    if (exact[kSignificantDigits + 1] >= '5') {
        // Index 1 of the exact text is the point, so the eighth digit stands at index 8.
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            // All seven were nines. 0.01f is really 0.009999999776..., which rounds to 1 with the
            // exponent going from -3 to -2.
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }

    std::string text = value < 0 ? "-" : "";
    const int count = static_cast<int>(digits.size());
    // Plain notation: 0.05 has exponent -2 and gets one zero after the point, 1500 gets two zeros
    // after "15", and 120.5 is split after three digits.
    if (exponent >= -4 && exponent < kSignificantDigits) {
        if (exponent < 0) {
            text += "0.";
            text.append(static_cast<std::size_t>(-exponent - 1), '0');
            text += digits;
        } else if (count <= exponent + 1) {
            text += digits;
            text.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        } else {
            text.append(digits, 0, static_cast<std::size_t>(exponent + 1));
            text += '.';
            text.append(digits, static_cast<std::size_t>(exponent + 1));
        }
        return text;
    }
    // Otherwise scientific: 12345678 gives "1.234568E+07".
    text += digits[0];
    if (count > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

}  // namespace UI
