// The browser's platform services against the real localStorage, touch and lock of a page. Driven by
// platform.test.mjs: each phase is one exported call that returns its failed checks as JSON lines.
#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/InputState.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/SaveError.h"
#include "engine/web/LocalStorage.h"
#include "engine/web/WebFileSystem.h"
#include "engine/web/WebPreferenceStore.h"
#include "engine/web/WebTabLock.h"
#include "engine/web/WebTouchInput.h"
#include "engine/web/WebVibrator.h"
#include "tests/support/FileSystemContract.h"
#include "tests/support/PreferenceStoreContract.h"

// clang-format off
// Fills the storage until not even one more character fits; returns how many items it took.
EM_JS(int, fill_storage, (), {
    var count = 0;
    for (var size = 1 << 20; size >= 1; size = Math.floor(size / 2)) {
        // Each size is written again until it no longer fits, then half of it is tried: 1048576
        // characters, 524288, and so on down to 1. Large pieces keep the number of calls low, and
        // the small ones close the gap that is left.
        var chunk = 'x'.repeat(size);
        for (;;) {
            try {
                localStorage.setItem('filler/' + count, chunk);
                ++count;
            } catch (e) {
                // The break leaves only the inner loop. The count did not go up for the item that
                // failed, so the next smaller piece is tried under the same key.
                break;
            }
        }
    }
    return count;
});
// Removes what fill_storage wrote, told by its key prefix, so the items of the stores under test
// stay as they are.
EM_JS(void, clear_filler, (), {
    for (var i = localStorage.length - 1; i >= 0; --i) {
        // The index runs down from the end because a removal moves the later items forward; going
        // up would skip some.
        var key = localStorage.key(i);
        if (key.startsWith('filler/')) localStorage.removeItem(key);
    }
});
// Removes every file the browser's file system keeps.
EM_JS(void, clear_files, (), {
    for (var i = localStorage.length - 1; i >= 0; --i) {
        var key = localStorage.key(i);
        if (key.startsWith('lapidary/file/')) localStorage.removeItem(key);
    }
});
// clang-format on

namespace {

using namespace Engine;

// The checks of one phase; a failed one is reported with where and what.
class Checks {
public:
    // Counts a check whether it passes or not, so the report also tells how many ran.
    void Expect(bool ok, const std::string& what) {
        ++_count;
        if (!ok) {
            _failures.push_back(what);
        }
    }
    // The message is built even for a check that passes. The comparison uses the values
    // themselves, not their text: floats print with six significant digits, so two that differ
    // slightly can look the same in a failure.
    template <typename A, typename B>
    void Equal(const A& actual, const B& expected, const std::string& what) {
        std::ostringstream text;
        text << what << ": got " << actual << ", expected " << expected;
        Expect(actual == expected, text.str());
    }
    // Runs f, which must throw E; the message must contain `needle`.
    template <typename E>
    void Throws(const std::function<void()>& f, const std::string& needle, const std::string& what) {
        // Exactly one check is counted on each path through here. The handler for E has to stand
        // before the one for std::exception, which would otherwise catch it first.
        try {
            f();
        } catch (const E& error) {
            Expect(std::string(error.what()).find(needle) != std::string::npos,
                   what + ": message '" + error.what() + "' lacks '" + needle + "'");
            return;
        } catch (const std::exception& error) {
            Expect(false, what + ": threw another error: " + error.what());
            return;
        }
        // Reached only when f came back normally, since both handlers return.
        Expect(false, what + ": did not throw");
    }
    // Turns an exception that escapes a case into one failed check, so the cases after it still
    // run. Code in f after the throw is skipped, and a case that ends normally adds no check here.
    void Run(const std::string& label, const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& error) {
            Expect(false, label + ": unexpected error: " + error.what());
        }
    }
    // Builds the JSON by hand. Two checks of which one failed give
    // {"checks":2,"failures":["what"]}; without failures the array is empty.
    std::string Report() const {
        std::string out = "{\"checks\":" + std::to_string(_count) + ",\"failures\":[";
        for (std::size_t i = 0; i < _failures.size(); ++i) {
            out += (i ? "," : "") + Quoted(_failures[i]);
        }
        return out + "]}";
    }

private:
    static std::string Quoted(const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                // JSON strings may not hold raw control characters, so a line break in a message
                // becomes a space. The test casts to unsigned char because a UTF-8 byte such as
                // 0xC3 is negative in a signed char and would count as below 0x20.
                out += ' ';
            } else {
                out += c;
            }
        }
        return out + "\"";
    }

    int _count = 0;
    std::vector<std::string> _failures;
};

