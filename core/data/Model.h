#pragma once

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/data/Item.h"
#include "engine/platform/ContentHash.h"
#include "engine/platform/JsonNesting.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/scene/Assets.h"

namespace Core::Data {

// A copy of a record for loads served from the last read of an unchanged file. Records it holds by
// `std::shared_ptr<const R>` are shared with the original: no one changes them.
template <class T>
std::shared_ptr<T> CopyOf(const T& record) {
    return std::make_shared<T>(record);
}

// Lets records read back or parsed share the read-only records they hold where these are alike. None by
// default; a record that holds others overloads it next to its class (found by argument-dependent
// lookup).
template <class T>
void ShareRecords(std::vector<std::shared_ptr<T>>&) {}

// An ordered catalogue of records, authored with the game and saved as "<asset name>.json" in the data
// directory. Load replaces the list from the file (every record a new object, but for those still as the file
// holds them when the file is unchanged since the last load or save: these are kept) or, with no file, from
// the authored catalogue of the same name; Save writes the list. A caller that changes a catalogue loads
// it, changes it and saves it in one call.
//
// A save of a file this catalogue last read or wrote, still as it left it, writes only the file's end
// from the first changed record on (an added order: the order), through the preference store's journal
// (PreferenceStore::Commit), so a crash in between is mended at the next start. Other saves write the
// whole file.
//
// The authored catalogue is found with Engine::Assets under type Model<T>; content registers it there.
//
// A change of progress that also moves cash (a reward, a purchase) is saved with SaveWith: the cash and
// the file's new contents are one commit point in the preference store (PreferenceStore::Commit), and
// Load reads contents a commit left pending before the file itself. A file that has not changed since
// this catalogue last read or wrote it (same stamp) is not read and parsed again.
//
// A file is refused (naming file, entry and member) when it is larger than maxFileBytes, holds more than
// maxEntries entries, repeats a name (unless the record's names may repeat, `namesMayRepeat`) or leaves
// a template reference (a model) unset.
template <class... Catalogues>
void SaveTogether(std::span<const Engine::FloatChange> floats, const Catalogues&... catalogues);

// A whole save passes a catalogue's text through the heap some three times over (the text, the store's
// copy of it and its pages), freed again at once. The allocator would keep that memory for the rest of
// the run, in holes between live blocks; hand the free pages back to the system instead, after a save of
// `bytes` large enough for it to matter (a trim walks the whole heap).
inline void GiveBackFreedMemory(std::size_t bytes) {
#if defined(__GLIBC__)
    if (bytes >= std::size_t{64} << 10) {
        ::malloc_trim(0);
    }
#endif
    (void)bytes;
}

template <class T>
class Model {
    static_assert(std::is_base_of_v<Item, T>);

    static constexpr std::size_t EntryLimit() {
        if constexpr (requires { T::maxCatalogueEntries; }) {
            return T::maxCatalogueEntries;
        } else {
            return 64;
        }
    }
    static constexpr bool NamesMayRepeat() {
        if constexpr (requires { T::namesMayRepeat; }) {
            return T::namesMayRepeat;
        } else {
            return false;
        }
    }

public:
    using Entry = std::shared_ptr<T>;
    using List = std::vector<Entry>;

    static inline const std::string fileExtension = "json";
    // The largest file read: 64 MiB, some 100,000 orders.
    static constexpr std::size_t maxFileBytes = std::size_t{64} << 20;
    // The most entries a file may hold: 64 for the shop's catalogues and the raw stones (each stone is
    // on the wheel at once), the record's own number where it sets one (the orders).
    static constexpr std::size_t maxEntries = EntryLimit();

    explicit Model(std::string assetName, List authored = {})
        : _assetName(std::move(assetName)), _list(std::make_shared<List>(std::move(authored))) {}
    virtual ~Model() = default;
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // When set, the catalogue never touches its file: it serves its authored entries with whatever
    // changes the run makes to them.
    bool useForSaveResourcesOnly = false;

    const std::string& assetName() const { return _assetName; }
    std::string FileName() const { return _assetName + "." + fileExtension; }
    std::string GetDataPath() const { return (Engine::Platform::Files().Root() / FileName()).string(); }

