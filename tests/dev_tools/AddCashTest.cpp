/*
 * Checks that the component overwrites the stored cash amount, so 70 becomes 500 and not 570, and
 * that it does so in the first frame, not when created.
 */
#include "dev_tools/AddCash.h"

#include <gtest/gtest.h>

#include "core/data/PlayerPreferences.h"
#include "tests/support/DataTest.h"

namespace {

class AddCashTest : public TestSupport::DataTest {};

TEST_F(AddCashTest, ReplacesTheBalanceWhenItsSceneStarts) {
    Core::Data::PlayerPreferences::SetCashAmount(70);
    world.CreateObject("Cheat").AddComponent<Temporary::AddCash>().CashAmount = 500;
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), 70.0f) << "not at creation";
    Frames(1);
    EXPECT_EQ(Core::Data::PlayerPreferences::GetCashAmount(), 500.0f);
}

}  // namespace
