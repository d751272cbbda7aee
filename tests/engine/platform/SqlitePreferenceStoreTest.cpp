#include "engine/platform/SqlitePreferenceStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/MemoryFileSystem.h"
#include "tests/engine/platform/FileSizeLimit.h"
#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

// What every store does is checked in PreferenceStoreContractTest; these are the SQLite file's own cases.

using testing::HasSubstr;

// No database exists until a test calls Open or Execute, so a test can prepare a file of its own
// before the store sees it.
class SqlitePreferenceStoreTest : public testing::Test {
protected:
    // Each call makes a separate store on the same file. Used as a temporary, as in
    // Open()->SetInt(...), the store is destroyed at the end of the statement, before the next
    // line runs.
    std::unique_ptr<SqlitePreferenceStore> Open() const {
        return std::make_unique<SqlitePreferenceStore>(path);
    }

    // Runs SQL on the file directly, as another program would.
    void Execute(const char* sql) const {
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(database);
        sqlite3_close(database);
    }

    // Overwrites the file in place with 8192 bytes that lack the SQLite header, so SQLite reports
    // that it is not a database. The file is not replaced by a new one, so a connection open at
    // the time meets the damage too.
    void Damage() const { std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'Z'); }

    // Expects the call to throw std::runtime_error naming the file and containing the text.
    void ExpectFailure(const std::function<void()>& call, const std::string& text) const {
        try {
            call();
            ADD_FAILURE() << "did not throw";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
            EXPECT_THAT(error.what(), HasSubstr(text));
        }
    }

    TemporaryDirectory dir;
    // Built from dir, so it must be declared after it. A test may point it elsewhere before
    // calling Open.
    std::filesystem::path path = dir.Path() / "prefs.sqlite";
};

// An empty view may point nowhere; it must still mean "", not NULL.
TEST_F(SqlitePreferenceStoreTest, EmptyViewWithoutDataIsTheEmptyText) {
    auto store = Open();
    // A default-built view has a null data pointer, and SQLite binds a null text pointer as NULL,
    // so this case needs its own handling for both key and value.
    store->SetString(std::string_view(), std::string_view());
    EXPECT_TRUE(store->HasKey(""));
    EXPECT_EQ(store->GetString("", "missing"), "");
    store->SetInt(std::string_view(), 5);
    EXPECT_EQ(store->GetInt("", -1), 5);
}

// Each change is committed when it returns, not held in an open transaction.
TEST_F(SqlitePreferenceStoreTest, ChangesAreVisibleToAnotherStoreOnTheFileAtOnce) {
    // Both stores stay open throughout, so values cached at open or a lock held after a write
    // would make the other one fail.
    auto writer = Open();
    auto reader = Open();
    writer->SetInt("coins", 12);
    EXPECT_EQ(reader->GetInt("coins"), 12);
    writer->DeleteKey("coins");
    EXPECT_FALSE(reader->HasKey("coins"));
    reader->SetString("name", "Opal");
    EXPECT_EQ(writer->GetString("name"), "Opal");
}

