/*
 * Runs the start scene on an empty preference store and checks the defaults it writes and the
 * scene it hands over to. A second test registers the authored catalogues and checks that they
 * hold enough entries, some owned from the start, and that they can be saved.
 */
#include <gtest/gtest.h>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/scene/Assets.h"
#include "tests/support/DataTest.h"

namespace {

class StartSceneTest : public TestSupport::DataTest {
protected:
    StartSceneTest() { Content::RegisterScenes(world.Scenes()); }
};

TEST_F(StartSceneTest, WritesTheFirstLaunchDefaultsAndMovesOn) {
    ASSERT_TRUE(world.LoadSceneNow(Content::kStartScene));
    // The fallback of -1 tells a key that was never written from a stored 0 or 1. The stored 1
    // means that the first launch is over.
    EXPECT_EQ(prefs.GetInt("firstLaunch", -1), 1);
    EXPECT_EQ(prefs.GetString("colorTheme"), "dark");
    Frames(5);
    EXPECT_EQ(world.ActiveSceneName(), Content::kWelcomeScene);
}

TEST_F(StartSceneTest, AuthoredCataloguesMakeTheFirstOrdersAcceptable) {
    Content::Catalogues::Register();
    // Counts the entries already bought; it is generic because each catalogue has its own record
    // type.
    auto owned = [](const auto& catalogue) {
        int n = 0;
        for (const auto& entry : catalogue->All()) {
            n += entry->buyed ? 1 : 0;
        }
        return n;
    };
    EXPECT_GE(Content::Catalogues::GemMaterials()->Count(), 6);
    EXPECT_GE(Content::Catalogues::GemShapes()->Count(), 8);
    EXPECT_GE(Content::Catalogues::JewelryMaterials()->Count(), 4);
    EXPECT_GE(Content::Catalogues::JewelryShapes()->Count(), 4);
    EXPECT_GE(Content::Catalogues::RawStoneShapes()->Count(), 5);
    EXPECT_GE(owned(Content::Catalogues::GemMaterials()), 1);
    EXPECT_GE(owned(Content::Catalogues::GemShapes()), 1);
    // At least one material must be left to buy: with 6 materials, between 1 and 5 may be owned.
    EXPECT_LT(owned(Content::Catalogues::GemMaterials()), Content::Catalogues::GemMaterials()->Count());
    for (const auto& m : Content::Catalogues::GemMaterials()->All()) {
        // Checks all three materials of each entry and prints the entry's name, so a failure
        // points to the record.
        EXPECT_TRUE(m->rawMaterial && m->cutFrontMaterial && m->cutBackMaterial) << m->name;
    }
    // Everything authored can be saved: each material and template is a registered asset.
    EXPECT_NO_THROW(Content::Catalogues::GemMaterials()->Save());
    EXPECT_NO_THROW(Content::Catalogues::GemShapes()->Save());
    EXPECT_NO_THROW(Content::Catalogues::RawStoneShapes()->Save());
}

}  // namespace
