#pragma once

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "tests/support/WorldTest.h"

namespace TestSupport {

// A world whose files and preferences live in memory (the fresh engine has no registered assets).
class DataTest : public WorldTest {
protected:
    DataTest();

    Engine::MemoryFileSystem& files;
    Engine::MemoryPreferenceStore& prefs;
};

}  // namespace TestSupport
