/*
 * Exercises a panel that shows one entry of a list at every n-th call and hides it again after a
 * set time. Calls are made by hand and time is moved by whole frames, so each test can tell
 * exactly which call starts a showing and which frame ends it. The count and the clock live in the
 * component: calls made during a showing do not advance the count, and each showing starts a new
 * clock. The entry is drawn from the shared random generator, which the fixture seeds.
 */
#include "ui/Reclamations.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "tests/support/WorldTest.h"

namespace {

// Frames of an eighth of a second: durations in eighths add up exactly.
constexpr double kEighth = 0.125;

// The interstitial as authored: a hidden panel and hidden entries, shown for half a second.
class ReclamationsTest : public TestSupport::WorldTest {
protected:
    ReclamationsTest() {
        // Seeded so that the entries drawn are the same in each run.
        Engine::Random::Shared().Seed(21);
        panel.SetActive(false);
        reclamations.reclamationPanel = panel;
        reclamations.animationDuration = 0.5f;
        reclamations.onReclamateStart.AddListener([this] { ++started; });
    }

    Engine::GameObject& AddEntry(const std::string& name) {
        Engine::GameObject& entry = world.CreateObject(name, &panel.transform());
        // Hidden by its own flag as well as by its parent, so a showing has to switch on both the
        // panel and the entry.
        entry.SetActive(false);
        reclamations.reclamationList.emplace_back(entry);
        return entry;
    }

    // For each of `calls` calls, whether it started a showing; every showing is let run out.
    std::vector<bool> ShowingsOf(int calls) {
        std::vector<bool> shown;
        for (int i = 0; i < calls; ++i) {
            reclamations.Reclamate();
            shown.push_back(reclamations.IsShowing());
            // Four frames of 0.125 s make up the 0.5 s duration, so a showing is over before the
            // next call and that call is counted.
            Frames(4, kEighth);
        }
        return shown;
    }

    // Reads each entry's own flag, not whether it can be seen, so an entry left on under a hidden
    // panel would still be counted.
    int ActiveEntries() const {
        int active = 0;
        for (const auto& entry : reclamations.reclamationList) {
            active += entry->activeSelf() ? 1 : 0;
        }
        return active;
    }

