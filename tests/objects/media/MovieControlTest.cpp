// The movie control: start, pause and resume by clicks, the message value, clicks ignored,
// closing its page at the end and a click that only stops another sound.
#include <gtest/gtest.h>

#include "MediaObjectFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCMovieControl.h"

using namespace mediaobjecttest;
namespace tw = titlewriter;

namespace {

constexpr std::int32_t kMessage = 5;
// Twelve frames of 100 ms last 1.2 s, longer than the clicks and 150 ms waits of a pause test, so
// the movie does not end by itself first.
constexpr int kPausable = 12;

class MovieControlTest : public MediaObjectTest {
protected:
    // Preload is on by default because without it the control's resource value is 0 and clicks
    // start nothing.
    tw::ObjectRecord Movie(std::int16_t closeAtEnd = 0, std::int16_t ignored = 0, std::uint32_t flags = kObjPreload) {
        tw::MovieControlRecord r;
        r.base = clicktest::BaseAt(3, 100, 100, 200, 200, flags);
        r.name = "film";
        r.x = 10;
        r.y = 10;
        r.messageValue = kMessage;
        r.closeAtEnd = closeAtEnd;
        r.clicksIgnored = ignored;
        return r.Object();
    }
    VQCMovieControl* Control() { return ObjectAs<VQCMovieControl>(3); }
    // Turns the animation's flags into one word, so a failed check prints the state it found.
    // "none" means no control or no animation, while "idle" means an animation that neither plays
    // nor is paused.
    std::string State() {
        VQCResource* r = Control() != nullptr ? Control()->GetAnimation() : nullptr;
        if (r == nullptr) return "none";
        if (r->IsPlaying() != 0) return "playing";
        if (r->IsPaused() != 0) return "paused";
        return "idle";
    }
    // Lets the queue run the play and the first frames step.
    void Settle() { PumpUntil([] { return false; }, 150); }
};

TEST_F(MovieControlTest, ClicksStartPauseAndResume) {
    // A pause needs frames that are not read yet.
    WriteAnimation("film", kPausable);
    ASSERT_EQ(Start({Backdrop(), Movie()}), 1);
    ASSERT_NE(Control(), nullptr);
    EXPECT_EQ(Control()->GetResourceValue(), 1);
    EXPECT_EQ(State(), "idle");
    // The same click gives a different result depending on the state it meets. The movie plays for
    // about 300 ms of its 1.2 s, so the third state is a true resume and not a new start.
    const char* const expected[] = {"playing", "paused", "playing"};
    for (const char* state : expected) {
        Click(150, 150);
        Settle();
        EXPECT_EQ(State(), state);
    }
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), Control());
    // The movie is playing here, yet the engine is not busy: unlike the animated hotspot with its
    // busy flag, it leaves the engine free for clicks.
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(MovieControlTest, WithoutPreloadTheResourceValueIsZeroAndClicksDoNothing) {
    WriteAnimation("film");
    ASSERT_EQ(Start({Backdrop(), Movie(0, 0, 0)}), 1);
    EXPECT_EQ(Control()->GetResourceValue(), 0);
    Click(150, 150);
    Settle();
    // The state is "idle" and not "none": the control has its animation even without preload, but
    // the click does not play it.
    EXPECT_EQ(State(), "idle");
}

TEST_F(MovieControlTest, WithClicksIgnoredOnlyTheMessageValueStartsIt) {
    WriteAnimation("film");
    ASSERT_EQ(Start({Backdrop(), Movie(0, 1)}), 1);
    Click(150, 150);
    Settle();
    EXPECT_EQ(State(), "idle");
    // The values 4 and 6 lie on either side of the control's 5, so the match has to be exact. The
    // messages go straight to the control and so pass by the ignored clicks.
    for (std::int32_t value : {kMessage - 1, kMessage + 1}) {
        std::int32_t v = value;
        Control()->OnMessage(&v);
        Settle();
        EXPECT_EQ(State(), "idle") << value;
    }
    std::int32_t v = kMessage;
    Control()->OnMessage(&v);
    Settle();
    EXPECT_EQ(State(), "playing");
    // Clicks are still ignored afterwards.
    Click(150, 150);
    EXPECT_EQ(State(), "playing");
}

TEST_F(MovieControlTest, ItClosesItsPopupAtTheEndButNotOnPause) {
    WriteAnimation("film", kPausable);
    // The movie sits on a popup above the base page, so two pages are open until the end closes
    // one.
    ASSERT_EQ(StartInPopup({Backdrop(), Movie(1)}), 1);
    Click(150, 150);
    Settle();
    Click(150, 150);
    // The pause is expected at once, without pumping, whereas a start needs Settle first.
    ASSERT_EQ(State(), "paused");
    // A second of virtual time gives a wrongly requested close the chance to happen. A pause stops
    // the playing too, but must not count as the end.
    PumpUntil([] { return false; }, 1000);
    EXPECT_EQ(PageCount(), 2);
    Click(150, 150);
    EXPECT_TRUE(PumpUntil([this] { return PageCount() == 1; }));
    // One page left is not enough: the top page must also lack object 3, which shows that the
    // popup went and not the base page.
    EXPECT_EQ(TopPage()->GetPageDefinition()->GetPanels().First()->FindObject(3), nullptr);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
}

TEST_F(MovieControlTest, AtTheEndOnTheBasePageThePageStays) {
    WriteAnimation("film");
    // The close flag is set, but the movie is on the base page, which must stay open.
    ASSERT_EQ(Start({Backdrop(), Movie(1)}), 1);
    Click(150, 150);
    ASSERT_TRUE(PumpUntil([this] { return State() != "playing"; }));
    // Pumps on for half a second, so that a close still waiting in the queue would show in the
    // page count.
    PumpUntil([] { return false; }, 500);
    EXPECT_EQ(PageCount(), 1);
    ASSERT_NE(Control(), nullptr);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
}

TEST_F(MovieControlTest, WithoutClosingItEndsAndCanPlayAgain) {
    WriteAnimation("film");
    ASSERT_EQ(Start({Backdrop(), Movie()}), 1);
    Click(150, 150);
    ASSERT_TRUE(PumpUntil([this] { return State() != "playing"; }));
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    Click(150, 150);
    Settle();
    EXPECT_EQ(State(), "playing");
}

TEST_F(MovieControlTest, AClickWhileAnotherSoundPlaysOnlyStopsIt) {
    WriteAnimation("film");
    ASSERT_EQ(Start({Backdrop(), Movie()}), 1);
    // Set once the page is open, so the click is what finds the sound. That click is used up by
    // stopping it and leaves the movie idle.
    clicktest::FakeSound::playing = true;
    Click(150, 150);
    Settle();
    EXPECT_EQ(clicktest::FakeSound::stops, 1);
    EXPECT_EQ(State(), "idle");
}

TEST_F(MovieControlTest, AutoPlayStartsItWhenThePageOpens) {
    WriteAnimation("film");
    // Auto-play is combined with preload and no click is sent, so opening the page is what starts
    // the movie.
    ASSERT_EQ(Start({Backdrop(), Movie(0, 0, kObjPreload | kObjAutoPlay)}), 1);
    Settle();
    EXPECT_EQ(State(), "playing");
}

}  // namespace
