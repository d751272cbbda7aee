/*
 * Checks which directory DataDirectory::Resolve settles on, that it creates it, and what it throws
 * when no usable one can be had. The tests do not depend on the process's real environment: each
 * call is handed a lookup function that reads a map kept in the fixture. Under turns the "$/"
 * shorthand into paths below a temporary directory, for inputs and expected results alike.
 */
#include "engine/platform/DataDirectory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "tests/engine/platform/TemporaryDirectory.h"

namespace Engine {
namespace {

using testing::HasSubstr;

// Environment values and expected results are relative to the test's directory, written "$/...".
struct PrecedenceCase {
    const char* label;
    std::optional<std::string> explicitDir;
    std::map<std::string, std::string> environment;
    std::string expected;
};

class DataDirectoryTest : public testing::Test {
protected:
    // Only a leading "$/" is replaced, so "$/env" becomes "env" below the test's directory, while
    // "relative" and an empty value pass through unchanged. That lets the cases include values
    // that are not absolute paths.
    std::string Under(const std::string& text) const {
        return text.starts_with("$/") ? (dir.Path() / text.substr(2)).string() : text;
    }

    // Refills the fixture's map and returns a function that reads it through this. Each call thus
    // changes what earlier lookups see and invalidates the pointers they returned, so use one
    // lookup at a time. A name missing from the map yields nullptr, as with getenv, while a
    // variable set to nothing yields an empty string.
    DataDirectory::EnvironmentLookup Lookup(const std::map<std::string, std::string>& values) {
        environment.clear();
        for (const auto& [name, value] : values) {
            environment[name] = Under(value);
        }
        return [this](const char* name) -> const char* {
            auto it = environment.find(name);
            return it == environment.end() ? nullptr : it->second.c_str();
        };
    }

    TemporaryDirectory dir;
    // Owns the strings whose c_str() the lookup hands out, so it has to outlive the Resolve call.
    std::map<std::string, std::string> environment;
};

TEST_F(DataDirectoryTest, PicksTheFirstAvailableSourceAndCreatesIt) {
    const std::map<std::string, std::string> all = {
        {"LAPIDARY_DATA_DIR", "$/env"}, {"XDG_DATA_HOME", "$/xdg"}, {"HOME", "$/home"}};
    // The explicit directory and LAPIDARY_DATA_DIR are taken as they are, whereas "lapidary" is
    // appended to XDG_DATA_HOME and ".local/share/lapidary" to HOME.
    const PrecedenceCase cases[] = {
        {"explicit first", "$/explicit/nested", all, "$/explicit/nested"},
        {"then LAPIDARY_DATA_DIR", std::nullopt, all, "$/env"},
        {"then XDG_DATA_HOME",
         std::nullopt,
         {{"XDG_DATA_HOME", "$/xdg"}, {"HOME", "$/home"}},
         "$/xdg/lapidary"},
        {"then HOME", std::nullopt, {{"HOME", "$/home"}}, "$/home/.local/share/lapidary"},
        {"empty LAPIDARY_DATA_DIR is unset",
         std::nullopt,
         {{"LAPIDARY_DATA_DIR", ""}, {"XDG_DATA_HOME", "$/xdg"}},
         "$/xdg/lapidary"},
        {"empty XDG_DATA_HOME is unset",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "$/home"}},
         "$/home/.local/share/lapidary"},
        {"relative XDG_DATA_HOME is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "relative"}, {"HOME", "$/home"}},
         "$/home/.local/share/lapidary"},
        {"trailing slash dropped", std::nullopt, {{"LAPIDARY_DATA_DIR", "$/slash/"}}, "$/slash"},
    };
    for (const PrecedenceCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<std::string> explicitDir;
        if (c.explicitDir) {
            explicitDir = Under(*c.explicitDir);
        }
        std::filesystem::path resolved = DataDirectory::Resolve(explicitDir, Lookup(c.environment));
        EXPECT_EQ(resolved, Under(c.expected));
        EXPECT_TRUE(std::filesystem::is_directory(resolved));
    }
}

TEST_F(DataDirectoryTest, RelativeExplicitDirectoryIsMadeAbsolute) {
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    std::filesystem::path resolved = DataDirectory::Resolve("saves", Lookup({}));
    // The working directory belongs to the whole process, so it is put back before the checks.
    std::filesystem::current_path(previous);

    EXPECT_EQ(resolved, dir.Path() / "saves");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "saves"));
}

TEST_F(DataDirectoryTest, ExistingDirectoryIsKeptWithItsFiles) {
    std::filesystem::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "data" / "save.json") << "{}";

    EXPECT_EQ(DataDirectory::Resolve(Under("$/data"), Lookup({})), dir.Path() / "data");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "data" / "save.json"));
}

TEST_F(DataDirectoryTest, UnusableDirectoryThrowsNamingIt) {
    std::ofstream(dir.Path() / "file") << "not a directory";
    // The first path is a regular file itself and the second has one as its parent, so neither can
    // be made a directory.
    const std::string cases[] = {"$/file", "$/file/below"};
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        try {
            DataDirectory::Resolve(Under(c), Lookup({}));
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(Under(c)));
        }
    }
}

TEST_F(DataDirectoryTest, NothingToGoByThrows) {
    EXPECT_THROW(DataDirectory::Resolve(std::nullopt, Lookup({})), std::runtime_error);
    EXPECT_THROW(DataDirectory::Resolve(std::nullopt, Lookup({{"HOME", ""}})), std::runtime_error);
    // An empty explicit directory is an error even though HOME could serve, unlike an empty
    // variable, which is passed over for the next source.
    EXPECT_THROW(DataDirectory::Resolve(std::string(), Lookup({{"HOME", "$/home"}})), std::runtime_error);
}

}  // namespace
}  // namespace Engine
