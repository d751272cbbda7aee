#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The page's localStorage, synchronous, with texts as UTF-8 on this side. Keys and values must be valid
// UTF-8 (they become the browser's UTF-16 strings and come back as the same bytes).
class LocalStorage {
public:
    enum class SetResult { Done, Full, NotText, Unavailable };

    // The item, or nullopt when there is none. Throws std::runtime_error when the storage cannot be
    // read (disabled by the browser) or the key is not UTF-8.
    static std::optional<std::string> Get(std::string_view key);
    // The item's length in UTF-8 bytes, or nullopt when there is none. Throws like Get.
    static std::optional<std::uint64_t> Size(std::string_view key);
    // One setItem: the item is replaced whole or, on any failure, left as it was.
    static SetResult Set(std::string_view key, std::string_view value);
    // False when there was no such item. Throws like Get.
    static bool Remove(std::string_view key);

    // What the browser said about the last failure (e.g. "QuotaExceededError: ..."), for messages.
    static std::string LastError();
};

}  // namespace Engine
