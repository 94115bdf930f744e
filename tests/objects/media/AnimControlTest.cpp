// The animation control: "File" makes and releases the animation, the play button plays,
// pauses and resumes, rewind returns to the start, a press moved off a button is undone, and
// the composition of the TV pictures with its meter.
#include <gtest/gtest.h>

#include "support/GoldenPicture.h"
#include "MediaObjectFixture.h"
#include "engine/VQCEngine.h"
#include "objects/VQCAnimControl.h"
#include "platform/core/Window.h"

using namespace mediaobjecttest;
namespace tw = titlewriter;

namespace {

// Twelve frames leave several unread ones when a test pauses at frame 3 or 6, and this count is
// also the divisor in the expected meter width.
constexpr int kFrames = 12;
constexpr int kLeft = 200, kTop = 100;

class AnimControlTest : public MediaObjectTest {
protected:
    // Builds the record of the one control under test. Its id, 4, is the one Tv() looks up, so
    // both must change together.
    tw::ObjectRecord Control(std::int16_t autoRewind = 0) {
        tw::AnimControlRecord r;
        r.base = clicktest::BaseAt(4, 0, 0, 10, 10);
        // The 10 x 10 size is a placeholder: on realizing, the control keeps this top left corner
        // but takes its width and height from the background picture.
        r.rect = {kLeft, kTop, kLeft + 10, kTop + 10};
        r.cursor = Str("Hand");
        r.autoRewind = autoRewind;
        r.points = {1, 2, 3, 4, 5, 6};
        return r.Object();
    }
    VQCAnimControl* Tv() { return ObjectAs<VQCAnimControl>(4); }
    // Null both before a file is set and after the animation is released, so a test has to check
    // it before using the result.
    VQCResource* Anim() { return Tv() != nullptr && Tv()->GetPlayAction() ? Tv()->GetPlayAction()->GetResource() : nullptr; }
    // The ASSERT leaves this helper only, not the calling test. The pump then dispatches waiting
    // messages before the test looks at the outcome.
    void SetFile(const char* name) {
        ASSERT_EQ(Tv()->SetStringProperty(kPropFile, VQCStringBase(name)), kPropertyOk);
        Pump();
    }
    // Client points of the buttons' centres.
    VQCPoint PlayPoint() { return Centre(Tv()->GetPlayRect()); }
    VQCPoint RewindPoint() { return Centre(Tv()->GetRewindRect()); }
    // The button rectangles are relative to the control, so its corner is added. A button whose
    // rectangle starts at x = 20 starts at client x = 220.
    VQCPoint Centre(const VQCRect& r) { return VQCPoint(kLeft + (r.left + r.right) / 2, kTop + (r.top + r.bottom) / 2); }
    void ClickAt(const VQCPoint& p) { Click(p.x, p.y); }
    // A released animation also ends the wait, so that a null resource is not read. True therefore
    // does not prove that the frame was reached.
    bool StepTo(int frame) {
        return PumpUntil([this, frame] { return Anim() == nullptr || Anim()->Position() >= frame; });
    }
    // Cuts the control out of a capture of the whole screen. The capture is in screen coordinates,
    // so the control's client corner is converted first.
    win::IndexedPicture Composition() {
        win::IndexedPicture screen = win::CaptureScreen();
        win::POINT pt{kLeft, kTop};
        win::ClientToScreen(VQGetMainWindow(), &pt);
        const VQCRect& r = Tv()->GetObjectRect();
        return qz32test::CropPicture(screen, pt.x, pt.y, pt.x + r.GetWidth(), pt.y + r.GetHeight());
    }
};

TEST_F(AnimControlTest, RealizeSizesItToTheBackgroundAndFixesTheButtons) {
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    ASSERT_NE(Tv(), nullptr);
    const VQCRect& r = Tv()->GetObjectRect();
    EXPECT_EQ(r.left, kLeft);
    EXPECT_EQ(r.GetWidth(), Tv()->GetPicture(VQCAnimControlBase::kBackground).Width());
    EXPECT_EQ(r.GetHeight(), Tv()->GetPicture(VQCAnimControlBase::kBackground).Height());
    EXPECT_EQ(Tv()->GetPlayRect().left, 20);
    EXPECT_EQ(Tv()->GetPlayRect().top, 0);
    EXPECT_EQ(Tv()->GetRewindRect().left, 77);
    EXPECT_EQ(Tv()->GetPlayAction(), nullptr);
    int type = 0;
    EXPECT_EQ(Tv()->DescribeProperty(kPropFile, &type), kPropertyString);
    EXPECT_EQ(type, VQCAnimControl::kPropFileName);
}

// Follows one animation through play, pause and resume. The control is the engine's wave-done
// target while it plays and gives that up on pause.
TEST_F(AnimControlTest, SettingFilePlaysAndThePlayButtonPausesAndResumes) {
    WriteAnimation("tv", kFrames);
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    SetFile("tv");
    ASSERT_NE(Anim(), nullptr);
    ASSERT_TRUE(StepTo(3));
    EXPECT_EQ(Anim()->IsPlaying(), 1);
    EXPECT_EQ(Tv()->IsPlaying(), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), Tv());
    ClickAt(PlayPoint());
    EXPECT_EQ(Anim()->IsPaused(), 1);
    EXPECT_EQ(Tv()->IsPlaying(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    // The meter shows how far it got.
    const int frame = Anim()->Position();
    // The position is read after the pause, so it cannot move on between the two reads. The
    // division is in integers: frame 3 of 12 gives a quarter of the meter's width, rounded down.
    EXPECT_EQ(Tv()->MeterWidth(), Tv()->GetPicture(VQCAnimControlBase::kMeter).Width() * frame / kFrames);
    EXPECT_GT(Tv()->MeterWidth(), 0);
    ClickAt(PlayPoint());
    EXPECT_EQ(Anim()->IsPlaying(), 1);
    EXPECT_EQ(Tv()->IsPlaying(), 1);
    ASSERT_TRUE(StepTo(frame + 2));
}

TEST_F(AnimControlTest, RewindReturnsToTheFirstFrame) {
    WriteAnimation("tv", kFrames);
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    SetFile("tv");
    ASSERT_TRUE(StepTo(4));
    // The click comes while the animation plays, so rewind has to stop it as well as move it back.
    // The animation itself is kept, ready for play.
    ClickAt(RewindPoint());
    ASSERT_NE(Anim(), nullptr);
    EXPECT_EQ(Anim()->Position(), 0);
    EXPECT_EQ(Anim()->IsPlaying(), 0);
    EXPECT_EQ(Tv()->IsPlaying(), 0);
    EXPECT_EQ(Tv()->MeterWidth(), 0);
    // Play starts it again from the start.
    ClickAt(PlayPoint());
    EXPECT_EQ(Anim()->IsPlaying(), 1);
}

// With autoRewind set, reaching the last frame releases the play action. The test therefore waits
// for GetPlayAction() to become null instead of for a position.
TEST_F(AnimControlTest, AtTheEndItRaisesFinishAndReleasesTheAnimation) {
    WriteAnimation("tv", 3);
    ASSERT_EQ(Start({Backdrop(), Control(1)}), 1);
    SetFile("tv");
    ASSERT_TRUE(PumpUntil([this] { return Tv()->GetPlayAction() == nullptr; }));
    EXPECT_EQ(Finishes(), 1);
    EXPECT_EQ(Tv()->IsPlaying(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    EXPECT_EQ(Tv()->MeterWidth(), 0);
}

TEST_F(AnimControlTest, AnEmptyFileTurnsThePlayButtonGrey) {
    WriteAnimation("tv", kFrames);
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    SetFile("tv");
    // Makes sure there is an action to release; otherwise the null check after the second SetFile
    // would prove nothing.
    ASSERT_NE(Tv()->GetPlayAction(), nullptr);
    SetFile("");
    EXPECT_EQ(Tv()->GetPlayAction(), nullptr);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    qz32test::ExpectGoldenPicture("objects/animcontrol_empty", Composition());
}

TEST_F(AnimControlTest, AMissingAnimationLeavesNoAnimation) {
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    // No animation of this name was written. SetFile still expects kPropertyOk, so the failed load
    // shows in the missing action and not in the property's result.
    SetFile("nothing");
    EXPECT_EQ(Tv()->GetPlayAction(), nullptr);
}

TEST_F(AnimControlTest, APressMovedOffTheButtonRestoresTheUnpressedPicture) {
    WriteAnimation("tv", kFrames);
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    SetFile("tv");
    ClickAt(PlayPoint());  // paused
    ASSERT_EQ(Anim()->IsPaused(), 1);
    const VQCPoint play = PlayPoint();
    Press(play.x, play.y);
    EXPECT_EQ(Tv()->IsPlayPressed(), 1);
    // Five pixels into the control is left of the play button, which starts at 20, so the press is
    // undone and the capture released before the button comes up.
    Move(kLeft + 5, kTop + 40);
    EXPECT_EQ(Tv()->IsPlayPressed(), 0);
    EXPECT_EQ(Panel()->GetCapturedObject(), nullptr);
    // The release elsewhere does not resume it.
    Release(kLeft + 5, kTop + 40);
    EXPECT_EQ(Anim()->IsPaused(), 1);
}

TEST_F(AnimControlTest, ThePausedControlShowsPlayAndItsMeter) {
    WriteAnimation("tv", kFrames);
    ASSERT_EQ(Start({Backdrop(), Control()}), 1);
    SetFile("tv");
    // Pausing at frame 6 or later of 12 fills at least half of the meter, so the golden picture
    // covers both its filled part and the play button.
    ASSERT_TRUE(StepTo(6));
    ClickAt(PlayPoint());
    ASSERT_EQ(Anim()->IsPaused(), 1);
    qz32test::ExpectGoldenPicture("objects/animcontrol_paused", Composition());
}

}  // namespace
