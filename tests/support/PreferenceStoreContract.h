/*
 * Checks that preferences outlast the store object that wrote them, and that a commit of floats
 * and file changes can be finished after an interruption. Values are written through one store and
 * read through another opened on the same backing, so where the stores are separate objects, a
 * value kept only in the first one's memory is noticed. The later cases add a MemoryFileSystem
 * whose failWrites and failReads flags play the part of a crash or a disk error: Commit records
 * the change and FinishPending deals with it later. Rounds of a loop share one backing, so a round
 * must clear whatever would disturb the next.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ContentHash.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/PreferenceStore.h"

namespace TestSupport {

// What every PreferenceStore does, whatever keeps its values: one table of cases run against each
// implementation (the GoogleTest suite natively, the browser's platform test in a page). Free of
// GoogleTest so the browser build can use it.
//
// A case gets `open`, which opens a store on one backing that starts empty for that case: every store it
// opens sees what the earlier ones wrote (the same file, the same page storage; a memory store hands out
// the same store again). Commit notes its failures in Platform::Saves(), so an engine context must be
// current.
class PreferenceStoreContract {
public:
    using Open = std::function<std::shared_ptr<Engine::PreferenceStore>()>;
    // Reports one check: whether it held, and what it checked.
    using Check = std::function<void(bool ok, const std::string& what)>;

    // The function pointer carries no state; a case gets at its backing only through open, and may
    // call it as often as it needs.
    struct Case {
        const char* name;
        void (*run)(const Open& open, const Check& check);
    };

    // Built on the first call and kept until the program ends. A case that is not listed here is
    // not run.
    static const std::vector<Case>& Cases() {
        static const std::vector<Case> cases = {
            {"MissingKeysGiveTheDefault", MissingKeysGiveTheDefault},
            {"NumbersSurviveReopeningBitForBit", NumbersSurviveReopeningBitForBit},
            {"AwkwardTextsSurviveReopeningAsKeysAndValues", AwkwardTextsSurviveReopening},
            {"ValuesAreReadWhateverTypeTheyWereStoredAs", ValuesAreReadWhateverTypeTheyWereStoredAs},
            {"SettingAnotherTypeReplacesTheValue", SettingAnotherTypeReplacesTheValue},
            {"DeletesSurviveReopening", DeletesSurviveReopening},
            {"CommitWritesFloatsAndFilesTogether", CommitWritesFloatsAndFilesTogether},
            {"FileThatCannotBeReplacedStaysPending", FileThatCannotBeReplacedStaysPending},
            {"ChangeOfAFilesEndMendsTheFileFromAnyCrashPoint",
             ChangeOfAFilesEndMendsTheFileFromAnyCrashPoint},
            {"ChangeOfAnotherFilesEndIsSetAsideNeverApplied", ChangeOfAnotherFilesEndIsSetAsideNeverApplied},
        };
        return cases;
    }

private:
    // Copies the float's bytes into an integer, so that comparison is exact: -0.0f == 0.0f is
    // true, but their bits differ, and a store that lost the sign would otherwise pass.
    static std::uint32_t Bits(float value) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }

    // Keeps the messages readable: one of the texts below is 262147 bytes long, and just its first
    // 40 are shown.
    static std::string Shown(const std::string& text) { return text.size() > 40 ? text.substr(0, 40) : text; }

    static void MissingKeysGiveTheDefault(const Open& open, const Check& check) {
        auto store = open();
        check(!store->HasKey("volume"), "an empty store has no key");
        check(store->GetInt("volume") == 0, "missing int without a default is 0");
        check(store->GetInt("volume", 7) == 7, "missing int gives the default");
        check(store->GetFloat("volume", 0.5f) == 0.5f, "missing float gives the default");
        check(store->GetString("volume", "loud") == "loud", "missing text gives the default");
        check(store->GetString("volume").empty(), "missing text without a default is empty");
    }

    static void NumbersSurviveReopeningBitForBit(const Open& open, const Check& check) {
        // The two limits catch a store that passes ints through a float, which has 24 bits of
        // precision: 2147483647 would come back as 2147483648.
        const int ints[] = {0, -12, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
        const float floats[] = {0.1f,
                                123456.78f,
                                -0.0f,
                                1.0f / 3.0f,
                                std::numeric_limits<float>::denorm_min(),
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity()};
        {
            // The block ends this store's lifetime as far as the case holds it, so the reads below
            // go through a newly opened one.
            auto store = open();
            for (int value : ints) {
                store->SetInt("int " + std::to_string(value), value);
            }
            for (float value : floats) {
                // The key is made from the bits because decimal text can merge values:
                // std::to_string prints the smallest denormal as 0.000000, while its bits give the
                // key "float 1".
                store->SetFloat("float " + std::to_string(Bits(value)), value);
            }
            store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        }
        auto store = open();
        for (int value : ints) {
            // The default 99 is not among the stored values, so a lost key cannot pass as a
            // correct read. With the usual default of 0, a lost "int 0" would go unnoticed.
            check(store->GetInt("int " + std::to_string(value), 99) == value, "int " + std::to_string(value));
        }
        for (float value : floats) {
            const std::uint32_t bits = Bits(value);
            check(Bits(store->GetFloat("float " + std::to_string(bits), 99.0f)) == bits,
                  "float bits " + std::to_string(bits));
        }
        // NaN is unequal even to itself, so it is tested with isnan, and the default of 1.0f makes
        // sure that the NaN came from the store.
        check(store->HasKey("nan"), "NaN is kept");
        check(std::isnan(store->GetFloat("nan", 1.0f)), "NaN reads as NaN");
        check(store->GetInt("nan", -1) == -1, "NaN read as an int is the default");
        check(store->GetString("nan", "default") == "default", "NaN read as text is the default");
        // Rebuilds the key under which the loop above stored positive infinity. Unlike NaN,
        // infinity has a text form, "inf", but it fits no int either.
        const std::string infinity = "float " + std::to_string(Bits(std::numeric_limits<float>::infinity()));
        check(store->GetInt(infinity, -1) == -1, "infinity read as an int is the default");
        check(store->GetString(infinity) == "inf", "infinity read as text");
    }

    // Every text is used as a key and as a value: quotes, SQL and JSON syntax, UTF-8, a NUL, a long one.
    static void AwkwardTextsSurviveReopening(const Open& open, const Check& check) {
        // The NUL text needs its length of 10, or it would end at "nul". The last text is 262144
        // bytes plus "end", so that a cut at the tail shows. The empty text is in the list too,
        // which makes "" a valid key.
        const std::string texts[] = {
            "",
            "it's",
            "\"quoted\" \\ back",
            "'); DROP TABLE prefs; --",
            "\"); DELETE FROM prefs; --",
            "?1 :key @key $key %s",
            "\xef\xbb\xbf"
            "BOM first",
            "\xc3\x89meraude \xf0\x9f\x92\x8e \xe6\x97\xa5\xe6\x9c\xac",
            "line\nbreak\ttab",
            std::string("nul\0inside", 10),
            std::string(1 << 18, 'x') + "end",
        };
        {
            auto store = open();
            for (const std::string& text : texts) {
                store->SetString(text, text);
            }
        }
        auto store = open();
        for (const std::string& text : texts) {
            check(store->HasKey(text), "key kept: " + Shown(text));
            // The default "missing" is not one of the texts, so it cannot stand in for a lost
            // value, not even for the empty one.
            check(store->GetString(text, "missing") == text, "text kept: " + Shown(text));
        }
        // Texts that look like SQL might leave their values intact and still damage the storage,
        // so one more write and read follows them.
        store->SetInt("after", 1);
        check(store->GetInt("after") == 1, "the store still works after them");
    }

    static void ValuesAreReadWhateverTypeTheyWereStoredAs(const Open& open, const Check& check) {
        struct Row {
            const char* label;
            std::function<void(Engine::PreferenceStore&)> set;
            int asInt;
            float asFloat;
            const char* asText;
        };
        // A float read as an int loses its fraction, 2.5 giving 2, and 1e10 gives the default
        // because it is above 2147483647. Text counts as a number only if all of it is one, apart
        // from spaces around it: " 3 " reads as 3, but "3 gems" gives the default and not 3. Read
        // as text, both come back unchanged, spaces included.
        const Row rows[] = {
            {"int", [](Engine::PreferenceStore& s) { s.SetInt("key", 3); }, 3, 3.0f, "3"},
            {"float", [](Engine::PreferenceStore& s) { s.SetFloat("key", 2.5f); }, 2, 2.5f, "2.5"},
            {"whole float", [](Engine::PreferenceStore& s) { s.SetFloat("key", 915.0f); }, 915, 915.0f,
             "915"},
            {"number text", [](Engine::PreferenceStore& s) { s.SetString("key", " 3 "); }, 3, 3.0f, " 3 "},
            {"other text", [](Engine::PreferenceStore& s) { s.SetString("key", "3 gems"); }, -1, -1.0f,
             "3 gems"},
            {"float beyond int", [](Engine::PreferenceStore& s) { s.SetFloat("key", 1e10f); }, -1, 1e10f,
             "1e+10"},
        };
        for (const Row& row : rows) {
            // Rows share the key "key", so the value of the row before is removed first. Clearing,
            // setting and reading each open a store of their own, so that the type has to survive
            // in the backing as well.
            open()->DeleteAll();
            row.set(*open());
            auto store = open();
            const std::string label = std::string(row.label) + " read as ";
            check(store->HasKey("key"), label + "a key");
            check(store->GetInt("key", -1) == row.asInt, label + "int");
            // Exact comparison is right here: 3, 2.5, 915 and 1e10 all have exact float forms.
            check(store->GetFloat("key", -1.0f) == row.asFloat, label + "float");
            check(store->GetString("key", "default") == row.asText, label + "text");
        }
    }

    // A key has one value, whatever its type. If a store kept ints, floats and texts apart, the
    // old 3 or 1.5 would still be there behind the newer value, and the reads by the older type
    // below would find it.
    static void SettingAnotherTypeReplacesTheValue(const Open& open, const Check& check) {
        {
            auto store = open();
            store->SetInt("key", 3);
            store->SetString("key", "text");
            store->SetFloat("other", 1.5f);
            store->SetInt("other", 2);
        }
        auto store = open();
        // "text" is no number, so the int read must fall back to -1; a 3 here would be the
        // replaced value showing through.
        check(store->GetInt("key", -1) == -1, "the text replaced the int");
        check(store->GetString("key") == "text", "the text is read back");
        check(store->GetFloat("other", -1.0f) == 2.0f, "the int replaced the float");
        check(store->GetInt("other") == 2, "the int is read back");
    }

    static void DeletesSurviveReopening(const Open& open, const Check& check) {
        {
            auto store = open();
            store->SetInt("a", 1);
            store->SetFloat("b", 2.0f);
            store->SetString("c", "3");
            store->DeleteKey("a");
            // Deleting a key that was never set must be harmless: an exception here would end the
            // case.
            store->DeleteKey("never set");
        }
        {
            auto store = open();
            check(!store->HasKey("a"), "the deleted key is gone");
            check(store->GetInt("a", -1) == -1, "the deleted key gives the default");
            check(store->GetFloat("b") == 2.0f, "the other keys stay");
            store->DeleteAll();
        }
        auto store = open();
        check(!store->HasKey("b") && !store->HasKey("c"), "DeleteAll removes every key");
        // Reuses a key that was deleted before, so a lasting mark left by DeleteKey or DeleteAll
        // would show as a lost value.
        store->SetInt("a", 4);
        check(store->GetInt("a") == 4, "the store takes new keys after DeleteAll");
    }

    // The plain path of a commit: one float and one file change go in, and both are in place when
    // Commit returns true. The store is reopened before the float and the pending list are read.
    static void CommitWritesFloatsAndFilesTogether(const Open& open, const Check& check) {
        Engine::MemoryFileSystem files;
        const Engine::FloatChange cash{"cashAmount", 120.5f};
        const Engine::FileChange change{"Catalogue.json", "{\"gems\":[1,2,3]}"};
        check(open()->Commit(std::span(&cash, 1), std::span(&change, 1), files),
              "the commit reports success");
        // An absent file reads as "" here, which differs from the contents, so it fails the check
        // instead of needing a test of its own.
        check(files.Read("Catalogue.json").value_or("") == change.contents, "the file is written");
        auto store = open();
        check(store->PendingNames().empty(), "nothing is left pending");
        check(store->GetFloat("cashAmount") == 120.5f, "the float is written");
    }

    static void FileThatCannotBeReplacedStaysPending(const Open& open, const Check& check) {
        Engine::MemoryFileSystem files;
        files.failWrites = true;
        const Engine::FloatChange cash{"cashAmount", 80.0f};
        const Engine::FileChange change{"Catalogue.json", "{\"gems\":[4]}"};
        // A false result does not mean that nothing was saved. The float and the file's new
        // contents are already recorded, and just the update of the file itself is still to be
        // done, as the block below confirms.
        check(!open()->Commit(std::span(&cash, 1), std::span(&change, 1), files),
              "the commit reports the file it could not replace");
        {
            auto store = open();
            check(store->GetFloat("cashAmount") == 80.0f, "the float holds with the file pending");
            check(store->Pending("Catalogue.json").value_or("none") == change.contents,
                  "the file's contents are pending");
        }
        files.failWrites = false;
        // FinishPending returns the number of files it wrote, here 1. It runs on a newly opened
        // store, as it would at the next start of a program.
        check(open()->FinishPending(files) == 1, "FinishPending writes the pending file");
        check(files.Read("Catalogue.json").value_or("") == change.contents,
              "the file now holds the contents");
        check(open()->PendingNames().empty(), "nothing is pending afterwards");
    }
    // A file of two records and the change that adds a third, made for it.
    static constexpr const char* tailBase = "{\"list\":[{\"a\":1},{\"a\":2}]}";
    // Differs from tailBase only after its 24th byte: the closing ]} gives way to ,{"a":3}]} and
    // the length goes from 26 bytes to 34.
    static constexpr const char* tailAdded = "{\"list\":[{\"a\":1},{\"a\":2},{\"a\":3}]}";
    static Engine::FileChange AddThird() {
        const std::string base = tailBase;
        // Everything but the closing ]} is kept: 26 - 2 = 24 bytes.
        const std::uint64_t keep = base.size() - 2;
        // The change holds just the new end, together with the length and the hash of the start it
        // belongs to. The hash is what lets a store tell later whether the file is still the one
        // the change was made for.
        return Engine::FileChange{"Catalogue.json", ",{\"a\":3}]}",
                                  Engine::FileTail{keep, Engine::ContentHash::Of(base.substr(0, keep))}};
    }
    // Commits the change while the file cannot be written: it stays in the journal, as after a crash
    // between the commit and the file's update.
    static void CommitWithoutTheFile(const Open& open, Engine::MemoryFileSystem& files,
                                     const Engine::FileChange& change) {
        // The flag must be set before Commit and cleared after it, because callers go on to write
        // the file themselves. Commit's result is ignored: the file is meant to fail here.
        files.failWrites = true;
        const Engine::FloatChange cash{"cashAmount", 50.0f};
        open()->Commit(std::span(&cash, 1), std::span(&change, 1), files);
        files.failWrites = false;
    }

    // Finishing a change of the end must give the same file however far an earlier write had got.
    // That works because the states below all begin with the same 24 kept bytes, so the hash
    // matches and whatever follows them can be replaced.
    static void ChangeOfAFilesEndMendsTheFileFromAnyCrashPoint(const Open& open, const Check& check) {
        const std::string base = tailBase;
        const std::string added = tailAdded;
        const std::uint64_t keep = base.size() - 2;
        // What the file may hold when the run stops: before the write, part of the way, after it.
        const std::pair<const char*, std::string> states[] = {
            {"the old file", base},
            {"the kept start only", base.substr(0, keep)},
            {"part of the new end", added.substr(0, keep + 4)},
            {"the new end over a longer old one", added + "garbage"},
            {"the new file", added},
        };
        // With 24 bytes kept, the third state stops 4 bytes into the new end, at 28, and the
        // fourth has 7 stray bytes after the 34 of the new file, which must be cut off.
        for (const auto& [what, state] : states) {
            const std::string when = std::string(" (") + what + ")";
            Engine::MemoryFileSystem files;
            files.Write("Catalogue.json", base);
            CommitWithoutTheFile(open, files, AddThird());
            // Puts the file into its crash state only after the commit, as if the write had begun
            // and then stopped.
            files.Write("Catalogue.json", state);
            check(open()->GetFloat("cashAmount") == 50.0f, "the commit holds" + when);
            // Reading the pending contents joins the file's kept start with the recorded end, and
            // must give the finished file before FinishPending has written anything.
            check(open()->PendingContents("Catalogue.json", files).value_or("") == added,
                  "the journal reads as the new file" + when);
            // The count is 1 even where the file already holds the new contents, since the change
            // was still listed as pending.
            check(open()->FinishPending(files) == 1, "the start writes the file" + when);
            check(files.Read("Catalogue.json").value_or("") == added, "the file is the new one" + when);
            check(open()->PendingNames().empty(), "nothing is left pending" + when);
            // Once the change has left the journal, a further call finds nothing to do. This also
            // leaves the shared backing ready for the next round.
            check(open()->FinishPending(files) == 0 && files.Read("Catalogue.json").value_or("") == added,
                  "a second start changes nothing" + when);
        }
    }

    static void ChangeOfAnotherFilesEndIsSetAsideNeverApplied(const Open& open, const Check& check) {
        const std::string base = tailBase;
        // The first file has the same 26 bytes in length but differs inside the first 24, so only
        // the hash can tell it apart. The second has 11 bytes, fewer than the 24 to be kept.
        const std::optional<std::string> others[] = {
            std::string("{\"list\":[{\"a\":7},{\"a\":2}]}"),  // another file of the same size
            std::string("{\"list\":[]}"),                     // shorter than what the change keeps
            std::nullopt,                                     // no file
        };
        for (const std::optional<std::string>& other : others) {
            const std::string when = " (file: " + other.value_or("none") + ")";
            Engine::MemoryFileSystem files;
            files.Write("Catalogue.json", base);
            CommitWithoutTheFile(open, files, AddThird());
            if (other) {
                files.Write("Catalogue.json", *other);
            } else {
                files.Remove("Catalogue.json");
            }
            bool refused = false;
            try {
                // Asking for the contents throws when the start does not match, whereas
                // FinishPending below handles the same mismatch by setting the change aside and
                // returning 0.
                open()->PendingContents("Catalogue.json", files);
            } catch (const std::runtime_error&) {
                refused = true;
            }
            check(refused, "the journal's change is not read over another file" + when);
            // One store is kept for the checks that follow, so that LastSetAside is asked of the
            // very store that set the change aside.
            auto store = open();
            check(store->FinishPending(files) == 0, "nothing is written" + when);
            // Compares optionals, so in the round without a file it also makes sure that none was
            // created.
            check(files.Read("Catalogue.json") == other, "the file is left as it was" + when);
            check(store->PendingNames().empty(), "the change is no longer pending" + when);
            // LastSetAside gives a preference key under which the refused change stays stored, so
            // its data is not lost although it is no longer pending.
            check(!store->LastSetAside().empty() && store->HasKey(store->LastSetAside()),
                  "the change is kept aside" + when);
            // Removes the change kept aside. The block after the loop checks that no setAsideSave1
            // key exists, and one left over from here would make it fail.
            store->DeleteAll();
        }
        // A file that cannot be read at the start keeps its change pending for a later start.
        {
            Engine::MemoryFileSystem files;
            files.Write("Catalogue.json", base);
            CommitWithoutTheFile(open, files, AddThird());
            // Set after the commit, so that just the later start meets the error. FinishPending
            // has to read the file to compare its start, and a failed read says nothing about
            // whether the file matches: the error is passed on and the change is kept.
            files.failReads = true;
            bool failed = false;
            try {
                open()->FinishPending(files);
            } catch (const std::runtime_error&) {
                failed = true;
            }
            check(failed, "a read error ends the start");
            files.failReads = false;
            auto store = open();
            check(store->Pending("Catalogue.json").has_value() && !store->HasKey("setAsideSave1"),
                  "the change stays pending, not set aside");
            // With reads working again the start matches, and the same change is applied in full,
            // giving tailAdded.
            check(store->FinishPending(files) == 1 && files.Read("Catalogue.json").value_or("") == tailAdded,
                  "a later start applies it");
            store->DeleteAll();
        }
        // A row that says it changes an end but cannot be read as one.
        Engine::MemoryFileSystem files;
        files.Write("Catalogue.json", base);
        // The length 12 keeps the leading NUL in the string. The contents begin like a record of a
        // changed end, but 12x is not a plain number, so no length to keep can be read from them.
        const Engine::FileChange garbled{"Catalogue.json", std::string("\0tail 12x\n]}", 12)};
        CommitWithoutTheFile(open, files, garbled);
        // The file must still hold base: the garbled text may not be taken for an end to add, nor
        // written out as the whole new contents.
        check(open()->FinishPending(files) == 0 && files.Read("Catalogue.json").value_or("") == base,
              "a garbled change of the end is not applied");
        // It must leave the pending list as well, or each later start would meet the same
        // unreadable change again.
        check(open()->PendingNames().empty(), "and no longer pending");
    }
};

}  // namespace TestSupport
