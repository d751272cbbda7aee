/*
 * Checks what callers of Engine::FileSystem can rely on, through the interface alone, so no case
 * knows how the files are kept. Cases() hands out the table; an entry's run gets the file system
 * under test and a check callback, and the private functions do the work, with Holds comparing a
 * file's contents and Throws turning an expected exception into a bool. A false check does not end
 * a case, so the checks after it still run. Cases reuse names such as save.json and events.jsonl
 * and leave files behind, so two cases must not share one file system.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace TestSupport {

// What every FileSystem does, whatever keeps its files: one table of cases run against each
// implementation (the GoogleTest suite natively, the browser's platform test in a page). Free of
// GoogleTest so the browser build can use it. A case gets a file system that starts empty.
class FileSystemContract {
public:
    // Reports one check: whether it held, and what it checked.
    using Check = std::function<void(bool ok, const std::string& what)>;

    // The function is a plain pointer, so a case cannot capture anything: all it knows comes in
    // through files and check.
    struct Case {
        const char* name;
        void (*run)(Engine::FileSystem& files, const Check& check);
    };

    // The table is built on the first call and lives until the program ends, so a runner may keep
    // references to its entries. A new case runs only once it is listed here.
    static const std::vector<Case>& Cases() {
        static const std::vector<Case> cases = {
            {"ReadOfMissingFileIsNothing", ReadOfMissingFileIsNothing},
            {"ContentsRoundTripByteForByte", ContentsRoundTripByteForByte},
            {"OverwriteReplacesTheWholeFile", OverwriteReplacesTheWholeFile},
            {"AppendCreatesTheFileAndAddsToItsEnd", AppendCreatesTheFileAndAddsToItsEnd},
            {"AppendStartsOnAFreshLine", AppendStartsOnAFreshLine},
            {"RemoveReportsWhetherThereWasAFile", RemoveReportsWhetherThereWasAFile},
            {"StampChangesWithEveryWriteAndAppend", StampChangesWithEveryWriteAndAppend},
            {"WriteTailKeepsTheStartAndReplacesTheRest", WriteTailKeepsTheStartAndReplacesTheRest},
            {"UnusualButPlainNamesAreAccepted", UnusualButPlainNamesAreAccepted},
            {"NamesThatCouldLeaveTheRootAreRejectedByEveryOperation", NamesThatCouldLeaveTheRootAreRejected},
        };
        return cases;
    }

private:
    // Tests has_value first, so that a file that is absent is not mistaken for an empty one when
    // contents is "".
    static bool Holds(const Engine::FileSystem& files, const std::string& name, const std::string& contents) {
        const std::optional<std::string> read = files.Read(name);
        return read.has_value() && *read == contents;
    }

    // True only if the call throws E or a type derived from it. Another exception gives false
    // instead of escaping, so a wrong error type becomes one failed check and the rest of the case
    // still runs.
    template <typename E>
    static bool Throws(const std::function<void()>& call) {
        try {
            call();
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
        return false;
    }

    static void ReadOfMissingFileIsNothing(Engine::FileSystem& files, const Check& check) {
        check(!files.Read("missing.json").has_value(), "a missing file reads as nothing");
        check(!files.Exists("missing.json"), "a missing file does not exist");
        check(!files.Stamp("missing.json").has_value(), "a missing file has no stamp");
    }

    // Texts only: the browser keeps files as UTF-8 text (NUL, CR and line ends included).
    static void ContentsRoundTripByteForByte(Engine::FileSystem& files, const Check& check) {
        // The length 5 is given because a string built from the bare literal would end at the NUL,
        // leaving just "a". The literal is split after \xbf because a hex escape takes in every
        // hex digit that follows, and the B of BOM is one.
        const std::string cases[] = {"", "{\"coins\":12}\n", std::string("a\0b\r\n", 5),
                                     "\xef\xbb\xbf"
                                     "BOM first \xc3\x89meraude \xf0\x9f\x92\x8e",
                                     std::string(300000, 'x')};
        // One name serves for all the texts, so the file also shrinks and grows between rounds,
        // from 0 bytes to 13 to 5 and at last to 300000.
        for (const std::string& contents : cases) {
            files.Write("save.json", contents);
            check(Holds(files, "save.json", contents),
                  "round trip of " + std::to_string(contents.size()) + " bytes");
            check(files.Exists("save.json"), "a written file exists");
        }
        files.Write("a", "first");
        files.Write("b", "second");
        check(Holds(files, "a", "first") && Holds(files, "b", "second"), "files are independent");
    }

    static void OverwriteReplacesTheWholeFile(Engine::FileSystem& files, const Check& check) {
        files.Write("save.json", "a long first version of the file");
        files.Write("save.json", "short");
        check(Holds(files, "save.json", "short"), "a shorter write leaves nothing of the longer one");
    }

    // The first append makes the file with 4 bytes, the empty one adds nothing because the last
    // line is already closed, and the third adds 3 bytes, giving the 7 compared below.
    static void AppendCreatesTheFileAndAddsToItsEnd(Engine::FileSystem& files, const Check& check) {
        files.Append("events.jsonl", std::string("a\0b\n", 4));
        files.Append("events.jsonl", "");
        files.Append("events.jsonl", "{}\n");
        check(Holds(files, "events.jsonl", std::string("a\0b\n{}\n", 7)), "appends add to the end");
        // With no file there is no open line to close, so the new file stays at 0 bytes and gets
        // no line end.
        files.Append("empty", "");
        check(files.Exists("empty") && Holds(files, "empty", ""), "an empty append creates an empty file");

        files.Write("log", "first\n");
        files.Append("log", "second\n");
        check(Holds(files, "log", "first\nsecond\n"), "an append after a write");
        files.Write("log", "fresh\n");
        files.Append("log", std::string(300000, 'x'));
        check(Holds(files, "log", "fresh\n" + std::string(300000, 'x')), "a write then a long append");
    }

    // A last line cut short (a crash in the middle of an append) is closed, not glued to the next one.
    static void AppendStartsOnAFreshLine(Engine::FileSystem& files, const Check& check) {
        files.Write("events.jsonl", "{\"a\":1}\n{\"b\"");
        // The file ends in {"b" with no line end, so this append has to put one before its own
        // text. The next append finds the line closed and must not add another, or a blank line
        // would appear.
        files.Append("events.jsonl", "{\"c\":3}\n");
        files.Append("events.jsonl", "{\"d\":4}\n");
        check(Holds(files, "events.jsonl", "{\"a\":1}\n{\"b\"\n{\"c\":3}\n{\"d\":4}\n"),
              "the cut line is closed");
        files.Write("open", "x");
        // Closing the line does not depend on having text to add: "x" becomes "x\n".
        files.Append("open", "");
        check(Holds(files, "open", "x\n"), "an empty append closes the last line");
    }

    static void RemoveReportsWhetherThereWasAFile(Engine::FileSystem& files, const Check& check) {
        files.Write("save.json", "data");
        check(files.Remove("save.json"), "removing a file reports it");
        check(!files.Exists("save.json") && !files.Read("save.json").has_value(), "a removed file is gone");
        check(!files.Remove("save.json"), "removing it again reports nothing removed");
    }

    static void StampChangesWithEveryWriteAndAppend(Engine::FileSystem& files, const Check& check) {
        files.Write("save.json", "{}");
        const std::optional<Engine::FileStamp> first = files.Stamp("save.json");
        check(first.has_value() && first->size == 2, "the stamp holds the size in bytes");
        // Asking for a stamp must not change it; otherwise a caller comparing stamps would see a
        // change where nothing was written.
        check(files.Stamp("save.json") == first, "the stamp stays while the file does");
        files.Write("save.json", "[]");  // same size, maybe the same time: a new file all the same
        const std::optional<Engine::FileStamp> second = files.Stamp("save.json");
        // The has_value test matters: an absent stamp also compares unequal to first and would
        // pass for a change.
        check(second.has_value() && second != first, "a write of the same size changes the stamp");
        files.Append("save.json", "\n");
        check(files.Stamp("save.json") != second, "an append changes the stamp");
    }

    static void WriteTailKeepsTheStartAndReplacesTheRest(Engine::FileSystem& files, const Check& check) {
        struct Tail {
            const char* what;
            std::uint64_t keep;
            const char* tail;
            const char* result;
        };
        // The file starts as the 11 bytes {"l":[1,2]}. Keeping 9 leaves {"l":[1,2 and the tail
        // ,3,4]} makes it longer; keeping 7 leaves {"l":[1 and the tail ]} makes it shorter. The
        // last row keeps all 11 and adds nothing, yet the stamp must still change although the
        // contents do not.
        const Tail tails[] = {
            {"a longer end", 9, ",3,4]}", "{\"l\":[1,2,3,4]}"},
            {"a shorter end", 7, "]}", "{\"l\":[1]}"},
            {"an end of the same size", 8, "9]}", "{\"l\":[1,9]}"},
            {"nothing kept", 0, "[]", "[]"},
            {"all kept", 11, "", "{\"l\":[1,2]}"},
        };
        for (const Tail& t : tails) {
            files.Write("save.json", "{\"l\":[1,2]}");
            const std::optional<Engine::FileStamp> before = files.Stamp("save.json");
            files.WriteTail("save.json", t.keep, t.tail);
            check(Holds(files, "save.json", t.result),
                  std::string(t.what) + ": the file holds its start and the tail");
            check(files.Stamp("save.json") != before, std::string(t.what) + ": the stamp changes");
        }
        files.Write("save.json", "{}");
        // The file has 2 bytes and 3 are to be kept, so there is no such start to build on. The
        // check after this one makes sure the refusal comes before the file is touched.
        check(Throws<std::runtime_error>([&] { files.WriteTail("save.json", 3, "x"); }),
              "a file shorter than what is kept is refused");
        check(Holds(files, "save.json", "{}"), "and left as it was");
        // Even with 0 bytes to keep, the file must exist already: unlike Append, WriteTail does
        // not create one.
        check(Throws<std::runtime_error>([&] { files.WriteTail("missing.json", 0, "x"); }),
              "a missing file is refused");
        check(!files.Exists("missing.json"), "and not made");
    }

    static void UnusualButPlainNamesAreAccepted(Engine::FileSystem& files, const Check& check) {
        // Dots are refused only as the whole names "." and "..", not as part of a longer name.
        // Each file holds its own name, so a name stored under another spelling and mixed up with
        // a neighbour would show in the contents.
        for (const char* name : {"...", ".hidden", "with space", "..x", "x..", "emoji-\xf0\x9f\x92\x8e"}) {
            files.Write(name, name);
            check(Holds(files, name, name), std::string("name '") + name + "' holds its file");
            check(files.Remove(name), std::string("name '") + name + "' is removed");
        }
    }

    static void NamesThatCouldLeaveTheRootAreRejected(Engine::FileSystem& files, const Check& check) {
        // Both kinds of slash count as separators on every platform, even where a backslash would
        // be legal in a name. The two names with a NUL need their lengths; without them they would
        // shrink to "a", a valid name, and to a second empty name.
        const std::string names[] = {
            "",
            ".",
            "..",
            "../x",
            "/etc/passwd",
            "a/b",
            "a\\b",
            "..\\x",
            "dir/",
            "/",
            "C:\\x",
            std::string("a\0b", 3),
            std::string("\0", 1),
        };
        for (const std::string& name : names) {
            const std::string what = "name '" + name + "' is refused by ";
            // Results are dropped, since just the exception counts. Exists and Remove must throw
            // too and not answer false, which would make a bad name look like a file that is not
            // there.
            check(Throws<std::invalid_argument>([&] { files.Read(name); }), what + "Read");
            check(Throws<std::invalid_argument>([&] { files.Write(name, "x"); }), what + "Write");
            check(Throws<std::invalid_argument>([&] { files.Append(name, "x"); }), what + "Append");
            check(Throws<std::invalid_argument>([&] { files.Exists(name); }), what + "Exists");
            check(Throws<std::invalid_argument>([&] { files.Remove(name); }), what + "Remove");
        }
    }
};

}  // namespace TestSupport
