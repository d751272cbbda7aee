#pragma once

#include <cstddef>

namespace Engine {

// Large storage just allocated and about to be written in full (a cut's pieces): its pages are mapped
// in one go instead of one fault per page on first write. Advise every range first, then Populate them:
// ranges next to each other then share huge pages across their borders. Both only tell the system how
// the memory will be used; its contents are not changed. No-ops where the system has no such advice, and
// for ranges below kMinBytes.
class FreshStorage {
public:
    static constexpr std::size_t kMinBytes = std::size_t{1} << 20;

    // Asks for transparent huge pages over [data, data + bytes).
    static void Advise(const void* data, std::size_t bytes);
    // Maps every page of [data, data + bytes) writable now (a page already mapped costs next to nothing).
    static void Populate(const void* data, std::size_t bytes);
};

}  // namespace Engine
