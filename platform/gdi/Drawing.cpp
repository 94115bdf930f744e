// Lines, rectangles, fills and single pixels with Windows' edge rules.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/DrawingTools.h"
#include "platform/gdi/PixelOps.h"

namespace win::gdi {

// Resolves the brush to pixel values of the target once, so the fill loops only look them up. A
// missing or Null brush returns the sampler untouched, and callers test for Kind::None.
BrushSampler MakeBrushSampler(HDC__* dc, const Target& t, const HBRUSH__* brush) {
    BrushSampler s;
    if (!brush || brush->type == HBRUSH__::Type::Null) return s;
    // The pattern is anchored to the DC's origin plus the brush origin, not to the filled
    // rectangle, so neighbouring fills join without a seam.
    s.originX = t.originX + dc->a.brushOrigin.x;
    s.originY = t.originY + dc->a.brushOrigin.y;
    switch (brush->type) {
    case HBRUSH__::Type::Solid:
        s.kind = BrushSampler::Kind::Solid;
        s.solid = ResolveColour(dc, t.space, brush->colour);
        break;
    case HBRUSH__::Type::MonoPattern: {
        s.kind = BrushSampler::Kind::Pattern;
        std::uint8_t fore = ResolveColour(dc, t.space, dc->a.textColour);
        std::uint8_t back = ResolveColour(dc, t.space, dc->a.bkColour);
        // Bit 7 is the leftmost pixel, and a set bit takes the background colour: row 0xF0 gives
        // four background pixels, then four in the text colour.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                s.pattern[static_cast<std::size_t>(y * 8 + x)] = ((brush->rows[static_cast<std::size_t>(y)] >> (7 - x)) & 1) ? back : fore;
        break;
    }
    case HBRUSH__::Type::ColourPattern:
        s.kind = BrushSampler::Kind::Pattern;
        for (std::size_t i = 0; i < 64; ++i) s.pattern[i] = ResolveColour(dc, t.space, brush->colours[i]);
        break;
    case HBRUSH__::Type::Null: break;
    }
    return s;
}

// Only the screen is presented, so drawing on other surfaces needs no record.
void TouchTarget(const Target& t, const RECT& surfaceRect) {
    if (t.screen) MarkScreenDirty(surfaceRect);
}

// Fills a surface rectangle (already in surface coordinates) through the clip.
void FillSurfaceRect(const Target& t, RECT r, const BrushSampler& brush, int rop2, bool useRop2) {
    if (brush.kind == BrushSampler::Kind::None) return;
    // A monochrome surface holds 0 or 1. Raster operations invert whole bytes, so NOT 0 gives 0xFF
    // and must be cut back to 1.
    std::uint8_t mask = t.surface->BitsPerPixel() == 1 ? 1 : 0xFF;
    for (const RECT& c : t.clip.Intersected(r).Rects()) {
        for (int y = c.top; y < c.bottom; ++y) {
            // With one colour and no raster operation the old pixels don't matter, so a row can be
            // filled at once.
            if (t.surface->BitsPerPixel() == 8 && !useRop2 && brush.kind == BrushSampler::Kind::Solid) {
                std::fill_n(t.surface->Row(y) + c.left, c.right - c.left, brush.solid);
                continue;
            }
            for (int x = c.left; x < c.right; ++x) {
                std::uint8_t p = brush.At(x, y);
                std::uint8_t v = useRop2 ? Rop2(rop2, p, t.surface->Get(x, y)) : p;
                t.surface->Set(x, y, static_cast<std::uint8_t>(v & mask));
            }
        }
        // Marks the clipped piece, which keeps areas hidden by the clip out of the dirty
        // rectangle.
        TouchTarget(t, c);
    }
}

namespace {

// On/off lengths of the cosmetic pen styles.
int StylePattern(int style, const int** lengths) {
    // Lengths alternate on and off, starting with on. The counts are even, so wrapping round to
    // the first length starts an on run again. The arrays are static because the caller keeps the
    // pointer.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: *lengths = dash; return 2;
    case PS_DOT: *lengths = dot; return 2;
    case PS_DASHDOT: *lengths = dashDot; return 4;
    case PS_DASHDOTDOT: *lengths = dashDotDot; return 6;
    // A null pointer makes Line draw without gaps.
    default: *lengths = nullptr; return 0;
    }
}

// The pen resolved for one drawing call, plus the box of pixels it has touched. It borrows the
// Target, which must outlive it.
struct PenDraw {
    const Target* t = nullptr;
    int rop2 = R2_COPYPEN;
    std::uint8_t colour = 0;
    std::uint8_t gapColour = 0;
    bool opaqueGaps = false;
    int width = 1;
    const int* lengths = nullptr;
    int count = 0;
    std::uint8_t mask = 0xFF;
    RECT touched{0, 0, 0, 0};
    bool any = false;

