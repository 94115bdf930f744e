// The collage: loading, fitting rows, scrolling, selection with the source's approval, the
// mouse, auto-scroll and the background.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ListFixture.h"
#include "engine/VQCEngine.h"
#include "objects/VQCListLayout.h"
#include "platform/gdi/Gdi.h"

namespace listtest {
namespace {

// These tests put a collage on a page, fed by the WordList source, and follow how rows are fitted,
// scrolled, selected and drawn. WordList keeps its texts and its records of calls in static
// members, which tests set before Start and read afterwards, while a GroupProbe linked by Watch
// collects the codes the collage sends to its group. Unless a test says otherwise a row is 10
// pixels high, so a y coordinate divided by 10 gives the shown row. Numbered supplies distinct
// two-letter texts for the tests that need more rows than fit.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> texts;
    // The first letter counts whole alphabets: 27 gives "bb", and 199, the largest index used
    // here, gives "hr". Texts stay within the glyph font's letters up to index 675.
    for (int i = 0; i < n; ++i) texts.push_back(std::string(1, static_cast<char>('a' + i / 26)) +
                                                std::string(1, static_cast<char>('a' + i % 26)));
    return texts;
}

class CollageTest : public ListTest {
protected:
    void TearDown() override {
        // The probe is unlinked while the collage still exists, so nothing the base teardown does
        // reaches it. The collage may be missing when a test's start failed.
        if (VQCCollage* collage = CollageObject()) collage->SetGroup(nullptr);
        ListTest::TearDown();
    }
    // Links the probe and forgets what the start drew.
    void Watch() {
        CollageObject()->SetGroup(&probe);
        // The lists are static and the first drawing has already filled them; without clearing,
        // later checks would count those calls as well.
        WordList::drawn.clear();
        WordList::notified.clear();
    }
    GroupProbe probe;
};

TEST_F(CollageTest, FitsWholeRowsAndCentresTheRectangle) {
    ASSERT_EQ(Start({Collage(10, 0, 110, 100, 30).Object()}), 1);
    VQCCollage* collage = CollageObject();
    // Three rows of 30 take 90 of the 100 pixels. The 10 left over are split evenly, so the
    // rectangle runs from 5 to 95, and its sides do not move.
    EXPECT_EQ(collage->GetVisibleRows(), 3);
    EXPECT_EQ(collage->GetBounds().top, 5);
    EXPECT_EQ(collage->GetBounds().bottom, 95);
    EXPECT_EQ(collage->GetBounds().left, 10);
}

TEST_F(CollageTest, ARowExtentOfOneShowsARowPerPixel) {
    ASSERT_EQ(Start({Collage(0, 0, 50, 37, 1).Object()}), 1);
    EXPECT_EQ(CollageObject()->GetVisibleRows(), 37);
    EXPECT_EQ(CollageObject()->GetBounds().bottom, 37);
}

struct LoadCase {
    const char* what;
    const char* source;
    const char* layout;
    // The bytes handed to the source to load from; one byte is too few for it, and two bytes of
    // 0xFF it turns down.
    std::vector<std::uint8_t> record;
};

class CollageLoadTest : public ListTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(CollageLoadTest, FailsAndTakesThePanelWithIt) {
    // Only the names and the source's bytes differ from a record that loads, so a failure comes
    // from them. The answer 0 is for the whole panel.
    auto record = Collage(0, 0, 100, 100);
    record.source = GetParam().source;
    record.layout = GetParam().layout;
    record.sourceRecord = GetParam().record;
    EXPECT_EQ(Start({record.Object()}), 0) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Records, CollageLoadTest,
                         ::testing::Values(LoadCase{"unknown source", "Nobody", "Linear", {0, 10}},
                                           LoadCase{"unknown layout", "Words", "Nowhere", {0, 10}},
                                           LoadCase{"source record cut short", "Words", "Linear", {0}},
                                           LoadCase{"source refuses its record", "Words", "Linear", {0xFF, 0xFF}}));

TEST_F(CollageTest, TheSameRecordWithAKnownSourceLoads) {
    // This is the counterpart of the failing cases: the same rectangle with its fields untouched
    // has to load.
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    EXPECT_NE(CollageObject(), nullptr);
}

TEST_F(CollageTest, NamesAreFoundInAnyLetterCase) {
    auto record = Collage(0, 0, 100, 100);
    record.source = "WORDS";
    record.layout = "linear";
    ASSERT_EQ(Start({record.Object()}), 1);
    EXPECT_NE(CollageObject()->GetDataSource(), nullptr);
}

TEST_F(CollageTest, SetTopRowClampsAndAnUnchangedRowNeitherRedrawsNorNotifies) {
    WordList::texts = Numbered(10);
    ASSERT_EQ(Start({Collage(0, 0, 100, 40).Object()}), 1);  // 4 of 10 rows
    Watch();
    VQCCollage* collage = CollageObject();
    struct {
        std::int32_t row, top;
        // The steps build on each other, since whether a row is a change depends on the top row
        // the step before left. With 10 rows and 4 shown the top row can be 0 to 6, so 50 becomes
        // 6 and asking for 6 again changes nothing.
        bool changes;
    } const cases[] = {{3, 3, true}, {3, 3, false}, {-5, 0, true}, {50, 6, true}, {6, 6, false}, {5, 5, true}};
    for (const auto& c : cases) {
        // Notifications are counted as a difference because the probe's list grows over the whole
        // loop, while the drawn list is cleared for each step.
        const std::size_t notes = probe.codes.size();
        WordList::drawn.clear();
        collage->SetTopRow(c.row, &VQCCollage::RedrawAll);
        EXPECT_EQ(collage->GetTopRow(), c.top) << c.row;
        EXPECT_EQ(probe.codes.size() - notes, c.changes ? 1u : 0u) << c.row;
        EXPECT_EQ(!WordList::drawn.empty(), c.changes) << c.row;
    }
    // Code 4 reports scrolling, where a new selection is reported with code 3.
    EXPECT_EQ(probe.codes.back().first, 4);
}

TEST_F(CollageTest, WhenAllRowsFitTheTopRowStaysZero) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    EXPECT_FALSE(CollageObject()->CanScroll());
    // With fewer rows than the collage can show, the highest allowed top row is 0.
    CollageObject()->SetTopRow(2, &VQCCollage::RedrawAll);
    EXPECT_EQ(CollageObject()->GetTopRow(), 0);
}

