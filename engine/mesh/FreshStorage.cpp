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

// Calls madvise over the whole pages holding [data, data + bytes).
void AdvisePages(const void* data, std::size_t bytes, int advice) {
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes + page - 1) & ~(page - 1);
    // Advice only: a system that does not know it leaves the memory as it is.
    (void)madvise(reinterpret_cast<void*>(from), to - from, advice);
}
#endif

}  // namespace

void FreshStorage::Advise(const void* data, std::size_t bytes) {
#if defined(LAPIDARY_FRESH_STORAGE_MADVISE) && defined(MADV_HUGEPAGE)
    if (data != nullptr && bytes >= kMinBytes) {
        AdvisePages(data, bytes, MADV_HUGEPAGE);
    }
#else
    (void)data;
    (void)bytes;
#endif
}

void FreshStorage::Populate(const void* data, std::size_t bytes) {
#if defined(LAPIDARY_FRESH_STORAGE_MADVISE) && defined(MADV_POPULATE_WRITE)
    if (data != nullptr && bytes >= kMinBytes) {
#if defined(MADV_HUGEPAGE)
        // Huge pages, also where a few small pages are mapped already (an allocator's headers): a page
        // fault would then map only small ones there.
        AdvisePages(data, bytes, kCollapse);
#endif
        AdvisePages(data, bytes, MADV_POPULATE_WRITE);
    }
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace Engine
