// The save path of a catalogue: the commit with the cash, pending contents, and reads skipped while the
// file has not changed.
#include "core/data/Model.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/Platform.h"
#include "tests/support/DataTest.h"

namespace {

using Core::Data::Json;

struct Note : Core::Data::Item {};

// Memory files that count the reads, to see which loads go to the file.
class CountingFiles final : public Engine::FileSystem {
public:
    std::optional<std::string> Read(std::string_view name) const override {
        ++reads;
        return files.Read(name);
    }
    std::optional<Engine::FileStamp> Stamp(std::string_view name) const override { return files.Stamp(name); }
    void Write(std::string_view name, std::string_view contents) override {
        ++writes;
        files.Write(name, contents);
    }
    void Append(std::string_view name, std::string_view contents) override { files.Append(name, contents); }
    bool Exists(std::string_view name) const override { return files.Exists(name); }
    bool Remove(std::string_view name) override { return files.Remove(name); }
    std::filesystem::path Root() const override { return files.Root(); }

    Engine::MemoryFileSystem files;
    mutable int reads = 0;
    int writes = 0;
};

class ModelTest : public TestSupport::DataTest {
protected:
    std::shared_ptr<Note> Named(const std::string& name) {
        auto note = std::make_shared<Note>();
        note->name = name;
        return note;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& note : notes.All()) {
            names.push_back(note->name);
        }
        return names;
    }

    Core::Data::Model<Note> notes{"Notes"};
};

TEST_F(ModelTest, UnchangedFileIsNotReadAgainAndLoadsReplaceOnlyChangedRecords) {
    auto counting = std::make_unique<CountingFiles>();
    CountingFiles& files = *counting;
    Engine::Platform::SetFiles(std::move(counting));
    notes.Add(Named("a"));
    notes.Add(Named("b"));
    notes.Save();
    notes.Load();
    const auto first = notes.Get(0);
    const auto list = notes.SharedList();
    notes.Load();
    EXPECT_EQ(files.reads, 0) << "the file is as this catalogue wrote it";
    EXPECT_EQ(notes.SharedList(), list) << "nothing changed: the list is kept";
    EXPECT_EQ(notes.Get(0), first);
    first->name = "changed in memory";
    const auto second = notes.Get(1);
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(notes.Get(0), first) << "a changed record is replaced by the file's";
    EXPECT_EQ(first->name, "changed in memory") << "and left to whoever holds it";
    EXPECT_EQ(notes.Get(1), second);
    notes.Add(Named("not saved"));
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    notes.All().pop_back();
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    notes.All().erase(notes.All().begin());
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"})) << "an entry removed in memory comes back";

    // Written by someone else: read again, once.
    files.files.Write("Notes.json", R"({"useForSaveResourcesOnly":false,"list":[{"name":"b"}]})");
    notes.Load();
    notes.Load();
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"b"});

    // A save of what the file already holds writes nothing; a change is written.
    const int writes = files.writes;
    notes.Save();
    EXPECT_EQ(files.writes, writes);
    notes.Get(0)->name = "c";
    notes.Save();
    EXPECT_EQ(files.writes, writes + 1);
    notes.Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});

    // Written by someone else after the last load: the same list saved again replaces their file.
    files.files.Write("Notes.json", R"({"useForSaveResourcesOnly":false,"list":[{"name":"d"}]})");
    notes.Save();
    notes.Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});
}

TEST_F(ModelTest, SaveWithCommitsTheCashAndTheFileTogether) {
    notes.Add(Named("a"));
    const Engine::FloatChange cash{"cashAmount", 137};
    notes.SaveWith(std::span(&cash, 1));
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    EXPECT_EQ(Json::parse(*files.Read("Notes.json"))["list"][0]["name"], "a");
    EXPECT_TRUE(prefs.PendingNames().empty());

    // The store refuses: neither changes.
    notes.Add(Named("b"));
    prefs.failWrites = true;
    const Engine::FloatChange more{"cashAmount", 200};
    EXPECT_THROW(notes.SaveWith(std::span(&more, 1)), std::runtime_error);
    prefs.failWrites = false;
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    notes.Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(Engine::Platform::Saves().Failures(), 1);
}

// The file cannot be replaced: the change holds in the journal, every load reads it, and a plain save
// later replaces both, so the older pending contents can never come back.
TEST_F(ModelTest, PendingContentsAreReadUntilTheFileIsWritten) {
    notes.Add(Named("a"));
    notes.Save();
    notes.Add(Named("b"));
    files.failWrites = true;
    const Engine::FloatChange cash{"cashAmount", 137};
    notes.SaveWith(std::span(&cash, 1));
    files.failWrites = false;
    EXPECT_EQ(Engine::Platform::Saves().Failures(), 1);
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));

    notes.Add(Named("c"));
    notes.Save();
    EXPECT_TRUE(prefs.PendingNames().empty());
    EXPECT_EQ(Json::parse(*files.Read("Notes.json"))["list"].size(), 3u);
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