TEST_F(CollageTest, TheSourceApprovesEverySelection) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    Watch();
    VQCCollage* collage = CollageObject();
    collage->Select(0, 0);
    ASSERT_EQ(collage->GetCurrentItem(), 0);
    ASSERT_EQ(probe.codes.size(), 1u);
    // Item 1 is the one the source turns down from here on; others are still accepted.
    WordList::refused = 1;
    WordList::drawn.clear();
    collage->Select(1, 0);
    EXPECT_EQ(collage->GetCurrentItem(), 0);
    // The source is asked with the current item and the proposed one, here from 0 to 1, before
    // anything changes.
    EXPECT_EQ(WordList::notified.back(), std::make_pair(0, 1));
    // Refused, and the same item again: no notification, no redraw.
    collage->SelectWithCallback(0, 7, &VQCCollage::ScrollSelectionIntoView);
    EXPECT_EQ(probe.codes.size(), 1u);
    EXPECT_TRUE(WordList::drawn.empty());
    collage->SelectWithCallback(2, 7, &VQCCollage::ScrollSelectionIntoView);
    EXPECT_EQ(collage->GetCurrentItem(), 2);
    // The 7 is an arbitrary reason that must come through to the group unchanged.
    EXPECT_EQ(probe.codes.back(), std::make_pair(3, 7));
    EXPECT_FALSE(WordList::drawn.empty());
}