TEST_F(SqlitePreferenceStoreTest, FileHoldsOneRowPerKeyWithTypeCodes) {
    {
        auto store = Open();
        store->SetInt("i", 7);
        store->SetFloat("f", 0.5f);
        store->SetString("s", "text");
    }
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // typeof(value) shows the storage class SQLite really used, which the type column alone would
    // not prove. ORDER BY fixes the order of the rows.
    ASSERT_EQ(sqlite3_prepare_v2(database, "SELECT key, type, typeof(value), value FROM prefs ORDER BY key",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::string row;
        for (int column = 0; column < 4; ++column) {
            row += reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            row += column < 3 ? " " : "";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(database);
    // The type codes are part of the file's layout: 0 for int, 1 for float and 2 for text, each
    // with its value in the matching SQLite class.
    EXPECT_THAT(rows, testing::ElementsAre("f 1 real 0.5", "i 0 integer 7", "s 2 text text"));
}

// Rows another program wrote that this store would never write.
// Rows another program wrote: the value counts, not the type column; what does not convert gives the default.
TEST_F(SqlitePreferenceStoreTest, RowsOfAnotherTypeAreConvertedOrGiveTheDefault) {
    Open();
    Execute(
        "INSERT INTO prefs VALUES ('int as text', 0, '5'), ('int too large', 0, 5000000000),"
        " ('float as text', 1, '0.5'), ('float too large', 1, 1e300), ('text as blob', 2, x'41'),"
        " ('text as null', 2, NULL), ('unknown type', 7, 1), ('cash as int', 0, 915),"
        " ('cash as text', 2, '915'), ('float as null', 1, NULL), ('cash as blob', 1, x'393135'),"
        " ('int as blob', 0, x'3432')");
    auto store = Open();
    EXPECT_EQ(store->GetInt("int as text", -1), 5);
    EXPECT_EQ(store->GetInt("int too large", -1), -1);
    EXPECT_EQ(store->GetFloat("float as text", -1.0f), 0.5f);
    EXPECT_EQ(store->GetFloat("float too large", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("text as blob", "default"), "A");
    EXPECT_EQ(store->GetString("text as null", "default"), "default");
    EXPECT_EQ(store->GetFloat("text as null", -1.0f), -1.0f);
    EXPECT_TRUE(std::isnan(store->GetFloat("float as null", -1.0f)));
    EXPECT_EQ(store->GetInt("unknown type", -1), 1);
    EXPECT_TRUE(store->HasKey("unknown type"));
    EXPECT_EQ(store->GetFloat("cash as int"), 915.0f);
    EXPECT_EQ(store->GetFloat("cash as text"), 915.0f);
    EXPECT_EQ(store->GetFloat("cash as blob"), 915.0f) << "cash once restarted from 0";
    EXPECT_EQ(store->GetInt("int as blob"), 42);
}

TEST_F(SqlitePreferenceStoreTest, OpeningInsideMissingDirectoryThrowsNamingTheFile) {
    path = dir.Path() / "absent" / "prefs.sqlite";
    ExpectFailure([&] { Open(); }, "unable to open");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "absent"));
}

TEST_F(SqlitePreferenceStoreTest, DamagedFileThrowsOnOpen) {
    Damage();
    ExpectFailure([&] { Open(); }, "not a database");
}

// Found by fuzzing: without its primary key a write adds a row and reads keep returning the first one.
TEST_F(SqlitePreferenceStoreTest, TableOfAnotherLayoutThrowsOnOpen) {
    struct Case {
        const char* sql;
        const char* message;
    };
    // The third table has the right columns but a trigger that empties it after each insert, so a
    // check of the columns alone would accept a table that keeps nothing.
    for (const Case& c : {
             Case{"CREATE TABLE prefs (key TEXT, type INTEGER, value);"
                  "INSERT INTO prefs VALUES ('cash', 1, 1.0), ('cash', 1, 2.0)",
                  "table prefs is laid out as (key, type, value), expected"},
             Case{"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value, extra)",
                  "table prefs is laid out as (key, type, value, extra), expected"},
             Case{"CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                  "CREATE TRIGGER keep AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END",
                  "it holds triggers"},
         }) {
        std::filesystem::remove(path);
        Execute(c.sql);
        ExpectFailure([&] { Open(); }, c.message);
    }
    std::filesystem::remove(path);
    Open()->SetInt("coins", 3);
    EXPECT_EQ(Open()->GetInt("coins"), 3);  // the table this store creates passes its own check
}

// Found by fuzzing: an index that disagrees with its table raises no error on reads and writes, but
// lookups miss the row and a write then adds a second one.
TEST_F(SqlitePreferenceStoreTest, DamagedIndexThrowsOnOpen) {
    // TEXT PRIMARY KEY makes SQLite keep an index with its own copy of each key, on a page apart
    // from the table's. The page size has to be set before the first table is created to take
    // effect.
    Execute(
        "PRAGMA page_size = 512;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES ('cash', 1, 915.5)");
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::size_t inIndex = bytes.rfind("cash");  // the index's page comes after the table's
    ASSERT_NE(inIndex, std::string::npos);
    ASSERT_LT(bytes.find("cash"), inIndex);
    // Turns the index's "cash" into "cask" and leaves the table's copy alone. The length is
    // unchanged, so the page keeps its structure and only comparing the index with the table finds
    // the difference.
    bytes[inIndex + 3] = 'k';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ExpectFailure([&] { Open(); }, "damaged");
}

TEST_F(SqlitePreferenceStoreTest, FileDamagedWhileOpenThrowsOnRead) {
    auto store = Open();
    store->SetInt("coins", 3);
    // The store is already open here, so the error has to come from the reads and not from the
    // check at open.
    Damage();
    ExpectFailure([&] { store->GetInt("coins"); }, "not a database");
    ExpectFailure([&] { store->HasKey("coins"); }, "not a database");
}

TEST_F(SqlitePreferenceStoreTest, WriteThatDoesNotFitOnDiskThrowsAndKeepsTheOldValue) {
    auto store = Open();
    store->SetString("name", "Opal");
    {
        // 65536 bytes leave room for the small database but not for a value of 1048576.
        FileSizeLimit limit(64 * 1024);
        ExpectFailure([&] { store->SetString("name", std::string(1 << 20, 'x')); }, "I/O error");
    }
    EXPECT_EQ(store->GetString("name"), "Opal");
    EXPECT_EQ(Open()->GetString("name"), "Opal");
    // The failed write must not leave a transaction open or the store unusable: the next change is
    // committed and visible to another store.
    store->SetInt("coins", 3);
    EXPECT_EQ(Open()->GetInt("coins"), 3);
}

// SQLite would open it read-only, and every change of the run would be lost.
TEST_F(SqlitePreferenceStoreTest, ReadOnlyFileIsNotOpened) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permissions";
    }
    Open()->SetInt("coins", 3);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ExpectFailure([&] { Open(); }, "for writing");
}

