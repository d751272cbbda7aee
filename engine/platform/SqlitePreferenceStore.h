#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences kept in one SQLite database file, table prefs (key, type, value) with type 0 for ints,
// 1 for floats (as REAL) and 2 for texts. Every Set and Delete is a single statement, so its own
// transaction, and is on disk when it returns.
// Every function throws std::runtime_error naming the file and SQLite's message when the database fails,
// reads included (e.g. on a damaged file).
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the file, creating it and the table when missing. The directory must exist. Throws when the
    // file holds a prefs table of another layout (say without its primary key, which would read stale rows).
    explicit SqlitePreferenceStore(std::filesystem::path path);
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;
    ~SqlitePreferenceStore() override;

    bool HasKey(std::string_view key) const override;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    void SetInt(std::string_view key, int value) override;

    // NaN comes back as a NaN, though not necessarily with the same bits.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;

    std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
    void SetString(std::string_view key, std::string_view value) override;

    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const std::filesystem::path& Path() const { return _path; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Statement Prepare(const char* sql) const;
    // Throws std::runtime_error unless the prefs table has the layout this store writes.
    void CheckSchema() const;
    // Runs a statement that returns no rows, with the key bound as ?1 and extra bindings done by bind.
    template <typename Bind>
    void Change(sqlite3_stmt* statement, std::string_view key, const char* action, Bind bind);
    // Calls read with the statement on the key's row and returns its result, or the fallback when the key
    // is missing.
    template <typename T, typename Read>
    T Lookup(std::string_view key, T fallback, Read read) const;
    // Throws the error SQLite last reported, e.g. Fail("open").
    [[noreturn]] void Fail(const std::string& action) const;

    std::filesystem::path _path;
    // Declared before the statements, so it is closed after they are finalized.
    std::unique_ptr<sqlite3, DatabaseCloser> _database;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
};

}  // namespace Engine
