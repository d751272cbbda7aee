// The save path of a catalogue: the commit with the cash, pending contents, and reads skipped while the
// file has not changed.
#include "core/data/Model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Platform.h"
#include "tests/support/DataTest.h"

namespace {

using Core::Data::Json;

// Adds no fields to Item, so a saved record is as small as {"name":"a"}, which is what lets a test
// below count its bytes exactly.
struct Note : Core::Data::Item {};

// Memory files that count the reads, to see which loads go to the file.
class CountingFiles final : public Engine::FileSystem {
public:
    // Counts the call even when the file is missing. Stamp is not counted, so a load that just
    // compares stamps leaves the count as it was.
    std::optional<std::string> Read(std::string_view name) const override {
        ++reads;
        return files.Read(name);
    }
    std::optional<Engine::FileStamp> Stamp(std::string_view name) const override { return files.Stamp(name); }
    void Write(std::string_view name, std::string_view contents) override {
        ++writes;
        bytesWritten += contents.size();
        files.Write(name, contents);
    }
    // Keeps the first bytes of the file, as many as keep says, and puts tail after them. The
    // override is here so that a save through the file's end is counted as one write of the tail's
    // length, not of the whole file's.
    void WriteTail(std::string_view name, std::uint64_t keep, std::string_view tail) override {
        ++writes;
        if (tailCut) {
            // Stops part of the way, as a crash or a full disk would.
            std::string cut = files.Read(name).value_or("").substr(0, keep);
            // The min lets a test ask for more than there is: with tailCut 1000 and a short tail
            // the whole tail is written, and the call still fails.
            cut += tail.substr(0, std::min(*tailCut, tail.size()));
            files.Write(name, cut);
            // Thrown after the shortened contents are in place, so the caller sees a failure and
            // the file stays changed. bytesWritten is not raised on this path, though writes is.
            throw std::runtime_error("the write of the end stops after " + std::to_string(*tailCut) +
                                     " bytes");
        }
        bytesWritten += tail.size();
        files.WriteTail(name, keep, tail);
    }
    void Append(std::string_view name, std::string_view contents) override { files.Append(name, contents); }
    bool Exists(std::string_view name) const override { return files.Exists(name); }
    bool Remove(std::string_view name) override { return files.Remove(name); }
    std::filesystem::path Root() const override { return files.Root(); }

    Engine::MemoryFileSystem files;
    // Mutable because Read is const in the interface and still has to count.
    mutable int reads = 0;
    int writes = 0;
    std::size_t bytesWritten = 0;
    // Set: WriteTail writes this many bytes of the tail and fails.
    std::optional<std::size_t> tailCut;
};

// Preferences in memory that count the bytes staged in the journal.
class CountingStore final : public Engine::PreferenceStore {
public:
    bool HasKey(std::string_view key) const override { return store.HasKey(key); }
    int GetInt(std::string_view key, int fallback) const override { return store.GetInt(key, fallback); }
    void SetInt(std::string_view key, int value) override { store.SetInt(key, value); }
    float GetFloat(std::string_view key, float fallback) const override {
        return store.GetFloat(key, fallback);
    }
    void SetFloat(std::string_view key, float value) override { store.SetFloat(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return store.GetString(key, fallback);
    }
    void SetString(std::string_view key, std::string_view value) override { store.SetString(key, value); }
    void DeleteKey(std::string_view key) override { store.DeleteKey(key); }
    void DeleteAll() override { store.DeleteAll(); }
    // Returns a copy of the staged contents, or nothing when the name has no row waiting. Empty
    // contents are still a row, so the two cases stay apart.
    std::optional<std::string> Pending(std::string_view name) const override {
        const auto it = pending.find(std::string(name));
        return it == pending.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::vector<std::string> PendingNames() const override {
        std::vector<std::string> names;
        for (const auto& [name, row] : pending) {
            names.push_back(name);
        }
        return names;
    }

    // A running total since the store was made; MarkDone takes the row away but does not lower it.
    std::size_t bytesStaged = 0;

protected:
    // Takes the floats and the file rows in one call, which is how the cash and the catalogue are
    // committed together. Names and contents are copied into the map, since the caller's views
    // need not outlive the call; a second row for the same name replaces the first.
    void Stage(std::span<const Engine::FloatChange> floats,
               std::span<const Engine::PendingRow> rows) override {
        for (const Engine::FloatChange& change : floats) {
            store.SetFloat(change.key, change.value);
        }
        for (const Engine::PendingRow& row : rows) {
            bytesStaged += row.contents.size();
            pending[std::string(row.name)] = std::string(row.contents);
        }
    }
    // Called for a file that no longer needs its row; a name without a row is left without effect.
    void MarkDone(std::string_view name) override { pending.erase(std::string(name)); }

private:
    Engine::MemoryPreferenceStore store;
    std::map<std::string, std::string> pending;
};

// Holds one catalogue over the stores that DataTest puts in place. Tests that count or cut writes
// put their own stores in through Platform first, before the catalogue is used.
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

    // The name decides the file, here Notes.json, and the journal row. Two models of the same name
    // therefore see the same saved data, which the restart test relies on.
    Core::Data::Model<Note> notes{"Notes"};
};

TEST_F(ModelTest, UnchangedFileIsNotReadAgainAndLoadsReplaceOnlyChangedRecords) {
    auto counting = std::make_unique<CountingFiles>();
    // The reference is taken before the pointer is moved away; it holds as long as Platform keeps
    // these files.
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
    // Get hands out the shared record itself, so this edit changes the catalogue without telling
    // it. Load still has to notice, and must restore "a" in a new object while record 1 keeps its
    // address.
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
    // Removal at the end and, below, at the start are both tried: the second moves "b" to index 0,
    // so matching by index alone would find the wrong record there.
    notes.All().pop_back();
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    notes.All().erase(notes.All().begin());
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"})) << "an entry removed in memory comes back";

    // Written by someone else: read again, once.
    files.files.Write("Notes.json", R"({"useForSaveResourcesOnly":false,"list":[{"name":"b"}]})");
    // The outside write went to files.files, past the counters. The first load sees another stamp
    // and reads; the second finds the stamp of that read and does not, so the count goes from 0 to
    // 1.
    notes.Load();
    notes.Load();
    EXPECT_EQ(files.reads, 1);
    EXPECT_EQ(Names(), std::vector<std::string>{"b"});

    // A save of what the file already holds writes nothing; a change is written.
    const int writes = files.writes;
    notes.Save();
    EXPECT_EQ(files.writes, writes);
    // The record is edited in place again, so Save has to compare contents; a flag set by Add
    // would miss this change.
    notes.Get(0)->name = "c";
    notes.Save();
    EXPECT_EQ(files.writes, writes + 1);
    notes.Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});

