/*
 * Turns the player's balance into the label of the cash display. UpdateValue reads the balance,
 * CashText drops its sign and adds the currency mark, and FormatGeneral rounds the exact decimal
 * expansion to seven digits and then picks plain or exponent form.
 */
#include "ui/CashPanel.h"

#include <cmath>
#include <cstdlib>

#include "core/data/PlayerPreferences.h"
#include "engine/math/Mathf.h"
#include "engine/platform/FloatText.h"

namespace UI {

namespace {
constexpr int kSignificantDigits = 7;
}  // namespace

void CashPanel::UpdateValue() {
    cashAmount->text = CashText(Core::Data::PlayerPreferences::GetCashAmount());
}

std::string CashPanel::CashText(float balance) {
    // Tested here because FormatGeneral would give "NaN".
    if (std::isnan(balance)) {
        return "0$";
    }
    return FormatGeneral(Engine::Mathf::Abs(balance)) + "$";
}

std::string CashPanel::FormatGeneral(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // Also true for -0.0f, which therefore gets no minus sign.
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
    // Index 1 is the decimal point, so the remaining six digits start at index 2 and the eighth
    // digit is at index 8.
    digits.append(exact, 2, kSignificantDigits - 1);
    // The digits beyond the seventh are exact: a half or more rounds away from zero.
    if (exact[kSignificantDigits + 1] >= '5') {
        // Nines turn to zeros as the carry moves left. 1e11f is really 99999997952: seven nines,
        // then a 7, so all of them roll over, a 1 goes in front and the exponent stays 11 + 1 - 1.
        int i = kSignificantDigits - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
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
    // 0.25 has exponent -1 and gives "0." and "25"; 250 has digits "25" and exponent 2, so one
    // zero is added; 12.5 is split after two digits.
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
    text += digits[0];
    if (count > 1) {
        text += '.';
        text.append(digits, 1);
    }
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    // The exponent has at least two digits.
    if (magnitude < 10) {
        text += '0';
    }
    text += std::to_string(magnitude);
    return text;
}

}  // namespace UI
