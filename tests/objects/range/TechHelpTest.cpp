/*
 * Tests a scrolling text picture tied to a scroll bar on the same page. At the start the text
 * finds the bar by id, gives it its range and page step, and becomes its notify target; after that
 * a value set on the bar moves the text. Since each row of a page picture has an index computed
 * from its number, the pixel at the window's top shows which row was scrolled there. Either object
 * may go first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RangeFixture.h"
#include "objects/VQCTechHelp.h"

namespace rangetest {
namespace {

// The pages are taller than 256 rows, so the index wraps, and expected rows are compared modulo
// 256.
std::vector<std::uint8_t> Rows(int height, int first) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y) pixels.insert(pixels.end(), 16, static_cast<std::uint8_t>((first + y) % 256));
    return pixels;
}

// A help text (id 40) at (200, 10)-(216, 210), a window of 200 rows, with the scroll bar of the
// range tests. Its pages are 16 wide: "page0" 534 high, "page1" 300, "page2" 400, row y of each
// the index (y + 0, 100 or 7) % 256; "window" is exactly 200 high.
class TechHelpTest : public RangeTest {
protected:
    void SetUp() override {
        RangeTest::SetUp();
        Picture("page0", 16, 534, Rows(534, 0));
        Picture("page1", 16, 300, Rows(300, 100));
        Picture("page2", 16, 400, Rows(400, 7));
        FlatPicture("window", 16, 200, 90);
    }
    titlewriter::TechHelpRecord Help(std::vector<std::string> pages = {"page0", "page1", "page2"}) {
        titlewriter::TechHelpRecord help;
        help.range.id = 40;
        help.range.rect = {200, 10, 216, 210};
        for (const std::string& page : pages) help.pages.push_back(Str(page));
        // The id that Bar gives its record; the text looks the bar up by it.
        help.scrollBarId = 30;
        return help;
    }
    std::int16_t StartWith(const titlewriter::TechHelpRecord& help) {
        return Start({Bar().Object(), help.Object()});
    }
    VQCTechHelp* TechHelp() { return ObjectAs<VQCTechHelp>(40); }
    // The index shown at the text's top and bottom rows.
    std::uint8_t Top() { return ScreenAt(205, 10); }
    std::uint8_t Bottom() { return ScreenAt(205, 209); }
};

TEST_F(TechHelpTest, OneValueStepIsOneTextLineAndTheBarTakesTheRange) {
    ASSERT_EQ(StartWith(Help()), 1);
    VQCTechHelp* help = TechHelp();
    VQCScrollBarBase* bar = ScrollBar();
    ASSERT_NE(help, nullptr);
    // 534 - 200 = 334 pixels can be scrolled. The span and the page step agree with lines of 18
    // pixels: 334 / 18 = 18.6 gives 19, and 200 / 18 = 11.1 gives 11.
    EXPECT_EQ(help->GetPixelLength(), 334);
    EXPECT_EQ(help->GetSpan(), 19);
    EXPECT_EQ(help->GetMaximum(), 19);
    EXPECT_EQ(help->GetPageStep(), 11);
    std::int32_t minimum = -1, maximum = -1;
    bar->GetRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 19);
    EXPECT_EQ(bar->GetPageStep(), 11);
    EXPECT_EQ(bar->GetNotifyTarget(), help);
    EXPECT_EQ(Top(), 0);
    // The last value shows the last window of the picture.
    bar->SetValue(19);
    EXPECT_EQ(help->GetValue(), 19);
    EXPECT_EQ(help->ValueToPixels(19), 334);
    EXPECT_EQ(Top(), 334 % 256);
    // The window's last row is 334 + 199 = 533, the final row of the picture.
    EXPECT_EQ(Bottom(), 533 % 256);
}

TEST_F(TechHelpTest, TheTextDrawsOnlyInsideItsWindow) {
    ASSERT_EQ(StartWith(Help()), 1);
    const std::uint8_t panel = ScreenAt(230, 215);  // beside the text, below its window
    // At value 0 the picture has 334 rows more than the window below its top, so without clipping
    // row 210 would show index 200 instead of the panel.
    for (std::int32_t value : {0, 5, 19}) {
        ScrollBar()->SetValue(value);
        ASSERT_EQ(TechHelp()->GetValue(), value);
        for (int y : {210, 211, 250}) EXPECT_EQ(ScreenAt(205, y), panel) << "value " << value << " row " << y;
    }
}

TEST_F(TechHelpTest, AnArrowPressMovesTheTextOneLineWithTheBar) {
    ASSERT_EQ(StartWith(Help()), 1);
    PointerAt(108, 200);
    Press(108, 200);
    Release(108, 200);
    EXPECT_EQ(ScrollBar()->GetValue(), 1);
    EXPECT_EQ(TechHelp()->GetValue(), 1);
    EXPECT_EQ(Top(), 18);  // row (2 * 334 / 19 + 1) >> 1
    PointerAt(108, 150);
    Press(108, 150);  // a page down
    Release(108, 150);
    // From 1 by the page step of 11 that the bar took over from the text.
    EXPECT_EQ(ScrollBar()->GetValue(), 12);
    EXPECT_EQ(TechHelp()->GetValue(), 12);
}

TEST_F(TechHelpTest, DraggingTheLinkedThumbRedrawsTheTextOnEveryMove) {
    ASSERT_EQ(StartWith(Help()), 1);
    VQCScrollBarBase* bar = ScrollBar();
    Press(108, 30);
    for (int y : {60, 120, 180}) {
        Move(108, y);
        EXPECT_EQ(TechHelp()->GetValue(), bar->GetValue()) << "y " << y;
        // This works because row y of "page0" has index y % 256.
        EXPECT_EQ(Top(), TechHelp()->ValueToPixels(bar->GetValue()) % 256) << "y " << y;
    }
    // Guards against a drag that never took hold: both values would stay 0 and the comparisons
    // above would still pass.
    EXPECT_GT(bar->GetValue(), 0);
    Release(108, 180);
}

TEST_F(TechHelpTest, SendMessageIntShowsAnotherPageFromItsTop) {
    ASSERT_EQ(StartWith(Help()), 1);
    VQCTechHelp* help = TechHelp();
    VQCScrollBarBase* bar = ScrollBar();
    bar->SetValue(10);
    ASSERT_EQ(help->GetValue(), 10);
    // The number counts pages from 0. Showing a page sets both values back to 0 and gives the bar
    // the new range.
    EXPECT_NE(help->OnMessageInt(2), 0);
    EXPECT_STREQ(help->GetPictureName().GetText(), "page2");
    EXPECT_EQ(bar->GetValue(), 0);
    EXPECT_EQ(help->GetValue(), 0);
    EXPECT_EQ(Top(), 7);
    // 400 - 200 = 200 pixels of 11 lines.
    std::int32_t minimum = -1, maximum = -1;
    bar->GetRange(&minimum, &maximum);
    EXPECT_EQ(maximum, 11);
}

TEST_F(TechHelpTest, APageItDoesNotHaveLeavesItOnTheCurrentPage) {
    ASSERT_EQ(StartWith(Help()), 1);
    VQCTechHelp* help = TechHelp();
    // Away from the top, so that a refused page which still reset the position would be noticed.
    ScrollBar()->SetValue(4);
    for (std::int32_t page : {-1, 3, 6, 1000}) {
        EXPECT_EQ(help->OnMessageInt(page), 0) << page;
        EXPECT_STREQ(help->GetPictureName().GetText(), "page0") << page;
        EXPECT_EQ(help->GetValue(), 4) << page;
    }
}

TEST_F(TechHelpTest, NamesPastTheSixthAreReadAndDropped) {
    // Nine names, of which six are kept. Index 5 is then the last valid page, the second "page2",
    // and index 6 is refused although the record names a page there.
    auto help = Help({"page0", "page1", "page2", "page0", "page1", "page2", "page0", "page1", "page2"});
    ASSERT_EQ(StartWith(help), 1);
    VQCTechHelp* text = TechHelp();
    EXPECT_EQ(text->GetPageCount(), 6);
    EXPECT_EQ(text->GetScrollBarId(), 30);
    EXPECT_NE(text->OnMessageInt(5), 0);
    EXPECT_STREQ(text->GetPictureName().GetText(), "page2");
    EXPECT_EQ(text->OnMessageInt(6), 0);
}

TEST_F(TechHelpTest, APictureAsTallAsTheWindowDoesNotMove) {
    ASSERT_EQ(StartWith(Help({"window"})), 1);
    VQCTechHelp* help = TechHelp();
    // There is nothing to scroll, 200 - 200 = 0, yet the span and the pixel length are both 1,
    // which keeps the divisors of the value and pixel conversions above zero.
    EXPECT_EQ(help->GetSpan(), 1);
    EXPECT_EQ(help->GetPixelLength(), 1);
    ScrollBar()->SetValue(5);
    EXPECT_EQ(help->GetValue(), 0);
    EXPECT_EQ(Top(), 90);
}

TEST_F(TechHelpTest, WithoutItsScrollBarTheTextFailsToRealize) {
    auto help = Help();
    // No object on the page has this id, so the text cannot link, and the whole start fails.
    help.scrollBarId = 99;
    EXPECT_EQ(Start({Bar().Object(), help.Object()}), 0);
}

TEST_F(TechHelpTest, TheBarAndTheTextForgetEachOtherWhicheverGoesFirst) {
    ASSERT_EQ(StartWith(Help()), 1);
    VQCTechHelp* help = TechHelp();
    Panel()->GetChildren().RemoveItem(ScrollBar());
    EXPECT_EQ(help->GetScrollBar(), nullptr);
    EXPECT_EQ(help->GetLinkedBy(), nullptr);
    // Page 1 exists, so the refusal comes from the missing bar alone.
    EXPECT_EQ(help->OnMessageInt(1), 0);  // the bar is not on the panel any more

    // Rebuilds the fixture by hand to try the other order on a new page. `help` belongs to the old
    // page and must not be used from here on.
    TearDown();
    SetUp();
    ASSERT_EQ(StartWith(Help()), 1);
    VQCScrollBarBase* bar = ScrollBar();
    Panel()->GetChildren().RemoveItem(TechHelp());
    EXPECT_EQ(bar->GetNotifyTarget(), nullptr);
    EXPECT_EQ(bar->GetLinkedPartner(), nullptr);
    // The bar goes on working by itself once the text is gone.
    bar->SetValue(3);
    EXPECT_EQ(bar->GetValue(), 3);
}

}  // namespace
}  // namespace rangetest
