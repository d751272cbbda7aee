/*
 * Saves and loads a small settings record through memory files. Load takes the saved file when
 * there is one and otherwise hands out the registered asset, and a file that can't be read must
 * leave the caller's pointer as it was.
 */
#include "core/data/LoadSaveSystem.h"

#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "tests/support/DataTest.h"

namespace {

struct Settings {
    std::string title;
    int level = 0;
    void WriteJson(Core::Data::Json& out) const {
        out["title"] = title;
        out["level"] = level;
    }
    void ReadJson(const Core::Data::Json& in) {
        Core::Data::JsonFields::Read(in, "title", title);
        Core::Data::JsonFields::Read(in, "level", level);
    }
};

class LoadSaveSystemTest : public TestSupport::DataTest {};

TEST_F(LoadSaveSystemTest, LoadsTheFileOrFallsBackToTheAuthoredAsset) {
    auto authored = std::make_shared<Settings>();
    authored->title = "authored";
    Engine::Assets::Register<Settings>("Settings", authored);

    std::shared_ptr<Settings> loaded;
    LoadSaveSystem::Load(loaded, "Settings");
    // Compares pointers: without a file, the caller gets the registered object itself and not a
    // copy.
    EXPECT_EQ(loaded, authored);

    Settings saved{"saved", 4};
    LoadSaveSystem::Save(saved, "Settings");
    // The exact text also fixes the member order, which follows the assignments in WriteJson.
    EXPECT_EQ(files.Read("Settings.json").value_or(""), R"({"title":"saved","level":4})");
    LoadSaveSystem::Load(loaded, "Settings");
    // A load from the file must build a new object; filling the one already held would overwrite
    // the authored asset.
    EXPECT_NE(loaded, authored);
    EXPECT_EQ(loaded->title, "saved");
    EXPECT_EQ(loaded->level, 4);
}

TEST_F(LoadSaveSystemTest, BadFileIsReportedAndTheOutputKept) {
    // Valid JSON with the wrong type for level, so the failure comes from reading the field and
    // not from parsing.
    files.Write("Settings.json", R"({"level":"four"})");
    auto kept = std::make_shared<Settings>();
    std::shared_ptr<Settings> data = kept;
    EXPECT_THROW(LoadSaveSystem::Load(data, "Settings"), std::runtime_error);
    // The same pointer shows that the output is replaced only after a read has succeeded.
    EXPECT_EQ(data, kept);
}

}  // namespace