    // Throws std::runtime_error (naming the file) when the change could not be saved; the previous file
    // is then left as it was. A change that went through the journal holds once the journal has it:
    // when only the file could not be brought up to date, Load reads the journal's contents and the next
    // start writes the file. Failures are noted in Engine::Platform::Saves().
    void Save() const {
        if (useForSaveResourcesOnly) {
            return;
        }
        Engine::FileSystem& files = Engine::Platform::Files();
        Engine::PreferenceStore& store = Engine::Platform::Preferences();
        const bool pending = store.Pending(FileName()).has_value();
        if (!pending && _read && _read->sameText && SameText(*_list, _read->records) &&
            CurrentStamp() == _read->stamp) {
            return;  // the file holds exactly this already
        }
        std::optional<Engine::FileChange> tail = pending ? std::nullopt : TailChange();
        if (pending || tail) {
            // A tail is written in place, which only the journal makes safe. Pending contents are newer
            // than the file but older than this save: replace them too, so they cannot come back.
            Engine::FileChange change = tail ? std::move(*tail) : Engine::FileChange{FileName(), Text()};
            const bool written = store.Commit({}, std::span(&change, 1), files);
            const std::size_t bytes = change.contents.size();
            std::string().swap(change.contents);
            Remember(written);
            GiveBackFreedMemory(bytes);
            return;
        }
        std::string contents = Text();
        try {
            files.Write(FileName(), contents);
        } catch (const std::exception& error) {
            Forget();
            Engine::Platform::Saves().NoteFailure(error);
            throw;
        }
        Engine::Platform::Saves().NoteSuccess(FileName());
        // Not held while the records are copied: a long-played catalogue's text is as large as they are.
        const std::size_t bytes = contents.size();
        std::string().swap(contents);
        Remember(true);
        GiveBackFreedMemory(bytes);
    }

    // Saves the catalogue together with the float preferences (the cash) as one commit point: after a
    // crash or a failed write either both hold or neither. Throws when nothing took effect (the failure
    // is noted in Engine::Platform::Saves()). When only the file could not be replaced, the change
    // still holds: Load reads the pending contents and the file is written at the next start.
    void SaveWith(std::span<const Engine::FloatChange> floats) const { SaveTogether(floats, *this); }

    // The file's new contents (or end) for a commit of several catalogues (SaveTogether); nullopt for a
    // catalogue that never touches its file.
    std::optional<Engine::FileChange> ChangeToSave() const {
        if (useForSaveResourcesOnly) {
            return std::nullopt;
        }
        if (!Engine::Platform::Preferences().Pending(FileName())) {
            if (std::optional<Engine::FileChange> tail = TailChange()) {
                return tail;
            }
        }
        return Engine::FileChange{FileName(), Text()};
    }
    // After the commit of ChangeToSave's contents: the file now holds them, when `written`.
    void Committed(bool written) const {
        if (!useForSaveResourcesOnly) {
            Remember(written);
        }
    }

    // Throws std::runtime_error naming the file and the problem when the file cannot be read, is not
    // valid JSON, does not fit the records or names an unknown asset, or when there is no file and no
    // authored catalogue of this name. The list is left as it was then, and the file untouched.
    void Load() {
        if (useForSaveResourcesOnly) {
            return;
        }
        Engine::FileSystem& files = Engine::Platform::Files();
        if (std::optional<std::string> pending =
                Engine::Platform::Preferences().PendingContents(FileName(), files)) {
            ReadFile(Parse(*pending));
            return;
        }
        const std::optional<Engine::FileStamp> stamp = files.Stamp(FileName());
        if (stamp && _read && _read->stamp == *stamp) {
            Refresh(_read->records);
            return;
        }
        const std::optional<std::string> text = stamp ? files.Read(FileName()) : std::nullopt;
        if (!text) {
            auto authored = Engine::Assets::Find<Model<T>>(_assetName);
            if (!authored) {
                throw std::runtime_error("no saved file " + FileName() + " and no authored catalogue \"" +
                                         _assetName + "\"");
            }
            _list = authored->_list;
            return;
        }
        ReadFile(Parse(*text));
        // The stamp from before the read: if the file changed in between, the next Load reads it again.
        _read = ReadFileState{*stamp, *Copy(*_list), false, *_list, {}};
        try {
            _read->sameText = Text() == *text;
            if (_read->sameText) {
                _read->extents = std::move(_extents);
            }
        } catch (const std::exception&) {
            // Only a shortcut: the next save writes the whole file.
        }
        ForgetWritten();
    }

    // Throws std::runtime_error naming the file and the problem when `text` would not load as this
    // catalogue's file (the checks of Load); changes nothing.
    void CheckText(const std::string& text) const {
        List records;
        try {
            ReadList(Parse(text), records);
        } catch (const JsonFormatError& e) {
            throw std::runtime_error(FileName() + ": " + e.what());
        }
    }

