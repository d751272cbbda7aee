/*
 * Hands in-memory files and preferences to the platform while the fixture is constructed, and
 * keeps references to both for the tests.
 */
#include "tests/support/DataTest.h"

#include "engine/platform/Platform.h"

namespace TestSupport {

namespace {
template <class T, class Setter>
T& Install(Setter set) {
    auto owned = std::make_unique<T>();
    // Taken before the move, which leaves owned null.
    T& ref = *owned;
    set(std::move(owned));
    return ref;
}
}  // namespace

DataTest::DataTest()
    : files(Install<Engine::MemoryFileSystem>([](auto p) { Engine::Platform::SetFiles(std::move(p)); })),
      prefs(Install<Engine::MemoryPreferenceStore>(
          [](auto p) { Engine::Platform::SetPreferences(std::move(p)); })) {}

}  // namespace TestSupport
