// Regions and clipping: combination modes, polygons, clip selection and the clip box.
#include <gtest/gtest.h>

#include "GdiFixture.h"

namespace gditest {
namespace {

using namespace win;

// Tests region arithmetic on its own and then its effect on drawing. The region tests combine
// rectangles and polygons and probe the results by type, bounding box and single points. The
// clipping tests select regions into canvas, window and paint DCs, fill a rectangle at least as
// large as the target and count the coloured pixels, so that a count over the whole area and one
// over the expected part together show that nothing leaked out. Rectangles exclude their right and
// bottom edges throughout, which is what makes the pixel counts plain products.
class Regions : public GdiTest {};

// One combine mode with its expected results. The three points tell the areas apart: (0, 0) lies
// in `a` alone, (7, 7) in both and (12, 12) in `b` alone.
struct CombineCase {
    const char* name;
    int mode;
    // SIMPLEREGION means the result is a single rectangle, COMPLEXREGION that it needs several.
    int expectedType;
    // Pixels inside for points of a grid over both rectangles (a = (0,0,10,10), b = (5,5,15,15)).
    bool at00, at77, at1212;
    RECT box;
};

class Combine : public GdiTest, public ::testing::WithParamInterface<CombineCase> {};

TEST_P(Combine, ModesGiveTheirShapes) {
    const CombineCase& cc = GetParam();
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into an existing region, so an empty one is made first to receive the
    // result.
    HRGN d = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(d, a, b, cc.mode), cc.expectedType);
    EXPECT_EQ(PtInRegion(d, 0, 0) != 0, cc.at00);
    EXPECT_EQ(PtInRegion(d, 7, 7) != 0, cc.at77);
    EXPECT_EQ(PtInRegion(d, 12, 12) != 0, cc.at1212);
    RECT box;
    GetRgnBox(d, &box);
    // The box alone does not identify a shape: Diff cuts the corner (5, 5) to (10, 10) out of `a`,
    // yet keeps the full box (0, 0, 10, 10).
    EXPECT_EQ(box.left, cc.box.left);
    EXPECT_EQ(box.top, cc.box.top);
    EXPECT_EQ(box.right, cc.box.right);
    EXPECT_EQ(box.bottom, cc.box.bottom);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(d);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Combine,
    ::testing::Values(CombineCase{"Copy", RGN_COPY, SIMPLEREGION, true, true, false, {0, 0, 10, 10}},
                      CombineCase{"And", RGN_AND, SIMPLEREGION, false, true, false, {5, 5, 10, 10}},
                      CombineCase{"Or", RGN_OR, COMPLEXREGION, true, true, true, {0, 0, 15, 15}},
                      CombineCase{"Diff", RGN_DIFF, COMPLEXREGION, true, false, false, {0, 0, 10, 10}},
                      CombineCase{"Xor", RGN_XOR, COMPLEXREGION, true, false, true, {0, 0, 15, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Regions, DisjointAndGivesANullRegionAndEqualShapesCompareEqual) {
    HRGN a = CreateRectRgn(0, 0, 4, 4);
    HRGN b = CreateRectRgn(10, 10, 20, 20);
    // Starts out non-empty, so a NULLREGION answer from GetRgnBox proves that the old contents
    // were replaced.
    HRGN d = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(d, &box), NULLREGION);
    // Two halves joined are the same shape as the whole, however they were built.
    HRGN left = CreateRectRgn(0, 0, 5, 10), right = CreateRectRgn(5, 0, 10, 10), whole = CreateRectRgn(0, 0, 10, 10);
    // The halves touch at x = 5, so the union has to be merged into one rectangle to count as
    // simple.
    EXPECT_EQ(CombineRgn(d, left, right, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, whole));
    SetRectRgn(whole, 0, 0, 10, 11);
    EXPECT_FALSE(EqualRgn(d, whole));
    for (HRGN r : {a, b, d, left, right, whole}) DeleteObject(r);
}

TEST_F(Regions, PolygonHitAreaFollowsTheOutline) {
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    HRGN r = CreatePolygonRgn(triangle, 3, ALTERNATE);
    ASSERT_NE(r, nullptr);
    // The slanted side runs along x + y = 20: (9, 9) adds up to 18 and is inside, (11, 11) to 22
    // and is outside. (19, 19) is within the bounding box but far from the triangle.
    EXPECT_TRUE(PtInRegion(r, 1, 1));
    EXPECT_TRUE(PtInRegion(r, 9, 9));
    EXPECT_FALSE(PtInRegion(r, 11, 11));
    EXPECT_FALSE(PtInRegion(r, 19, 19));
    EXPECT_FALSE(PtInRegion(r, -1, 5));
    // A bow-tie star: alternate leaves the centre out, winding keeps it.
    const POINT star[] = {{10, 0}, {16, 20}, {0, 7}, {20, 7}, {4, 20}};
    // The outline goes round (10, 10) twice. To the right of it, row 10 crosses two edges, both
    // heading down: an even count for ALTERNATE, a winding number of 2 for WINDING.
    HRGN alt = CreatePolygonRgn(star, 5, ALTERNATE);
    HRGN wind = CreatePolygonRgn(star, 5, WINDING);
    EXPECT_FALSE(PtInRegion(alt, 10, 10));
    EXPECT_TRUE(PtInRegion(wind, 10, 10));
    // 7 is neither of the two fill modes, so no region is made.
    EXPECT_EQ(CreatePolygonRgn(star, 5, 7), nullptr);
    for (HRGN h : {r, alt, wind}) DeleteObject(h);
}

TEST_F(Regions, DeletedOrForeignHandlesAreRefused) {
    HRGN r = CreateRectRgn(0, 0, 5, 5);
    // The stale handle is used on purpose below: a deleted region must be answered with an error,
    // not with its old contents.
    DeleteObject(r);
    RECT box;
    EXPECT_EQ(GetRgnBox(r, &box), ERROR);
    EXPECT_FALSE(PtInRegion(r, 1, 1));
    HBRUSH brush = CreateSolidBrush(0);
    // This handle is alive but belongs to a brush, so the kind of object has to be checked, not
    // just its existence.
    EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(brush), &box), ERROR);
    EXPECT_EQ(CombineRgn(reinterpret_cast<HRGN>(brush), r, r, RGN_COPY), ERROR);
    DeleteObject(brush);
}

class Clipping : public GdiTest {};

TEST_F(Clipping, ClipRegionLimitsDrawingAndNullTurnsItOff) {
    auto c = MakeCanvas(20, 20);
    HBRUSH brush = CreateSolidBrush(EntryColour(8));
    HRGN clip = CreateRectRgn(5, 5, 10, 10);
    EXPECT_EQ(SelectClipRgn(c->dc, clip), SIMPLEREGION);
    DeleteObject(clip);  // the DC keeps its own copy
    RECT all{0, 0, 20, 20};
    FillRect(c->dc, &all, brush);
    // 25 pixels in total and 25 within the clip rectangle: together they rule out any pixel
    // outside it.
    EXPECT_EQ(c->Count(8), 25);
    EXPECT_EQ(c->Count(8, 5, 5, 10, 10), 25);
    RECT box;
    EXPECT_EQ(GetClipBox(c->dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 10);

    // A null region removes the clip, so the same fill now reaches the full 20 x 20 pixels.
    SelectClipRgn(c->dc, nullptr);
    FillRect(c->dc, &all, brush);
    EXPECT_EQ(c->Count(8), 400);
    GetClipBox(c->dc, &box);
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);
    DeleteObject(brush);
}

TEST_F(Clipping, ComplexClipAndExcludedRectangle) {
    auto c = MakeCanvas(20, 10);
    HRGN a = CreateRectRgn(0, 0, 5, 10), b = CreateRectRgn(15, 0, 20, 10), both = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(both, a, b, RGN_OR);
    EXPECT_EQ(SelectClipRgn(c->dc, both), COMPLEXREGION);
    // Takes the top two rows away from the clip already in place, leaving two strips, each 5 wide
    // and 8 high, or 80 pixels.
    EXPECT_EQ(ExcludeClipRect(c->dc, 0, 0, 20, 2), COMPLEXREGION);
    HBRUSH brush = CreateSolidBrush(EntryColour(4));
    RECT all{0, 0, 20, 10};
    FillRect(c->dc, &all, brush);
    EXPECT_EQ(c->Count(4), 2 * 5 * 8);
    EXPECT_EQ(c->Count(4, 5, 0, 15, 10), 0);
    EXPECT_EQ(c->Count(4, 0, 0, 20, 2), 0);
    EXPECT_FALSE(PtVisible(c->dc, 7, 5));
    EXPECT_TRUE(PtVisible(c->dc, 2, 5));
    for (HRGN r : {a, b, both}) DeleteObject(r);
    DeleteObject(brush);
}

TEST_F(Clipping, WindowDrawingStaysInsideTheVisibleClientArea) {
    FillScreen(0);
    HWND back = MakeWindow(10, 10, 100, 60);
    HWND front = MakeWindow(60, 20, 100, 60);  // covers the right part of `back`
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    HDC dc = GetDC(back);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));  // static entry 249
    // Client coordinates that overshoot the window on each side, so clipping alone decides what is
    // painted.
    RECT all{-50, -50, 500, 500};
    FillRect(dc, &all, brush);
    // On the screen `back` spans (10, 10) to (110, 70) and `front` starts at (60, 20). What shows
    // of `back` is an L: the left 50 columns in full height and 10 rows above `front`.
    EXPECT_EQ(ScreenCount(249, 10, 10, 60, 70), 50 * 60);
    EXPECT_EQ(ScreenCount(249, 60, 20, 160, 80), 0);    // the front window
    EXPECT_EQ(ScreenCount(249, 60, 10, 110, 20), 50 * 10);  // above the front window
    EXPECT_EQ(ScreenCount(249, 0, 0, 640, 10), 0);       // outside the window
    RECT box;
    // The clip box is in client coordinates and encloses the whole L, so it equals the full client
    // area although part of that is covered.
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 100);
    EXPECT_EQ(box.bottom, 60);
    // A clip region reaching past the window is still limited to what shows.
    HRGN big = CreateRectRgn(0, 0, 32767, 32767);
    SelectClipRgn(dc, big);
    FillRect(dc, &all, brush);
    EXPECT_EQ(ScreenCount(249, 60, 20, 160, 80), 0);
    DeleteObject(big);
    ReleaseDC(back, dc);
    DeleteObject(brush);
    DestroyWindow(front);
    DestroyWindow(back);
}

TEST_F(Clipping, PaintDcsAreClippedToTheUpdateRegionEvenAfterClipIsTurnedOff) {
    HWND w = MakeWindow(0, 0, 50, 50);
    // Deals with any painting still due from the window's creation, so that the update region
    // holds nothing but `part` later on.
    UpdateWindow(w);
    FillScreen(0);
    RECT part{10, 10, 20, 20};
    InvalidateRect(w, &part, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    ASSERT_NE(dc, nullptr);
    // Turning the clip off removes the caller's own region; the limit set by BeginPaint must stay.
    SelectClipRgn(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));  // static entry 252
    RECT all{0, 0, 50, 50};
    FillRect(dc, &all, brush);
    EndPaint(w, &ps);
    // The fill asks for 50 x 50 pixels, but just the 10 x 10 of the invalid part may change, and
    // the second count shows that they are the right ones.
    EXPECT_EQ(ScreenCount(252, 0, 0, 50, 50), 100);
    EXPECT_EQ(ScreenCount(252, 10, 10, 20, 20), 100);
    DeleteObject(brush);
    DestroyWindow(w);
}

}  // namespace
}  // namespace gditest
