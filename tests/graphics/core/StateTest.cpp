// Transforms, origins, saved states, clip scopes and the 640 by 480 rule, pens, fills and
// text placement on off-screen ports.
#include <gtest/gtest.h>

#include <memory>

#include "GraphicsFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQCDrawScopes.h"
#include "graphics/VQCFont.h"
#include "graphics/VQCSavedState.h"
#include "graphics/VQCTransform.h"

namespace gfxtest {
namespace {

using namespace win;

// Fills take a colour and the checks read palette indexes, so colours are taken from the fixture
// palette to make a fill land on the index asked for.
VQCColour ColourOf(int i) {
    const PALETTEENTRY e = GraphicsTest::Colour(i);
    return VQCColour(e.peRed, e.peGreen, e.peBlue);
}

int Count(const VQCOffscreenPort& port, std::uint8_t v) {
    int n = 0;
    for (std::uint8_t p : GraphicsTest::Pixels(port)) n += p == v;
    return n;
}

struct MapCase {
    float scale;
    int x, y;
    int wantX, wantY;
};

// Truncation shows on negative values: -3 * 0.5 = -1.5 becomes -1, where rounding down would give
// -2. A result beyond 16 bits is held at the limit, so 20000 * 2 = 40000 becomes 32767 and does
// not wrap to a negative coordinate.
TEST(Transform, MapsTruncatingTowardZero) {
    const MapCase cases[] = {{0.5f, 3, 3, 1, 1}, {0.5f, -3, -3, -1, -1}, {1.5f, 3, -3, 4, -4}, {2.0f, 20000, 0, 32767, 0}};
    for (const MapCase& c : cases) {
        VQCTransform t;
        t.a = t.d = c.scale;
        std::int16_t x = static_cast<std::int16_t>(c.x), y = static_cast<std::int16_t>(c.y);
        t.MapPoint(x, y);
        EXPECT_EQ(x, c.wantX) << c.scale << " " << c.x;
        EXPECT_EQ(y, c.wantY) << c.scale << " " << c.y;
    }
}

// Going from 100 by 50 to 50 by 25 gives a scale of 0.5 on both axes and an offset of (10, 20), so
// x = 50 maps to 50 * 0.5 + 10 = 35.
TEST(Transform, RectOntoRectAndBack) {
    VQCTransform there, back;
    const VQCRect from(0, 0, 100, 50), to(10, 20, 60, 45);
    there.MapRectToRect(from, to);
    back.MapRectToRect(to, from);
    EXPECT_EQ(there.MapRect(from), to);
    EXPECT_EQ(there.MapPoint(VQCPoint(50, 25)), VQCPoint(35, 32));  // 32.5 truncated
    EXPECT_EQ(back.MapRect(to), from);
    // Corners are mapped on their own: a mirrored target stays mirrored.
    VQCTransform flip;
    flip.a = -1;
    EXPECT_EQ(flip.MapRect(VQCRect(1, 2, 5, 6)), VQCRect(-1, 2, -5, 6));
    // An empty source side keeps scale 1 instead of dividing by zero.
    VQCTransform flat;
    // The source has no width, so a stays 1, while its height of 4 onto 8 still gives d = 2: each
    // axis is settled separately.
    flat.MapRectToRect(VQCRect(5, 5, 5, 9), VQCRect(0, 0, 10, 8));
    EXPECT_EQ(flat.a, 1.0f);
    EXPECT_EQ(flat.d, 2.0f);
}

class PortState : public qz32test::BothWinG<GraphicsTest> {};
QZ32_BOTH_WING(PortState);


// The origin is the logical point that falls on device (0, 0), so the bounds move with it and the
// port keeps its size of 40 by 30.
TEST_P(PortState, OffsetOriginMovesLogicalCoordinates) {
    VQCOffscreenPort port(40, 30);
    Fill(port, 100);
    EXPECT_EQ(port.OffsetOrigin(10, 20), 1);
    EXPECT_EQ(port.GetOrigin(), VQCPoint(10, 20));
    EXPECT_EQ(port.GetBounds(), VQCRect(10, 20, 50, 50));
    port.FillRect(VQCRect(10, 20, 12, 22), ColourOf(57));  // fills one device pixel
    EXPECT_EQ(At(port, 0, 0), 57);
    EXPECT_EQ(Count(port, 57), 1);
    port.ResetOrigin();
    EXPECT_EQ(port.GetOrigin(), VQCPoint(0, 0));
    port.FillRect(VQCRect(3, 4, 5, 6), ColourOf(58));
    EXPECT_EQ(At(port, 3, 4), 58);
}

// A fill covers one row and one column less than the rectangle's width and height: 11 by 11 paints
// 10 by 10, or 100 pixels. Tests that fill a whole port therefore pass a rectangle one larger each
// way.
TEST_P(PortState, NewStateIsUnclippedAndFillsLeaveTheLastRowAndColumn) {
    VQCGraphicsState fresh;
    EXPECT_EQ(fresh.m_Clip.GetBox(), VQCRect(0, 0, 32767, 32767));
    VQCOffscreenPort port(20, 20);
    Fill(port, 100);
    const VQCColour before = port.GetState().m_Pattern.m_Colour;
    port.FillRect(VQCRect(0, 0, 11, 11), ColourOf(77));
    EXPECT_EQ(Count(port, 77), 100);
    EXPECT_EQ(At(port, 9, 9), 77);
    EXPECT_EQ(At(port, 10, 10), 100);
    // FillRect uses the given colour for this call only and must leave the state's own pattern as
    // it was.
    EXPECT_EQ(port.GetState().m_Pattern.m_Colour, before);
    // The outline lies on left/top and on right - 1 / bottom - 1.
    Fill(port, 100);
    port.FrameRect(VQCRect(2, 2, 8, 6), ColourOf(90));
    EXPECT_EQ(At(port, 2, 2), 90);
    EXPECT_EQ(At(port, 7, 5), 90);
    EXPECT_EQ(At(port, 8, 5), 100);
    EXPECT_EQ(At(port, 4, 4), 100);
    // The outline spans columns 2-7 and rows 2-5: two rows of six, plus the two rows between with
    // a pixel at each end, 16 in all.
    EXPECT_EQ(Count(port, 90), 2 * 6 + 2 * 2);
}

struct ClipCase {
    VQCRect clip;
    bool clipped;
};

// A clip edge past 640 or 480 turns clipping off, even where the other side is small; exactly 640
// by 480 still clips. The port is larger than both limits so that the two outcomes give different
// counts.
TEST_P(PortState, ClipRegionsPast640By480DrawUnclipped) {
    VQCOffscreenPort port(700, 500);
    const ClipCase cases[] = {{VQCRect(0, 0, 641, 100), false},
                              {VQCRect(0, 0, 100, 481), false},
                              {VQCRect(0, 0, 640, 480), true},
                              {VQCRect(-50, -50, 200, 100), true}};
    for (const ClipCase& c : cases) {
        Fill(port, 100);
        port.SetClipRect(c.clip);
        port.FillRect(VQCRect(0, 0, 701, 501), ColourOf(60));
        if (c.clipped) {
            VQCRect in = c.clip;
            // The part of the clip left of and above the port has no pixels. The last case keeps
            // 200 by 100 of its 250 by 150.
            in.IntersectWith(VQCRect(0, 0, 700, 500));
            EXPECT_EQ(Count(port, 60), in.GetWidth() * in.GetHeight()) << c.clip.right << "," << c.clip.bottom;
        } else {
            EXPECT_EQ(Count(port, 60), 700 * 500) << c.clip.right << "," << c.clip.bottom;
        }
    }
}

// There are two clips to keep apart, the one in the port's state and the one selected into the DC.
// SetClipRect on the port changes the DC at once; on the state it takes effect only while
// something is drawn.
TEST_P(PortState, ClipScopePutsTheDeviceClipBack) {
    VQCOffscreenPort port(50, 50);
    Fill(port, 100);
    port.SetClipRect(VQCRect(10, 10, 20, 20));
    RECT box{};
    GetClipBox(port.GetHDC(), &box);
    EXPECT_EQ(VQCRect(box), VQCRect(10, 10, 20, 20));
    {
        // The state's clip changes without being selected; drawing uses it and restores the DC's.
        VQCSavedState saved(port);
        saved.GetState()->SetClipRect(VQCRect(30, 30, 40, 40));
        port.FillRect(VQCRect(0, 0, 51, 51), ColourOf(61));
        EXPECT_EQ(Count(port, 61), 100);
        EXPECT_EQ(At(port, 30, 30), 61);
        GetClipBox(port.GetHDC(), &box);
        EXPECT_EQ(VQCRect(box), VQCRect(10, 10, 20, 20));
    }
    // The saved state brought the old clip region back.
    Fill(port, 100);
    port.FillRect(VQCRect(0, 0, 51, 51), ColourOf(62));
    EXPECT_EQ(Count(port, 62), 100);
    EXPECT_EQ(At(port, 10, 10), 62);
}

// Offsets add up, so the inner scope sees (5 + 1, 6 + 1) = (6, 7). Each scope puts back what it
// found when it ends, so the inner one must end first to bring back the outer pen and origin
// before those are undone in turn.
TEST_P(PortState, SavedStatesNestAndRestorePenAndOrigin) {
    VQCOffscreenPort port(30, 30);
    const VQCPen original = port.GetState().m_Pen;
    {
        VQCSavedState outer(port);
        outer.SetPen(VQCPen(3, ColourOf(70), VQCPen::kDashed));
        outer.OffsetOrigin(5, 6);
        EXPECT_EQ(port.GetState().m_Pen.m_Width, 3);
        EXPECT_EQ(port.GetOrigin(), VQCPoint(5, 6));
        {
            VQCSavedState inner(port);
            inner.OffsetOrigin(1, 1);
            inner.SetFont(VQCFontCache::GetFont([] {
                VQCFontSpec s;
                s.Init(2, 20, 700, 0);
                return s;
            }()));
            EXPECT_EQ(port.GetOrigin(), VQCPoint(6, 7));
        }
        EXPECT_EQ(port.GetOrigin(), VQCPoint(5, 6));
        EXPECT_EQ(port.GetState().m_Font, VQCFontCache::GetDefaultFont());
        EXPECT_EQ(port.GetState().m_Pen.m_Style, VQCPen::kDashed);
    }
    EXPECT_EQ(port.GetOrigin(), VQCPoint(0, 0));
    EXPECT_EQ(port.GetState().m_Pen.m_Width, original.m_Width);
    EXPECT_EQ(port.GetState().m_Pen.m_Colour, original.m_Colour);
    // Drawing at logical (0, 0) reaches device (0, 0) again.
    Fill(port, 100);
    port.FillRect(VQCRect(0, 0, 2, 2), ColourOf(71));
    EXPECT_EQ(At(port, 0, 0), 71);
}

// The saved state must notice that its port has gone: GetState turns null, setters do nothing, and
// the destructor run by the last reset has no port to restore.
TEST_P(PortState, SavedStateOutlivingItsPortRestoresNothing) {
    auto port = std::make_unique<VQCOffscreenPort>(10, 10);
    auto saved = std::make_unique<VQCSavedState>(*port);
    saved->OffsetOrigin(3, 3);
    port.reset();
    EXPECT_EQ(saved->GetState(), nullptr);
    saved->SetPen(VQCPen());  // no port: nothing happens
    saved.reset();
}

// A stock pen serves only when width is 1, style is 0 and the colour is black or white. The last
// three cases each break one of these conditions and need a pen of their own.
TEST_P(PortState, StockPensForBlackAndWhiteOnly) {
    VQCOffscreenPort port(8, 8);
    struct PenCase {
        VQCPen pen;
        bool created;
    } cases[] = {{VQCPen(1, VQCColour(0, 0, 0), 0), false},
                 {VQCPen(1, VQCColour(255, 255, 255), 0), false},
                 {VQCPen(2, VQCColour(0, 0, 0), 0), true},
                 {VQCPen(1, VQCColour(0, 0, 0), 1), true},
                 {VQCPen(1, ColourOf(40), 0), true}};
    for (const PenCase& c : cases) {
        VQCPenScope scope(port.GetHDC(), c.pen, VQCColour(), 1);
        EXPECT_EQ(scope.Created(), c.created) << c.pen.m_Width << " " << c.pen.m_Style;
    }
    VQCBrushScope black(port.GetHDC(), VQCPattern(VQCColour(), 0, nullptr), VQCColour(), 1);
    EXPECT_FALSE(black.Created());
}

TEST_P(PortState, DashedLinesAndPatternFills) {
    VQCOffscreenPort port(64, 8);
    Fill(port, 100);
    port.GetState().SetPen(VQCPen(1, ColourOf(80), VQCPen::kDashed));
    port.GetState().SetBackColour(ColourOf(81));
    port.StrokeLine(0, 2, 60, 2);
    int on = 0, off = 0;
    for (int x = 0; x < 60; ++x) (At(port, x, 2) == 80 ? on : off) += 1;
    // The dash lengths belong to GDI, so the counts are only lower bounds showing that both dashes
    // and gaps occur.
    EXPECT_GT(on, 10);
    EXPECT_GT(off, 5);  // transparent gaps keep the background
    for (int x = 0; x < 60; ++x) EXPECT_NE(At(port, x, 2), 81);
    // A checkerboard pattern in the DC's colours.
    Fill(port, 100);
    port.GetState().SetPattern(VQCPattern(ColourOf(82), 1, nullptr));
    // With a transparent background the pattern's other cells would keep the old pixels; an opaque
    // one paints both colours.
    port.GetState().SetTransparentBack(0);
    port.PaintRect(VQCRect(0, 0, 9, 5));
    EXPECT_NE(At(port, 0, 0), At(port, 1, 0));
    EXPECT_EQ(At(port, 0, 0), At(port, 1, 1));
    EXPECT_EQ(At(port, 8, 0), 100);
}

// Port a lets the library place the text and port b draws at a position worked out here, y being
// the baseline. With above 14 and below 4, centring in 40 rows gives (40 - 18) / 2 + 14 = 25.
TEST_P(PortState, TextInRectIsPlacedFromWidthAndMetrics) {
    const char* text = "Map";
    VQCOffscreenPort a(101, 40), b(101, 40);
    Fill(a, 100);
    Fill(b, 100);
    const VQCRect rect(0, 0, 101, 40);
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            Fill(a, 100);
            Fill(b, 100);
            a.DrawTextInRect(rect, text, -1, h, v);
            const int w = b.TextWidth(text, 3);
            VQCTextMetrics m;
            b.GetTextMetrics(m);
            ASSERT_GT(w, 0);
            ASSERT_GT(m.ascent, 0);
            const int above = m.ascent + m.externalLeading / 2, below = m.descent + m.externalLeading / 2;
            const int x = h == 0 ? 0 : h == 1 ? (101 - w) / 2 : 101 - w;
            const int y = v == 0 ? above : v == 1 ? (40 - above - below) / 2 + above : 40 - below;
            b.DrawText(x, y, text, 3);
            // Two blank ports would compare equal, so this first makes sure that something was
            // drawn.
            EXPECT_LT(Count(a, 100), 101 * 40) << h << v;
            EXPECT_EQ(Pixels(a), Pixels(b)) << "horizontal " << h << " vertical " << v;
        }
    }
}

