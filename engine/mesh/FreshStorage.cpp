#include "engine/mesh/FreshStorage.h"

#include <cstdint>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define LAPIDARY_FRESH_STORAGE_MADVISE 1
#endif

namespace Engine {

namespace {

#if defined(LAPIDARY_FRESH_STORAGE_MADVISE)
#if defined(MADV_COLLAPSE)
constexpr int kCollapse = MADV_COLLAPSE;
#else
constexpr int kCollapse = 25;  // Linux 6.1 and later; older systems refuse it
#endif

// Calls madvise over [data, data + bytes) widened to whole units of `unit` bytes (a power of two).
void AdviseUnits(const void* data, std::size_t bytes, std::uintptr_t unit, int advice) {
    const auto from = reinterpret_cast<std::uintptr_t>(data) & ~(unit - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes + unit - 1) & ~(unit - 1);
    // Advice only: a system that does not know it, or memory it cannot do it for, is left as it is.
    (void)madvise(reinterpret_cast<void*>(from), to - from, advice);
}

std::uintptr_t PageSize() {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return page;
}
#endif

}  // namespace

void FreshStorage::Advise(const void* data, std::size_t bytes) {
#if defined(LAPIDARY_FRESH_STORAGE_MADVISE) && defined(MADV_HUGEPAGE)
    if (data != nullptr && bytes >= kMinBytes) {
        // Whole huge pages, the allocator's neighbours in them included: otherwise the first and last
        // would be small pages.
        AdviseUnits(data, bytes, kHugePage, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)bytes;
#endif
}

void FreshStorage::MakeHuge(const void* at) {
#if defined(LAPIDARY_FRESH_STORAGE_MADVISE)
    AdviseUnits(at, 1, kHugePage, kCollapse);
#else
    (void)at;
#endif
}

void FreshStorage::Populate(const void* data, std::size_t bytes) {
#if defined(LAPIDARY_FRESH_STORAGE_MADVISE) && defined(MADV_POPULATE_WRITE)
    if (data != nullptr && bytes >= kMinBytes) {
        AdviseUnits(data, bytes, PageSize(), MADV_POPULATE_WRITE);
    }
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace Engine
