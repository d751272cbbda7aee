/*
 * Checks the shared holder of the file system, preference store and vibrator. The services are
 * reached through static calls, so what one call installs or changes is what later calls see,
 * until a setter or Reset replaces it. Setters take ownership of the new service, and the caller
 * can keep the one handed back. Passing nullptr or calling Reset brings back in-memory defaults
 * without the earlier values.
 */
#include "engine/platform/Platform.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/RecordingVibrator.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using PlatformTest = TestSupport::EngineTest;

TEST_F(PlatformTest, WorksWithoutSetupThroughInMemoryDefaults) {
    Platform::Files().Write("save.json", "{}");
    EXPECT_EQ(Platform::Files().Read("save.json"), "{}");
    Platform::Preferences().SetInt("coins", 3);
    EXPECT_EQ(Platform::Preferences().GetInt("coins"), 3);
    Platform::Vibration().Vibrate();
    // Vibration() gives the base type; the cast both reaches count and proves that the default is
    // a recording vibrator.
    auto* vibrator = dynamic_cast<RecordingVibrator*>(&Platform::Vibration());
    ASSERT_NE(vibrator, nullptr);
    EXPECT_EQ(vibrator->count, 1);
}

TEST_F(PlatformTest, SetInstallsTheServiceAndHandsBackThePrevious) {
    auto files = std::make_unique<MemoryFileSystem>("first");
    // Kept because the unique_ptr is empty after the move; the address then identifies the
    // installed object.
    FileSystem* first = files.get();
    Platform::SetFiles(std::move(files));
    EXPECT_EQ(&Platform::Files(), first);

    std::unique_ptr<FileSystem> previous = Platform::SetFiles(std::make_unique<MemoryFileSystem>("second"));
    EXPECT_EQ(previous.get(), first);
    EXPECT_EQ(Platform::Files().Root(), "second");

    auto preferences = std::make_unique<MemoryPreferenceStore>();
    PreferenceStore* installedPreferences = preferences.get();
    Platform::SetPreferences(std::move(preferences));
    EXPECT_EQ(&Platform::Preferences(), installedPreferences);

    auto vibrator = std::make_unique<RecordingVibrator>();
    RecordingVibrator* installedVibrator = vibrator.get();
    Platform::SetVibration(std::move(vibrator));
    Platform::Vibration().Vibrate();
    EXPECT_EQ(installedVibrator->count, 1);
}

TEST_F(PlatformTest, SettingNullptrGoesBackToAFreshDefault) {
    Platform::SetPreferences(std::make_unique<MemoryPreferenceStore>());
    Platform::Preferences().SetInt("coins", 3);
    std::unique_ptr<PreferenceStore> previous = Platform::SetPreferences(nullptr);
    ASSERT_NE(previous, nullptr);
    // The replaced store is still alive and keeps its values, now owned by the caller.
    EXPECT_EQ(previous->GetInt("coins"), 3);
    EXPECT_FALSE(Platform::Preferences().HasKey("coins"));
}

TEST_F(PlatformTest, ResetGoesBackToFreshDefaults) {
    Platform::SetFiles(std::make_unique<MemoryFileSystem>("custom"));
    Platform::Preferences().SetInt("coins", 3);
    Platform::Vibration().Vibrate();

    Platform::Reset();

    EXPECT_NE(dynamic_cast<MemoryFileSystem*>(&Platform::Files()), nullptr);
    // The default is a MemoryFileSystem too, so the type alone would not show that the custom one
    // is gone.
    EXPECT_NE(Platform::Files().Root(), "custom");
    EXPECT_FALSE(Platform::Preferences().HasKey("coins"));
    auto* vibrator = dynamic_cast<RecordingVibrator*>(&Platform::Vibration());
    ASSERT_NE(vibrator, nullptr);
    EXPECT_EQ(vibrator->count, 0);
}

}  // namespace
}  // namespace Engine