    void Plot(int x, int y, std::uint8_t value) {
        // The clip test comes before the surface access, so points far outside cost nothing but
        // this test and don't widen the touched box.
        if (!t->clip.Contains(x, y)) return;
        Surface& s = *t->surface;
        s.Set(x, y, static_cast<std::uint8_t>(Rop2(rop2, value, s.Get(x, y)) & mask));
        if (!any) {
            touched = RECT{x, y, x + 1, y + 1};
            any = true;
        } else {
            touched.left = std::min<LONG>(touched.left, x);
            touched.top = std::min<LONG>(touched.top, y);
            touched.right = std::max<LONG>(touched.right, x + 1);
            touched.bottom = std::max<LONG>(touched.bottom, y + 1);
        }
    }

    // A line from (x0, y0) towards (x1, y1); the end point itself is not drawn.
    void Line(int x0, int y0, int x1, int y1) {
        int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        // One step per pixel along the longer axis leaves out the end: (0, 0) to (4, 0) plots x =
        // 0 to 3, and a line of no length plots nothing.
        int steps = std::max(dx, dy);
        // Bresenham's error term. For (0, 0) to (4, 2) it starts at 2 and the loop plots (0, 0),
        // (1, 0), (2, 1) and (3, 1).
        int err = (dx > dy ? dx : -dy) / 2;
        int x = x0, y = y0;
        int segment = 0, run = 0;
        for (int i = 0; i < steps; ++i) {
            bool on = true;
            if (lengths) {
                // Read before the run advances, so PS_DOT draws pixels 0-2 and leaves 3-5 as the
                // gap. The pattern starts afresh with each call of Line.
                on = (segment % 2) == 0;
                if (++run >= lengths[segment]) {
                    run = 0;
                    segment = (segment + 1) % count;
                }
            }
            if (width > 1) {
                // Stamps a square at every step. Width 3 covers y - 1 to y + 1; an even width
                // leans to the top left, so 4 covers y - 2 to y + 1.
                int half = width / 2;
                for (int yy = y - half; yy < y - half + width; ++yy)
                    for (int xx = x - half; xx < x - half + width; ++xx) Plot(xx, yy, colour);
            } else if (on) {
                Plot(x, y, colour);
            } else if (opaqueGaps) {
                Plot(x, y, gapColour);
            }
            // Both tests need the value from before either step; otherwise a move in x would sway
            // the decision about y.
            int e2 = err;
            if (e2 > -dx) {
                err -= dy;
                x += sx;
            }
            if (e2 < dy) {
                err += dx;
                y += sy;
            }
        }
    }
};

// Returns false when there is no pen to draw with, and the pen must then not be used.
bool MakePen(HDC__* dc, const Target& t, PenDraw& pen) {
    const HPEN__* p = dc->a.pen;
    if (!p || p->style == PS_NULL) return false;
    pen.t = &t;
    pen.rop2 = dc->a.rop2;
    pen.colour = ResolveColour(dc, t.space, p->colour);
    pen.gapColour = ResolveColour(dc, t.space, dc->a.bkColour);
    pen.opaqueGaps = dc->a.bkMode == OPAQUE;
    pen.mask = t.surface->BitsPerPixel() == 1 ? 1 : 0xFF;
    // Styles apply to one-pixel pens only; wider pens draw solid.
    pen.width = p->width;
    // Width 0 counts as one pixel here, and Line draws it that way too.
    if (p->width <= 1) pen.count = StylePattern(p->style, &pen.lengths);
    return true;
}

// Marks the whole figure once, and nothing when the clip swallowed it.
void FinishPen(const PenDraw& pen) {
    if (pen.any) TouchTarget(*pen.t, pen.touched);
}

}  // namespace

}  // namespace win::gdi