    // The entry at an index drawn uniformly with the shared random generator; the list must not be empty.
    Entry GetRandom() const {
        if (_list->empty()) {
            throw std::out_of_range(_assetName + ": GetRandom on an empty catalogue");
        }
        return (*_list)[static_cast<std::size_t>(Engine::Random::Shared().Range(0, Count()))];
    }
    Entry GetLast() const {
        if (_list->empty()) {
            throw std::out_of_range(_assetName + ": GetLast on an empty catalogue");
        }
        return _list->back();
    }
    Entry Get(int itemId) const {
        if (itemId < 0 || itemId >= Count()) {
            throw std::out_of_range(_assetName + ": no entry at index " + std::to_string(itemId));
        }
        return (*_list)[static_cast<std::size_t>(itemId)];
    }
    // The first entry with exactly this name, or nullptr.
    Entry Get(std::string_view itemName) const {
        for (const Entry& e : *_list) {
            if (e->name == itemName) {
                return e;
            }
        }
        return nullptr;
    }

    // The live list, not a copy.
    List& All() { return *_list; }
    const List& All() const { return *_list; }
    // Makes `list` this catalogue's list: the same list object, shared with whoever else holds it.
    void Fill(std::shared_ptr<List> list) { _list = list ? std::move(list) : std::make_shared<List>(); }
    void Fill(List list) { _list = std::make_shared<List>(std::move(list)); }
    std::shared_ptr<List> SharedList() const { return _list; }
    void Add(Entry item) { _list->push_back(std::move(item)); }
    int Count() const { return static_cast<int>(_list->size()); }

    // The file's contents: "useForSaveResourcesOnly" first (false in every written file, since a
    // catalogue with the flag set never writes), then "list".
    void WriteJson(Json& out) const {
        out["useForSaveResourcesOnly"] = useForSaveResourcesOnly;
        Json list = Json::array();
        for (const Entry& e : *_list) {
            Json entry = Json::object();
            e->WriteJson(entry);
            list.push_back(std::move(entry));
        }
        out["list"] = std::move(list);
    }

    // Replaces flag and list from `in`; throws JsonFormatError and leaves both as they were on bad input.
    void ReadJson(const Json& in) {
        auto fresh = std::make_shared<List>();
        ReadList(in, *fresh);
        bool flag = false;
        JsonFields::Read(in, "useForSaveResourcesOnly", flag);
        useForSaveResourcesOnly = flag;
        _list = std::move(fresh);
    }

private:
    // Where one record's text ends in the file (the byte after it) and the file's hash (ContentHash) up
    // to there.
    struct Extent {
        std::uint64_t end = 0;
        std::uint64_t hash = 0;
    };

    // The file as this catalogue last read or wrote it: its stamp, its records as read from it (held by
    // no list) and whether they are written as the file's very text, and then where each one's text ends.
    struct ReadFileState {
        Engine::FileStamp stamp;
        List records;
        bool sameText = false;
        // The entries this catalogue made from `records`, by index: the only ones a load may keep.
        List served;
        std::vector<Extent> extents;
    };

    const char* Header() const {
        return useForSaveResourcesOnly ? R"({"useForSaveResourcesOnly":true,"list":[)"
                                       : R"({"useForSaveResourcesOnly":false,"list":[)";
    }

    // Whether the entry writes as the file's record at its index; notes that record for the read-back.
    bool WritesAsRead(std::size_t i) const {
        const Entry& entry = (*_list)[i];
        if (_read && i < _read->records.size() && entry && _read->records[i] &&
            JsonFields::SameTextFields(*entry, *_read->records[i], T::FileFields())) {
            _from[i] = _read->records[i];
            return true;
        }
        return false;
    }

    // Appends the records from index `first` on and the list's end to `out`, which ends at `offset` of
    // the file with the file's hash `hash` there; notes where each record ends.
    void WriteRecords(std::size_t first, std::string& out, std::uint64_t offset, std::uint64_t hash) const {
        const std::size_t base = out.size();
        for (std::size_t i = first; i < _list->size(); ++i) {
            const std::size_t start = out.size();
            if (i > 0) {
                out += ',';
            }
            WritesAsRead(i);
            (*_list)[i]->WriteText(out);
            hash = Engine::ContentHash::Extend(hash, std::string_view(out).substr(start));
            _extents.push_back({offset + (out.size() - base), hash});
        }
        out += "]}";
    }

    // WriteJson's object as `dump()` writes it, written straight from the records.
    std::string Text() const {
        std::string out;
        out.reserve(_textCapacity);
        out += Header();
        _from.assign(_list->size(), nullptr);
        _extents.clear();
        _extents.reserve(_list->size());
        WriteRecords(0, out, out.size(), Engine::ContentHash::Of(out));
        // Room for the next save of a catalogue that grows by an entry or so.
        _textCapacity = out.size() + out.size() / 16 + 1024;
        return out;
    }

