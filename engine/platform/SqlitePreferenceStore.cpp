#include "engine/platform/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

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
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement;
};

bool HoldsType(sqlite3_stmt* row, ValueType type) {
    return sqlite3_column_type(row, 0) == SQLITE_INTEGER && sqlite3_column_int(row, 0) == type;
}

}  // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* database) const {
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
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    // Also the first read of an existing file, so a damaged one fails here.
    if (sqlite3_exec(
            database,
            "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
            nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail("open");
    }
    CheckSchema();
    _select = Prepare("SELECT type, value FROM prefs WHERE key = ?1");
    _upsert = Prepare("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    _deleteAll = Prepare("DELETE FROM prefs");
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

void SqlitePreferenceStore::CheckSchema() const {
    // A table of another layout would read stale or foreign rows: its key must be the primary key (so a
    // write replaces the row), and no trigger may change what a write does.
    std::string columns;
    {
        const Statement info = Prepare("PRAGMA table_info(prefs)");
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(info.get())) == SQLITE_ROW) {
            const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
            columns +=
                std::string(name ? name : "") + (sqlite3_column_int(info.get(), 5) == 1 ? "*" : "") + ",";
        }
        if (result != SQLITE_DONE) {
            Fail("open");
        }
    }
    // A damaged index reads stale rows and lets writes add duplicates without any error, so the whole
    // file (a handful of rows) is checked once.
    {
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
    const Statement triggers = Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'");
    if (sqlite3_step(triggers.get()) != SQLITE_ROW) {
        Fail("open");
    }
    if (columns != "key*,type,value," || sqlite3_column_int(triggers.get(), 0) != 0) {
        throw std::runtime_error("Cannot open preferences file '" + _path.string() +
                                 "': its table prefs is not laid out as (key primary key, type, value) "
                                 "without triggers");
    }
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(_database.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail("open");
    }
    return Statement(statement);
}

void SqlitePreferenceStore::Fail(const std::string& action) const {
    throw std::runtime_error("Cannot " + action + " preferences file '" + _path.string() +
                             "': " + sqlite3_errmsg(_database.get()));
}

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
    Fail(std::string(action) + " '" + std::string(key) + "' in");
}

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
    return Lookup(key, false, [](sqlite3_stmt*) { return true; });
}

int SqlitePreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return Lookup(key, defaultValue, [&](sqlite3_stmt* row) {
        if (!HoldsType(row, IntType) || sqlite3_column_type(row, 1) != SQLITE_INTEGER) {
            return defaultValue;
        }
        sqlite3_int64 value = sqlite3_column_int64(row, 1);
        bool fits = value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(value) : defaultValue;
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
        if (!HoldsType(row, FloatType)) {
            return defaultValue;
        }
        switch (sqlite3_column_type(row, 1)) {
            case SQLITE_FLOAT: {
                double value = sqlite3_column_double(row, 1);
                // Every float written comes back exactly; a larger value can only come from outside.
                bool fits = !std::isfinite(value) || std::fabs(value) <= std::numeric_limits<float>::max();
                return fits ? static_cast<float>(value) : defaultValue;
            }
            case SQLITE_NULL:
                // SQLite stores a NaN as NULL.
                return std::numeric_limits<float>::quiet_NaN();
            default:
                return defaultValue;
        }
    });
}

void SqlitePreferenceStore::SetFloat(std::string_view key, float value) {
    Change(_upsert.get(), key, "write", [&](sqlite3_stmt* statement) {
        int result = sqlite3_bind_int(statement, 2, FloatType);
        return result == SQLITE_OK ? sqlite3_bind_double(statement, 3, value) : result;
    });
}

std::string SqlitePreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return Lookup(key, std::string(defaultValue), [&](sqlite3_stmt* row) {
        if (!HoldsType(row, TextType) || sqlite3_column_type(row, 1) != SQLITE_TEXT) {
            return std::string(defaultValue);
        }
        // The text first, then its length in that encoding.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, 1));
        return text != nullptr ? std::string(text, size) : std::string();
    });
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    Change(_upsert.get(), key, "write", [&](sqlite3_stmt* statement) {
        int result = sqlite3_bind_int(statement, 2, TextType);
        return result == SQLITE_OK ? BindText(statement, 3, value) : result;
    });
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    Change(_delete.get(), key, "delete", [](sqlite3_stmt*) { return SQLITE_OK; });
}

void SqlitePreferenceStore::DeleteAll() {
    StatementUse use(_deleteAll.get());
    if (sqlite3_step(_deleteAll.get()) != SQLITE_DONE) {
        Fail("clear");
    }
}

}  // namespace Engine