TEST_F(CollageTest, ASelectionBelowTheShownRowsScrollsIntoView) {
    WordList::texts = Numbered(10);
    // Each entry is the row after the item's last one, so item 6 runs from 6 up to 8 and the ten
    // items take 11 rows.
    WordList::endRows = {1, 2, 3, 4, 5, 6, 8, 9, 10, 11};  // item 6 covers rows 6 and 7
    ASSERT_EQ(Start({Collage(0, 0, 100, 40).Object()}), 1);
    VQCCollage* collage = CollageObject();
    collage->SelectWithCallback(6, 0, &VQCCollage::ScrollSelectionIntoView);
    // Rows 6 and 7 become the last of the four shown when the top row is 8 - 4 = 4.
    EXPECT_EQ(collage->GetTopRow(), 4);  // the least scroll that shows both rows
    collage->SelectWithCallback(1, 0, &VQCCollage::ScrollSelectionIntoView);
    // Item 1 lies above the shown rows, so its own first row becomes the top one.
    EXPECT_EQ(collage->GetTopRow(), 1);
    collage->Select(8, 0);  // to the top, as far as the rows go
    // Item 8 sits in row 9, but with 11 rows and 4 shown the top row can go no further than 11 - 4
    // = 7.
    EXPECT_EQ(collage->GetTopRow(), 7);
}

TEST_F(CollageTest, PressAndReleaseSelectWithTheirReasonsAndRunTheTimerBetween) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    Watch();
    VQCCollage* collage = CollageObject();
    Press(50, 15);
    EXPECT_EQ(collage->GetCurrentItem(), 1);
    EXPECT_EQ(TimersOf(collage), 1);
    EXPECT_EQ(Cursor(), "Hand");
    Move(50, 25);
    EXPECT_EQ(collage->GetCurrentItem(), 2);
    Release(50, 5);
    EXPECT_EQ(collage->GetCurrentItem(), 0);
    EXPECT_EQ(TimersOf(collage), 0);
    // Each pair is the selection code 3 with its reason: 3 for the press, 5 for the move and 4 for
    // the release.
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{3, 3}, {3, 5}, {3, 4}};
    EXPECT_EQ(probe.codes, expected);
}

TEST_F(CollageTest, APressBelowTheLastItemSelectsNothingAndStartsNoTimer) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    // Row 7 has no item, so the press is not a hit: no selection, no timer and no hand cursor.
    Press(50, 70);
    EXPECT_EQ(CollageObject()->GetCurrentItem(), -1);
    EXPECT_EQ(TimersOf(CollageObject()), 0);
    EXPECT_EQ(Cursor(), "Arrow");
    Release(50, 70);
}

TEST_F(CollageTest, ADoubleClickChoosesTheCurrentItemWithCodeZero) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    CollageObject()->Select(2, 0);
    // The point lies over item 0, yet the current item 2 is the one chosen: the position only
    // decides whether the click is inside the collage. The second click, at x 150, is outside and
    // adds nothing.
    EXPECT_EQ(CollageObject()->OnDoubleClick(VQCPoint(50, 5)), 1);
    EXPECT_EQ(CollageObject()->OnDoubleClick(VQCPoint(150, 5)), 0);
    EXPECT_EQ(WordList::chosen, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 0}}));
}

