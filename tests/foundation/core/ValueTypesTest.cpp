/*
 * Pins down the behaviour of small value types and pointer lists: rectangles, points, sizes,
 * colours, and lists that hold pointers to heap objects. Rectangle coordinates are stored in 16
 * bits, so the tests cover wrap-around and the conversions to and from the wider Win32 structures
 * as well as edge handling. The list tests add heap objects, then check order, removal and
 * copying. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/VQCColour.h"
#include "foundation/VQCLongList.h"
#include "foundation/VQCObject.h"
#include "foundation/VQCPointList.h"
#include "foundation/VQCRect.h"

TEST(VQCObjectTest, DefaultsAreHarmless) {
    VQCObject obj;
    std::int32_t v = 5;
    EXPECT_EQ(obj.Reserved(9), 0);
    EXPECT_EQ(obj.OnIdle(3), 0);
    EXPECT_EQ(obj.OnMessage(&v), 1);
    EXPECT_EQ(obj.OnMessageInt(7), 1);
    EXPECT_EQ(v, 5);
}

TEST(VQCRectTest, ZeroRectIsEmptyButContainsOriginAndIntersectsItself) {
    VQCRect r;
    EXPECT_EQ(r.IsEmpty(), 1);
    EXPECT_EQ(r.Contains(VQCPoint(0, 0)), 1);
    EXPECT_EQ(r.Intersects(r), 1);
}

TEST(VQCRectTest, ContainmentCountsAllEdges) {
    VQCRect r(0, 0, 10, 10);
    EXPECT_EQ(r.Contains(VQCPoint(10, 10)), 1);
    EXPECT_EQ(r.Contains(VQCPoint(0, 0)), 1);
    EXPECT_EQ(r.Contains(VQCPoint(11, 5)), 0);
    EXPECT_EQ(r.Contains(VQCPoint(5, -1)), 0);
    EXPECT_EQ(r.Contains(VQCRect(0, 0, 10, 10)), 1);
    // The corner (1, 1) lies inside; the right edge alone, 11 against 10, makes the answer 0.
    EXPECT_EQ(r.Contains(VQCRect(1, 1, 11, 9)), 0);
    // The virtual form is what a base reference calls.
    const VQCRect& base = r;
    EXPECT_EQ(base.Contains(VQCPoint(3, 3)), 1);
}

TEST(VQCRectTest, IntersectsTable) {
    struct Case {
        VQCRect other;
        int expected;
    } cases[] = {
        {VQCRect(10, 0, 20, 10), 1},   // touches the right edge
        {VQCRect(11, 0, 20, 10), 0},   // just past it
        {VQCRect(-5, -5, -1, -1), 0},  // above-left
        {VQCRect(-5, -5, 0, 0), 1},    // touches the corner
        {VQCRect(2, 2, 3, 3), 1},      // inside
        {VQCRect(0, 11, 10, 20), 0},   // below
    };
    VQCRect r(0, 0, 10, 10);
    for (const auto& c : cases) EXPECT_EQ(r.Intersects(c.other), c.expected) << c.other.left << "," << c.other.top;
}

TEST(VQCRectTest, UnionOfEmptyIsExactlyTheOther) {
    VQCRect r;
    // An empty receiver is replaced, not merged. Taking the smaller and larger edges against
    // 0,0,0,0 would give (0, 0, 5, 6) instead.
    r.UnionWith(VQCRect(5, 6, 5, 6));  // the other is empty too
    EXPECT_EQ(r, VQCRect(5, 6, 5, 6));

    VQCRect a(0, 0, 10, 10);
    a.UnionWith(VQCRect(20, 20, 20, 20));  // an empty other still widens
    EXPECT_EQ(a, VQCRect(0, 0, 20, 20));
}

TEST(VQCRectTest, IntersectWithSharedEdgeGivesZeroWidthNotZeros) {
    VQCRect a(0, 0, 10, 10);
    a.IntersectWith(VQCRect(10, 2, 20, 8));
    // Left is max(0, 10) = 10 and right is min(10, 20) = 10, while top and bottom become 2 and 8.
    // Rectangles that only touch keep the place where they touch; only separate ones collapse to
    // all zeros.
    EXPECT_EQ(a, VQCRect(10, 2, 10, 8));
    EXPECT_EQ(a.GetWidth(), 0);

    VQCRect b(0, 0, 10, 10);
    b.IntersectWith(VQCRect(30, 30, 40, 40));
    EXPECT_EQ(b, VQCRect(0, 0, 0, 0));
}

TEST(VQCRectTest, Win32ConversionsCutAndSignExtend) {
    win::RECT rc{70000, -1, 5, 65537};
    VQCRect r(rc);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464, and 65537 - 65536 = 1 for the bottom.
    EXPECT_EQ(r.left, 4464);
    EXPECT_EQ(r.top, -1);
    EXPECT_EQ(r.bottom, 1);

    VQCRect s(-5, 2, 3, 4);
    win::RECT out{};
    s.ToRECT(out);
    EXPECT_EQ(out.left, -5);
    EXPECT_EQ(out.bottom, 4);
}

TEST(VQCRectTest, OffsetInflateAndSizes) {
    VQCRect r(1, 2, 11, 22);
    r.Offset(5, -2);
    EXPECT_EQ(r, VQCRect(6, 0, 16, 20));
    r.Offset(VQCPoint(-6, 0));
    EXPECT_EQ(r, VQCRect(0, 0, 10, 20));
    r.Inflate(2, 3);
    EXPECT_EQ(r, VQCRect(-2, -3, 12, 23));
    EXPECT_EQ(r.GetWidth(), 14);
    EXPECT_EQ(r.GetHeight(), 26);
    EXPECT_EQ(r.GetSize(), VQCSize(14, 26));
    EXPECT_EQ(r.GetTopLeft(), VQCPoint(-2, -3));
    EXPECT_EQ(r.GetBottomRight(), VQCPoint(12, 23));
    // Results are stored in 16 bits.
    VQCRect w(32760, 0, 32767, 0);
    w.Offset(10, 0);
    // 32760 + 10 = 32770, which wraps to 32770 - 65536 = -32766.
    EXPECT_EQ(w.left, -32766);
    // Widths are computed in 32 bits.
    VQCRect wide(-32768, 0, 32767, 0);
    // 32767 - (-32768) = 65535; held in a signed 16-bit value this would read as -1.
    EXPECT_EQ(wide.GetWidth(), 65535);
}

TEST(VQCColourTest, CodesAndPaletteRelativeForm) {
    VQCColour c4(4);
    EXPECT_EQ(c4, VQCColour(2, 171, 235));
    // The bytes from high to low are the palette-relative marker 0x02, blue 235 (0xEB), green 171
    // (0xAB) and red 2.
    EXPECT_EQ(c4.GetPaletteRGB(), 0x02EBAB02u);
    EXPECT_EQ(VQCColour(7), VQCColour(255, 255, 255));
    EXPECT_EQ(VQCColour(0), VQCColour());
    VQCColour fromRef(win::RGB(1, 2, 3));
    EXPECT_EQ(fromRef, VQCColour(1, 2, 3));
    EXPECT_NE(fromRef, VQCColour(1, 2, 4));
}

TEST(VQCPointTest, GetCoordsSignExtends) {
    VQCPoint p(-3, 7);
    win::POINT out{};
    p.GetCoords(out);
    EXPECT_EQ(out.x, -3);
    EXPECT_EQ(out.y, 7);
    EXPECT_NE(p, VQCPoint(-3, 8));
}

TEST(VQCLongListTest, RemoveFreesPlainIntegers) {
    VQCLongList list;
    auto* a = new std::int32_t(1);
    auto* b = new std::int32_t(2);
    ASSERT_EQ(list.Add(a), 1);
    ASSERT_EQ(list.Add(b), 1);
    EXPECT_EQ(*list.GetAt(1), 2);
    EXPECT_EQ(list.GetNext(list.GetFirst()), b);
    EXPECT_EQ(list.Remove(a), 1);  // freed as plain storage (ASan checks the delete)
    // A pointer the list does not hold must be left alone: this one is on the stack, so freeing it
    // would be an error.
    std::int32_t outside = 3;
    EXPECT_EQ(list.Remove(&outside), 0);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(VQCPointListTest, AssignmentCopiesPoints) {
    VQCPointList a;
    a.Add(new VQCPoint(1, 2));
    a.Add(new VQCPoint(3, 4));
    VQCPointList b;
    b.Add(new VQCPoint(9, 9));
    // The old content of b is replaced, not extended: appending would leave three points, with (9,
    // 9) first.
    b = a;
    ASSERT_EQ(b.GetCount(), 2);
    EXPECT_EQ(*b.GetAt(0), VQCPoint(1, 2));
    EXPECT_EQ(*b.GetAt(1), VQCPoint(3, 4));
    EXPECT_NE(b.GetAt(0), a.GetAt(0));  // new points, not shared
    VQCPointList& same = b;
    // Clearing the target before copying from the source would leave the list empty here.
    b = same;  // self-assignment keeps the list
    EXPECT_EQ(b.GetCount(), 2);
}
