#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences kept in one SQLite database file, table prefs (key, type, value) with type 0 for ints,
// 1 for floats (as REAL) and 2 for texts; values are read by the type of the value itself, whatever
// the type column says. Every Set and Delete is a single statement, so its own transaction, and is on
// disk when it returns. The journal of Commit is the table pending_files (name, contents).
// Every function throws std::runtime_error naming the file and SQLite's message when the database fails,
// reads included (e.g. on a damaged file); a failed write throws a SaveError.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Opens the file, creating it and the tables when missing. The directory must exist. Throws, naming
    // the file, for tables laid out otherwise than this store writes them (they would read wrongly).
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

    std::optional<std::string> Pending(std::string_view name) const override;
    std::vector<std::string> PendingNames() const override;

    const std::filesystem::path& Path() const { return _path; }

protected:
    void Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) override;
    void MarkDone(std::string_view name) override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    Statement Prepare(const char* sql) const;
    // Throws std::runtime_error, naming the file, when it is damaged or holds triggers.
    void CheckIntegrity() const;
    // Runs a statement that returns no rows, with the key bound as ?1 and extra bindings done by bind.
    template <typename Bind>
    void Change(sqlite3_stmt* statement, std::string_view key, const char* action, Bind bind);
    // Calls read with the statement on the key's row and returns its result, or the fallback when the key
    // is missing.
    template <typename T, typename Read>
    T Lookup(std::string_view key, T fallback, Read read) const;
    // Throws the error SQLite last reported, e.g. Fail("open"); a SaveError for a failed write.
    [[noreturn]] void Fail(const std::string& action) const;
    [[noreturn]] void FailWrite(const std::string& action) const;
    // Throws unless the table has exactly these columns, the first its primary key.
    void CheckTable(const char* table, const char* const (&columns)[3], const char* layout) const;
    void Execute(const char* sql, const char* action);

    std::filesystem::path _path;
    // Declared before the statements, so it is closed after they are finalized.
    std::unique_ptr<sqlite3, DatabaseCloser> _database;
    Statement _select;
    Statement _upsert;
    Statement _delete;
    Statement _deleteAll;
    Statement _selectPending;
    Statement _upsertPending;
    Statement _deletePending;
    // Rows of pending_files, so that the common case, none, asks nothing of the database.
    int _pendingCount = 0;
};

}  // namespace Engine
