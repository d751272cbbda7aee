#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceValue.h"
#include "engine/platform/SaveError.h"

namespace Engine {

namespace {

// The type column.
enum ValueType : int { IntType = 0, FloatType = 1, TextType = 2 };

// Another copy of the game may hold the lock for a moment; wait that long rather than fail at once,
// but not so long that a frame stalls noticeably.
constexpr int busyTimeoutMilliseconds = 250;

// The text of an empty view may be nullptr, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    const char* data = text.data() != nullptr ? text.data() : "";
    // SQLITE_STATIC: the bindings are cleared before the text can go away.
    return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Resets the statement and clears its bindings at the end of one use, so it is ready for the next.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    // A copy would reset the statement a second time, possibly while it is in use again.
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    // Runs during unwinding too, but only after Fail or FailWrite has copied the connection's
    // error message. The reset also ends the current row, so pointers into its text or blob are
    // void from here on.
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement;
};

// Looks at column 0 of a _select row, the type as it was written. The storage class is tested
// first because sqlite3_column_int reads NULL as 0, which is also the value of IntType.
bool HoldsType(sqlite3_stmt* row, ValueType type) {
    return sqlite3_column_type(row, 0) == SQLITE_INTEGER && sqlite3_column_int(row, 0) == type;
}

// The view points into SQLite's own memory and ends with the next step or reset, so callers copy
// or convert it at once. The text is fetched before the size because fetching may convert the
// value, and the byte count must describe the converted form.
std::string_view ColumnText(sqlite3_stmt* row, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
    return text != nullptr ? std::string_view(text, size) : std::string_view();
}

// The short reason for the player of a failed write.
std::string ReasonOf(int code) {
    // The low byte of an extended code is its primary code: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff is 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "disk full";
        case SQLITE_READONLY:
            return "read-only file";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "file in use";
        case SQLITE_IOERR:
            return "write error";
        case SQLITE_CANTOPEN:
            return "cannot open file";
        default:
            return sqlite3_errstr(code);
    }
}

const char* const prefsColumns[3] = {"key", "type", "value"};
// The nullptr fills the third slot so that both lists fit CheckTable's array parameter; it is
// skipped there.
const char* const pendingColumns[3] = {"name", "contents", nullptr};

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const {
    // Unlike sqlite3_close, this accepts a connection whose statements are still open and frees it
    // once the last is finalized, so the order in which the handles are destroyed does not matter.
    sqlite3_close_v2(database);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path) : _path(std::move(path)) {
    sqlite3* database = nullptr;
    int result =
        sqlite3_open_v2(_path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A failed open may still hand back a handle, which holds the message and must be closed.
    _database.reset(database);
    if (result != SQLITE_OK) {
        Fail("open");
    }
    // SQLite falls back to reading a file it cannot write; the game would then lose every change.
    if (sqlite3_db_readonly(database, "main") == 1) {
        throw std::runtime_error("Cannot open preferences file '" + _path.string() +
                                 "' for writing: it opens read-only");
    }
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    // Also the first read of an existing file, so a damaged one fails here.
    Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            "open");
    Execute(
        "CREATE TABLE IF NOT EXISTS pending_files (name TEXT PRIMARY KEY NOT NULL, contents BLOB NOT NULL)",
        "open");
    CheckTable("prefs", prefsColumns, "prefs (key TEXT PRIMARY KEY, type INTEGER, value)");
    CheckTable("pending_files", pendingColumns, "pending_files (name TEXT PRIMARY KEY, contents BLOB)");
    CheckIntegrity();
    _select = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
    _upsert = Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
    _selectPending = Prepare("SELECT contents FROM pending_files WHERE name = ?1");
    _upsertPending = Prepare("INSERT OR REPLACE INTO pending_files (name, contents) VALUES (?1, ?2)");
    _deletePending = Prepare("DELETE FROM pending_files WHERE name = ?1");
    _pendingCount = static_cast<int>(PendingNames().size());
}