// A file system whose writes fail, so a commit is left pending.
MemoryFileSystem FailingFiles() {
    MemoryFileSystem files("failing");
    files.failWrites = true;
    return files;
}

void PreferenceChecks(Checks& c) {
    // What every store does, on the page's storage; then what the browser's store does of its own.
    for (const auto& contractCase : TestSupport::PreferenceStoreContract::Cases()) {
        const std::string name = contractCase.name;
        c.Run(name, [&] {
            // Every contract case starts without the item, so it cannot see keys of the case
            // before it.
            LocalStorage::Remove(WebPreferenceStore::itemKey);
            // The factory opens a new store on the same item at each call, so a case can open a
            // second store to read what the first one saved.
            contractCase.run([] { return std::make_shared<WebPreferenceStore>(); },
                             [&](bool ok, const std::string& what) { c.Expect(ok, name + ": " + what); });
        });
    }
    c.Run("text that is not UTF-8 is refused", [&] {
        WebPreferenceStore store;
        // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8.
        c.Throws<SaveError>([&] { store.SetString("bad", "\xff\xfe"); }, "not UTF-8",
                            "non-UTF-8 text is refused");
        c.Expect(!store.HasKey("bad"), "a refused text leaves no key");
    });
    c.Run("the item holds type codes and compact JSON", [&] {
        LocalStorage::Remove(WebPreferenceStore::itemKey);
        {
            WebPreferenceStore store;
            store.SetInt("i", 7);
            store.SetFloat("f", 0.5f);
            store.SetString("s", "text");
        }
        // The first number of each pair is the type: 0 for an int, 1 for a float, 2 for text. The
        // keys come out in alphabetical order, not in the order they were set, and 0.5 is exact in
        // binary, so the whole text can be compared.
        c.Equal(LocalStorage::Get(WebPreferenceStore::itemKey).value_or("none"),
                std::string(R"({"pending":{},"prefs":{"f":[1,0.5],"i":[0,7],"s":[2,"text"]}})"), "item text");
    });
    c.Run("entries written by hand are converted or give the default", [&] {
        // Written past the store, to give it entries its own setters would not make.
        LocalStorage::Set(WebPreferenceStore::itemKey,
                          R"({"prefs":{"int as text":[0,"5"],"int too large":[0,5000000000],)"
                          R"("float too large":[1,1e300],"text as null":[2,null],"float as null":[1,null],)"
                          R"("unknown type":[7,1],"cash as text":[2,"915"]}})");
        WebPreferenceStore store;
        // The default of -1 differs from the stored values, so a result shows whether the entry
        // was converted or refused: "5" becomes 5, while 5000000000 lies above the int limit of
        // 2147483647 and gives -1.
        c.Equal(store.GetInt("int as text", -1), 5, "int as text");
        c.Equal(store.GetInt("int too large", -1), -1, "int too large");
        c.Equal(store.GetFloat("float too large", -1.0f), -1.0f, "float too large");
        c.Equal(store.GetString("text as null", "default"), std::string("default"), "text as null");
        // NaN is not equal even to itself, so Equal could not check this.
        c.Expect(std::isnan(store.GetFloat("float as null", -1.0f)), "float as null is NaN");
        c.Equal(store.GetInt("unknown type", -1), 1, "unknown type");
        c.Equal(store.GetFloat("cash as text"), 915.0f, "cash as text");
    });
    c.Run("a damaged item is refused", [&] {
        // In turn: text that is not JSON, an array where an object belongs, an entry that is not a
        // pair of type and value, and a pending file whose contents are not text.
        const char* const damaged[] = {"{not json", "[1,2]", R"({"prefs":{"a":5}})",
                                       R"({"pending":{"f":1}})"};
        for (const char* text : damaged) {
            LocalStorage::Set(WebPreferenceStore::itemKey, text);
            c.Throws<std::runtime_error>([] { WebPreferenceStore store; }, "damaged",
                                         std::string("damaged item ") + text);
        }
        // The constructor throws on a damaged item, so leaving the last one behind would make
        // CommitChecks fail when it opens its store.
        LocalStorage::Remove(WebPreferenceStore::itemKey);
    });
}