// Values of zero or less fall back to size 12, weight 400 and family 1.
TEST(FontCache, SettersDefaultsAndSharing) {
    VQCFontSpec s;
    s.SetSize(0);
    s.SetWeight(-5);
    s.SetFamily(0);
    EXPECT_EQ(s.GetSize(), 12);
    EXPECT_EQ(s.GetWeight(), 400);
    EXPECT_EQ(s.GetFamily(), 1);
    VQCFontSpec a, b;
    a.Init("Liberation Sans", 14, 400, 1);
    b.Init("LIBERATION SANS", 14, 400, 1);
    const std::size_t before = VQCFontCache::Count();
    const VQCFont* fa = VQCFontCache::GetFont(a);
    EXPECT_EQ(VQCFontCache::GetFont(b), fa);
    EXPECT_EQ(VQCFontCache::GetFont(a), fa);
    // The font may already be cached by an earlier test, so the count grows by one at most. Face
    // names differing only in case share one entry.
    EXPECT_LE(VQCFontCache::Count(), before + 1);
    VQCFontSpec sym1, sym2;
    sym1.Init(3, 12, 400, 0);
    sym2 = sym1;
    // The specs stay equal with different families as long as the character set from family 3 is
    // kept; once that is set to 0 they differ.
    sym2.m_Family = 1;
    EXPECT_EQ(sym1, sym2);
    VQCFontSpec plain = sym2;
    plain.m_CharSet = 0;
    EXPECT_NE(sym1, plain);
}

}  // namespace
}  // namespace gfxtest
