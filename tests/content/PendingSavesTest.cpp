// Saves a crash left pending are checked before they replace a file at the next start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/DataTest.h"

namespace {

using ::testing::HasSubstr;

class PendingSavesTest : public TestSupport::DataTest {
protected:
    PendingSavesTest() { Content::Catalogues::Register(); }

    // Leaves `contents` pending for `name`, as a commit whose file write failed does.
    void LeavePending(const std::string& name, const std::string& contents) {
        const Engine::FileChange change{name, contents};
        files.failWrites = true;
        prefs.Commit({}, std::span(&change, 1), files);
        files.failWrites = false;
    }

    int Finish() { return prefs.FinishPending(files, Content::Catalogues::CheckSavedFile); }
};

// A row may only replace one of the catalogue files, with contents that load as it; any other is set
// aside (kept with its reason, never written) and the start goes on. Once a garbage row replaced the
// orders, one named after the store replaced it, one with a bad name stopped every later start.
TEST_F(PendingSavesTest, OnlyCatalogueFilesThatLoadAreWrittenTheRestIsSetAside) {
    const std::string orders = R"({"useForSaveResourcesOnly":false,"list":[{"name":"Order","hash":7}]})";
    files.Write("AcceptedOrders.json", orders);
    struct Case {
        std::string name;
        std::string contents;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"AcceptedOrders.json", "garbage", "AcceptedOrders.json: not valid JSON"},
        {"AcceptedOrders.json", R"({"list":[{"name":"Order","cost":-5}]})", "\"cost\""},
        {"GemShapes.json", R"({"list":[{"name":"Heart","shapeModel":null}]})", "must name a template"},
        {"prefs.sqlite", "SQLite format 3", "not one of the game's catalogue files"},
        {"lapidary.lock", "", "not one of the game's catalogue files"},
        {"../escape.json", "{}", "not one of the game's catalogue files"},
        {"", "{}", "not one of the game's catalogue files"},
        {std::string("Gem\0Shapes.json", 15), "{}", "not one of the game's catalogue files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeavePending(c.name, c.contents);
        log.lines.clear();
        EXPECT_EQ(Finish(), 0);
        EXPECT_FALSE(prefs.Pending(c.name)) << "taken out of the pending saves";
        EXPECT_EQ(files.Read("AcceptedOrders.json"), orders) << "nothing written";
        if (c.name == "prefs.sqlite" || c.name == "lapidary.lock") {
            EXPECT_FALSE(files.Exists(c.name));
        }
        const std::string kept = prefs.GetString(prefs.LastSetAside());
        EXPECT_THAT(kept, HasSubstr(c.reason));
        EXPECT_THAT(kept, HasSubstr(c.contents));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "left pending in prefs.sqlite"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.reason));
    }
    EXPECT_TRUE(prefs.HasKey("setAsideSave8")) << "each kept under a key of its own";

    const std::string newer = R"({"useForSaveResourcesOnly":false,"list":[{"name":"Order","hash":8}]})";
    LeavePending("AcceptedOrders.json", newer);
    EXPECT_EQ(Finish(), 1);
    EXPECT_EQ(files.Read("AcceptedOrders.json"), newer) << "a sound row is written";
}

}  // namespace
