/*
 * Pins the behaviour of the preference store that keeps its values in memory: defaults for missing
 * keys, round trips, conversion between types and deletion. Each test builds its own store, so no
 * state passes from one to the next. A getter asked for another type than the one stored converts
 * the value if it can and otherwise gives the caller's default.
 */
#include "engine/platform/MemoryPreferenceStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace Engine {
namespace {

TEST(MemoryPreferenceStoreTest, MissingKeysGiveTheDefault) {
    MemoryPreferenceStore store;
    EXPECT_FALSE(store.HasKey("volume"));
    EXPECT_EQ(store.GetInt("volume"), 0);
    EXPECT_EQ(store.GetInt("volume", 7), 7);
    EXPECT_EQ(store.GetFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store.GetString("volume", "loud"), "loud");
    EXPECT_EQ(store.GetString("volume"), "");
}

TEST(MemoryPreferenceStoreTest, ValuesRoundTrip) {
    MemoryPreferenceStore store;
    store.SetInt("coins", -12);
    store.SetFloat("volume", 0.25f);
    store.SetString("name", "Opal");
    store.SetString("empty", "");
    EXPECT_EQ(store.GetInt("coins", 1), -12);
    EXPECT_EQ(store.GetFloat("volume", 1.0f), 0.25f);
    EXPECT_EQ(store.GetString("name", "x"), "Opal");
    // The default differs from the stored text, which shows that an empty string counts as a value
    // and not as a missing key.
    EXPECT_EQ(store.GetString("empty", "x"), "");
    EXPECT_TRUE(store.HasKey("empty"));
}

TEST(MemoryPreferenceStoreTest, ValuesAreReadWhateverTypeTheyWereStoredAs) {
    struct Case {
        const char* label;
        std::function<void(PreferenceStore&)> set;
        int expectedInt;
        float expectedFloat;
        const char* expectedString;
    };
    // A float read as int drops its fraction, so 2.5 gives 2. Text converts only as a whole: the
    // spaces around " 3 " are accepted, but "3 gems" gives the default. 1e10 fits a float but not
    // an int, so only GetInt falls back to -1.
    const Case cases[] = {
        {"int", [](PreferenceStore& s) { s.SetInt("key", 3); }, 3, 3.0f, "3"},
        {"float", [](PreferenceStore& s) { s.SetFloat("key", 2.5f); }, 2, 2.5f, "2.5"},
        {"whole float", [](PreferenceStore& s) { s.SetFloat("key", 915.0f); }, 915, 915.0f, "915"},
        {"number text", [](PreferenceStore& s) { s.SetString("key", " 3 "); }, 3, 3.0f, " 3 "},
        {"other text", [](PreferenceStore& s) { s.SetString("key", "3 gems"); }, -1, -1.0f, "3 gems"},
        {"float beyond int", [](PreferenceStore& s) { s.SetFloat("key", 1e10f); }, -1, 1e10f, "1e+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MemoryPreferenceStore store;
        c.set(store);
        EXPECT_TRUE(store.HasKey("key"));
        EXPECT_EQ(store.GetInt("key", -1), c.expectedInt);
        EXPECT_EQ(store.GetFloat("key", -1.0f), c.expectedFloat);
        EXPECT_EQ(store.GetString("key", "default"), c.expectedString);
    }
}

TEST(MemoryPreferenceStoreTest, SettingAnotherTypeReplacesTheValue) {
    MemoryPreferenceStore store;
    store.SetInt("key", 3);
    store.SetString("key", "text");
    // The old 3 would come back here if the store kept one value per type instead of one per key.
    EXPECT_EQ(store.GetInt("key", -1), -1);
    EXPECT_EQ(store.GetString("key"), "text");
}

TEST(MemoryPreferenceStoreTest, DeleteKeyRemovesOnlyThatKey) {
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.DeleteKey("a");
    // Deleting a missing key is allowed and changes nothing.
    store.DeleteKey("never set");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", -1), -1);
    EXPECT_EQ(store.GetInt("b", -1), 2);
}

TEST(MemoryPreferenceStoreTest, DeleteAllRemovesEverything) {
    MemoryPreferenceStore store;
    store.SetInt("a", 1);
    store.SetFloat("b", 2.0f);
    store.SetString("c", "3");
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    store.SetInt("a", 4);
    EXPECT_EQ(store.GetInt("a"), 4);
}

}  // namespace
}  // namespace Engine