void SqlitePreferenceStore::Execute(const char* sql, const char* action) {
    if (sqlite3_exec(_database.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail(action);
    }
}

// Compares the column names, their order and the key; the declared types are not compared.
void SqlitePreferenceStore::CheckTable(const char* table, const char* const (&columns)[3],
                                       const char* layout) const {
    Statement info = Prepare((std::string("PRAGMA table_info(") + table + ")").c_str());
    // Rows: cid, name, type, notnull, dflt_value, pk.
    std::vector<std::string> names;
    bool keyed = false;
    int result;
    while ((result = sqlite3_step(info.get())) == SQLITE_ROW) {
        names.emplace_back(ColumnText(info.get(), 1));
        // pk is a column's position within the primary key, counted from 1, and 0 outside it. The
        // first column must have 1 and the others 0: PRIMARY KEY (key, type) gives 1 and 2, so the
        // second column clears keyed.
        if (names.size() == 1) {
            keyed = sqlite3_column_int(info.get(), 5) == 1;
        } else if (sqlite3_column_int(info.get(), 5) != 0) {
            keyed = false;  // a key over several columns lets one name have several rows
        }
    }
    // An error in mid-list also ends the loop and must not pass for a table with fewer columns.
    if (result != SQLITE_DONE) {
        Fail("open");
    }
    std::vector<std::string> expected;
    for (const char* column : columns) {
        if (column != nullptr) {
            expected.emplace_back(column);
        }
    }
    if (names != expected || !keyed) {
        std::string found;
        for (const std::string& name : names) {
            found += (found.empty() ? "" : ", ") + name;
        }
        throw std::runtime_error("Cannot open preferences file '" + _path.string() + "': table " + table +
                                 " is laid out as (" + found + "), expected " + layout +
                                 "; move the file away to start with fresh settings");
    }
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::CheckIntegrity() const {
    // A damaged index reads stale rows and lets writes add duplicates without any error, so the whole
    // file (a handful of rows) is checked once.
    {
        // The argument 1 stops the check at the first problem; a sound file yields a single row
        // holding "ok".
        const Statement check = Prepare("PRAGMA integrity_check(1)");
        if (sqlite3_step(check.get()) != SQLITE_ROW) {
            Fail("open");
        }
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (verdict == nullptr || std::string_view(verdict) != "ok") {
            throw std::runtime_error("Cannot open preferences file '" + _path.string() +
                                     "': it is damaged (" + (verdict ? verdict : "") + ")");
        }
    }
    // A trigger could change what a write does.
    const Statement triggers = Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'");
    // count(*) yields a row even when it counts nothing, so any other result is an error.
    if (sqlite3_step(triggers.get()) != SQLITE_ROW) {
        Fail("open");
    }
    if (sqlite3_column_int(triggers.get(), 0) != 0) {
        throw std::runtime_error("Cannot open preferences file '" + _path.string() +
                                 "': it holds triggers; move the file away to start with fresh settings");
    }
}

// The returned Statement owns the handle: the constructor keeps some as members, while the checks
// and PendingNames let theirs go at the end of the scope. Errors are worded as a failure to open,
// whoever calls.
SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail("open");
    }
    return Statement(statement);
}

// The action completes "Cannot ... preferences file", so it may end in a preposition, as in "read
// 'volume' from". Call it before any other use of the connection, because the message describes
// the latest SQLite call.
void SqlitePreferenceStore::Fail(const std::string& action) const {
    throw std::runtime_error("Cannot " + action + " preferences file '" + _path.string() +
                             "': " + sqlite3_errmsg(_database.get()));
}

// Same wording as Fail, but a SaveError, so that SaveStatus can show the short reason instead of
// "write failed".
void SqlitePreferenceStore::FailWrite(const std::string& action) const {
    throw SaveError(
        "Cannot " + action + " preferences file '" + _path.string() + "': " + sqlite3_errmsg(_database.get()),
        ReasonOf(sqlite3_extended_errcode(_database.get())));
}

