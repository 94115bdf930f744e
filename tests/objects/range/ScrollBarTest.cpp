/*
 * Drives a scroll bar through pointer presses, moves and timed waits, and reads the result from
 * its value, its timers, its notifications and the screen. Most cases start a page holding the
 * fixture's bar, whose part pictures have distinct colour indexes, so one pixel shows which part
 * was drawn. The layout cases instead hand picture sections straight to a bar outside the page.
 * Expected positions follow from the track of 168 rows and the thumb of 16.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "RangeFixture.h"
#include "foundation/VQCErrors.h"
#include "graphics/VQPictureSection.h"

namespace rangetest {
namespace {

class ScrollBarTest : public RangeTest {};

// The value change on each 100 ms tick while the down arrow is held: nothing on the first two
// ticks, then one repeat per tick, the step growing every ten repeats.
std::vector<std::int32_t> ExpectedRepeats(int ticks, bool accelerating) {
    std::vector<std::int32_t> deltas;
    std::int32_t step = 1;
    for (int tick = 1; tick <= ticks; ++tick) {
        // Tick 1 gives -1 and tick 2 gives 0, so the first repeat falls on tick 3.
        const int repeat = tick - 2;
        if (repeat < 1) {
            deltas.push_back(0);
            continue;
        }
        // Integer division makes the step go 1, 2, 3, 5: (1 * 7 + 1) / 4 = 2, then 15 / 4 = 3,
        // then 22 / 4 = 5. It grows before the tenth repeat is recorded, so only nine repeats use
        // the first step.
        if (accelerating && repeat % 10 == 0) step = (step * 7 + 1) / 4;
        deltas.push_back(step);
    }
    return deltas;
}

struct HoldCase {
    const char* name;
    std::int32_t limit;
    bool accelerating;
};

class ScrollBarHoldTest : public ScrollBarTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ScrollBarHoldTest, HoldingTheDownArrowRepeatsAfterADelayAndSpeedsUp) {
    // The range is far larger than the distance travelled, so clamping at the maximum cannot
    // disturb the measured steps.
    auto record = Bar(10000);
    record.accelerationLimit = GetParam().limit;
    ASSERT_EQ(Start({record.Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    ASSERT_NE(bar, nullptr);
    PointerAt(108, 200);
    Press(108, 200);
    // The press itself moves one line at once; the delay applies only to the repeats that follow.
    EXPECT_EQ(bar->GetValue(), 1);
    EXPECT_EQ(TimersOf(bar), 1);
    // The pressed picture shows while repeating.
    EXPECT_EQ(ScreenAt(108, 200), 44);
    std::vector<std::int32_t> deltas;
    // 31 ticks are two idle ones and 29 repeats, ending just before the step would grow to 5. When
    // accelerating they add 9 * 1 + 10 * 2 + 10 * 3 = 59.
    for (int tick = 0; tick < 31; ++tick) {
        const std::int32_t before = bar->GetValue();
        Wait(100);
        deltas.push_back(bar->GetValue() - before);
    }
    EXPECT_EQ(deltas, ExpectedRepeats(31, GetParam().accelerating));
    Release(108, 200);
    EXPECT_EQ(TimersOf(bar), 0);
    EXPECT_EQ(ScreenAt(108, 200), 41);
}

// A limit of 4 lies above the largest step reached here, 3, so it does not cut the growth short; a
// limit of 1 holds the step at 1 throughout.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarHoldTest,
                         ::testing::Values(HoldCase{"accelerating", 4, true}, HoldCase{"limit_one", 1, false}),
                         [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, LeavingTheArrowStopsTheRepeatAndReleasesTheCapture) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    PointerAt(108, 200);
    Press(108, 200);
    EXPECT_EQ(Panel()->GetCapturedObject(), bar);
    // The button is still down: only the pointer's position ends the repeat. The third tick of
    // this wait would have been the first repeat, so a value still at 1 shows that it did stop.
    PointerAt(300, 300);
    Wait(300);
    EXPECT_EQ(bar->GetValue(), 1);
    EXPECT_EQ(TimersOf(bar), 0);
    EXPECT_EQ(bar->IsRepeating(), 0);
    EXPECT_EQ(Panel()->GetCapturedObject(), nullptr);
    Wait(300);
    EXPECT_EQ(bar->GetValue(), 1);
}

TEST_F(ScrollBarTest, ThePressPicksItsZoneTopToBottom) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    bar->SetValue(50);  // the thumb at 26 + 77 = 103 .. 119
    // The thumb has 168 - 16 = 152 rows of room, and the pixel length is one more, 153. Value 50
    // gives 50 * 153 / 100 = 76.5, taken up to 77.
    ASSERT_EQ(bar->GetZoneRect(VQCScrollBarBase::kZoneThumb), VQCRect(100, 103, 116, 119));
    struct Case {
        int y;
        int zone;
        std::int32_t value;
    };
    for (const Case& c : {Case{15, VQCScrollBarBase::kZoneUp, 49}, Case{60, VQCScrollBarBase::kZoneAbove, 40},
                          Case{110, VQCScrollBarBase::kZoneThumb, 50}, Case{150, VQCScrollBarBase::kZoneBelow, 60},
                          Case{205, VQCScrollBarBase::kZoneDown, 51}}) {
        // Each press moves the value and with it the thumb, so both are put back before the next
        // zone is tried.
        bar->SetValue(50);
        PointerAt(108, c.y);
        Press(108, c.y);
        EXPECT_EQ(bar->GetPressedZone(), c.zone) << "y " << c.y;
        EXPECT_EQ(bar->GetValue(), c.value) << "y " << c.y;
        Release(108, c.y);
    }
    // x = 130 is right of the bar, which ends at 116, so the press is not taken.
    EXPECT_EQ(bar->OnMouseDown(VQCPoint(130, 100)), 0);
}

// `notifications` is the total over one drag of two moves and a release.
struct DragCase {
    const char* name;
    std::int16_t liveNotify;
    int notifications;
};

class ScrollBarDragTest : public ScrollBarTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollBarDragTest, TheThumbFollowsThePointerAndNotifiesAsLiveNotifySays) {
    auto record = Bar();
    record.liveNotify = GetParam().liveNotify;
    ASSERT_EQ(Start({record.Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    NotifyProbe target;
    bar->SetNotifyTarget(&target);
    // The thumb covers rows 26 to 41 at value 0, so this press takes hold of it. Its centre would
    // be placed 4 pixels above the lowest position, which clamps to 0.
    Press(108, 30);
    EXPECT_EQ(bar->IsDragging(), 1);
    EXPECT_EQ(ScreenAt(108, 30), 45);
    // 66 * 100 / 153 = 43.1.
    Move(108, 100);  // the thumb's centre at 100: (100 - 26 - 8) pixels = value 43
    EXPECT_EQ(bar->GetValue(), 43);
    Move(108, 500);
    EXPECT_EQ(bar->GetValue(), 100);
    // The track length is one more than the room the thumb has: at the maximum the thumb's
    // last row lies under the down arrow, which is drawn after it.
    EXPECT_EQ(bar->GetZoneRect(VQCScrollBarBase::kZoneThumb), VQCRect(100, 179, 116, 195));
    Release(108, 500);
    EXPECT_EQ(bar->IsDragging(), 0);
    EXPECT_EQ(target.Count(VQCScrollBarBase::kNotifyValue), GetParam().notifications);
    EXPECT_EQ(ScreenAt(108, 180), 42);
    // Unhooked here because the probe ends with this test body, while the bar goes on and tells
    // its target when it is destroyed.
    bar->SetNotifyTarget(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScrollBarDragTest,
                         ::testing::Values(DragCase{"live", 1, 3}, DragCase{"at_release_only", 0, 1}),
                         [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(ScrollBarTest, TheTrackIsTiledWithoutASeamAroundTheThumb) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    // 37 * 153 / 100 = 56.6 gives 57. Row 73 of the track is row 73 % 8 = 1 of the picture, so the
    // part under the thumb must begin with index 51; tiling that started afresh there would show
    // 50.
    bar->SetValue(37);  // thumb at 26 + 57 = 83 .. 99; the lower track starts 73 rows in
    Panel()->Redraw(nullptr, nullptr, 1);
    for (int y = 26; y < 194; ++y) {
        const std::uint8_t expected = y >= 83 && y < 99 ? 42 : static_cast<std::uint8_t>(50 + (y - 26) % 8);
        ASSERT_EQ(ScreenAt(108, y), expected) << "row " << y;
    }
    EXPECT_EQ(ScreenAt(108, 12), 40);
    EXPECT_EQ(ScreenAt(108, 200), 41);
}

TEST_F(ScrollBarTest, DestroyingTheBarTellsItsNotifyTarget) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    NotifyProbe target;
    VQCScrollBarBase* bar = ScrollBar();
    // The return value is the previous target, and there was none.
    EXPECT_EQ(bar->SetNotifyTarget(&target), nullptr);
    bar->SetValue(5);
    EXPECT_EQ(target.Count(VQCScrollBarBase::kNotifyValue), 1);
    // Removing the bar from the panel's children destroys it, so `bar` must not be used after
    // this; only the probe is read.
    Panel()->GetChildren().RemoveItem(bar);
    EXPECT_EQ(target.Count(VQCScrollBarBase::kNotifyDestroyed), 1);
}

struct TimingCase {
    std::int32_t first, second, line, limit;
    std::int16_t accepted;
};

// The cases bear out these bounds: `second` is at least 1 and not above `first`, `line` is at
// least 1 and not above `limit`, and `limit` may be 4680 but not 4681. A refused call must leave
// the earlier settings whole.
TEST_F(ScrollBarTest, TimingValuesAreTakenOnlyWhenTheyFitTogether) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    for (const TimingCase& c : {TimingCase{2, 3, 1, 1, 0}, TimingCase{3, 2, 1, 1, 1}, TimingCase{1, 1, 1, 1, 1},
                                TimingCase{1, 0, 1, 1, 0}, TimingCase{1, 1, 0, 1, 0}, TimingCase{1, 1, 2, 1, 0},
                                TimingCase{1, 1, 3, 4680, 1}, TimingCase{1, 1, 1, 4681, 0}}) {
        // A known state before each case. No accepted case uses 2 for the line step or the limit,
        // so reading 2 afterwards means that nothing was taken over.
        ASSERT_EQ(bar->SetTiming(1, 1, 2, 2), 1);
        EXPECT_EQ(bar->SetTiming(c.first, c.second, c.line, c.limit), c.accepted)
            << c.first << " " << c.second << " " << c.line << " " << c.limit;
        EXPECT_EQ(bar->GetLineStep(), c.accepted != 0 ? c.line : 2);
        EXPECT_EQ(bar->GetAccelerationLimit(), c.accepted != 0 ? c.limit : 2);
    }
}

// The pair 2 and 3 is one that SetTiming refuses; coming from a record, it makes the whole start
// fail.
TEST_F(ScrollBarTest, RefusedLoadedTimingFailsTheRealize) {
    auto record = Bar();
    record.firstTiming = 2;
    record.secondTiming = 3;
    EXPECT_EQ(Start({record.Object()}), 0);
}

TEST_F(ScrollBarTest, PartZeroAndAPageStepBelowOneAreRefused) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    const VQCDib up = bar->GetPicture(VQCScrollBarBase::kUpArrow);
    EXPECT_EQ(bar->SetPart(0, VQCDib()), 0);
    EXPECT_EQ(bar->GetPicture(VQCScrollBarBase::kUpArrow), up);
    EXPECT_EQ(bar->SetPageStep(0), 0);
    EXPECT_EQ(bar->GetPageStep(), 10);
    // A step that is too large is accepted but cut to the range's 100, unlike one below 1, which
    // is refused and changes nothing.
    EXPECT_EQ(bar->SetPageStep(500), 1);
    EXPECT_EQ(bar->GetPageStep(), 100);
    // Without the pressed up arrow the plain one shows while repeating.
    EXPECT_EQ(bar->SetPart(VQCScrollBarBase::kUpPressed, VQCDib()), 1);
    bar->SetValue(50);
    PointerAt(108, 12);
    Press(108, 12);
    EXPECT_EQ(ScreenAt(108, 12), 40);
    Release(108, 12);
}

TEST_F(ScrollBarTest, ConfigureWithMaximumZeroDisablesTheBar) {
    ASSERT_EQ(Start({Bar().Object()}), 1);
    VQCScrollBarBase* bar = ScrollBar();
    // Disabling has to stop three things: the value change, the repeat timer, and the bar's own
    // cursor, so that the panel's arrow shows over it.
    bar->Configure(0, 0, 1);
    EXPECT_EQ(bar->IsEnabled(), 0);
    Press(108, 200);
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(TimersOf(bar), 0);
    Move(108, 150);
    EXPECT_EQ(Cursor(), "Arrow");
    // A later Configure does not enable it again.
    bar->Configure(0, 50, 5);
    EXPECT_EQ(bar->IsEnabled(), 0);
    bar->Enable();
    Move(108, 150);
    EXPECT_EQ(Cursor(), "Trumpet");
}

TEST_F(ScrollBarTest, AMissingPartPictureIsReported) {
    auto record = Bar();
    record.parts[1] = Str("nosuch");
    VQSetLogging(false);  // boxes are shown, not logged
    // A missing picture does not fail the start; it is reported in one box and the part is left
    // out.
    ASSERT_EQ(Start({record.Object()}), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes().back().text.find("nosuch"), std::string::npos) << Boxes().back().text;
    VQCScrollBarBase* bar = ScrollBar();
    // Without a down arrow the track runs to the bar's bottom.
    EXPECT_EQ(bar->GetZoneRect(VQCScrollBarBase::kZoneTrack), VQCRect(100, 26, 116, 210));
}

// Part pictures of different widths: the first present one of up, down, track, thumb gives the
// bar width.
struct LayoutCase {
    const char* name;
    std::array<bool, 4> present;  // up, down, thumb, track
    std::int32_t width;
    // The order differs from `present`: here the track comes before the thumb.
    VQCRect up, down, track, thumb, bar;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class ScrollBarLayoutTest : public RangeTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ScrollBarLayoutTest, PlacesThePartsFromThePicturesThereAre) {
    const LayoutCase& c = GetParam();
    ASSERT_EQ(Start({}), 1);  // sections are made in the title's palette
    // In the order of `present`. The four widths differ, so the resulting bar width tells which
    // picture supplied it.
    const std::array<std::pair<int, int>, 4> sizes = {{{16, 10}, {18, 12}, {22, 14}, {20, 8}}};
    std::array<VQCDib, VQCScrollBarBase::kPictures> pictures{};
    for (std::size_t i = 0; i < 4; ++i)
        if (c.present[i]) {
            std::uint8_t* bits = nullptr;
            pictures[i] = VQCreatePictureSection(static_cast<std::int16_t>(sizes[i].first),
                                                 static_cast<std::int16_t>(sizes[i].second), &bits);
            ASSERT_FALSE(pictures[i].IsNull());
        }
    VQCScrollBarBase bar;
    // Wider than any of the pictures, so narrowing to a picture's width is visible.
    bar.GetObjectRect() = VQCRect(0, 0, 30, 100);
    bar.SetParts(pictures);  // lays the parts out
    EXPECT_EQ(bar.GetZoneRect(VQCScrollBarBase::kZoneUp), c.up);
    EXPECT_EQ(bar.GetZoneRect(VQCScrollBarBase::kZoneDown), c.down);
    EXPECT_EQ(bar.GetZoneRect(VQCScrollBarBase::kZoneTrack), c.track);
    EXPECT_EQ(bar.GetZoneRect(VQCScrollBarBase::kZoneThumb), c.thumb);
    EXPECT_EQ(bar.GetObjectRect(), c.bar);
    // Laying out again returns the chosen width, or -1 when no picture supplies one.
    EXPECT_EQ(bar.Layout(), c.width);
}

// A missing arrow becomes a rectangle of no height, as wide as the bar is when it is placed: in
// "no_up" the up arrow still has the full 30, while in "no_down" the bar is already narrowed to
// 16. A missing thumb becomes a square of the bar's width: 16, 20 or 30. The track takes all rows
// between the arrows, whether or not it has a picture.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollBarLayoutTest,
    ::testing::Values(
        LayoutCase{"all", {true, true, true, true}, 16, {0, 0, 16, 10}, {0, 88, 16, 100}, {0, 10, 16, 88},
                   {0, 10, 16, 24}, {0, 0, 16, 100}},
        LayoutCase{"no_up", {false, true, true, true}, 18, {0, 0, 30, 0}, {0, 88, 18, 100}, {0, 0, 18, 88},
                   {0, 0, 18, 14}, {0, 0, 18, 100}},
        LayoutCase{"no_down", {true, false, true, true}, 16, {0, 0, 16, 10}, {0, 100, 16, 100}, {0, 10, 16, 100},
                   {0, 10, 16, 24}, {0, 0, 16, 100}},
        LayoutCase{"no_thumb", {true, true, false, true}, 16, {0, 0, 16, 10}, {0, 88, 16, 100}, {0, 10, 16, 88},
                   {0, 10, 16, 26}, {0, 0, 16, 100}},
        LayoutCase{"no_track", {true, true, true, false}, 16, {0, 0, 16, 10}, {0, 88, 16, 100}, {0, 10, 16, 88},
                   {0, 10, 16, 24}, {0, 0, 16, 100}},
        LayoutCase{"track_only", {false, false, false, true}, 20, {0, 0, 30, 0}, {0, 100, 30, 100},
                   {0, 0, 20, 100}, {0, 0, 20, 20}, {0, 0, 20, 100}},
        LayoutCase{"none", {false, false, false, false}, -1, {0, 0, 30, 0}, {0, 100, 30, 100}, {0, 0, 30, 100},
                   {0, 0, 30, 30}, {0, 0, 30, 100}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rangetest
