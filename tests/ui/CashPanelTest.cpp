/*
 * Checks how a cash balance turns into text and when the panel puts that text on screen. The first
 * two tests call the static formatters directly with tables of floats, so they need no scene. The
 * fixture tests store a balance, build a panel in the test world and run frames. They show that
 * the balance is read on the first frame and then kept until UpdateValue is called.
 */
#include "ui/CashPanel.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/data/PlayerPreferences.h"
#include "tests/support/DataTest.h"

namespace {

using Core::Data::PlayerPreferences;
using UI::CashPanel;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct FormatCase {
    float value;
    const char* text;
};

// The exponent picks the form: from 1E-04 up to below 1E+07 a value is written plainly, outside
// that range with an exponent. At most seven significant digits are kept and trailing zeros are
// dropped, so 1/3 gives 0.3333333 and 12.5 stays 12.5. Negative zero loses its sign.
TEST(CashPanelFormatTest, GeneralFormatWithSevenSignificantDigits) {
    const FormatCase cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {250.0f, "250"},
        {-40.0f, "-40"},
        {12.5f, "12.5"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {1000000.0f, "1000000"},
        {1234567.8f, "1234568"},  // the float is 1234567.75
        {9999999.0f, "9999999"},
        {123456.7f, "123456.7"},
        // Ten million and more, and below 0.0001, take the exponent form with at least two digits.
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {3.4028235e38f, "3.402823E+38"},
        {0.0001f, "0.0001"},  // the float lies just below and rounds up into the plain form
        {0.00012345679f, "0.0001234568"},
        {0.00001f, "1E-05"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
        // Rounding carries over several digits.
        {123456.95f, "123457"},  // the float is 123456.953125
        // Exact halves of the seventh digit round away from zero.
        {1234567.5f, "1234568"},
        {1234568.5f, "1234569"},
        {123456.25f, "123456.3"},
        {-123456.25f, "-123456.3"},
        {kNaN, "NaN"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(CashPanel::FormatGeneral(c.value), c.text) << "value " << c.value;
    }
}

// The sign is dropped before formatting, so -12.5 reads "12.5$" and minus infinity reads
// "Infinity$". NaN becomes "0$" here, although FormatGeneral alone writes "NaN".
TEST(CashPanelFormatTest, CashTextIsTheAbsoluteAmountAndDollar) {
    const FormatCase cases[] = {
        {0.0f, "0$"},        {-0.0f, "0$"},     {250.0f, "250$"},         {-40.0f, "40$"},
        {12.5f, "12.5$"},    {-12.5f, "12.5$"}, {9999999.0f, "9999999$"}, {10000000.0f, "1E+07$"},
        {-1.0e8f, "1E+08$"}, {kNaN, "0$"},      {kInf, "Infinity$"},      {-kInf, "Infinity$"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(CashPanel::CashText(c.value), c.text) << "balance " << c.value;
    }
}

class CashPanelTest : public TestSupport::DataTest {
protected:
    // Returns before any frame has run, so a test can still see "authored" and tell an untouched
    // label from one the panel has written.
    CashPanel& OpenPanel() {
        Engine::GameObject& object = world.CreateObject("Cash");
        auto& panel = object.AddComponent<CashPanel>();
        panel.cashAmount = object.AddComponent<Engine::Text>();
        panel.cashAmount->text = "authored";
        return panel;
    }
};

TEST_F(CashPanelTest, ShowsTheBalanceWhenFirstEnabled) {
    PlayerPreferences::SetCashAmount(250);
    CashPanel& panel = OpenPanel();
    EXPECT_EQ(panel.cashAmount->text, "authored");
    Frames(1);
    EXPECT_EQ(panel.cashAmount->text, "250$");
}

TEST_F(CashPanelTest, NoStoredBalanceShowsZero) {
    CashPanel& panel = OpenPanel();
    Frames(1);
    EXPECT_EQ(panel.cashAmount->text, "0$");
}

TEST_F(CashPanelTest, KeepsAStaleBalanceUntilUpdateValue) {
    PlayerPreferences::SetCashAmount(100);
    CashPanel& panel = OpenPanel();
    Frames(1);
    // The withdrawal must succeed (100 - 60 = 40), otherwise the unchanged "100$" below would
    // prove nothing about staleness.
    ASSERT_TRUE(PlayerPreferences::WithdrawCash(60));
    // Several frames pass so that a panel reading the balance every frame would be caught showing
    // "40$".
    Frames(3);
    EXPECT_EQ(panel.cashAmount->text, "100$");
    panel.UpdateValue();
    EXPECT_EQ(panel.cashAmount->text, "40$");
    // A balance written straight into the store.
    prefs.SetFloat("cashAmount", -40);
    panel.UpdateValue();
    EXPECT_EQ(panel.cashAmount->text, "40$");
}

}  // namespace