// Runs one write for a key: bind fills the parameters after the first and returns an SQLite code,
// and a failure at any stage ends in FailWrite. Texts and blobs are bound without copying, so the
// key and whatever bind refers to must live until this returns.
template <typename Bind>
void SqlitePreferenceStore::Change(sqlite3_stmt* statement, std::string_view key, const char* action,
                                   Bind bind) {
    StatementUse use(statement);
    int result = BindText(statement, 1, key);
    if (result == SQLITE_OK) {
        result = bind(statement);
    }
    if (result == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE) {
        return;
    }
    FailWrite(std::string(action) + " '" + std::string(key) + "' in");
}

// Runs _select for one key and passes the row to read. The result must own its data, since the row
// is reset on the way out, and read must not call Lookup again, because both would share the one
// statement. A missing key gives the fallback; an error reaches Fail, which throws, so no return
// follows it.
template <typename T, typename Read>
T SqlitePreferenceStore::Lookup(std::string_view key, T fallback, Read read) const {
    sqlite3_stmt* statement = _select.get();
    StatementUse use(statement);
    if (BindText(statement, 1, key) == SQLITE_OK) {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            return read(statement);
        }
        if (result == SQLITE_DONE) {
            return fallback;
        }
    }
    Fail("read '" + std::string(key) + "' from");
}

bool SqlitePreferenceStore::HasKey(std::string_view key) const {
    // The value is not looked at, so a key counts as present even when no getter could convert it.
    return Lookup(key, false, [](sqlite3_stmt*) { return true; });
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Lookup(key, defaultValue, [&](sqlite3_stmt* row) {
        std::optional<int> value;
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER:
                value = PreferenceValue::IntFrom(static_cast<std::int64_t>(sqlite3_column_int64(row, 1)));
                break;
            case SQLITE_FLOAT:
                value = PreferenceValue::IntFrom(sqlite3_column_double(row, 1));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:  // the same text, stored by a tool as bytes
                value = PreferenceValue::IntFrom(ColumnText(row, 1));
                break;
            default:
                break;
        }
        return value.value_or(defaultValue);
    });
}

void SqlitePreferenceStore::SetInt(std::string_view key, int value) {
    Change(_upsert.get(), key, "write", [&](sqlite3_stmt* statement) {
        int result = sqlite3_bind_int(statement, 2, IntType);
        return result == SQLITE_OK ? sqlite3_bind_int64(statement, 3, value) : result;
    });
}

float SqlitePreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    return Lookup(key, defaultValue, [&](sqlite3_stmt* row) {
        std::optional<float> value;
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_INTEGER:
                value = static_cast<float>(sqlite3_column_int64(row, 1));
                break;
            case SQLITE_FLOAT:
                // Every float written comes back exactly; a larger value can only come from outside.
                value = PreferenceValue::FloatFrom(sqlite3_column_double(row, 1));
                break;
            case SQLITE_TEXT:
            case SQLITE_BLOB:  // the same text, stored by a tool as bytes
                value = PreferenceValue::FloatFrom(ColumnText(row, 1));
                break;
            case SQLITE_NULL:
                // SQLite stores a NaN as NULL.
                if (HoldsType(row, FloatType)) {
                    value = std::numeric_limits<float>::quiet_NaN();
                }
                break;
            default:
                break;
        }
        return value.value_or(defaultValue);
    });
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    Change(_upsert.get(), key, "write", [&](sqlite3_stmt* statement) {
        int result = sqlite3_bind_int(statement, 2, FloatType);
        // For a NaN the value ends up NULL, and the type bound just above is the only trace from
        // which GetFloat can restore it.
        return result == SQLITE_OK ? sqlite3_bind_double(statement, 3, value) : result;
    });
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Lookup(key, std::string(defaultValue), [&](sqlite3_stmt* row) {
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_TEXT:
            case SQLITE_BLOB:  // the same text, stored by a tool as bytes
                return std::string(ColumnText(row, 1));
            case SQLITE_INTEGER:
                return PreferenceValue::TextFrom(static_cast<std::int64_t>(sqlite3_column_int64(row, 1)));
            case SQLITE_FLOAT:
                return PreferenceValue::TextFrom(sqlite3_column_double(row, 1));
            default:
                return std::string(defaultValue);
        }
    });
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Change(_upsert.get(), key, "write", [&](sqlite3_stmt* statement) {
        int result = sqlite3_bind_int(statement, 2, TextType);
        return result == SQLITE_OK ? BindText(statement, 3, value) : result;
    });
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    // Deleting a key that is not there succeeds too, as the statement finishes without touching a
    // row.
    Change(_delete.get(), key, "delete", [](sqlite3_stmt*) { return SQLITE_OK; });
}

