#pragma once

#include <cstddef>

namespace Engine {

// Large storage just allocated and about to be written in full (a cut's pieces): its pages are mapped
// in one go, in huge pages where the system has them, instead of one fault per small page on first write.
// Advise every range first, then Populate them: ranges next to each other then share huge pages across
// their borders. Neither changes the memory's contents. No-ops where the system has no such advice, and
// for ranges below kMinBytes.
class FreshStorage {
public:
    static constexpr std::size_t kMinBytes = std::size_t{1} << 20;
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    // Asks for transparent huge pages over the huge pages that [data, data + bytes) touches.
    static void Advise(const void* data, std::size_t bytes);
    // Makes the huge page holding `at` one huge page now, should small pages of it be mapped already (an
    // allocator's header written there): a fault would map only small pages next to them.
    static void MakeHuge(const void* at);
    // Maps every page of [data, data + bytes) writable now (a page already mapped costs next to nothing).
    static void Populate(const void* data, std::size_t bytes);
};

}  // namespace Engine