    // Written by someone else after the last load: the same list saved again replaces their file.
    files.files.Write("Notes.json", R"({"useForSaveResourcesOnly":false,"list":[{"name":"d"}]})");
    // Memory still equals what was last saved here, "c", so comparing with that alone would skip
    // the write and leave "d" in the file.
    notes.Save();
    notes.Load();
    EXPECT_EQ(Names(), std::vector<std::string>{"c"});
}

TEST_F(ModelTest, SaveWithCommitsTheCashAndTheFileTogether) {
    notes.Add(Named("a"));
    const Engine::FloatChange cash{"cashAmount", 137};
    // The span is over the single local value, so no array is needed; it is read during the call.
    notes.SaveWith(std::span(&cash, 1));
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    EXPECT_EQ(Json::parse(*files.Read("Notes.json"))["list"][0]["name"], "a");
    // An empty list shows that the row was marked done once the file was written; a row left
    // behind would be read in place of the file.
    EXPECT_TRUE(prefs.PendingNames().empty());

    // The store refuses: neither changes.
    notes.Add(Named("b"));
    prefs.failWrites = true;
    const Engine::FloatChange more{"cashAmount", 200};
    EXPECT_THROW(notes.SaveWith(std::span(&more, 1)), std::runtime_error);
    prefs.failWrites = false;
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    // Loading drops "b", which was in memory alone, and so shows what the refused save left in the
    // file.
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
    // Here the files fail and the preferences work, the reverse of the test above. The commit
    // succeeds, so SaveWith does not throw, but the failure is still counted.
    files.failWrites = true;
    const Engine::FloatChange cash{"cashAmount", 137};
    notes.SaveWith(std::span(&cash, 1));
    files.failWrites = false;
    EXPECT_EQ(Engine::Platform::Saves().Failures(), 1);
    EXPECT_EQ(prefs.GetFloat("cashAmount"), 137.0f);
    // The file still holds just "a", so "b" can come from nowhere but the journal.
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));

    notes.Add(Named("c"));
    notes.Save();
    EXPECT_TRUE(prefs.PendingNames().empty());
    EXPECT_EQ(Json::parse(*files.Read("Notes.json"))["list"].size(), 3u);
    notes.Load();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
}

