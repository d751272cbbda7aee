/*
 * Carries texts between the engine's memory and the page's localStorage. The EM_JS functions
 * decode keys and values from the wasm heap, call the storage inside try blocks and return an int
 * status, which the C++ methods turn into an optional, a SetResult, a bool or an exception. Two
 * slots on Module are shared: lapidaryStorageRead holds bytes waiting to be copied out,
 * lapidaryStorageError the text of the last storage exception. A take must directly follow the
 * call that filled the slot, because another read or LastError() would replace the bytes.
 */
#include "engine/web/LocalStorage.h"

#include <emscripten/emscripten.h>

#include <stdexcept>

// The JavaScript side. A text read is handed over in two calls: the first encodes it and keeps the
// bytes on the module, returning their length; the second copies them into the buffer this side made.
// Status codes: >= 0 a length, -1 no item, -2 the key is not UTF-8, -3 the storage failed.

// clang-format off
EM_JS(int, lapidary_storage_get, (const char* key, int keyLength, int sizeOnly), {
    var text;
    try {
        // With fatal, malformed bytes throw instead of becoming U+FFFD, which would let different
        // bad keys name the same item. With ignoreBOM, a leading byte order mark stays part of the
        // key.
        text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(HEAPU8.subarray(key, key + keyLength));
    } catch (e) {
        return -2;
    }
    try {
        var value = localStorage.getItem(text);
        if (value === null) return -1;
        // The length counts UTF-8 bytes, not JavaScript's UTF-16 units: "é" has length 1 there but
        // gives 2 here, which is what the C++ buffer needs.
        var bytes = new TextEncoder().encode(value);
        if (!sizeOnly) Module['lapidaryStorageRead'] = bytes;
        return bytes.length;
    } catch (e) {
        Module['lapidaryStorageError'] = String(e);
        return -3;
    }
});

// `out` must have room for the length the filling call returned, as nothing here checks it.
// Clearing the slot releases the bytes, so each fill allows one take.
EM_JS(void, lapidary_storage_take, (char* out), {
    HEAPU8.set(Module['lapidaryStorageRead'], out);
    Module['lapidaryStorageRead'] = null;
});

// 0 done, 1 full, 2 not UTF-8, 3 the storage failed otherwise.
EM_JS(int, lapidary_storage_set, (const char* key, int keyLength, const char* value, int valueLength), {
    var keyText, valueText;
    try {
        var decoder = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true});
        keyText = decoder.decode(HEAPU8.subarray(key, key + keyLength));
        valueText = decoder.decode(HEAPU8.subarray(value, value + valueLength));
    } catch (e) {
        // A decoding failure leaves lapidaryStorageError untouched, so LastError() says nothing
        // about this status.
        return 2;
    }
    try {
        localStorage.setItem(keyText, valueText);
        return 0;
    } catch (e) {
        Module['lapidaryStorageError'] = String(e);
        // Browsers report a full storage under different names; 22 is the legacy DOMException code
        // for an exceeded quota.
        var full = e && (e.name === 'QuotaExceededError' || e.name === 'NS_ERROR_DOM_QUOTA_REACHED' || e.code === 22);
        return full ? 1 : 3;
    }
});

// 1 removed, 0 there was none, -2 not UTF-8, -3 the storage failed.
EM_JS(int, lapidary_storage_remove, (const char* key, int keyLength), {
    var text;
    try {
        text = new TextDecoder('utf-8', {fatal: true, ignoreBOM: true}).decode(HEAPU8.subarray(key, key + keyLength));
    } catch (e) {
        return -2;
    }
    try {
        // removeItem is silent about a missing key, so the lookup is what tells 0 from 1.
        if (localStorage.getItem(text) === null) return 0;
        localStorage.removeItem(text);
        return 1;
    } catch (e) {
        Module['lapidaryStorageError'] = String(e);
        return -3;
    }
});

EM_JS(int, lapidary_storage_error, (int sizeOnly), {
    var bytes = new TextEncoder().encode(Module['lapidaryStorageError'] || 'unknown error');
    if (!sizeOnly) Module['lapidaryStorageRead'] = bytes;
    return bytes.length;
});
// clang-format on

namespace Engine {

namespace {

// The JavaScript side takes lengths as int, so a larger size is refused rather than narrowed to a
// wrong, possibly negative, number.
int LengthOf(std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT32_MAX)) {
        throw std::length_error("browser storage: text of " + std::to_string(text.size()) +
                                " bytes is too long");
    }
    return static_cast<int>(text.size());
}

// Throws for the failure codes of a read; true when the item exists.
bool Check(int status, std::string_view key) {
    if (status == -2) {
        throw std::runtime_error("Cannot read '" + std::string(key) +
                                 "' from browser storage: the key is not UTF-8");
    }
    if (status == -3) {
        throw std::runtime_error("Cannot read '" + std::string(key) +
                                 "' from browser storage: " + LocalStorage::LastError());
    }
    // Only -1 is left among the negative codes, so false means "no item"; an empty item has status
    // 0 and counts as existing.
    return status >= 0;
}

}  // namespace

std::optional<std::string> LocalStorage::Get(std::string_view key) {
    const int status = lapidary_storage_get(key.data(), LengthOf(key), 0);
    if (!Check(status, key)) {
        return std::nullopt;
    }
    // The string is sized first so that the take can write straight into its storage.
    std::string value(static_cast<std::size_t>(status), '\0');
    lapidary_storage_take(value.data());
    return value;
}

std::optional<std::uint64_t> LocalStorage::Size(std::string_view key) {
    const int status = lapidary_storage_get(key.data(), LengthOf(key), 1);
    if (!Check(status, key)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(status);
}

LocalStorage::SetResult LocalStorage::Set(std::string_view key, std::string_view value) {
    switch (lapidary_storage_set(key.data(), LengthOf(key), value.data(), LengthOf(value))) {
        case 0:
            return SetResult::Done;
        case 1:
            return SetResult::Full;
        case 2:
            return SetResult::NotText;
        default:
            return SetResult::Unavailable;
    }
}

bool LocalStorage::Remove(std::string_view key) {
    const int status = lapidary_storage_remove(key.data(), LengthOf(key));
    if (status == -2 || status == -3) {
        const std::string reason = status == -2 ? "the key is not UTF-8" : LastError();
        throw std::runtime_error("Cannot remove '" + std::string(key) + "' from browser storage: " + reason);
    }
    return status == 1;
}

std::string LocalStorage::LastError() {
    std::string message(static_cast<std::size_t>(lapidary_storage_error(0)), '\0');
    lapidary_storage_take(message.data());
    return message;
}

}  // namespace Engine