namespace win {

using namespace gdi;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->a.position;
    // Kept in logical units, so LineTo converts it with the mapping in force at that time.
    dc->a.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !position) return FALSE;
    *position = dc->a.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    POINT from = dc->a.position;
    // The position moves before the checks for a target and a pen, so it advances even when
    // nothing can be drawn.
    dc->a.position = POINT{x, y};
    Target t;
    if (!GetTarget(dc, t)) return TRUE;
    PenDraw pen;
    if (!MakePen(dc, t, pen)) return TRUE;
    POINT p0 = ToDevice(dc, from.x, from.y);
    POINT p1 = ToDevice(dc, x, y);
    pen.Line(p0.x + t.originX, p0.y + t.originY, p1.x + t.originX, p1.y + t.originY);
    FinishPen(pen);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    Target t;
    if (!GetTarget(dc, t)) return TRUE;
    RECT r = ToDeviceRect(dc, RECT{left, top, right, bottom});
    r = RECT{r.left + t.originX, r.top + t.originY, r.right + t.originX, r.bottom + t.originY};
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
    PenDraw pen;
    bool hasPen = MakePen(dc, t, pen);
    BrushSampler brush = MakeBrushSampler(dc, t, dc->a.brush);
    // The figure covers left..right-1 and top..bottom-1; without a pen the fill stops one short.
    RECT interior = hasPen ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                           : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    // For (0, 0, 10, 6) the outline runs over x 0-9 and y 0-5. With a pen the fill covers x 1-8
    // and y 1-4, without one x 0-8 and y 0-4. At a width or height of 2 with a pen no interior is
    // left.
    if (interior.left < interior.right && interior.top < interior.bottom)
        FillSurfaceRect(t, interior, brush, dc->a.rop2, true);
    if (hasPen) {
        int x0 = r.left, y0 = r.top, x1 = r.right - 1, y1 = r.bottom - 1;
        // A figure one pixel wide or high is a single line. Going round four sides would cross the
        // same pixels twice, and an XOR pen would wipe them out again. The Plot adds the end point
        // Line leaves out.
        if (x0 == x1 || y0 == y1) {
            pen.Line(x0, y0, x1, y1);
            pen.Plot(x1, y1, pen.colour);
        } else {
            // Each side stops short of its end, where the next one starts, so a one-pixel pen
            // draws each corner once.
            pen.Line(x0, y0, x1, y0);
            pen.Line(x1, y0, x1, y1);
            pen.Line(x1, y1, x0, y1);
            pen.Line(x0, y1, x0, y0);
        }
        FinishPen(pen);
    }
    return TRUE;
}

namespace {

// Windows lets callers pass a system colour index plus one in place of a handle: 6 means
// COLOR_WINDOW, which is 5. Values outside 1-25 are looked up as handles.
HBRUSH__* BrushOf(HBRUSH brush) {
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= 25) return FindAs<HBRUSH__>(GetSysColorBrush(static_cast<int>(value - 1)), ObjectKind::Brush);
    return FindAs<HBRUSH__>(brush, ObjectKind::Brush);
}