// A save of one more record writes that record, through the journal and into the file's end, whatever
// the catalogue's length.
TEST_F(ModelTest, SaveOfOneRecordWritesTheSameFewBytesHoweverLongTheCatalogue) {
    // These 17 bytes are a comma, the new record and the closing of the list and object. The old
    // closing is overwritten, so the kept part ends right after the last old record.
    const std::string tail = R"(,{"name":"new"}]})";
    for (const int count : {10, 1000, 20000}) {
        auto countingFiles = std::make_unique<CountingFiles>();
        CountingFiles& files = *countingFiles;
        // Fresh files and preferences for each length, so that no catalogue or journal row of the
        // round before is found. The local names hide the fixture's own stores.
        Engine::Platform::SetFiles(std::move(countingFiles));
        auto countingStore = std::make_unique<CountingStore>();
        CountingStore& store = *countingStore;
        Engine::Platform::SetPreferences(std::move(countingStore));
        Core::Data::Model<Note> long_{"Notes"};
        for (int i = 0; i < count; ++i) {
            long_.Add(Named("note " + std::to_string(i)));
        }
        long_.Save();
        long_.Load();
        // Taken after the first save, which writes the whole list, so that the difference below
        // belongs to the one added record.
        const std::size_t fileBytes = files.bytesWritten;
        long_.Add(Named("new"));
        long_.Save();
        EXPECT_EQ(files.bytesWritten - fileBytes, tail.size()) << count << " records";
        // At most 57 bytes, the tail and 40 for what a row holds besides. The total also covers
        // the first save, so that one cannot have staged its list: ten records alone take more
        // than that.
        EXPECT_LE(store.bytesStaged, tail.size() + 40) << count << " records";
        EXPECT_TRUE(store.PendingNames().empty());
        const Json saved = Json::parse(*files.files.Read("Notes.json"));
        ASSERT_EQ(saved["list"].size(), static_cast<std::size_t>(count) + 1);
        EXPECT_EQ(saved["list"].back()["name"], "new");
    }
}

// A run that stops between the commit and the file's update (before the write, part of the way, after
// all of it): the next start finishes the file from the journal.
TEST_F(ModelTest, NextStartFinishesAFileWhoseEndWasCutShort) {
    // At 0 the file is left with just its kept part, at 5 the tail breaks off inside a record, and
    // 1000 is beyond the tail's end, so the file is whole but its row is still waiting.
    for (const std::size_t cut : {std::size_t{0}, std::size_t{5}, std::size_t{1000}}) {
        auto countingFiles = std::make_unique<CountingFiles>();
        CountingFiles& files = *countingFiles;
        Engine::Platform::SetFiles(std::move(countingFiles));
        // A new store each round, or a row and cash left by the last cut could pass for this
        // round's.
        Engine::Platform::SetPreferences(std::make_unique<Engine::MemoryPreferenceStore>());
        Core::Data::Model<Note> before{"Notes"};
        before.Add(Named("a"));
        before.Add(Named("b"));
        before.Save();
        const std::string whole = *files.files.Read("Notes.json");
        // An edit of an old record together with an added one: the rewritten end has to begin no
        // later than the second record, not at the end of the list.
        before.Get(1)->name = "changed";
        before.Add(Named("c"));
        files.tailCut = cut;
        const Engine::FloatChange cash{"cashAmount", 9};
        // By the time the file write fails the journal already holds the change, so the save
        // counts as done and does not throw.
        EXPECT_NO_THROW(before.SaveWith(std::span(&cash, 1))) << "cut after " << cut;
        // Cleared so that FinishPending, which writes to the same files, can succeed.
        files.tailCut.reset();

        Core::Data::Model<Note> after{"Notes"};
        after.Load();
        EXPECT_EQ(after.Count(), 3) << "the journal is read before the file; cut after " << cut;
        EXPECT_EQ(Engine::Platform::Preferences().FinishPending(files), 1);
        // A third model has loaded nothing before, so its names come from the finished file and
        // not from memory.
        Core::Data::Model<Note> next{"Notes"};
        next.Load();
        std::vector<std::string> names;
        for (const auto& note : next.All()) {
            names.push_back(note->name);
        }
        EXPECT_EQ(names, (std::vector<std::string>{"a", "changed", "c"})) << "cut after " << cut;
        EXPECT_EQ(Engine::Platform::Preferences().GetFloat("cashAmount"), 9.0f);
        EXPECT_NE(*files.files.Read("Notes.json"), whole);
        // accept reports bad JSON as false without throwing; a file still cut inside a record
        // would fail here.
        EXPECT_TRUE(Json::accept(*files.files.Read("Notes.json")));
    }
}

}  // namespace
