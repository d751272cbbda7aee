#include "engine/platform/EngineContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/platform/Log.h"
#include "engine/platform/MemoryFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "engine/platform/RecordingLogSink.h"
#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using EngineContextTest = TestSupport::EngineTest;

TEST_F(EngineContextTest, ANestedContextStartsFreshAndTheOuterOneComesBackUnchanged) {
    EXPECT_EQ(&EngineContext::Current(), &engine);
    RecordingLogSink outerLog;
    Log::SetSink(&outerLog);
    Platform::SetFiles(std::make_unique<MemoryFileSystem>("outer"));
    Random::Shared().Seed(7);
    // Taking one number leaves the outer sequence partway through, so a restart would show up
    // later.
    const uint32_t outerFirst = Random::Shared().NextUInt();

    {
        EngineContext inner;
        EXPECT_EQ(&EngineContext::Current(), &inner);
        EXPECT_NE(Platform::Files().Root(), "outer");
        // A fresh context's generator behaves like one seeded with 0.
        EXPECT_EQ(Random::Shared().NextUInt(), Random(0).NextUInt());
        Random::Shared().Seed(99);
        // Declared after inner, so it is destroyed first, and inner's destructor runs with a sink
        // that no longer exists.
        RecordingLogSink innerLog;
        Log::SetSink(&innerLog);
        Log::Info("inner");
        EXPECT_TRUE(innerLog.Contains("inner"));
        EXPECT_TRUE(outerLog.lines.empty());
    }

    EXPECT_EQ(&EngineContext::Current(), &engine);
    EXPECT_EQ(Platform::Files().Root(), "outer");
    // Replays seed 7 and skips the number already taken, so the outer generator must now give the
    // second one.
    Random expected(7);
    expected.NextUInt();
    EXPECT_EQ(outerFirst, Random(7).NextUInt());
    EXPECT_EQ(Random::Shared().NextUInt(), expected.NextUInt()) << "the outer sequence goes on";
    Log::Info("outer");
    EXPECT_TRUE(outerLog.Contains("outer"));
}

// A second context kept alive beside the first (a replay watched in place): current only inside a Use
// of it, and destroyed inside one, with the first current again afterwards each time.
TEST_F(EngineContextTest, AContextKeptAliveIsCurrentOnlyWhereItIsUsed) {
    Platform::SetFiles(std::make_unique<MemoryFileSystem>("outer"));
    std::unique_ptr<EngineContext> second;
    {
        EngineContext::Use keep(engine);
        second = std::make_unique<EngineContext>();
        Platform::SetFiles(std::make_unique<MemoryFileSystem>("second"));
    }
    EXPECT_EQ(&EngineContext::Current(), &engine);
    EXPECT_EQ(Platform::Files().Root(), "outer");
    {
        EngineContext::Use use(*second);
        EXPECT_EQ(&EngineContext::Current(), second.get());
        EXPECT_EQ(Platform::Files().Root(), "second");
    }
    EXPECT_EQ(Platform::Files().Root(), "outer");
    {
        EngineContext::Use use(*second);
        second.reset();
        EXPECT_EQ(&EngineContext::Current(), &engine);
    }
    EXPECT_EQ(&EngineContext::Current(), &engine);
    EXPECT_EQ(Platform::Files().Root(), "outer");
}

// Writes to the log when destroyed.
class LoggingVibrator final : public Vibrator {
public:
    // Logs through the static Log, so where the line ends up shows which context and sink were in
    // effect at destruction.
    ~LoggingVibrator() override { Log::Info("vibrator closed"); }
    void Vibrate() override {}
};

TEST_F(EngineContextTest, StateIsDestroyedWhileItsContextIsStillCurrent) {
    RecordingLogSink outerLog;
    Log::SetSink(&outerLog);
    // Outlives inner, so it can still be inspected after the context is gone.
    RecordingLogSink innerLog;
    testing::internal::CaptureStderr();
    {
        EngineContext inner;
        Log::SetSink(&innerLog);
        Platform::SetVibration(std::make_unique<LoggingVibrator>());
    }
    // The sink is dropped first (its owner may have destroyed it already), and the context stays
    // current until its state is gone: the line goes to stderr, not to the outer context's sink.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[info] vibrator closed\n");
    EXPECT_FALSE(outerLog.Contains("vibrator closed"));
    EXPECT_FALSE(innerLog.Contains("vibrator closed"));
}

}  // namespace
}  // namespace Engine