    Engine::GameObject& panel = world.CreateObject("Reclamation Panel");
    UI::Reclamations& reclamations = world.CreateObject("Reclamations").AddComponent<UI::Reclamations>();
    int started = 0;
};

TEST_F(ReclamationsTest, ShowsAtEveryNthCountedCall) {
    AddEntry("Ad");
    struct Case {
        int every;
        std::vector<bool> shown;
    };
    // Counting starts at 1, so an interval of 3 shows at calls 3 and 6. The sign makes no
    // difference: -2 shows at 2, 4 and 6. An interval of 0 shows nothing and must not become a
    // division by zero. INT_MIN, whose positive value does not fit an int, shows nothing in these
    // calls either.
    const Case cases[] = {
        {1, {true, true, true, true, true, true}},
        {3, {false, false, true, false, false, true}},
        {-2, {false, true, false, true, false, true}},
        {0, {false, false, false, false, false, false}},
        {INT_MIN, {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every);
        // Each case needs a new component, because the count is kept in it and would run on from
        // the case before. The panel and the entries can be shared, since each showing has ended
        // by then.
        UI::Reclamations& fresh = world.CreateObject("Fresh").AddComponent<UI::Reclamations>();
        fresh.reclamationList = reclamations.reclamationList;
        fresh.reclamationPanel = panel;
        fresh.animationDuration = 0.5f;
        fresh.reclamationEvery = c.every;
        std::vector<bool> shown;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            fresh.Reclamate();
            shown.push_back(fresh.IsShowing());
            Frames(4, kEighth);
            ASSERT_FALSE(fresh.IsShowing());
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(ReclamationsTest, CallsWhileShowingAreNotCounted) {
    AddEntry("Ad");
    reclamations.reclamationEvery = 3;
    std::vector<bool> shown;
    for (int i = 0; i < 9; ++i) {
        reclamations.Reclamate();
        shown.push_back(reclamations.IsShowing());
        Frames(1, kEighth);
    }
    // Counted calls 1, 2, 3 (shown), then three calls during the half second, then 4, 5, 6 (shown) ...
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, true, true, true, false, false, true}));
    // Five calls find the panel showing, but only the third and the ninth started it; the three in
    // between met the same showing.
    EXPECT_EQ(started, 2);
}

TEST_F(ReclamationsTest, AShowingLastsTheAnimationDuration) {
    Engine::GameObject& ad = AddEntry("Ad");
    reclamations.reclamationEvery = 1;
    reclamations.Reclamate();
    EXPECT_TRUE(ad.activeSelf());
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(reclamations.CurrentReclamation(), &ad);
    EXPECT_EQ(started, 1);
    // After three frames 0.375 s have passed, so the showing is still on. The fourth frame reaches
    // exactly 0.5 s and ends it, so reaching the duration is enough.
    Frames(3, kEighth);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(ad.activeSelf());
    Frames(1, kEighth);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(ad.activeSelf());
    EXPECT_FALSE(reclamations.IsShowing());
    EXPECT_EQ(reclamations.CurrentReclamation(), nullptr);
    // The next showing starts its own clock.
    reclamations.Reclamate();
    Frames(3, kEighth);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(started, 2);
}

TEST_F(ReclamationsTest, DismissEndsTheShowingAtOnceAndTheNextCallsAreCounted) {
    Engine::GameObject& ad = AddEntry("Ad");
    reclamations.reclamationEvery = 2;
    reclamations.Dismiss();  // Nothing shows: no effect.
    reclamations.Reclamate();
    // The second call shows, so the Dismiss made beforehand did not shift the count.
    reclamations.Reclamate();
    ASSERT_TRUE(reclamations.IsShowing());
    Frames(1, kEighth);
    reclamations.Dismiss();
    EXPECT_FALSE(reclamations.IsShowing());
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(ad.activeSelf());
    // The clock starts afresh: the next showing lasts its whole duration.
    reclamations.Reclamate();
    reclamations.Reclamate();
    // Had the 0.125 s of the dismissed showing been carried over, these three frames would bring
    // the clock to 0.5 s and hide the panel.
    Frames(3, kEighth);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(started, 2);
}

TEST_F(ReclamationsTest, ADurationOfZeroOrNotANumberEndsAtTheNextFrame) {
    AddEntry("Ad");
    reclamations.reclamationEvery = 1;
    // Comparisons with NaN are false, so a plain check that the elapsed time has reached the
    // duration would keep the panel up for good. Each of these values must still show the panel
    // and then end at the next frame.
    for (float duration : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(duration);
        reclamations.animationDuration = duration;
        reclamations.Reclamate();
        ASSERT_TRUE(panel.activeSelf());
        Frames(1);
        EXPECT_FALSE(panel.activeSelf());
        EXPECT_FALSE(reclamations.IsShowing());
    }
}

TEST_F(ReclamationsTest, PicksTheEntryWithTheSharedGeneratorsIntegerRange) {
    AddEntry("First");
    AddEntry("Second");
    AddEntry("Third");
    reclamations.reclamationEvery = 1;
    Engine::Random::Shared().Seed(99);
    // A second generator with the same seed predicts each pick. This holds only while a showing
    // takes exactly one draw, Range(0, 3) with the upper bound left out, and nothing else here
    // draws from the shared generator.
    Engine::Random expected(99);
    std::set<int> picked;
    for (int i = 0; i < 60; ++i) {
        reclamations.Reclamate();
        const int index = expected.Range(0, 3);
        picked.insert(index);
        ASSERT_EQ(reclamations.CurrentReclamation(),
                  reclamations.reclamationList[static_cast<std::size_t>(index)])
            << "showing " << i;
        ASSERT_EQ(ActiveEntries(), 1);
        Frames(4, kEighth);
        ASSERT_EQ(ActiveEntries(), 0);
    }
    // Makes sure that the comparison above covered each of the three entries, not just one or two
    // of them.
    EXPECT_EQ(picked.size(), 3u);
}

TEST_F(ReclamationsTest, ASingleEntryIsUsedEveryTime) {
    Engine::GameObject& only = AddEntry("Only");
    reclamations.reclamationEvery = 2;
    for (int i = 0; i < 5; ++i) {
        reclamations.Reclamate();
        reclamations.Reclamate();
        ASSERT_EQ(reclamations.CurrentReclamation(), &only);
        Frames(4, kEighth);
    }
    // Ten calls at an interval of 2 give five showings; having shown the only entry before does
    // not rule it out.
    EXPECT_EQ(started, 5);
}

TEST_F(ReclamationsTest, AnEmptyListShowsNothingAndIsLoggedOnce) {
    reclamations.reclamationEvery = 1;
    EXPECT_EQ(ShowingsOf(4), (std::vector<bool>{false, false, false, false}));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(started, 0);
    int reported = 0;
    // Counts the matching lines, because a check that the log contains the message could not tell
    // one report from four.
    for (const auto& line : log.lines) {
        reported += line.message.find("reclamation list is empty") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(reported, 1);
}

}  // namespace
