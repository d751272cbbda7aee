#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FileSystem;

// A float preference written as part of a commit.
struct FloatChange {
    std::string key;
    float value = 0;
};

// What a change of a file's end only applies to: a file whose first `keep` bytes hash (ContentHash)
// to `keepHash`.
struct FileTail {
    std::uint64_t keep = 0;
    std::uint64_t keepHash = 0;
};

// A file's new contents, written as part of a commit: the whole file, or with `tail` set the bytes
// from `tail->keep` on.
struct FileChange {
    std::string name;
    std::string contents;
    std::optional<FileTail> tail = std::nullopt;
};

// A row of the journal as a store keeps it: a file's name and its pending contents, which hold a
// change of the file's end in a form of their own (see PreferenceStore::PendingContents).
struct PendingRow {
    std::string_view name;
    std::string_view contents;
};

// Persistent key-value settings holding ints, floats and texts.
// Every Set and Delete takes effect at once; there is no separate save step. A store kept on disk
// throws std::runtime_error when a write fails.
// A value is read by its key whatever type it was stored as, converted to the type asked for (a text
// holding a number reads as that number); a missing key or a value that does not convert gives the
// default.
//
// The store is also the journal that makes a change of preferences and files one commit point (Commit):
// the new contents of the files are kept in the store, with the preference changes, until the files
// have been replaced.
class PreferenceStore {
public:
    // The store's file in the data directory.
    static constexpr const char* storeFileName = "prefs.sqlite";

    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;

    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Writes the floats and records the files' contents as pending, in one transaction; then replaces
    // each file (or its end, for a change with a tail) through `files` and marks it done. Once the
    // transaction is in, the change holds: a file that could not be replaced stays pending, Pending gives its
    // contents and FinishPending writes it later (at the next start). Throws when the transaction fails, and
    // then nothing has changed (the failure is noted in Platform::Saves() too). Returns false when a file
    // could not be replaced (the failure is noted in Platform::Saves()), true when everything is on disk.
    bool Commit(std::span<const FloatChange> floats, std::span<const FileChange> changes, FileSystem& files);

    // Why a pending file may not be written (its name is not a file of the game, its contents would not
    // load); empty when it may.
    using PendingCheck = std::function<std::string(const std::string& name, const std::string& contents)>;

    // Writes every pending file that passes `check` (every one without a check) and marks it done;
    // returns how many were written. A change of a file's end is checked as the whole file it makes, and
    // only when the file still starts as the change expects. A file that cannot be written stays pending
    // (the failure is noted in Platform::Saves()); one that fails either check is set aside, with a
    // warning naming the store, the file and the reason.
    int FinishPending(FileSystem& files, const PendingCheck& check = {});

    // Takes a pending file out of the pending ones, never to be written: its name, the reason and its
    // contents are kept in the store under the first free key "setAsideSave<N>" (N from 1). Throws
    // when the store cannot be written.
    void SetAside(const std::string& name, const std::string& reason);
    // The key SetAside chose last; empty before.
    const std::string& LastSetAside() const { return _lastSetAside; }

    // The contents a commit left pending for the file, if any: newer than the file itself. A change of
    // the file's end is made whole from the file; throws std::runtime_error naming the file when it
    // does not start as the change expects.
    std::optional<std::string> PendingContents(std::string_view name, const FileSystem& files) const;

    // The journal's row for the file, if any, as kept (for a change of the file's end, not the file's
    // contents: see PendingContents).
    virtual std::optional<std::string> Pending(std::string_view name) const = 0;
    virtual std::vector<std::string> PendingNames() const = 0;

protected:
    // The transaction of Commit: all or nothing. Throws when it fails.
    virtual void Stage(std::span<const FloatChange> floats, std::span<const PendingRow> rows) = 0;
    // Forgets the pending contents of the file. Throws when it fails.
    virtual void MarkDone(std::string_view name) = 0;

private:
    bool Replace(const FileChange& change, FileSystem& files);

    std::string _lastSetAside;
};

}  // namespace Engine
