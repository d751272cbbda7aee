#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/RecordingLogSink.h"
#include "engine/scene/World.h"
#include "tests/support/EngineTest.h"

namespace TestSupport {

// A fresh engine and world with deterministic time and a log recorder. Frames advance input edges like
// the app does.
class WorldTest : public EngineTest {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    WorldTest();

    // n frames of `seconds` each (input advanced first, as the application does).
    void Frames(int n, double seconds = kFrame);
    // n frames of exactly one physics step each.
    void PhysicsSteps(int n) { Frames(n, Engine::Clock::kPhysicsStep); }

    // Before the world, so it records until the world is gone.
    Engine::RecordingLogSink log;
    Engine::World world;
};

// Appends "<name>.<hook>" to a shared journal for every hook it receives.
class Recorder : public Engine::Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label)
        : _journal(journal), _label(std::move(label)) {}

    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnContactBegin(const Engine::Collision&) override { Note("contact-begin"); }
    void OnContactStay(const Engine::Collision&) override { Note("contact-stay"); }
    void OnContactEnd(const Engine::Collision&) override { Note("contact-end"); }
    void OnTriggerEnter(Engine::GameObject&) override { Note("trigger"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) { _journal.push_back(_label + "." + hook); }

    std::vector<std::string>& _journal;
    std::string _label;
};

}  // namespace TestSupport
