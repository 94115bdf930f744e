// Windows' edge rules on 8-bit surfaces: which pixels lines, rectangles and fills cover.
#include <gtest/gtest.h>

#include "GdiFixture.h"

namespace gditest {
namespace {

using namespace win;

class EdgeRules : public GdiTest {};

// With no pen to draw the outline, the fill also stops one pixel earlier: (2, 3, 13, 14) covers
// columns 2 to 11 and rows 3 to 12. The count over the whole canvas and the count in that box are
// both 100, which proves that nothing lies outside it.
TEST_F(EdgeRules, RectangleWithNullPenFillsOneShortOfRightAndBottom) {
    auto c = MakeCanvas(16, 16);
    HBRUSH brush = CreateSolidBrush(EntryColour(5));
    HGDIOBJ oldBrush = SelectObject(c->dc, brush);
    HGDIOBJ oldPen = SelectObject(c->dc, GetStockObject(NULL_PEN));
    Rectangle(c->dc, 2, 3, 13, 14);  // as FillRect (0, 0, w + 1, h + 1) callers do: 10 by 10
    EXPECT_EQ(c->Count(5), 100);
    EXPECT_EQ(c->Count(5, 2, 3, 12, 13), 100);
    // The old objects go back before the delete, because GDI objects must not be deleted while
    // selected into a device context.
    SelectObject(c->dc, oldPen);
    SelectObject(c->dc, oldBrush);
    DeleteObject(brush);
}

TEST_F(EdgeRules, RectangleWithPenAndNullBrushOutlinesLeftTopAndRightBottomMinusOne) {
    auto c = MakeCanvas(12, 10);
    HPEN pen = CreatePen(PS_SOLID, 1, EntryColour(9));
    HGDIOBJ oldPen = SelectObject(c->dc, pen);
    HGDIOBJ oldBrush = SelectObject(c->dc, GetStockObject(NULL_BRUSH));
    Rectangle(c->dc, 1, 2, 9, 8);
    // Picture writes entry v as the letter 'a' + v % 26, so 9 reads as 'j'. The right and bottom
    // bounds are exclusive: the outline runs over columns 1 to 8 and rows 2 to 7.
    std::vector<std::string> expected = {
        "............",
        "............",
        ".jjjjjjjj...",
        ".j......j...",
        ".j......j...",
        ".j......j...",
        ".j......j...",
        ".jjjjjjjj...",
        "............",
        "............",
    };
    EXPECT_EQ(c->Picture(0), expected);
    SelectObject(c->dc, oldBrush);
    SelectObject(c->dc, oldPen);
    DeleteObject(pen);
}

TEST_F(EdgeRules, RectangleWithPenAndBrushFillsInsideTheOutline) {
    auto c = MakeCanvas(8, 8);
    HPEN pen = CreatePen(PS_SOLID, 1, EntryColour(1));
    HBRUSH brush = CreateSolidBrush(EntryColour(2));
    HGDIOBJ oldPen = SelectObject(c->dc, pen);
    HGDIOBJ oldBrush = SelectObject(c->dc, brush);
    Rectangle(c->dc, 0, 0, 6, 5);
    // The box is 6 by 5 pixels. The outline takes two full rows of 6 and two sides of 3, or 18;
    // the fill takes the 4 by 3 left inside, or 12. Together they make 30, so pen and brush
    // neither overlap nor leave a gap.
    EXPECT_EQ(c->Count(1), 2 * 6 + 2 * 3);
    EXPECT_EQ(c->Count(2), 4 * 3);
    EXPECT_EQ(c->Count(2, 1, 1, 5, 4), 12);
    SelectObject(c->dc, oldBrush);
    SelectObject(c->dc, oldPen);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(EdgeRules, FillRectCoversLeftTopToRightBottomExclusive) {
    auto c = MakeCanvas(10, 10);
    HBRUSH brush = CreateSolidBrush(EntryColour(3));
    RECT r{2, 2, 7, 5};
    FillRect(c->dc, &r, brush);
    EXPECT_EQ(c->Count(3), 15);
    EXPECT_EQ(c->Count(3, 2, 2, 7, 5), 15);
    // Left equals right, so the rectangle is empty despite its height of 4, and the count must
    // stay at 15.
    RECT empty{5, 5, 5, 9};
    FillRect(c->dc, &empty, brush);
    EXPECT_EQ(c->Count(3), 15);
    DeleteObject(brush);
}

// The expected length is the larger of the two distances, since a line has one pixel per step
// along its longer axis. Steep goes 2 across and 10 down, giving 10; Shallow goes 15 across and 4
// down, giving 15.
struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
    int pixels;  // the line's length in pixels: the end point is left out
};

class LineEnds : public GdiTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineEnds, EndPointIsNotDrawn) {
    const LineCase& lc = GetParam();
    auto c = MakeCanvas(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, EntryColour(7));
    HGDIOBJ old = SelectObject(c->dc, pen);
    MoveToEx(c->dc, lc.x0, lc.y0, nullptr);
    LineTo(c->dc, lc.x1, lc.y1);
    EXPECT_EQ(c->Count(7), lc.pixels);
    EXPECT_EQ(c->At(lc.x0, lc.y0), 7);
    EXPECT_EQ(c->At(lc.x1, lc.y1), 0);
    POINT pos;
    GetCurrentPositionEx(c->dc, &pos);
    // The current position moves to the end point although that pixel is not drawn. A following
    // LineTo starts there and draws it, so joined lines cover their shared corner once.
    EXPECT_EQ(pos.x, lc.x1);
    EXPECT_EQ(pos.y, lc.y1);
    SelectObject(c->dc, old);
    DeleteObject(pen);
}

// Opposite directions over the same points are separate cases because the missing pixel swaps
// ends: Right leaves out x 12, Left leaves out x 2.
INSTANTIATE_TEST_SUITE_P(Lines, LineEnds,
                         ::testing::Values(LineCase{"Right", 2, 5, 12, 5, 10}, LineCase{"Left", 12, 5, 2, 5, 10},
                                           LineCase{"Down", 4, 1, 4, 9, 8}, LineCase{"Up", 4, 9, 4, 1, 8},
                                           LineCase{"Diagonal", 1, 1, 8, 8, 7}, LineCase{"Steep", 3, 2, 5, 12, 10},
                                           LineCase{"Shallow", 0, 0, 15, 4, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EdgeRules, DashedPenOfWidthOneLeavesGapsAndWiderPensDrawSolid) {
    auto c = MakeCanvas(64, 8);
    // In transparent mode the gaps keep the canvas value 0, which the gap search below relies on.
    SetBkMode(c->dc, TRANSPARENT);
    HPEN dashed = CreatePen(PS_DASH, 1, EntryColour(4));
    HGDIOBJ old = SelectObject(c->dc, dashed);
    MoveToEx(c->dc, 0, 1, nullptr);
    LineTo(c->dc, 60, 1);
    int on = c->Count(4, 0, 1, 64, 2);
    EXPECT_GT(on, 0);
    EXPECT_LT(on, 60);
    EXPECT_EQ(c->At(0, 1), 4);
    // Somewhere along the line there is a gap followed by ink again.
    bool gapThenInk = false;
    // Fewer than 60 inked pixels could also mean a solid line that stopped early. Ink after a gap
    // rules that out.
    for (int x = 1; x + 1 < 60; ++x) gapThenInk |= c->At(x, 1) == 0 && c->At(x + 1, 1) == 4;
    EXPECT_TRUE(gapThenInk);

    // A dash style applies only to pens of width 1, so at width 3 the same style must ink all 60
    // columns of the line's middle row.
    HPEN wide = CreatePen(PS_DASH, 3, EntryColour(5));
    SelectObject(c->dc, wide);
    MoveToEx(c->dc, 0, 5, nullptr);
    LineTo(c->dc, 60, 5);
    for (int x = 0; x < 60; ++x) EXPECT_EQ(c->At(x, 5), 5) << "x " << x;
    SelectObject(c->dc, old);
    DeleteObject(dashed);
    DeleteObject(wide);
}

TEST_F(EdgeRules, OpaqueBackgroundFillsDashGapsWithTheBackgroundColour) {
    auto c = MakeCanvas(64, 4);
    HPEN dotted = CreatePen(PS_DOT, 1, EntryColour(4));
    HGDIOBJ old = SelectObject(c->dc, dotted);
    SetBkColor(c->dc, EntryColour(6));
    SetBkMode(c->dc, OPAQUE);
    MoveToEx(c->dc, 0, 1, nullptr);
    LineTo(c->dc, 60, 1);
    int ink = c->Count(4, 0, 1, 64, 2), gaps = c->Count(6, 0, 1, 64, 2);
    EXPECT_GT(ink, 0);
    EXPECT_GT(gaps, 0);
    // The line covers columns 0 to 59, so each of its pixels must be either ink or background
    // colour, with none left at 0.
    EXPECT_EQ(ink + gaps, 60);
    SetBkMode(c->dc, TRANSPARENT);
    MoveToEx(c->dc, 0, 2, nullptr);
    LineTo(c->dc, 60, 2);
    EXPECT_EQ(c->Count(6, 0, 2, 64, 3), 0);
    // Same pen, same length, new row: the background mode changes only the gaps, so the ink count
    // must match that of the opaque line.
    EXPECT_EQ(c->Count(4, 0, 2, 64, 3), ink);
    SelectObject(c->dc, old);
    DeleteObject(dotted);
}

TEST_F(EdgeRules, PatternBrushPaintsClearBitsInTextColourAndSetBitsInBackground) {
    auto c = MakeCanvas(16, 8);
    // Each row of the bitmap is padded to 16 bits, and the low byte comes first in memory. 0x00F0
    // therefore sets the left four pixels of the 8, and 0x000F the right four.
    const WORD rows[8] = {0x00F0, 0x00F0, 0x00F0, 0x00F0, 0x000F, 0x000F, 0x000F, 0x000F};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(mono);
    // The brush keeps its own copy of the pattern, so the bitmap can go before the brush is used.
    DeleteObject(mono);
    SetTextColor(c->dc, EntryColour(1));
    SetBkColor(c->dc, EntryColour(2));
    SetBkMode(c->dc, TRANSPARENT);  // pattern brushes use both colours whatever the mode
    RECT r{0, 0, 16, 8};
    FillRect(c->dc, &r, pattern);
    EXPECT_EQ(c->At(0, 0), 2);   // high bit set: leftmost pixel
    EXPECT_EQ(c->At(4, 0), 1);
    EXPECT_EQ(c->At(8, 0), 2);   // the pattern repeats every 8 pixels
    EXPECT_EQ(c->At(0, 4), 1);
    EXPECT_EQ(c->At(7, 7), 2);
    // Half the bits in every row are clear, so half of the 16 by 8 pixels take the text colour:
    // 64.
    EXPECT_EQ(c->Count(1), 64);
    DeleteObject(pattern);
}

TEST_F(EdgeRules, NotModeTwiceRestoresTheScreen) {
    FillScreen(3);
    HDC screen = GetDC(nullptr);
    // This mode inverts what is already there and ignores the pen's colour, so a second identical
    // outline undoes the first without a saved copy.
    SetROP2(screen, R2_NOT);
    HGDIOBJ oldBrush = SelectObject(screen, GetStockObject(NULL_BRUSH));
    RECT box{20, 20, 120, 90};
    auto before = ScreenPixels();
    Rectangle(screen, box.left, box.top, box.right, box.bottom);
    auto drawn = ScreenPixels();
    // Without this check, a Rectangle that drew nothing would pass the final comparison as well.
    EXPECT_NE(drawn, before);
    EXPECT_EQ(ScreenPixel(20, 20), static_cast<std::uint8_t>(~3));
    EXPECT_EQ(ScreenPixel(119, 89), static_cast<std::uint8_t>(~3));
    // The null brush leaves the inside alone; only the outline is inverted, from 3 to 252.
    EXPECT_EQ(ScreenPixel(60, 50), 3);
    Rectangle(screen, box.left, box.top, box.right, box.bottom);
    EXPECT_EQ(ScreenPixels(), before);
    SelectObject(screen, oldBrush);
    ReleaseDC(nullptr, screen);
}

TEST_F(EdgeRules, FocusRectangleDrawnTwiceErases) {
    FillScreen(7);
    HDC screen = GetDC(nullptr);
    RECT r{10, 10, 41, 30};
    auto before = ScreenPixels();
    DrawFocusRect(screen, &r);
    // The top edge runs over columns 10 to 40, which is 31 pixels. More than 10 but fewer than 31
    // may change, so both a missing edge and a solid one fail.
    int changed = 0;
    for (int x = 10; x < 41; ++x) changed += ScreenPixel(x, 10) != 7;
    EXPECT_GT(changed, 10);  // dotted: every other pixel
    EXPECT_LT(changed, 31);
    EXPECT_EQ(ScreenPixel(25, 20), 7);
    // The rectangle is drawn by exclusive or, so it must be repeated with the same bounds to
    // vanish.
    DrawFocusRect(screen, &r);
    EXPECT_EQ(ScreenPixels(), before);
    ReleaseDC(nullptr, screen);
}

TEST_F(EdgeRules, StockBlackAndWhiteResolveToTheStaticColoursOnTheScreen) {
    FillScreen(7);
    HDC screen = GetDC(nullptr);
    RECT a{0, 0, 4, 4}, b{4, 0, 8, 4};
    // Stock brushes belong to the system, so unlike created ones they are not deleted here. The
    // two rectangles share the edge x 4, which belongs to the second alone.
    FillRect(screen, &a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(screen, &b, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(ScreenPixel(1, 1), 0);
    EXPECT_EQ(ScreenPixel(5, 1), 255);
    ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace gditest
