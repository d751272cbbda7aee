#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace UI {

// The cash display: the absolute value of the balance followed by "$", such as "250$". Shows the
// balance when first enabled and again at every UpdateValue; in between it keeps the last reading.
class CashPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Text> cashAmount;

    void OnStart() override;
    void OnFrame() override;
    // Reads the balance again; wire it to whatever changes the balance while the panel is shown.
    void UpdateValue();
    // Shows `from` now (see ShowFrom), then counts up in whole numbers to the balance over `seconds`
    // from the next frame on.
    void CountUp(float seconds);
    // Shows `from` instead of the balance until CountUp or UpdateValue; the first-enable step keeps it.
    void ShowFrom(float from);
    bool Counting() const { return _countTime > 0; }

    // The label for a balance: FormatGeneral of its absolute value and "$". A balance that is not a
    // number reads "0$" (nothing can be withdrawn from it); an infinite one reads "Infinity$".
    static std::string CashText(float balance);

    // `value` in the general numeric format with seven significant digits, culture-invariant: '.' as
    // the decimal separator, no group separators, trailing zeros dropped. Decimal exponents from -4 to
    // 6 are written out ("1234568", "12.5", "0.0001"), others take the exponent form ("1E+07",
    // "1E-05"). Rounds the exact value, halves away from zero. Zero of either sign is "0"; non-finite
    // values are "NaN", "Infinity" and "-Infinity".
    static std::string FormatGeneral(float value);

private:
    float _from = 0;
    bool _holding = false;  ///< Showing _from, not the balance.
    float _countTime = 0;   ///< Seconds of the count-up; 0 while not counting.
    float _counted = 0;     ///< Seconds counted so far.
};

}  // namespace UI
