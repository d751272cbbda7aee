/*
 * Puts damaged text into catalogue files, or into saves still pending in the preferences, and
 * checks what recovery reports, sets aside and leaves alone. The tests work on the file store and
 * preferences of the shared fixture, so the result is read back as file contents. A check that
 * found damage is followed by another that must find none, which shows that the bad text has
 * really left the place it is loaded from. Reset is tested last, against the number of shapes
 * owned before anything was bought.
 */
#include "content/StorageRecovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "engine/platform/Platform.h"
#include "game/progress/CutRecord.h"
#include "tests/support/DataTest.h"

namespace Content {
namespace {

// Breaks off in the middle of an object, so no JSON parser can accept it.
constexpr const char* kDamaged = R"({"useForSaveResourcesOnly":false,"list":[{"name":)";

class StorageRecoveryTest : public TestSupport::DataTest {
protected:
    StorageRecoveryTest() { Catalogues::Register(); }

    // The gem shapes as saved after buying the first one the player does not own.
    std::string BuyAShape() {
        auto shapes = Catalogues::GemShapes();
        for (const auto& shape : shapes->All()) {
            if (!shape->buyed) {
                shape->buyed = true;
                break;
            }
        }
        shapes->Save();
        // Returns the exact text on disk, so a test can later tell whether the file was touched at
        // all.
        return files.Read("GemShapes.json").value();
    }
};

// Only the damaged catalogue is set aside and started afresh; the intact one keeps what was bought.
TEST_F(StorageRecoveryTest, ADamagedCatalogueIsKeptAsideAndTheRestKept) {
    const std::string shapes = BuyAShape();
    files.Write("AcceptedOrders.json", kDamaged);
    Catalogues::Register();

    EXPECT_EQ(StorageRecovery::CheckCatalogues(), std::vector<std::string>{"your accepted orders"});
    EXPECT_EQ(files.Read("AcceptedOrders.json.damaged").value_or(""), kDamaged);
    EXPECT_EQ(files.Read("GemShapes.json").value_or(""), shapes);
    auto orders = Catalogues::AcceptedOrders();
    orders->Load();
    EXPECT_EQ(orders->Count(), 0);
    // Damaged again: the first copy stays, the second gets a name of its own.
    files.Write("AcceptedOrders.json", "[");
    Catalogues::Register();
    EXPECT_EQ(StorageRecovery::CheckCatalogues().size(), 1u);
    EXPECT_EQ(files.Read("AcceptedOrders.json.damaged").value_or(""), kDamaged);
    EXPECT_EQ(files.Read("AcceptedOrders.json.damaged-2").value_or(""), "[");
    EXPECT_TRUE(StorageRecovery::CheckCatalogues().empty());
}

// Contents a commit left pending are read before the file: damaged there, they are set aside too and
// cannot come back.
TEST_F(StorageRecoveryTest, ADamagedPendingSaveIsKeptAsideToo) {
    // With writes failing, the commit cannot reach the file and its contents stay pending in the
    // preferences. Writes are allowed again before the check, which has to write the copy it sets
    // aside.
    files.failWrites = true;
    const Engine::FileChange change{"GemMaterials.json", kDamaged};
    prefs.Commit({}, std::span(&change, 1), files);
    files.failWrites = false;
    ASSERT_TRUE(prefs.Pending("GemMaterials.json").has_value());

    EXPECT_EQ(StorageRecovery::CheckCatalogues(), std::vector<std::string>{"the gem materials you own"});
    EXPECT_EQ(files.Read("GemMaterials.json.damaged").value_or(""), kDamaged);
    EXPECT_FALSE(prefs.Pending("GemMaterials.json").has_value());
    EXPECT_TRUE(StorageRecovery::CheckCatalogues().empty());
}

// No parts give an empty text, one part stands alone, and from three on commas separate them with
// "and" before the last.
TEST_F(StorageRecoveryTest, TheNoticeNamesEveryPart) {
    EXPECT_EQ(StorageRecovery::Notice({}), "");
    EXPECT_EQ(StorageRecovery::Notice({"your accepted orders"}),
              "Could not read your accepted orders: started afresh, the rest is kept.");
    EXPECT_EQ(StorageRecovery::Notice({"a", "b", "c"}),
              "Could not read a, b and c: started afresh, the rest is kept.");
}

// Loads before counting, so the number comes from what is stored now and not from records changed
// earlier.
int OwnedShapes() {
    auto shapes = Catalogues::GemShapes();
    shapes->Load();
    int owned = 0;
    for (const auto& shape : shapes->All()) {
        owned += shape->buyed ? 1 : 0;
    }
    return owned;
}

TEST_F(StorageRecoveryTest, ResetLeavesOnlyWhatWasKeptAside) {
    // Counted before the purchase, so the test holds however many shapes are owned from the start.
    const int authored = OwnedShapes();
    BuyAShape();
    ASSERT_EQ(OwnedShapes(), authored + 1);
    prefs.SetFloat("cashAmount", 120);
    files.Write(Game::Progress::CutRecord::fileName, "{}");
    files.Write("analytics.jsonl", "{}\n");
    files.Write("AcceptedOrders.json.damaged", kDamaged);

    StorageRecovery::Reset();
    EXPECT_FALSE(prefs.HasKey("cashAmount"));
    for (const char* name : {"GemShapes.json", "CutInProgress.json", "analytics.jsonl"}) {
        EXPECT_FALSE(files.Exists(name)) << name;
    }
    // Reset removes the live data but not the copies set aside, which may be all that is left of a
    // damaged file.
    EXPECT_TRUE(files.Exists("AcceptedOrders.json.damaged"));
    EXPECT_EQ(OwnedShapes(), authored) << "the authored shapes again";
}

}  // namespace
}  // namespace Content