void FileChecks(Checks& c) {
    // What every file system does, on the page's storage; then what the browser's does of its own.
    for (const auto& contractCase : TestSupport::FileSystemContract::Cases()) {
        const std::string name = contractCase.name;
        c.Run(name, [&] {
            // Cleared before the file system is made, so each contract case begins with no files.
            clear_files();
            WebFileSystem files;
            contractCase.run(files,
                             [&](bool ok, const std::string& what) { c.Expect(ok, name + ": " + what); });
        });
    }
    c.Run("files", [&] {
        clear_files();
        WebFileSystem files;
        // The bytes C3 89 are one accented letter in UTF-8. Page strings are UTF-16, so comparing
        // the item with this text shows that the conversion keeps the bytes both ways.
        const std::string text = "{\"orders\":[{\"name\":\"\xc3\x89meraude\"}]}";
        files.Write("Orders.json", text);
        c.Equal(LocalStorage::Get("lapidary/file/Orders.json").value_or("none"), text, "one item per file");
        c.Equal((files.Root() / "Orders.json").string(), std::string("lapidary/file/Orders.json"),
                "Root() / name is the key");
        // Removed, then put back by another tab at the same size: not the file as it was.
        const FileStamp beforeRemove = *files.Stamp("Orders.json");
        files.Remove("Orders.json");
        // Goes to the storage directly, so the file system object has no part in this write, just
        // as with a write from another tab.
        c.Expect(LocalStorage::Set("lapidary/file/Orders.json", text) == LocalStorage::SetResult::Done,
                 "another tab writes");
        c.Expect(!(*files.Stamp("Orders.json") == beforeRemove),
                 "a file removed and put back has a new stamp");
        c.Throws<SaveError>([&] { files.Write("Orders.json", "\xff"); }, "Orders.json",
                            "non-UTF-8 contents are refused naming the file");
        c.Equal(files.Read("Orders.json").value_or(""), text, "a refused write keeps the old contents");
    });
}

void CommitChecks(Checks& c) {
    c.Run("commit", [&] {
        WebPreferenceStore store;
        WebFileSystem files;
        const FloatChange cash{"cashAmount", 120.5f};
        const FileChange change{"Catalogue.json", "{\"gems\":[1,2,3]}"};
        // The spans only point at the single change of each kind, so both variables must outlive
        // the call.
        c.Expect(store.Commit(std::span(&cash, 1), std::span(&change, 1), files), "commit writes everything");
        c.Equal(files.Read("Catalogue.json").value_or(""), change.contents, "committed file");
        c.Expect(store.PendingNames().empty(), "nothing left pending");
        // A new store reads the item again, so this checks what was saved and not what the first
        // store holds in memory.
        c.Equal(WebPreferenceStore().GetFloat("cashAmount"), 120.5f, "committed float");

        // A file that cannot be replaced stays pending, across a new store too.
        MemoryFileSystem failing = FailingFiles();
        const FileChange next{"Catalogue.json", "{\"gems\":[4]}"};
        const FloatChange more{"cashAmount", 80.0f};
        // A file that cannot be written makes the commit return false, not throw. The new contents
        // then wait in the item, and the float that came with them is already in force.
        c.Expect(!store.Commit(std::span(&more, 1), std::span(&next, 1), failing),
                 "commit reports the failed file");
        c.Equal(WebPreferenceStore().Pending("Catalogue.json").value_or("none"), next.contents,
                "pending kept");
        c.Equal(WebPreferenceStore().GetFloat("cashAmount"), 80.0f, "the float holds with the pending file");
    });
}