TEST_F(CollageTest, AutoScrollAcceleratesOnceASecondAndRestartsWhenThePointerTurns) {
    WordList::texts = Numbered(200);
    ASSERT_EQ(Start({Collage(0, 0, 100, 100).Object()}), 1);
    VQCCollage* collage = CollageObject();
    // The timer looks at where the pointer is, and the press is a separate event, so both have to
    // be set.
    PointerAt(50, 95);
    Press(50, 95);
    ASSERT_EQ(collage->GetCurrentItem(), 9);
    // The pointer goes below the collage without a move event, so the scrolling seen below comes
    // from the timer alone.
    PointerAt(50, 300);
    std::vector<std::int32_t> steps;
    for (int tick = 0; tick < 31; ++tick) {
        // The top row is noted before each wait of one tick, so steps holds the distance per tick
        // rather than the position.
        const std::int32_t top = collage->GetTopRow();
        Wait(100);
        steps.push_back(collage->GetTopRow() - top);
    }
    // At 100 ms a tick the speed changes with ticks 10, 20 and 30: nine steps of 1, ten of 2, ten
    // of 3 and two of 5 make the 31. Together they are 69 rows, well short of the last top row,
    // 190, so the end of the list does not cut a step short.
    std::vector<std::int32_t> expected(9, 1);
    expected.insert(expected.end(), 10, 2);
    expected.insert(expected.end(), 10, 3);
    expected.insert(expected.end(), 2, 5);
    EXPECT_EQ(steps, expected);
    // The item at the bottom edge is selected each tick.
    EXPECT_EQ(collage->GetCurrentItem(), collage->GetTopRow() + 9);
    PointerAt(50, 40);  // inside: nothing moves
    std::int32_t top = collage->GetTopRow();
    Wait(100);
    EXPECT_EQ(collage->GetTopRow(), top);
    PointerAt(50, -20);  // above the middle: backwards, one row a tick again
    for (int tick = 0; tick < 2; ++tick) {
        top = collage->GetTopRow();
        Wait(100);
        EXPECT_EQ(collage->GetTopRow(), top - 1);
    }
    // Going backwards, the item at the top edge is the one selected.
    EXPECT_EQ(collage->GetCurrentItem(), collage->GetTopRow());
    Release(50, -20);
    EXPECT_EQ(TimersOf(collage), 0);
}

TEST_F(CollageTest, ABackgroundOfTheTransparentColourLeavesThePanelShowing) {
    // With no texts there are no items to cover the background.
    WordList::texts.clear();
    auto record = Collage(10, 10, 50, 40);
    record.background = {255, 255, 255};  // entry 255 of the program's palette, checked below
    // The backdrop comes first in the list so that the collage lies over it. Its pixels have the
    // value 16 + x + y, which makes any point easy to recognise.
    ASSERT_EQ(Start({Backdrop(), record.Object()}), 1);
    win::PALETTEENTRY entry{};
    // The collage is see-through only if its colour is exactly this entry, so the palette is
    // checked first; otherwise a changed palette would look like a drawing fault.
    ASSERT_EQ(win::GetPaletteEntries(VQGetPalette(), 255, 1, &entry), 1u);
    ASSERT_EQ(std::make_tuple(entry.peRed, entry.peGreen, entry.peBlue, entry.peFlags),
              std::make_tuple(255, 255, 255, 0));
    EXPECT_EQ(ScreenAt(20, 20), 16 + 20 + 20);
    // The last pixel inside the rectangle, so the far corner is covered as well as the middle.
    EXPECT_EQ(ScreenAt(49, 39), 16 + 49 + 39);
}

TEST_F(CollageTest, AnyOtherBackgroundIsPaintedOverTheCollage) {
    WordList::texts.clear();
    auto record = Collage(10, 10, 50, 40);
    record.background = {255, 0, 0};
    ASSERT_EQ(Start({Backdrop(), record.Object()}), 1);
    const int painted = ScreenAt(20, 20);
    // The palette index of the red is not fixed here, only that it differs from the backdrop's 56
    // at this point. The same value at (45, 35), where the backdrop would show 96, means a flat
    // fill.
    EXPECT_NE(painted, 16 + 20 + 20);
    EXPECT_EQ(ScreenAt(45, 35), painted);
    EXPECT_EQ(ScreenAt(5, 5), 16 + 5 + 5);  // outside the collage
}

TEST_F(CollageTest, ItemsDrawTheirTextAndTheCurrentOneHighlighted) {
    ASSERT_EQ(Start({Collage(0, 0, 100, 30).Object()}), 1);
    CollageObject()->Select(1, 0);
    // The selection's redraw has to be let through before the pixels are read.
    Pump();
    EXPECT_EQ(Shown(0, 0, 12), edittest::Wide("ant"));
    // Capitals stand for the highlight strip, so only the selected row, which starts at y 10,
    // reads in upper case.
    EXPECT_EQ(Shown(0, 10, 12), edittest::Wide("BEE"));
    EXPECT_EQ(Shown(0, 20, 12), edittest::Wide("cat"));
}

}  // namespace
}  // namespace listtest