    // The change of the file's end from the first record that is no longer as the file holds it; nullopt
    // when the file is not known to be this catalogue's last text.
    std::optional<Engine::FileChange> TailChange() const {
        if (useForSaveResourcesOnly || !_read || !_read->sameText ||
            _read->extents.size() != _read->records.size() || CurrentStamp() != _read->stamp) {
            return std::nullopt;
        }
        _from.assign(_list->size(), nullptr);
        const std::size_t common = std::min(_list->size(), _read->records.size());
        std::size_t first = 0;
        while (first < common && WritesAsRead(first)) {
            ++first;
        }
        _extents.assign(_read->extents.begin(), _read->extents.begin() + static_cast<std::ptrdiff_t>(first));
        _extents.reserve(_list->size());
        const std::string_view header = Header();
        Engine::FileTail tail;
        tail.keep = first == 0 ? header.size() : _read->extents[first - 1].end;
        tail.keepHash = first == 0 ? Engine::ContentHash::Of(header) : _read->extents[first - 1].hash;
        std::string out;
        WriteRecords(first, out, tail.keep, tail.keepHash);
        return Engine::FileChange{FileName(), std::move(out), tail};
    }

    void ForgetWritten() const {
        List().swap(_from);
        std::vector<Extent>().swap(_extents);
    }

    // The records reading the last Text() or TailChange() back gives, each a new object but for those
    // taken from the file's: nullopt when the text would not read back (a value a field's rule refuses).
    std::optional<List> ReadBack() const {
        if (_from.size() != _list->size() || _extents.size() != _list->size()) {
            return std::nullopt;
        }
        List records;
        records.reserve(_list->size());
        for (std::size_t i = 0; i < _list->size(); ++i) {
            if (_from[i]) {
                records.push_back(_from[i]);
                continue;
            }
            const Entry& entry = (*_list)[i];
            auto record = std::make_shared<T>();
            if (!JsonFields::ReadBackFields(*entry, *record, T::FileFields())) {
                return std::nullopt;
            }
            records.push_back(std::move(record));
        }
        return records;
    }

    // Brings the list back to `records` (the file's), keeping each entry that still holds what its
    // record there holds (the same nested records) and copying the others; the list object itself
    // stays when every entry does.
    void Refresh(const List& records) {
        const List& list = *_list;
        const List& served = _read->served;
        const auto keep = [&](std::size_t i) {
            return i < list.size() && i < served.size() && list[i] && list[i] == served[i] && records[i] &&
                   JsonFields::SameObjectsFields(*list[i], *records[i], T::FileFields());
        };
        std::size_t same = 0;
        const std::size_t common = std::min(list.size(), records.size());
        while (same < common && keep(same)) {
            ++same;
        }
        if (same == records.size() && list.size() == records.size()) {
            return;
        }
        auto fresh = std::make_shared<List>();
        fresh->reserve(records.size());
        fresh->assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(same));
        for (std::size_t i = same; i < records.size(); ++i) {
            fresh->push_back(keep(i) ? list[i] : records[i] ? CopyOf(*records[i]) : nullptr);
        }
        _list = std::move(fresh);
        _read->served = *_list;
    }

    static std::shared_ptr<List> Copy(const List& records) {
        auto copy = std::make_shared<List>();
        copy->reserve(records.size());
        for (const Entry& record : records) {
            copy->push_back(record ? CopyOf(*record) : nullptr);
        }
        return copy;
    }

    Json Parse(const std::string& text) const {
        if (text.size() > maxFileBytes) {
            throw std::runtime_error(FileName() + ": " + std::to_string(text.size()) +
                                     " bytes, more than the " + std::to_string(maxFileBytes) +
                                     " a catalogue may hold");
        }
        try {
            Engine::JsonNesting::Check(text);
            return Json::parse(text);
        } catch (const Json::exception& e) {
            throw std::runtime_error(FileName() + ": not valid JSON: " + e.what());
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(FileName() + ": not valid JSON: " + e.what());
        }
    }

    // Replaces the list from the file's JSON; leaves it as it was when the JSON does not fit.
    void ReadFile(const Json& in) {
        try {
            auto fresh = std::make_shared<List>();
            ReadList(in, *fresh);
            ShareRecords(*fresh);
            _list = std::move(fresh);
        } catch (const JsonFormatError& e) {
            throw std::runtime_error(FileName() + ": " + e.what());
        }
    }

