/*
 * Reports failed saves to the platform's save service and checks that the notice shows its strip
 * with the reason, then hides it once showSeconds have passed.
 */
#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include "engine/platform/Platform.h"
#include "engine/platform/SaveError.h"
#include "tests/support/WorldTest.h"

namespace {

class SaveNoticeTest : public TestSupport::WorldTest {
protected:
    SaveNoticeTest() {
        Engine::GameObject& host = world.CreateObject("Notice");
        panel = &world.CreateObject("Strip", &host.transform());
        panel->SetActive(false);
        notice = &host.AddComponent<UI::SaveNotice>();
        notice->panel = panel;
        notice->text = panel->AddComponent<Engine::Text>();
        notice->showSeconds = 1;
    }
    // The platform is process-wide, so a failure noted here must not reach the next test.
    ~SaveNoticeTest() override { Engine::Platform::Reset(); }

    Engine::GameObject* panel = nullptr;
    UI::SaveNotice* notice = nullptr;
};

TEST_F(SaveNoticeTest, EachFailedSaveIsShownForAWhile) {
    Frames(3);
    EXPECT_FALSE(panel->activeSelf()) << "nothing failed";

    Engine::Platform::Saves().NoteFailure(
        Engine::SaveError("Cannot write 'a.json': No space left", "disk full"));
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(notice->text->text, "Could not save: disk full");
    // Seventy frames of 1/60 second are about 1.17 seconds, past the one second set above.
    Frames(70);
    EXPECT_FALSE(panel->activeSelf());

    // An exception that is not a SaveError gets a general reason; its own message is not shown.
    Engine::Platform::Saves().NoteFailure(std::runtime_error("database is locked"));
    Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(notice->text->text, "Could not save: write failed");
}

}  // namespace