// Converts a logical rectangle to surface coordinates and answers whether there is something to
// draw.
bool DeviceRect(HDC__* dc, const Target& t, const RECT* rect, RECT* out) {
    if (!rect) return false;
    RECT r = ToDeviceRect(dc, *rect);
    // Edges beyond the coordinate space are held at it: no surface reaches that far.
    auto at = [](LONG v, int origin) {
        // Added as long long, so a coordinate near the end of the int range can't wrap when the
        // origin is added. A rectangle wholly beyond the limit collapses to nothing and is
        // reported as empty.
        return static_cast<LONG>(std::clamp<long long>(static_cast<long long>(v) + origin, -kCoordinateLimit, kCoordinateLimit));
    };
    *out = RECT{at(r.left, t.originX), at(r.top, t.originY), at(r.right, t.originX), at(r.bottom, t.originY)};
    return out->left < out->right && out->top < out->bottom;
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    HDC__* dc = FindDC(hdc);
    HBRUSH__* b = BrushOf(brush);
    if (!dc || !rect || !b) return 0;
    Target t;
    // Valid arguments with nothing to draw on still count as success; 0 is kept for a bad DC,
    // rectangle or brush.
    if (!GetTarget(dc, t)) return 1;
    RECT r;
    if (DeviceRect(dc, t, rect, &r)) FillSurfaceRect(t, r, MakeBrushSampler(dc, t, b), R2_COPYPEN, false);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    HDC__* dc = FindDC(hdc);
    HBRUSH__* b = BrushOf(brush);
    if (!dc || !rect || !b) return 0;
    Target t;
    if (!GetTarget(dc, t)) return 1;
    RECT r;
    if (!DeviceRect(dc, t, rect, &r)) return 1;
    BrushSampler s = MakeBrushSampler(dc, t, b);
    // Top and bottom take the corners and the sides run between them. In a rectangle one row high
    // both edges are the same row, and painting it twice does no harm without a raster operation.
    FillSurfaceRect(t, RECT{r.left, r.top, r.right, r.top + 1}, s, R2_COPYPEN, false);
    FillSurfaceRect(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, s, R2_COPYPEN, false);
    FillSurfaceRect(t, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, s, R2_COPYPEN, false);
    FillSurfaceRect(t, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, s, R2_COPYPEN, false);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    Target t;
    if (!GetTarget(dc, t)) return TRUE;
    RECT r;
    if (!DeviceRect(dc, t, rect, &r)) return TRUE;
    // R2_NOT ignores the brush value. The kind is set only because FillSurfaceRect returns at once
    // for Kind::None.
    BrushSampler any;
    any.kind = BrushSampler::Kind::Solid;
    FillSurfaceRect(t, r, any, R2_NOT, true);
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    Target t;
    if (!GetTarget(dc, t)) return TRUE;
    RECT r;
    if (!DeviceRect(dc, t, rect, &r)) return TRUE;
    // A dotted frame inverted on every other pixel, so drawing it again takes it away.
    std::uint8_t mask = t.surface->BitsPerPixel() == 1 ? 1 : 0xFF;
    auto plot = [&](int x, int y) {
        // Parity is counted from the DC's origin, not the rectangle's corner: device pixel (0, 0)
        // flips, (1, 0) doesn't, (1, 1) does. The same rectangle thus hits the same pixels
        // wherever the window lies.
        if (((x - t.originX + y - t.originY) & 1) != 0 || !t.clip.Contains(x, y)) return;
        t.surface->Set(x, y, static_cast<std::uint8_t>(~t.surface->Get(x, y) & mask));
    };
    for (int x = r.left; x < r.right; ++x) {
        plot(x, r.top);
        // In a rectangle one row high, top and bottom coincide, and a second inversion would undo
        // the first. The test for the right edge below does the same for one column.
        if (r.bottom - 1 > r.top) plot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        plot(r.left, y);
        if (r.right - 1 > r.left) plot(r.right - 1, y);
    }
    TouchTarget(t, r);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    // Bits 16-23 hold the operation's truth table: PATCOPY, 0x00F00021, gives 0xF0. Codes that
    // need a source are refused, since there is none here.
    auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    if (RopUsesSource(code)) return FALSE;
    Target t;
    if (!GetTarget(dc, t)) return TRUE;
    RECT logical, r;
    // A negative size extends to the left or upwards: x = 10 with width -4 covers 6 to 10. The
    // sums are made in long long because x + width can pass the int range.
    if (!SpaceRect(std::min<long long>(x, static_cast<long long>(x) + width),
                   std::min<long long>(y, static_cast<long long>(y) + height), std::abs(static_cast<long long>(width)),
                   std::abs(static_cast<long long>(height)), logical))
        return FALSE;
    if (!DeviceRect(dc, t, &logical, &r)) return TRUE;
    BrushSampler brush = MakeBrushSampler(dc, t, dc->a.brush);
    // A Null brush matters only if the operation reads the pattern. DSTINVERT and BLACKNESS don't,
    // so they go on with 0 as the pattern value.
    if (brush.kind == BrushSampler::Kind::None && RopUsesPattern(code)) return TRUE;
    std::uint8_t mask = t.surface->BitsPerPixel() == 1 ? 1 : 0xFF;
    for (const RECT& c : t.clip.Intersected(r).Rects()) {
        for (int yy = c.top; yy < c.bottom; ++yy)
            for (int xx = c.left; xx < c.right; ++xx) {
                std::uint8_t p = brush.kind == BrushSampler::Kind::None ? 0 : brush.At(xx, yy);
                t.surface->Set(xx, yy, static_cast<std::uint8_t>(Rop3(code, p, 0, t.surface->Get(xx, yy)) & mask));
            }
        TouchTarget(t, c);
    }
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Target t;
    if (!GetTarget(dc, t)) return CLR_INVALID;
    POINT p = ToDevice(dc, x, y);
    int sx = p.x + t.originX, sy = p.y + t.originY;
    // Points outside the clip are refused even when they lie on the surface, so a screen DC can't
    // read pixels its clip excludes.
    if (!t.clip.Contains(sx, sy)) return CLR_INVALID;
    return SpaceRgb(t.space, t.surface->Get(sx, sy));
}

// Ignores the DC's raster operation and returns the colour actually stored, which may differ from
// the one asked for after matching to the target's colours.
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Target t;
    if (!GetTarget(dc, t)) return CLR_INVALID;
    POINT p = ToDevice(dc, x, y);
    int sx = p.x + t.originX, sy = p.y + t.originY;
    if (!t.clip.Contains(sx, sy)) return CLR_INVALID;
    std::uint8_t v = ResolveColour(dc, t.space, colour);
    t.surface->Set(sx, sy, v);
    TouchTarget(t, RECT{sx, sy, sx + 1, sy + 1});
    return SpaceRgb(t.space, v);
}

}  // namespace win
