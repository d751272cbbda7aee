/*
 * Runs the shared preference store cases against the memory store and the SQLite store. Each test
 * makes a temporary directory, turns it into an opener for one implementation and hands that to
 * the case, which may open the store several times. Stores opened through one opener share their
 * backing, so values can be checked across openings, while separate tests share nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "tests/engine/platform/TemporaryDirectory.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PreferenceStoreContract.h"

namespace TestSupport {
// Test names and failure lines name a case, not its bytes.
void PrintTo(const PreferenceStoreContract::Case& contractCase, std::ostream* out) {
    *out << contractCase.name;
}
}  // namespace TestSupport

namespace Engine {
namespace {

using Contract = TestSupport::PreferenceStoreContract;

// One implementation: a fresh, empty backing per case, and stores opened on it.
struct Implementation {
    friend void PrintTo(const Implementation& implementation, std::ostream* out) {
        *out << implementation.name;
    }

    const char* name;
    // Called once per test; the opener it returns must still work after this call has ended, so it
    // owns what it captures.
    std::function<Contract::Open(const TemporaryDirectory& dir)> backing;
};

const Implementation kImplementations[] = {
    {"Memory",
     [](const TemporaryDirectory&) {
         // Memory has no file to open again, so each opening returns this same object. The
         // captured shared_ptr keeps it alive between openings.
         auto store = std::make_shared<MemoryPreferenceStore>();
         return Contract::Open([store] { return store; });
     }},
    {"Sqlite",
     [](const TemporaryDirectory& dir) {
         const auto path = dir.Path() / "prefs.sqlite";
         // Each opening is a new store on the same file. The path is captured by value because the
         // local is gone by the time the opener runs.
         return Contract::Open([path] { return std::make_shared<SqlitePreferenceStore>(path); });
     }},
};

// EngineTest already is a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base.
class PreferenceStoreContractTest
    : public TestSupport::EngineTest,
      public testing::WithParamInterface<std::tuple<Implementation, Contract::Case>> {};

TEST_P(PreferenceStoreContractTest, Holds) {
    const auto& [implementation, contractCase] = GetParam();
    TemporaryDirectory dir;
    contractCase.run(implementation.backing(dir),
                     [](bool ok, const std::string& what) { EXPECT_TRUE(ok) << what; });
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContractTest,
                         testing::Combine(testing::ValuesIn(kImplementations),
                                          testing::ValuesIn(Contract::Cases())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace Engine
