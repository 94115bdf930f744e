/*
 * Checks a frame on a small overview picture that both shows and moves the scroll position of
 * another panel. StartMap builds the page, then mouse events in client coordinates or direct
 * scrolls change one side and the test compares both. Positions are scaled in integers between the
 * 1000 x 500 map and the 100 x 50 overview, so many expected values hold a rounding. Panel and
 * locator point at each other, and either may be removed first. The map panel has to be realized
 * before the locator that looks it up.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "RangeFixture.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScrollyPanel.h"
#include "objects/VQCLocator.h"

namespace rangetest {
namespace {

namespace kw = titlewriter::keyword;

// A page with two scrolling panels: the map (id 2) at (300, 200), a view of 250 x 100 onto a
// 1000 x 500 picture "map", realized first; and the overview panel (id 1, at the window's
// origin, 250 x 460) with a Locator (id 50) of the 100 x 50 picture "overview" (index 70) at
// (10, 300) for panel 2.
class LocatorTest : public RangeTest {
protected:
    void SetUp() override {
        RangeTest::SetUp();
        std::vector<std::uint8_t> map;
        // Blocks of 50 x 50 pixels in the indexes 100 to 119, for instance 100 at (0, 0) and 101
        // at (50, 0). They stay clear of the overview's 70, so the two pictures can be told apart
        // on the screen.
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 1000; ++x) map.push_back(static_cast<std::uint8_t>(100 + (x / 50 + y / 50) % 20));
        Picture("map", 1000, 500, map);
        FlatPicture("small", 100, 50, 120);
        FlatPicture("overview", 100, 50, 70);
        // One pixel of width makes the horizontal divisor, width minus one, zero.
        FlatPicture("thin", 1, 50, 70);
    }
    titlewriter::LocatorRecord Locator(std::int32_t id = 50, std::uint32_t flags = 0, const char* picture = "overview",
                                       std::int32_t panelId = 2) {
        titlewriter::LocatorRecord locator;
        locator.base.id = id;
        locator.base.flags = flags;
        // The rectangle has the size of the overview picture, 100 x 50, so the expected frames can
        // be worked out from it.
        locator.base.rect = {10, 300, 110, 350};
        locator.picture = Str(picture);
        locator.panelId = panelId;
        return locator;
    }
    // `content` is the map panel's picture (none: an empty panel).
    std::int16_t StartMap(const std::vector<titlewriter::ObjectRecord>& overview,
                          std::optional<std::string> content = "map") {
        Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(kw::ScrollyPanel, 2, 300, 200, 250, 100),
                                             pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 250, 460)};
        titlewriter::PanelRecord mapPanel;
        mapPanel.panelId = 2;
        // Without content the panel gets no object at all, which leaves nothing to scroll over and
        // a zero to divide by.
        if (content) {
            titlewriter::ObjectBaseRecord base;
            base.id = 1;
            // Smaller than the picture on purpose or not, this size does not limit the scrolling:
            // the extent comes out as the picture's 1000 x 500.
            base.rect = {0, 0, 100, 50};
            mapPanel.objects = {titlewriter::BitmapObject(base, Str(*content))};
        }
        titlewriter::PanelRecord overviewPanel;
        overviewPanel.panelId = 1;
        overviewPanel.objects = overview;
        AddPage(1, kw::BASE_PAGE, "room", {{kw::ScrollyPanel, mapPanel}, {kw::ScrollyPanel, overviewPanel}});
        return PageTest::Start();
    }
    // Null once the panel is removed or if no page is open to hold it as a scrolling panel, so
    // tests that remove it must not call Scroll() afterwards.
    VQCScrollyPanel* Map() {
        return dynamic_cast<VQCScrollyPanel*>(Engine()->GetFirstOpenPage()->FindPanel(2));
    }
    VQCGraphic* Overview() { return Engine()->GetFirstOpenPage()->FindPanel(1); }
    VQCLocator* Loc(std::int32_t id = 50) { return dynamic_cast<VQCLocator*>(Overview()->FindObject(id)); }
    VQCPoint Scroll() { return Map()->GetScrollPos(); }
};

TEST_F(LocatorTest, TheFrameShowsTheViewOnTheOverview) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    ASSERT_NE(locator, nullptr);
    ASSERT_EQ(Map()->GetExtent(), VQCSize(1000, 500));
    EXPECT_EQ(locator->Fits(), 0);
    EXPECT_EQ(locator->GetPanel(), Map());
    // The link runs both ways: the locator needs it to scroll the panel, the panel to move the
    // frame when it is scrolled by other means.
    EXPECT_EQ(Map()->GetLocator(), locator);
    // Right: 99 * 250 / 1000 = 24 in; bottom: 50 * 100 / 500 - 1 = 9 down.
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 300, 34, 309));
}

TEST_F(LocatorTest, DraggingTheFrameScrollsThePanelLive) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    // The press lands 5 right and 3 below the frame's corner. The drag keeps that distance, so
    // moving the pointer 30 to the right moves the frame's left edge from 10 to 40.
    Press(15, 303);
    EXPECT_EQ(locator->GetState(), VQCLocator::kDragging);
    Move(45, 303);
    EXPECT_EQ(locator->GetFrame(), VQCRect(40, 300, 64, 309));
    EXPECT_EQ(Scroll(), VQCPoint(303, 0));  // 30 * 1000 / 99
    Move(45, 313);
    EXPECT_EQ(locator->GetFrame().top, 310);
    // Down the picture the divisor is the full height: 10 * 500 / 50 = 100. Across it is the width
    // minus one, which gives 303 and not 300.
    EXPECT_EQ(Scroll(), VQCPoint(303, 100));
    Release(45, 313);
    EXPECT_EQ(locator->GetState(), VQCLocator::kIdle);
    EXPECT_EQ(Overview()->GetCapturedObject(), nullptr);
    EXPECT_EQ(Scroll(), VQCPoint(303, 100));
}

TEST_F(LocatorTest, DragsStopAtTheEdgesAndThePanelAtItsContent) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    Press(15, 303);
    Move(500, 500);
    // The panel stops at 1000 - 250 and 500 - 100; the frame shows where it stopped.
    EXPECT_EQ(Scroll(), VQCPoint(750, 400));
    // Worked back from the scroll: 750 * 99 / 1000 = 74 puts the left edge at 84, and 400 * 50 /
    // 500 = 40 puts the top at 340. The frame keeps its size of 24 x 9.
    EXPECT_EQ(locator->GetFrame(), VQCRect(84, 340, 108, 349));
    // The pointer is now outside the window's client area, yet the drag goes on and stops at the
    // other edges.
    Move(-100, -100);
    EXPECT_EQ(Scroll(), VQCPoint(0, 0));
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 300, 34, 309));
    Release(-100, -100);
}

TEST_F(LocatorTest, WithNoRefreshThePanelScrollsOnceAtTheRelease) {
    ASSERT_EQ(StartMap({Locator(50, kObjNoRefresh).Object()}), 1);
    VQCLocator* locator = Loc();
    Press(15, 303);
    Move(45, 303);
    Move(60, 313);
    EXPECT_EQ(Scroll(), VQCPoint(0, 0));
    // The frame still follows the pointer, 45 right and 10 down from the press, while the panel
    // waits at (0, 0).
    EXPECT_EQ(locator->GetFrame(), VQCRect(55, 310, 79, 319));
    Release(60, 313);
    EXPECT_EQ(Scroll(), VQCPoint(454, 100));  // 45 * 1000 / 99, 10 * 500 / 50
    // Worked back from the scroll, 454 * 99 / 1000 would give 44 and a left edge of 54. The 55
    // shows that the frame keeps the place it was dragged to.
    EXPECT_EQ(locator->GetFrame(), VQCRect(55, 310, 79, 319));
}

TEST_F(LocatorTest, APressOutsideTheFrameOrAClickDoesNotScroll) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    // Inside the locator but outside the frame, which ends at (34, 309). The locator takes the
    // capture yet stays idle, so the moves that follow drag nothing.
    Press(90, 340);
    EXPECT_EQ(Overview()->GetCapturedObject(), locator);
    EXPECT_EQ(locator->GetState(), VQCLocator::kIdle);
    Move(95, 345);
    Release(95, 345);
    EXPECT_EQ(Scroll(), VQCPoint(0, 0));
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 300, 34, 309));
    EXPECT_EQ(Overview()->GetCapturedObject(), nullptr);
}

TEST_F(LocatorTest, ScrollingThePanelMovesTheFrame) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    Map()->ScrollTo(0, 200, 1);
    // The top moves by 200 * 50 / 500 = 20, from 300 to 320.
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 320, 34, 329));
    // A scroll of x only leaves the frame's top where it was.
    Map()->ScrollTo(500, 200, 1);
    // Here 500 * 99 / 1000 is 49.5, which is cut to 49 and gives a left edge of 59.
    EXPECT_EQ(locator->GetFrame(), VQCRect(59, 320, 83, 329));
}

TEST_F(LocatorTest, ContentThatFitsTheViewLeavesTheLocatorInert) {
    // The picture of 100 x 50 is smaller than the view of 250 x 100, so there is nowhere to
    // scroll. The frame then spans the whole overview and a press is not even captured.
    ASSERT_EQ(StartMap({Locator().Object()}, "small"), 1);
    VQCLocator* locator = Loc();
    EXPECT_EQ(locator->Fits(), 1);
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 300, 109, 350));
    Press(15, 303);
    EXPECT_EQ(Overview()->GetCapturedObject(), nullptr);
    Release(15, 303);
}

// One way of leaving the locator without something it needs: its picture, a usable width, content
// in the panel or the panel itself.
struct InertCase {
    const char* name;
    const char* picture;
    std::optional<std::string> content;
    std::int32_t panelId;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const InertCase& c, std::ostream* os) { *os << c.name; }

class LocatorInertTest : public LocatorTest, public ::testing::WithParamInterface<InertCase> {};

TEST_P(LocatorInertTest, ADivisorOfZeroOrNoPanelLeavesTheLocatorInert) {
    const InertCase& c = GetParam();
    auto record = Locator(50, 0, c.picture, c.panelId);
    // Without its picture the locator keeps the size its record gives: none here.
    if (std::string(c.picture) == "nosuch") record.base.rect = {10, 300, 10, 300};
    ASSERT_EQ(StartMap({record.Object()}, c.content), 1);
    VQCLocator* locator = Loc();
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->Fits(), 1);
    Press(10, 300);
    Move(40, 320);
    EXPECT_EQ(Overview()->GetCapturedObject(), nullptr);
    Release(40, 320);
    // Refresh does its own scaling, so it too has to cope with a zero size or a missing panel.
    locator->Refresh(0);
    if (Map() != nullptr) {
        EXPECT_EQ(Scroll(), VQCPoint(0, 0));
    }
}

// An id of 9 matches no panel, as the page has 1 and 2. The map panel still exists in that case
// and must stay unscrolled.
INSTANTIATE_TEST_SUITE_P(Cases, LocatorInertTest,
                         ::testing::Values(InertCase{"missing_picture", "nosuch", "map", 2},
                                           InertCase{"one_pixel_wide", "thin", "map", 2},
                                           InertCase{"empty_content", "overview", std::nullopt, 2},
                                           InertCase{"no_such_panel", "overview", "map", 9}),
                         [](const ::testing::TestParamInfo<InertCase>& info) { return std::string(info.param.name); });

// Reads the screen diagonally in from the corner (10, 300): outer line, middle line, inner line in
// the outer colour again, then the bare overview. The point (35, 300) is one pixel past the right
// edge.
TEST_F(LocatorTest, TheFrameIsThreeOutlinesInTheColoursOfItsState) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    const std::uint8_t outer = ScreenAt(10, 300);
    const std::uint8_t inner = ScreenAt(11, 301);
    EXPECT_NE(outer, 70);
    EXPECT_NE(inner, outer);
    EXPECT_EQ(ScreenAt(12, 302), outer);
    EXPECT_EQ(ScreenAt(34, 309), outer);  // right and bottom are drawn
    EXPECT_EQ(ScreenAt(13, 303), 70);
    EXPECT_EQ(ScreenAt(35, 300), 70);
    Press(15, 303);
    // One pixel is enough to start the drag. The frame's corner is now at (11, 300), so the points
    // read next are on the same lines as before, and a difference comes from the state's colours.
    Move(16, 303);
    EXPECT_NE(ScreenAt(11, 300), outer);
    EXPECT_NE(ScreenAt(12, 301), inner);
    Release(16, 303);
    EXPECT_EQ(ScreenAt(11, 300), outer);
}

TEST_F(LocatorTest, LocatorAndPanelForgetEachOtherWhicheverGoesFirst) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    Overview()->GetChildren().RemoveItem(Loc());
    EXPECT_EQ(Map()->GetLocator(), nullptr);
    // The panel would move its locator's frame here, so this scroll shows that it no longer
    // reaches the removed one.
    Map()->ScrollTo(100, 100, 1);

    // Starts over with a fresh page for the opposite order of removal. The TearDown that
    // GoogleTest runs at the end then belongs to this second SetUp.
    TearDown();
    SetUp();
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    Engine()->GetFirstOpenPage()->GetPageDefinition()->GetPanels().Remove(Map());
    EXPECT_EQ(locator->GetPanel(), nullptr);
    // A whole drag on a locator that has lost its panel must pass without touching the panel, and
    // Refresh then reports 0.
    Press(15, 303);
    Move(45, 303);
    Release(45, 303);
    EXPECT_EQ(locator->Refresh(1), 0);
}

TEST_F(LocatorTest, ASecondLocatorOnThePanelTakesTheLink) {
    auto second = Locator(51);
    // Placed below the first locator, which ends at 350, so the two do not overlap.
    second.base.rect = {10, 360, 110, 410};
    ASSERT_EQ(StartMap({Locator().Object(), second.Object()}), 1);
    // The panel holds a single locator, and the one realized last wins. The loser's own pointer is
    // cleared too, so it cannot go on scrolling the panel.
    EXPECT_EQ(Map()->GetLocator(), Loc(51));
    EXPECT_EQ(Loc(50)->GetPanel(), nullptr);
    // Realized again, the first takes it back.
    ASSERT_EQ(Loc(50)->Realize(), 1);
    EXPECT_EQ(Map()->GetLocator(), Loc(50));
    EXPECT_EQ(Loc(51)->GetPanel(), nullptr);
    // This locator no longer holds the link, so its removal must leave the link of the first one
    // alone.
    Overview()->GetChildren().RemoveItem(Loc(51));
    EXPECT_EQ(Map()->GetLocator(), Loc(50));
}

TEST_F(LocatorTest, RefreshKeepsTheFrameCentreOrStartsAgain) {
    ASSERT_EQ(StartMap({Locator().Object()}), 1);
    VQCLocator* locator = Loc();
    Press(15, 303);
    Move(45, 313);
    Release(45, 313);
    ASSERT_EQ(locator->GetFrame(), VQCRect(40, 310, 64, 319));
    // The old centre is (52, 314) in integers. Half of 25 and of 10 taken off it gives the corner
    // (40, 309), so the top moves up by one although nothing was dragged.
    locator->Refresh(0);
    // The refreshed frame is W * vw / cw = 25 wide and H * vh / ch = 10 high about the centre.
    EXPECT_EQ(locator->GetFrame(), VQCRect(40, 309, 65, 319));
    // Refresh scales by the full width: 30 * 1000 / 100 = 300, where the drag gave 303. Down it is
    // 9 * 500 / 50 = 90.
    EXPECT_EQ(Scroll(), VQCPoint(300, 90));
    // With 1 the old centre is dropped: the frame keeps its refreshed size of 25 x 10 but returns
    // to the overview's corner, and the panel scrolls back to its start.
    locator->Refresh(1);
    EXPECT_EQ(locator->GetFrame(), VQCRect(10, 300, 35, 310));
    EXPECT_EQ(Scroll(), VQCPoint(0, 0));
}

}  // namespace
}  // namespace rangetest