    // After a save: the file now holds the list's text, when `written`.
    void Remember(bool written) const {
        List served = _read ? std::move(_read->served) : List{};
        Forget();
        if (!written) {
            ForgetWritten();
            return;
        }
        try {
            // Not the list itself: what is written can read back otherwise (unset records). The records
            // as the text reads back; when it would not, or be written otherwise, the next Load reads it.
            std::optional<List> records = ReadBack();
            List from = std::move(_from);
            std::vector<Extent> extents = std::move(_extents);
            ForgetWritten();
            if (!records) {
                return;
            }
            ShareRecords(*records);
            // Entries made from a record the new state keeps stay its own.
            served.resize(records->size());
            for (std::size_t i = 0; i < served.size(); ++i) {
                if ((*records)[i] != from[i]) {
                    served[i] = nullptr;
                }
            }
            if (std::optional<Engine::FileStamp> stamp = Engine::Platform::Files().Stamp(FileName())) {
                _read =
                    ReadFileState{*stamp, std::move(*records), true, std::move(served), std::move(extents)};
            }
        } catch (const std::exception&) {
            // Only a shortcut: the next Load reads the file.
        }
    }

    static bool SameText(const List& a, const List& b) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i] &&
                (!a[i] || !b[i] || !JsonFields::SameTextFields(*a[i], *b[i], T::FileFields()))) {
                return false;
            }
        }
        return true;
    }
    void Forget() const { _read.reset(); }

    // The file's stamp; nullopt also when it cannot be taken (the write that follows reports why).
    std::optional<Engine::FileStamp> CurrentStamp() const {
        try {
            return Engine::Platform::Files().Stamp(FileName());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    static void ReadList(const Json& in, List& out) {
        if (!in.is_object()) {
            throw JsonFormatError("the file must hold a JSON object");
        }
        const auto it = in.find("list");
        if (it == in.end() || it->is_null()) {
            return;
        }
        if (!it->is_array()) {
            throw JsonFormatError("member \"list\" must be an array");
        }
        if (it->size() > maxEntries) {
            throw JsonFormatError(std::to_string(it->size()) + " entries, more than the " +
                                  std::to_string(maxEntries) + " a catalogue may hold");
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json& entry = (*it)[i];
            if (!entry.is_object()) {
                throw JsonFormatError("list entry " + std::to_string(i) + " must be an object");
            }
            auto record = std::make_shared<T>();
            try {
                record->ReadJson(entry);
            } catch (const JsonFormatError& e) {
                throw JsonFormatError("list entry " + std::to_string(i) + ": " + e.what());
            }
            if (const std::string_view unset = JsonFields::UnsetTemplate(*record, T::FileFields());
                !unset.empty()) {
                throw JsonFormatError("list entry " + std::to_string(i) + ": member \"" + std::string(unset) +
                                      "\" must name a template, not be null or missing");
            }
            if constexpr (!NamesMayRepeat()) {
                for (std::size_t j = 0; j < out.size(); ++j) {
                    if (out[j]->name == record->name) {
                        throw JsonFormatError("list entry " + std::to_string(i) + ": member \"name\" \"" +
                                              record->name + "\" repeats list entry " + std::to_string(j));
                    }
                }
            }
            out.push_back(std::move(record));
        }
    }

    std::string _assetName;
    std::shared_ptr<List> _list;
    mutable std::optional<ReadFileState> _read;
    // What the last Text() or TailChange() wrote: for each record the file's record it writes as (null
    // when none), and where each record ends in the file it makes.
    mutable List _from;
    mutable std::vector<Extent> _extents;
    mutable std::size_t _textCapacity = 1024;
};

// Saves the catalogues together with the float preferences as one commit point, as SaveWith does for
// one: after a crash or a failed write either all of it holds or none. Throws when nothing took effect.
template <class... Catalogues>
void SaveTogether(std::span<const Engine::FloatChange> floats, const Catalogues&... catalogues) {
    std::vector<Engine::FileChange> changes;
    (
        [&] {
            if (std::optional<Engine::FileChange> change = catalogues.ChangeToSave()) {
                changes.push_back(std::move(*change));
            }
        }(),
        ...);
    const bool written = Engine::Platform::Preferences().Commit(floats, changes, Engine::Platform::Files());
    std::size_t bytes = 0;
    for (const Engine::FileChange& change : changes) {
        bytes += change.contents.size();
    }
    std::vector<Engine::FileChange>().swap(changes);
    (catalogues.Committed(written), ...);
    GiveBackFreedMemory(bytes);
}

}  // namespace Core::Data