// Tables another program laid out differently would read wrongly (without the primary key, a write
// adds a row and a read may find an older one): the store refuses them and says what it expected.
TEST_F(SqlitePreferenceStoreTest, UnexpectedTablesAreRefusedAtOpen) {
    // The second has an extra column, the third another name for the key, and the fourth does not
    // touch prefs but gives pending_files a layout the store rejects, so both tables are checked.
    const char* layouts[] = {
        "CREATE TABLE prefs (key TEXT, type INTEGER, value)",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value, extra)",
        "CREATE TABLE prefs (name TEXT PRIMARY KEY, type INTEGER, value)",
        "CREATE TABLE pending_files (name TEXT, contents BLOB)",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        std::filesystem::remove(path);
        Execute(layout);
        ExpectFailure([&] { Open(); }, "expected");
    }
}

// The journal of a commit outlives the store: a later start reads the pending contents and writes them.
TEST_F(SqlitePreferenceStoreTest, CommitLeftPendingIsFinishedByALaterStore) {
    MemoryFileSystem files;
    files.Write("Orders.json", "old");
    {
        auto store = Open();
        store->SetFloat("cash", 100);
        // Makes the file half of the commit fail while the database half still succeeds.
        files.failWrites = true;
        const FloatChange cash{"cash", 137};
        const FileChange orders{"Orders.json", "new"};
        // False here means that the file was not written, not that the commit was lost: the new
        // cash value and the new contents are already in the database.
        EXPECT_FALSE(store->Commit(std::span(&cash, 1), std::span(&orders, 1), files));
        files.failWrites = false;
    }
    auto store = Open();
    EXPECT_EQ(store->GetFloat("cash"), 137.0f);
    // Until the file is written the database has the newer contents and the file system still
    // gives the old ones; nullopt means that nothing is waiting for that name.
    EXPECT_EQ(store->Pending("Orders.json"), "new");
    EXPECT_EQ(store->Pending("Other.json"), std::nullopt);
    EXPECT_EQ(files.Read("Orders.json"), "old");
    // Writes the one pending file and returns how many it finished. The entry is then dropped, so
    // a further start has nothing to redo.
    EXPECT_EQ(store->FinishPending(files), 1);
    EXPECT_EQ(files.Read("Orders.json"), "new");
    EXPECT_TRUE(store->PendingNames().empty());
    EXPECT_TRUE(Open()->PendingNames().empty());
}

}  // namespace
}  // namespace Engine