// Needs storage without cashAmount and without pending files, as a later check expects neither.
// CommitChecks leaves both behind, so the two cannot follow each other on the same storage.
void QuotaChecks(Checks& c) {
    c.Run("full storage", [&] {
        WebPreferenceStore store;
        WebFileSystem files;
        store.SetString("playerName", "Opal");
        files.Write("Orders.json", "{\"orders\":[]}");
        // Kept as raw text, so the comparison at the end would show any change to the item, not
        // just to the keys read here.
        const std::string itemBefore = LocalStorage::Get(WebPreferenceStore::itemKey).value_or("");
        c.Expect(fill_storage() > 0, "the storage filled up");
        // Far longer than the gap fill_storage leaves, so each write that contains it must fail.
        const std::string big(4000, 'g');
        c.Throws<SaveError>([&] { store.SetString("playerName", big); }, "full", "a preference write fails");
        c.Equal(store.GetString("playerName"), std::string("Opal"), "the store keeps the old value");
        const FloatChange cash{"cashAmount", 1.0f};
        const FileChange change{"Orders.json", "{\"orders\":[" + big + "]}"};
        // Unlike the commit with failing files, which returns false, this one throws: the item
        // itself has no room for the changes, so there is nowhere to keep them pending.
        c.Throws<SaveError>([&] { store.Commit(std::span(&cash, 1), std::span(&change, 1), files); }, "full",
                            "a commit fails as a whole");
        c.Expect(store.PendingNames().empty() && !store.HasKey("cashAmount"),
                 "a failed commit changes nothing");
        c.Throws<SaveError>([&] { files.Write("Orders.json", change.contents); }, "lapidary/file/Orders.json",
                            "a file write fails naming the file");
        c.Throws<SaveError>([&] { files.Append("Orders.json", big); }, "full", "an append fails");
        c.Equal(files.Read("Orders.json").value_or(""), std::string("{\"orders\":[]}"), "the old file stays");
        c.Equal(LocalStorage::Get(WebPreferenceStore::itemKey).value_or(""), itemBefore,
                "the old item stays");
        // The filler has to go before the last two lines, which show that the same store can write
        // again after its failures.
        clear_filler();
        store.SetString("playerName", big);
        c.Equal(WebPreferenceStore().GetString("playerName"), big, "writes work again once there is room");
    });
}

// Data left for the next page load; then the checks that it came back.
void LeaveForReload(Checks& c) {
    c.Run("leave", [&] {
        WebPreferenceStore store;
        WebFileSystem files;
        store.SetInt("firstLaunch", 1);
        files.Write("Orders.json", "{\"orders\":[7]}");
        // The failing file system makes the commit leave Catalogue.json in the item, which gives
        // AfterReload a file to finish.
        MemoryFileSystem failing = FailingFiles();
        // 915.25 is exact in binary, so it can be compared with == after its trip through text.
        const FloatChange cash{"cashAmount", 915.25f};
        const FileChange change{"Catalogue.json", "{\"gems\":[9]}"};
        c.Expect(!store.Commit(std::span(&cash, 1), std::span(&change, 1), failing), "left pending");
    });
}

void AfterReload(Checks& c) {
    // Expects the data of LeaveForReload in the same storage. The order inside matters too: the
    // pending contents are read before FinishPending moves them into the file.
    c.Run("reload", [&] {
        WebFileSystem files;
        {
            WebPreferenceStore store;
            c.Equal(store.GetInt("firstLaunch"), 1, "int after reload");
            c.Equal(store.GetFloat("cashAmount"), 915.25f, "float after reload");
            c.Equal(files.Read("Orders.json").value_or(""), std::string("{\"orders\":[7]}"),
                    "file after reload");
            c.Equal(store.Pending("Catalogue.json").value_or(""), std::string("{\"gems\":[9]}"),
                    "pending after reload");
            // The result is the number of files finished, here just Catalogue.json.
            c.Equal(store.FinishPending(files), 1, "the pending file is finished");
        }
        c.Equal(files.Read("Catalogue.json").value_or(""), std::string("{\"gems\":[9]}"), "finished file");
        // Opens another store, so the pending entry must be gone from the item as well as from the
        // store that finished it.
        c.Expect(WebPreferenceStore().PendingNames().empty(), "nothing pending after finishing");
    });
}