// Clears the preferences only; rows in pending_files stay, so a commit that is not finished can
// still be completed.
void SqlitePreferenceStore::DeleteAll() {
    StatementUse use(_deleteAll.get());
    if (sqlite3_step(_deleteAll.get()) != SQLITE_DONE) {
        FailWrite("clear");
    }
}

std::optional<std::string> SqlitePreferenceStore::Pending(std::string_view name) const {
    // Skips the query when nothing waits. A count that is too high costs only a lookup, but a
    // wrong zero would hide newer contents, so _pendingCount must not fall below the real number
    // of rows.
    if (_pendingCount == 0) {
        return std::nullopt;
    }
    sqlite3_stmt* statement = _selectPending.get();
    StatementUse use(statement);
    if (BindText(statement, 1, name) == SQLITE_OK) {
        int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) {
            const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
            // SQLite returns a null pointer for a blob of length zero, so an existing row with
            // null data means an empty file, which differs from nullopt, no pending change.
            return data != nullptr ? std::string(data, size) : std::string();
        }
        if (result == SQLITE_DONE) {
            return std::nullopt;
        }
    }
    Fail("read pending '" + std::string(name) + "' from");
}

std::vector<std::string> SqlitePreferenceStore::PendingNames() const {
    Statement statement = Prepare("SELECT name FROM pending_files ORDER BY name");
    std::vector<std::string> names;
    int result;
    while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
        names.emplace_back(ColumnText(statement.get(), 0));
    }
    // A list cut short by an error is not returned, as the constructor would take its size for the
    // pending count.
    if (result != SQLITE_DONE) {
        Fail("read");
    }
    return names;
}

void SqlitePreferenceStore::Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) {
    sqlite3* database = _database.get();
    // IMMEDIATE: takes the write lock at once, so the transaction cannot fail halfway on a busy file.
    if (sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        FailWrite("commit to");
    }
    try {
        for (const FloatChange& change : floats) {
            SetFloat(change.key, change.value);
        }
        for (const PendingRow& row : rows) {
            Change(_upsertPending.get(), row.name, "write pending", [&](sqlite3_stmt* statement) {
                // A null pointer would bind NULL, not an empty row.
                const char* data = row.contents.data() != nullptr ? row.contents.data() : "";
                return sqlite3_bind_blob64(statement, 2, data, row.contents.size(), SQLITE_STATIC);
            });
        }
        if (sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            FailWrite("commit to");
        }
    } catch (...) {
        // Nothing of the transaction stays; after a failed COMMIT SQLite may have rolled back already.
        if (!sqlite3_get_autocommit(database)) {
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        throw;
    }
    // An upper bound (a row may have been replaced); MarkDone counts again.
    _pendingCount += static_cast<int>(rows.size());
}

void SqlitePreferenceStore::MarkDone(std::string_view name) {
    Change(_deletePending.get(), name, "mark done", [](sqlite3_stmt*) { return SQLITE_OK; });
    // The row is already gone, so a failed recount is not reported: _pendingCount keeps its old
    // value, which is too high at worst. Staging one name twice adds 2 for a single row, and the
    // recount after its deletion corrects that to 0.
    sqlite3_stmt* count = nullptr;
    if (sqlite3_prepare_v2(_database.get(), "SELECT count(*) FROM pending_files", -1, &count, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
        _pendingCount = sqlite3_column_int(count, 0);
    }
    // Accepts nullptr, so it also covers a prepare that failed.
    sqlite3_finalize(count);
    // The pages of the file's contents are not read again: give the cache's memory back rather than
    // keep a catalogue's size of it for the rest of the run.
    sqlite3_db_release_memory(_database.get());
}

}  // namespace Engine