void FreshContext(Checks& c) {
    // Looks for the names LeaveForReload stored, so it proves something only in a browser context
    // with storage of its own, after that phase has run in another.
    c.Run("fresh", [&] {
        WebPreferenceStore store;
        c.Expect(!store.HasKey("firstLaunch") && !store.HasKey("cashAmount"),
                 "a new context has no preferences");
        c.Expect(!WebFileSystem().Exists("Orders.json"), "a new context has no files");
    });
}

// Holds the text behind the pointer that RunPhase and InputFrame return, so it outlives the call.
// The next call to either replaces it, so the caller must copy the text first.
std::string reply;

// The input under test: the page's canvas is 100 x 200 CSS pixels, the screen 300 x 600.
struct InputFixture {
    EngineContext context;
    InputState input;
    // Declared after the input it is given, so it is destroyed before it.
    std::unique_ptr<WebTouchInput> web;
};
// Kept between calls, because touches reach the page between one InputFrame and the next.
std::unique_ptr<InputFixture> inputFixture;

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Canceled:
            return "canceled";
    }
    // Reached only for a value outside the enum. With no default label above, a compiler can warn
    // when a new phase has no case.
    return "?";
}

}  // namespace

extern "C" {

// The context is created first and lives until the call returns, so the stores and file systems of
// the checks exist only within its lifetime.
EMSCRIPTEN_KEEPALIVE const char* RunPhase(const char* phase) {
    Engine::EngineContext context;
    Checks checks;
    const std::string name = phase;
    if (name == "stores") {
        PreferenceChecks(checks);
        FileChecks(checks);
        CommitChecks(checks);
    } else if (name == "quota") {
        QuotaChecks(checks);
    } else if (name == "leave") {
        LeaveForReload(checks);
    } else if (name == "reload") {
        AfterReload(checks);
    } else if (name == "fresh") {
        FreshContext(checks);
    } else {
        // A mistyped name counts as a failed check; otherwise it would report no failures and look
        // like a pass.
        checks.Expect(false, "unknown phase " + name);
    }
    reply = checks.Report();
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void StartInput() {
    inputFixture = std::make_unique<InputFixture>();
    inputFixture->web = std::make_unique<Engine::WebTouchInput>(inputFixture->input);
    // With a canvas of 100 x 200, one CSS pixel is three screen pixels in both directions.
    inputFixture->web->SetScreenSize(300, 600);
}

// Advances the input a frame and a physics step; returns what the step sees.
EMSCRIPTEN_KEEPALIVE const char* InputFrame() {
    // StartInput must have run, as the fixture is null until then.
    Engine::InputState& input = inputFixture->input;
    input.NewFrame(1.0f / 60);
    input.BeginPhysicsStep();
    std::ostringstream out;
    out << "{\"touchSupported\":" << (input.touchSupported() ? "true" : "false") << ",\"touches\":[";
    for (int i = 0; i < input.touchCount(); ++i) {
        const Engine::Touch& t = input.GetTouch(i);
        out << (i ? "," : "") << "{\"id\":" << t.fingerId << ",\"x\":" << t.position.x
            << ",\"y\":" << t.position.y << ",\"phase\":\"" << PhaseName(t.phase) << "\"}";
    }
    const Engine::Vector3 mouse = input.mousePosition();
    // A stream writes a bool as 1 or 0, so held, down and up reach the page as numbers, while
    // touchSupported above is spelled out as true or false.
    out << "],\"mouse\":{\"x\":" << mouse.x << ",\"y\":" << mouse.y << ",\"held\":" << input.GetMouseButton(0)
        << ",\"down\":" << input.GetMouseButtonDown(0) << ",\"up\":" << input.GetMouseButtonUp(0) << "}}";
    // The step is closed only after everything has been read, so the touches and the mouse come
    // from the same step.
    input.EndPhysicsStep();
    reply = out.str();
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE int TabLockState() {
    // Passes the state as the number of its enum value, so the page depends on the order of the
    // enum.
    return static_cast<int>(Engine::WebTabLock::Query());
}

EMSCRIPTEN_KEEPALIVE void VibrateOnce() {
    Engine::WebVibrator().Vibrate();
}

}  // extern "C"

int main() {
    return 0;
}
