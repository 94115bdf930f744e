/*
 * Keeps the table of live device contexts and works out, for a drawing call, which surface to use,
 * through which clip and with which colour mapping. FindDC turns a handle into its context,
 * GetTarget turns the context into a surface, an origin and a clip in surface coordinates, and
 * BuildTranslation maps pixel values from one colour space to another. The public functions below
 * change the context's DcAttributes, which SaveDC stacks and RestoreDC puts back. Pens, brushes,
 * fonts and palettes held by a context or a saved state are counted, so AddSelection and
 * ReleaseSelection must stay paired. Clips are stored in device coordinates, which for a window
 * start at its client origin, and GetTarget moves them to the screen.
 */
#include "platform/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/core/WindowManager.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/HandleTable.h"

namespace win::gdi {

namespace {

// The table is allocated once and never freed, so it still exists for code that runs while static
// objects are being destroyed.
HandleTable<HDC__>& DcTable() {
    static auto* table = new HandleTable<HDC__>();
    return *table;
}

// Computes a * b / c in 64 bits, rounding halves away from zero; a zero divisor gives 0. For -5 *
// 1 / 2 the magnitude is (5 + 1) / 2 = 3 and the signs differ, so the answer is -3.
int MulDivRound(int a, int b, int c) {
    if (c == 0) return 0;
    long long num = static_cast<long long>(a) * b;
    long long half = std::llabs(static_cast<long long>(c)) / 2;
    long long q = (num >= 0) == (c > 0) ? (std::llabs(num) + half) / std::llabs(static_cast<long long>(c))
                                         : -((std::llabs(num) + half) / std::llabs(static_cast<long long>(c)));
    return static_cast<int>(q);
}

// Gives a new context its stock objects, counts them and hands it to the table. The caller sets
// the kind and the bitmap first, because the bitmap is counted here too.
HDC NewDC(std::unique_ptr<HDC__> dc) {
    HDC__* raw = dc.get();
    raw->a.pen = StockPen(BLACK_PEN);
    raw->a.brush = StockBrush(WHITE_BRUSH);
    raw->a.font = StockFont(SYSTEM_FONT);
    raw->a.palette = DefaultPalette();
    AddSelection(raw->a.pen);
    AddSelection(raw->a.brush);
    AddSelection(raw->a.font);
    AddSelection(raw->a.palette);
    if (raw->a.bitmap) {
        AddSelection(raw->a.bitmap);
        // The default bitmap is shared by many contexts, so it never records one as its holder.
        if (raw->a.bitmap != DefaultBitmap()) raw->a.bitmap->selectedInto = raw;
    }
    // The object's own address serves as the handle. It is read before the move, after which `dc`
    // is empty.
    DcTable().Add(raw, std::move(dc));
    return raw;
}

// Gives up the counts held by one set of attributes. The bitmap's holder is cleared only when it
// is this context, and the final reset drops the pointers so that the same counts cannot be given
// back twice.
void ReleaseAttributes(HDC__* dc, DcAttributes& a) {
    ReleaseSelection(a.pen);
    ReleaseSelection(a.brush);
    ReleaseSelection(a.font);
    ReleaseSelection(a.palette);
    if (a.bitmap) {
        if (a.bitmap->selectedInto == dc) a.bitmap->selectedInto = nullptr;
        ReleaseSelection(a.bitmap);
    }
    a = DcAttributes{};
}

// The counterpart of ReleaseAttributes: takes a count on each selected object and names `dc` as
// the holder of a bitmap other than the default one.
void RetainAttributes(HDC__* dc, DcAttributes& a) {
    AddSelection(a.pen);
    AddSelection(a.brush);
    AddSelection(a.font);
    AddSelection(a.palette);
    if (a.bitmap) {
        AddSelection(a.bitmap);
        if (a.bitmap != DefaultBitmap()) a.bitmap->selectedInto = dc;
    }
}

// Saved states hold their own counts on four kinds of object, taken in SaveDC, so these are
// released besides the current ones. Removal from the table comes last, since the table owns the
// context and `dc` must not be used afterwards.
void FreeDC(HDC__* dc) {
    for (DcAttributes& s : dc->saved) {
        s.bitmap = nullptr;  // saved states share the current bitmap; released below
        ReleaseSelection(s.pen);
        ReleaseSelection(s.brush);
        ReleaseSelection(s.font);
        ReleaseSelection(s.palette);
    }
    ReleaseAttributes(dc, dc->a);
    DcTable().Remove(dc);
}

// The clip in device coordinates. The base area is worked out anew on each call, so a clip set
// earlier is still cut to what the window shows now.
RegionData ClipOf(HDC__* dc) {
    RegionData base = BaseArea(dc);
    if (dc->a.clip) return RegionData::Combine(base, *dc->a.clip, RGN_AND);
    return base;
}

// The DC's base area when it is one rectangle (or nothing), without building its region.
bool RectBaseArea(HDC__* dc, RECT& base) {
    // True means the area is known, not that it is non-empty: a window without a client origin or
    // a context without a bitmap answers true with this empty rectangle.
    base = RECT{0, 0, 0, 0};
    switch (dc->kind) {
    case HDC__::Kind::Screen: base = Display().screen.Bounds(); return true;
    case HDC__::Kind::Memory:
    case HDC__::Kind::Device:
        if (dc->a.bitmap) base = dc->a.bitmap->surface.Bounds();
        return true;
    case HDC__::Kind::Window: {
        // A region or an update area can have any shape, so these contexts go the longer way
        // through BaseArea.
        if (dc->dcxRegion || (dc->dcxFlags & DCX_INTERSECTUPDATE)) return false;
        POINT origin{};
        std::vector<RECT> visible;
        if (!WindowArea(dc->hwnd, &origin, &visible)) return true;
        if (visible.size() > 1) return false;
        // Visible rectangles are in screen coordinates. With the client origin at (100, 50), a
        // visible (100, 50, 300, 200) becomes (0, 0, 200, 150).
        if (visible.size() == 1)
            base = RECT{visible[0].left - origin.x, visible[0].top - origin.y, visible[0].right - origin.x,
                        visible[0].bottom - origin.y};
        return true;
    }
    }
    return false;
}

// The clip's bounds and complexity. A base area and clip that are rectangles need no region
// built.
int ClipBounds(HDC__* dc, RECT* bounds) {
    RECT base;
    if ((!dc->a.clip || dc->a.clip->IsRect()) && RectBaseArea(dc, base)) {
        if (dc->a.clip) base = Intersect(base, dc->a.clip->Bounds());
        // Rectangles that do not meet can intersect with crossed edges, so both axes are tested
        // and an empty result is reported as all zeros.
        const bool empty = base.left >= base.right || base.top >= base.bottom;
        if (bounds) *bounds = empty ? RECT{0, 0, 0, 0} : base;
        return empty ? NULLREGION : SIMPLEREGION;
    }
    const RegionData area = ClipOf(dc);
    if (bounds) *bounds = area.Bounds();
    return area.Complexity();
}

}  // namespace

HDC__* FindDC(HDC hdc) {
    return DcTable().Find(hdc);
}

// Gives the client origin and the visible parts, both in screen coordinates. On false `visible` is
// left as it was.
bool WindowArea(HWND hwnd, POINT* origin, std::vector<RECT>* visible) {
    if (!GetClientOriginScreen(hwnd, origin)) return false;
    *visible = GetVisibleClientRects(hwnd);
    return true;
}

// The area a context could draw on with no clip selected, in device coordinates. A missing window
// or bitmap gives an empty region.
RegionData BaseArea(HDC__* dc) {
    switch (dc->kind) {
    case HDC__::Kind::Screen: return RegionData(Display().screen.Bounds());
    case HDC__::Kind::Window: {
        POINT origin{};
        std::vector<RECT> visible;
        if (!WindowArea(dc->hwnd, &origin, &visible)) return RegionData();
        RegionData area = RegionData::FromRects(visible);
        // The visible area moves to client coordinates first, because the regions combined with it
        // below are taken as relative to the client origin.
        area.Offset(-origin.x, -origin.y);
        if (dc->dcxRegion) {
            // Intersection wins when both flags are given; with neither flag the region has no
            // effect.
            if (dc->dcxFlags & DCX_INTERSECTRGN) area = RegionData::Combine(area, *dc->dcxRegion, RGN_AND);
            else if (dc->dcxFlags & DCX_EXCLUDERGN) area = RegionData::Combine(area, *dc->dcxRegion, RGN_DIFF);
        }
        if (dc->dcxFlags & DCX_INTERSECTUPDATE) {
            std::vector<RECT> paint;
            // When no paint region is reported, the area is left whole rather than emptied.
            if (GetPaintRegion(dc->hwnd, &paint)) area = RegionData::Combine(area, RegionData::FromRects(paint), RGN_AND);
        }
        return area;
    }
    case HDC__::Kind::Memory:
    case HDC__::Kind::Device:
        if (dc->a.bitmap) return RegionData(dc->a.bitmap->surface.Bounds());
        return RegionData();
    }
    return RegionData();
}

// Fills in what a drawing call needs. False means there is nothing to draw on: the window has no
// client origin, or the bitmap is absent or has no valid surface. Without `withClip` the clip is
// not computed and must not be used.
bool GetTarget(HDC__* dc, Target& t, bool withClip) {
    t = Target{};
    switch (dc->kind) {
    case HDC__::Kind::Screen:
    case HDC__::Kind::Window: {
        t.surface = &Display().screen;
        t.screen = true;
        t.space.kind = SpaceKind::Hardware;
        if (dc->kind == HDC__::Kind::Window) {
            POINT origin{};
            std::vector<RECT> visible;
            if (!WindowArea(dc->hwnd, &origin, &visible)) return false;
            t.originX = origin.x;
            t.originY = origin.y;
        }
        break;
    }
    case HDC__::Kind::Memory:
    case HDC__::Kind::Device: {
        HBITMAP__* b = dc->a.bitmap;
        if (!b || !b->surface.Valid()) return false;
        t.surface = &b->surface;
        t.bitmap = b;
        // Depth is tested before isDib, so a 1-bit DIB is also treated as monochrome and follows
        // the text and background colour rules in BuildTranslation.
        if (b->surface.BitsPerPixel() == 1) {
            t.space.kind = SpaceKind::Mono;
            t.space.table = b->colours.data();
            t.space.count = static_cast<int>(b->colours.size());
        } else if (b->isDib) {
            t.space.kind = SpaceKind::Table;
            t.space.table = b->colours.data();
            t.space.count = static_cast<int>(b->colours.size());
            // Owner and version identify this colour table in the translation cache; a changed
            // version makes older entries miss.
            t.space.owner = b;
            t.space.version = b->colourVersion;
        }
        break;
    }
    }
    if (withClip) {
        RECT box;
        // The same shortcut as in ClipBounds: with a rectangular base and clip, no region has to
        // be combined.
        if ((!dc->a.clip || dc->a.clip->IsRect()) && RectBaseArea(dc, box)) {
            if (dc->a.clip) box = Intersect(box, dc->a.clip->Bounds());
            box = RECT{box.left + t.originX, box.top + t.originY, box.right + t.originX, box.bottom + t.originY};
            // The cut to the surface bounds keeps the clip within existing pixels even when a
            // window hangs over the screen edge. An origin of (-20, 0) puts a 100-wide client area
            // at x -20 to 80, and 0 to 80 remains.
            t.clip = RegionData(Intersect(box, t.surface->Bounds()));
        } else {
            t.clip = ClipOf(dc);
            t.clip.Offset(t.originX, t.originY);
            t.clip = t.clip.Intersected(t.surface->Bounds());
        }
    }
    return true;
}

// Accepts a null context, for which the default palette is used, so the colour functions work
// without a context.
HPALETTE__& ActivePalette(HDC__* dc) {
    if (dc && dc->a.palette) return *dc->a.palette;
    return *DefaultPalette();
}

// A linear search in which the strict comparison lets the lowest index win a tie. An exact match
// ends it early, and an empty table gives 0.
std::uint8_t NearestInTable(const RGBQUAD* table, int count, std::uint32_t rgb) {
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < count; ++i) {
        int dist = ColourDistance(rgb, Rgb(table[i]));
        if (dist < bestDist) {
            best = i;
            bestDist = dist;
            if (dist == 0) break;
        }
    }
    return static_cast<std::uint8_t>(best);
}

// The colour a pixel value stands for. A value past the end of a colour table reads as black; a
// monochrome value without a table entry is black for 0 and white otherwise.
std::uint32_t SpaceRgb(const ColourSpace& space, std::uint8_t value) {
    switch (space.kind) {
    case SpaceKind::Hardware: return Rgb(Display().hardware[value]);
    case SpaceKind::Table: return value < space.count ? Rgb(space.table[value]) : 0;
    case SpaceKind::Mono:
        if (space.table && value < space.count) return Rgb(space.table[value]);
        return value ? 0xFFFFFF : 0;
    }
    return 0;
}

// Turns a COLORREF into a pixel value of `space`. Its high byte selects the form: 1 is an index
// into the context's palette, 2 an RGB matched through that palette, and other values are handled
// as plain RGB.
std::uint8_t ResolveColour(HDC__* dc, const ColourSpace& space, COLORREF colour) {
    HPALETTE__& pal = ActivePalette(dc);
    std::uint32_t type = colour >> 24;
    std::uint32_t rgb = colour & 0xFFFFFF;
    int logical = -1;
    if (type == 1) {
        logical = static_cast<int>(colour & 0xFFFF);
        // An index beyond the palette falls back to entry 0. For 0x01000005 the type is 1 and the
        // index 5, which becomes 0 in a palette of four entries.
        if (logical >= static_cast<int>(pal.entries.size())) logical = 0;
        rgb = LogicalEntryRgb(pal, logical);
    }
    switch (space.kind) {
    case SpaceKind::Mono: {
        // The limit is an average channel of 128: grey 128 sums to 384 and becomes 1, grey 127
        // sums to 381 and becomes 0.
        int sum = static_cast<int>(rgb & 0xFF) + static_cast<int>((rgb >> 8) & 0xFF) + static_cast<int>((rgb >> 16) & 0xFF);
        return sum >= 384 ? 1 : 0;
    }
    case SpaceKind::Table: return NearestInTable(space.table, space.count, rgb);
    case SpaceKind::Hardware:
        if (type == 1) return LogicalToHardware(pal, logical);
        if (type == 2) return LogicalToHardware(pal, NearestLogicalIndex(pal, rgb));
        return NearestHardware(rgb, true);
    }
    return 0;
}

namespace {

// One remembered translation with everything its result depends on. The owner pointers are only
// compared, never followed. The order of the fields matters, because BuildTranslation fills an
// entry by position.
struct CacheEntry {
    bool used = false;
    const void* srcOwner = nullptr;
    std::uint32_t srcVersion = 0;
    SpaceKind srcKind{};
    const void* dstOwner = nullptr;
    std::uint32_t dstVersion = 0;
    SpaceKind dstKind{};
    std::uint32_t paletteId = 0, paletteVersion = 0, hardwareVersion = 0;
    Translation translation;
};

std::array<CacheEntry, 8>& Cache() {
    static std::array<CacheEntry, 8> cache;
    return cache;
}

// Tests only the first `count` values; those above are unused by the source and keep the straight
// mapping BuildTranslation starts with.
void SetIdentityFlag(Translation& t, int count) {
    t.identity = true;
    for (int i = 0; i < count && t.identity; ++i)
        if (t.map[static_cast<std::size_t>(i)] != i) t.identity = false;
}

}  // namespace

// Builds the map from source pixel values to destination ones. Monochrome cases come first because
// they depend on text and background colours, then pairs that need no change, then the cached
// colour search. Either context may be null.
Translation BuildTranslation(const ColourSpace& src, HDC__* srcDc, const ColourSpace& dst, HDC__* dstDc) {
    Translation t;
    for (int i = 0; i < 256; ++i) t.map[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    if (src.kind == SpaceKind::Mono) {
        if (dst.kind == SpaceKind::Mono) return t;
        // A monochrome source is painted in the destination's colours: 0 becomes its text colour
        // and 1 its background colour, or black and white without a context.
        t.map[0] = ResolveColour(dstDc, dst, dstDc ? dstDc->a.textColour : 0);
        t.map[1] = ResolveColour(dstDc, dst, dstDc ? dstDc->a.bkColour : 0xFFFFFF);
        t.identity = t.map[0] == 0 && t.map[1] == 1;
        return t;
    }
    if (dst.kind == SpaceKind::Mono) {
        // Into monochrome, source pixels of the background colour become 1 and the rest 0. With a
        // source context the background is resolved to one pixel value and compared by value, so
        // another value with the same RGB does not match. Without one, RGB is compared with the
        // destination's background, or white if there is no destination context either.
        std::uint32_t bk = srcDc ? (srcDc->a.bkColour & 0xFFFFFF) : (dstDc ? dstDc->a.bkColour & 0xFFFFFF : 0xFFFFFF);
        int bkIndex = srcDc ? ResolveColour(srcDc, src, srcDc->a.bkColour) : -1;
        for (int i = 0; i < 256; ++i) {
            bool match = bkIndex >= 0 ? i == bkIndex : SpaceRgb(src, static_cast<std::uint8_t>(i)) == bk;
            t.map[static_cast<std::size_t>(i)] = match ? 1 : 0;
        }
        t.identity = false;
        return t;
    }
    if (src.kind == SpaceKind::Hardware && dst.kind == SpaceKind::Hardware) return t;
    // Equal tables keep each value as it is. A search would instead move repeated colours to their
    // first occurrence. The comparison covers whole entries, so tables differing only in the
    // reserved byte still go through the search.
    if (src.kind == SpaceKind::Table && dst.kind == SpaceKind::Table && src.count == dst.count &&
        std::memcmp(src.table, dst.table, sizeof(RGBQUAD) * static_cast<std::size_t>(src.count)) == 0)
        return t;

    HPALETTE__& pal = ActivePalette(dstDc);
    std::uint32_t hwVersion = Display().hardwareVersion;
    // A table without an owner has nothing to identify it by later, so its translation is computed
    // each time.
    bool cacheable = (src.kind == SpaceKind::Hardware || src.owner) && (dst.kind == SpaceKind::Hardware || dst.owner);
    if (cacheable) {
        for (CacheEntry& c : Cache()) {
            // The palette and hardware versions are part of the match, since a change to either
            // can move the nearest entry though both spaces stay the same.
            if (c.used && c.srcKind == src.kind && c.srcOwner == src.owner && c.srcVersion == src.version &&
                c.dstKind == dst.kind && c.dstOwner == dst.owner && c.dstVersion == dst.version &&
                c.paletteId == pal.id && c.paletteVersion == pal.version && c.hardwareVersion == hwVersion)
                return c.translation;
        }
    }
    // Values beyond a short colour table are not looked up and keep their straight mapping.
    int count = src.kind == SpaceKind::Table ? std::min(src.count, 256) : 256;
    if (dst.kind == SpaceKind::Hardware) {
        // Each colour goes to its nearest logical palette entry and shows where that entry is realised.
        for (int i = 0; i < count; ++i) {
            std::uint32_t rgb = SpaceRgb(src, static_cast<std::uint8_t>(i));
            // The default palette skips the logical step and searches the hardware colours
            // directly.
            t.map[static_cast<std::size_t>(i)] =
                pal.isDefault ? NearestHardware(rgb, true) : LogicalToHardware(pal, NearestLogicalIndex(pal, rgb));
        }
    } else {
        for (int i = 0; i < count; ++i)
            t.map[static_cast<std::size_t>(i)] =
                NearestInTable(dst.table, dst.count, SpaceRgb(src, static_cast<std::uint8_t>(i)));
    }
    SetIdentityFlag(t, count);
    if (cacheable) {
        // Entries are replaced in turn: the first eight results fill the slots and the ninth
        // overwrites slot 0. Callers receive copies, so a replacement does not disturb them.
        static std::size_t next = 0;
        CacheEntry& c = Cache()[next++ % Cache().size()];
        c = CacheEntry{true, src.owner, src.version, src.kind, dst.owner, dst.version, dst.kind,
                       pal.id, pal.version, hwVersion, t};
    }
    return t;
}

// Builds a rectangle only if all four edges lie within the coordinate limit, the upper bound being
// excluded. The sums are made in 64 bits so that x + w cannot wrap before the test. On false `out`
// is untouched; a negative width or height is allowed and gives reversed edges.
bool SpaceRect(long long x, long long y, long long w, long long h, RECT& out) {
    auto inside = [](long long v) { return v >= -kCoordinateLimit && v < kCoordinateLimit; };
    if (!inside(x) || !inside(y) || !inside(x + w) || !inside(y + h)) return false;
    out = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + w), static_cast<LONG>(y + h)};
    return true;
}

namespace {

// Holds a value at the ends of the int range instead of letting it wrap.
int HeldToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Maps one axis: subtract the window origin, scale, then add the viewport origin. MM_TEXT does not
// scale and ignores the extents. With MM_LOENGLISH at 96 dpi the y extents are 100 and -96, so a
// logical 50 gives -48 before the viewport origin is added.
int ToDeviceAxis(const DcAttributes& a, int v, LONG windowOrigin, LONG viewportOrigin, LONG viewportExtent,
                 LONG windowExtent) {
    long long d = static_cast<long long>(v) - windowOrigin;
    if (a.mapMode != MM_TEXT) d = MulDivRound(HeldToInt(d), viewportExtent, windowExtent);
    return HeldToInt(d + viewportOrigin);
}

}  // namespace

POINT ToDevice(const HDC__* dc, int x, int y) {
    const DcAttributes& a = dc->a;
    return POINT{ToDeviceAxis(a, x, a.windowOrigin.x, a.viewportOrigin.x, a.viewportExtent.cx, a.windowExtent.cx),
                 ToDeviceAxis(a, y, a.windowOrigin.y, a.viewportOrigin.y, a.viewportExtent.cy, a.windowExtent.cy)};
}

// The inverse of ToDevice, with the extents swapped. Rounding can lose detail on the way: with
// extents 1440 and 96, a logical 20 maps to device 1, which comes back as 15.
POINT ToLogical(const HDC__* dc, int x, int y) {
    const DcAttributes& a = dc->a;
    if (a.mapMode == MM_TEXT)
        return POINT{x - a.viewportOrigin.x + a.windowOrigin.x, y - a.viewportOrigin.y + a.windowOrigin.y};
    return POINT{MulDivRound(x - a.viewportOrigin.x, a.windowExtent.cx, a.viewportExtent.cx) + a.windowOrigin.x,
                 MulDivRound(y - a.viewportOrigin.y, a.windowExtent.cy, a.viewportExtent.cy) + a.windowOrigin.y};
}

// Metric and English modes flip the y axis, so corners can change places and are sorted again. At
// 96 dpi in MM_LOENGLISH, (0, 0, 100, 100) becomes (0, -96, 96, 0).
RECT ToDeviceRect(const HDC__* dc, const RECT& r) {
    POINT p0 = ToDevice(dc, r.left, r.top);
    POINT p1 = ToDevice(dc, r.right, r.bottom);
    return RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
}

// Scales a size, so origins play no part. MM_TEXT returns `h` with its sign, while the other modes
// return a magnitude.
int LogicalToDeviceHeight(const HDC__* dc, int h) {
    if (dc->a.mapMode == MM_TEXT) return h;
    return std::abs(MulDivRound(h, dc->a.viewportExtent.cy, dc->a.windowExtent.cy));
}

// This and the next function scale sizes the other way, each with the extents of its own axis; as
// above, only MM_TEXT keeps the sign.
int DeviceToLogicalWidth(const HDC__* dc, int w) {
    if (dc->a.mapMode == MM_TEXT) return w;
    return std::abs(MulDivRound(w, dc->a.windowExtent.cx, dc->a.viewportExtent.cx));
}

int DeviceToLogicalHeight(const HDC__* dc, int h) {
    if (dc->a.mapMode == MM_TEXT) return h;
    return std::abs(MulDivRound(h, dc->a.windowExtent.cy, dc->a.viewportExtent.cy));
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

HDC GetDC(HWND hwnd) { return GetDCEx(hwnd, nullptr, 0); }

// With a null window this is a screen context, and `clip` and `flags` are ignored. A window that
// has no client origin gives null.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    Display();
    auto dc = std::make_unique<HDC__>();
    if (hwnd) {
        POINT origin{};
        if (!GetClientOriginScreen(hwnd, &origin)) return nullptr;
        dc->kind = HDC__::Kind::Window;
        dc->hwnd = hwnd;
        dc->dcxFlags = flags;
        // The region's data is stored in the context, so the caller's handle is not needed after
        // this call. A handle that is not a region is ignored.
        if (HRGN__* r = FindAs<HRGN__>(clip, ObjectKind::Region)) dc->dcxRegion = r->data;
    } else {
        dc->kind = HDC__::Kind::Screen;
    }
    return NewDC(std::move(dc));
}

HDC GetWindowDC(HWND hwnd) { return GetDC(hwnd); }

// Takes only window and screen contexts; memory and device ones end through DeleteDC. A null
// window matches any context, but another window than the context's own is refused.
int ReleaseDC(HWND hwnd, HDC hdc) {
    HDC__* dc = FindDC(hdc);
    if (!dc || (dc->kind != HDC__::Kind::Window && dc->kind != HDC__::Kind::Screen)) return 0;
    if (dc->hwnd != hwnd && hwnd) return 0;
    FreeDC(dc);
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    return dc ? dc->hwnd : nullptr;
}

// The given context is only checked, and none of its attributes are copied. The new one starts on
// the shared default bitmap until SelectObject gives it another.
HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDC(hdc)) return nullptr;
    Display();
    auto dc = std::make_unique<HDC__>();
    dc->kind = HDC__::Kind::Memory;
    dc->a.bitmap = DefaultBitmap();
    return NewDC(std::move(dc));
}

// The bitmap must not be held by a context already; NewDC then records this one as its holder.
// `caps` is kept for GetDeviceCaps to ask first.
HDC CreateDeviceDC(HBITMAP surface, DeviceCapsFunction caps) {
    HBITMAP__* b = FindAs<HBITMAP__>(surface, ObjectKind::Bitmap);
    if (!b || b->selectedInto) return nullptr;
    Display();
    auto dc = std::make_unique<HDC__>();
    dc->kind = HDC__::Kind::Device;
    dc->caps = std::move(caps);
    dc->a.bitmap = b;
    return NewDC(std::move(dc));
}

bool IsDeviceDC(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    return dc && dc->kind == HDC__::Kind::Device;
}

BOOL DeleteDC(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    FreeDC(dc);
    return TRUE;
}

// Pushes a copy of the attributes and returns the new depth, which is the level number RestoreDC
// takes. The copy takes its own counts except for the bitmap, which is why FreeDC skips the bitmap
// in saved states.
int SaveDC(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->a);
    DcAttributes& s = dc->saved.back();
    AddSelection(s.pen);
    AddSelection(s.brush);
    AddSelection(s.font);
    AddSelection(s.palette);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // A negative number counts back from the newest state: with three saved, -1 is level 3 and -3
    // is level 1. Zero and levels outside the stack fail.
    int level = saved < 0 ? n + saved + 1 : saved;
    if (level < 1 || level > n) return FALSE;
    // Copied out first, because the resize below removes this level along with all the newer ones.
    DcAttributes restored = dc->saved[static_cast<std::size_t>(level - 1)];
    for (int i = n - 1; i >= level - 1; --i) {
        DcAttributes& s = dc->saved[static_cast<std::size_t>(i)];
        ReleaseSelection(s.pen);
        ReleaseSelection(s.brush);
        ReleaseSelection(s.font);
        ReleaseSelection(s.palette);
    }
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    HBITMAP__* bitmap = dc->a.bitmap;
    if (restored.bitmap != bitmap && restored.bitmap && restored.bitmap->selectedInto && restored.bitmap->selectedInto != dc)
        restored.bitmap = bitmap;  // selected elsewhere meanwhile: keep the current one
    RetainAttributes(dc, restored);
    ReleaseAttributes(dc, dc->a);
    dc->a = restored;
    return TRUE;
}

// Selects by the object's real kind and returns what it replaced, or null on failure. A region is
// the exception, as its case shows.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    HDC__* dc = FindDC(hdc);
    GdiObject* o = FindObject(object);
    if (!dc || !o) return nullptr;
    // The new object is counted before the old one is released, so selecting the object that is
    // already current cannot bring its count to zero.
    auto swap = [&](auto*& slot, auto* next) -> HGDIOBJ {
        auto* previous = slot;
        AddSelection(next);
        slot = next;
        HGDIOBJ result = previous;
        ReleaseSelection(previous);
        return result;
    };
    switch (o->kind) {
    case ObjectKind::Pen: return swap(dc->a.pen, static_cast<HPEN__*>(o));
    case ObjectKind::Brush: return swap(dc->a.brush, static_cast<HBRUSH__*>(o));
    case ObjectKind::Font: return swap(dc->a.font, static_cast<HFONT__*>(o));
    case ObjectKind::Bitmap: {
        auto* b = static_cast<HBITMAP__*>(o);
        // Window and screen contexts draw on the screen surface, so they take no bitmap.
        if (dc->kind != HDC__::Kind::Memory && dc->kind != HDC__::Kind::Device) return nullptr;
        if (b == dc->a.bitmap) return b;
        // A bitmap marked as held by a context is refused; the default bitmap may be in many at
        // once.
        if (b->selectedInto && b != DefaultBitmap()) return nullptr;
        HBITMAP__* previous = dc->a.bitmap;
        if (previous && previous->selectedInto == dc) previous->selectedInto = nullptr;
        if (b != DefaultBitmap()) b->selectedInto = dc;
        AddSelection(b);
        dc->a.bitmap = b;
        // The old clip was made for the previous surface, so the new bitmap starts unclipped.
        // Reselecting the current bitmap returned earlier and keeps its clip.
        dc->a.clip.reset();
        HGDIOBJ result = previous;
        ReleaseSelection(previous);
        return result;
    }
    case ObjectKind::Region: {
        int type = SelectClipRgn(hdc, static_cast<HRGN>(object));
        // For a region the result is the clip's complexity code carried in a pointer, not a
        // handle, so it must not be selected back or deleted.
        return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
    }
    // Palettes are not selected here; in the Windows API that is the task of SelectPalette.
    case ObjectKind::Palette: return nullptr;
    }
    return nullptr;
}

// The handle is returned without taking a count, so the caller has nothing to release.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->a.pen;
    case OBJ_BRUSH: return dc->a.brush;
    case OBJ_FONT: return dc->a.font;
    case OBJ_PAL: return dc->a.palette;
    case OBJ_BITMAP: return dc->a.bitmap;
    default: return nullptr;
    }
}

BOOL GdiFlush() { return TRUE; }

int GetDeviceCaps(HDC hdc, int index) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return 0;
    if (dc->kind == HDC__::Kind::Device && dc->caps) {
        int value = 0;
        // The device's own function may answer an index first. When it returns false, the general
        // values below apply, with the bitmap's size in place of the display's.
        if (dc->caps(index, value)) return value;
    }
    const DisplaySettings& s = Display().settings;
    bool palette = s.bitsPerPixel == 8;
    int width = s.width, height = s.height;
    if (dc->kind == HDC__::Kind::Device && dc->a.bitmap) {
        width = dc->a.bitmap->surface.Width();
        height = dc->a.bitmap->surface.Height();
    }
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return dc->kind == HDC__::Kind::Device ? DT_RASPRINTER : DT_RASDISPLAY;
    // Millimetres from pixels, at 25.4 per inch in whole numbers: 640 pixels at 96 dpi give 162560
    // / 960 = 169.
    case HORZSIZE: return width * 254 / (s.logPixelsX * 10);
    case VERTSIZE: return height * 254 / (s.logPixelsY * 10);
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return s.bitsPerPixel;
    case PLANES: return s.planes;
    case NUMBRUSHES: return -1;
    case NUMPENS: return -1;
    case NUMFONTS: return 0;
    // An 8-bit display reports 20, the same number as the reserved entries below, not 256. Depths
    // not listed here report -1.
    case NUMCOLORS: return s.bitsPerPixel == 8 ? 20 : s.bitsPerPixel == 4 ? 16 : s.bitsPerPixel == 1 ? 2 : -1;
    case ASPECTX: return 36;
    case ASPECTY: return 36;
    // The diagonal of a 36 by 36 pixel is about 50.9, given as 51.
    case ASPECTXY: return 51;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB |
               (palette ? RC_PALETTE : 0);
    case LOGPIXELSX: return s.logPixelsX;
    case LOGPIXELSY: return s.logPixelsY;
    case SIZEPALETTE: return palette ? 256 : 0;
    case NUMRESERVED: return palette ? 20 : 0;
    case COLORRES: return palette ? 18 : 24;
    default: return 0;
    }
}

// ---- Coordinates ----------------------------------------------------------------------------

int SetMapMode(HDC hdc, int mode) {
    HDC__* dc = FindDC(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = dc->a.mapMode;
    dc->a.mapMode = mode;
    // Asked through GetDeviceCaps, so a device context's own function can supply its resolution.
    int dpiX = GetDeviceCaps(hdc, LOGPIXELSX), dpiY = GetDeviceCaps(hdc, LOGPIXELSY);
    // Sets a fixed scale in which `perInch` logical units cover one inch of pixels, with y growing
    // upwards. For MM_TWIPS at 96 dpi the extents are 1440 and 96, so 1440 units become 96 pixels.
    auto set = [&](int perInch) {
        dc->a.windowExtent = SIZE{perInch, perInch};
        dc->a.viewportExtent = SIZE{dpiX, -dpiY};
    };
    switch (mode) {
    case MM_TEXT:
        dc->a.windowExtent = SIZE{1, 1};
        dc->a.viewportExtent = SIZE{1, 1};
        break;
    case MM_LOMETRIC: set(254); break;
    case MM_HIMETRIC: set(2540); break;
    case MM_LOENGLISH: set(100); break;
    case MM_HIENGLISH: set(1000); break;
    case MM_TWIPS: set(1440); break;
    // The isotropic and anisotropic modes keep the extents of the mode before them until
    // SetWindowExtEx or SetViewportExtEx changes them.
    default: break;
    }
    return old;
}

int GetMapMode(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    return dc ? dc->a.mapMode : 0;
}

namespace {

// Sets or moves the origin chosen by `field`. The old value is written out before the change, and
// `old` may be null.
BOOL SetPoint(HDC hdc, POINT DcAttributes::*field, int x, int y, LPPOINT old, bool offset) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    POINT& p = dc->a.*field;
    if (old) *old = p;
    if (offset) {
        p.x += x;
        p.y += y;
    } else {
        p = POINT{x, y};
    }
    return TRUE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPoint(hdc, &DcAttributes::windowOrigin, x, y, old, false); }
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return SetPoint(hdc, &DcAttributes::windowOrigin, dx, dy, old, true);
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    return SetPoint(hdc, &DcAttributes::viewportOrigin, x, y, old, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old) {
    return SetPoint(hdc, &DcAttributes::viewportOrigin, dx, dy, old, true);
}
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old) { return SetPoint(hdc, &DcAttributes::brushOrigin, x, y, old, false); }

BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->a.windowOrigin;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !origin) return FALSE;
    *origin = dc->a.viewportOrigin;
    return TRUE;
}

// Zero is refused because this extent is the divisor in ToDevice. In modes with a fixed scale the
// call succeeds and reports the extent but changes nothing.
BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
    HDC__* dc = FindDC(hdc);
    if (!dc || x == 0 || y == 0) return FALSE;
    if (old) *old = dc->a.windowExtent;
    if (dc->a.mapMode == MM_ISOTROPIC || dc->a.mapMode == MM_ANISOTROPIC) dc->a.windowExtent = SIZE{x, y};
    return TRUE;
}

// As with the window extent, zero is refused, here because ToLogical divides by it.
BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
    HDC__* dc = FindDC(hdc);
    if (!dc || x == 0 || y == 0) return FALSE;
    if (old) *old = dc->a.viewportExtent;
    if (dc->a.mapMode == MM_ISOTROPIC || dc->a.mapMode == MM_ANISOTROPIC) dc->a.viewportExtent = SIZE{x, y};
    return TRUE;
}

// Converts the points in place. A null array is accepted only when there is nothing to convert.
BOOL LPtoDP(HDC hdc, LPPOINT points, int count) {
    HDC__* dc = FindDC(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToDevice(dc, points[i].x, points[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, LPPOINT points, int count) {
    HDC__* dc = FindDC(hdc);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = ToLogical(dc, points[i].x, points[i].y);
    return TRUE;
}

// ---- Attributes -----------------------------------------------------------------------------

namespace {

// One attribute of a DC: set (answering the old value, or `failure` for a bad DC or a value
// outside lo..hi) and get.
template <class T>
T SetField(HDC hdc, T DcAttributes::*field, T value, T lo, T hi, T failure) {
    HDC__* dc = FindDC(hdc);
    if (!dc || value < lo || value > hi) return failure;
    T old = dc->a.*field;
    dc->a.*field = value;
    return old;
}

template <class T>
T GetField(HDC hdc, T DcAttributes::*field, T failure) {
    HDC__* dc = FindDC(hdc);
    return dc ? dc->a.*field : failure;
}

// One below CLR_INVALID, so a stored colour can never be mistaken for the failure answer.
constexpr COLORREF kAnyColour = 0xFFFFFFFE;

}  // namespace

COLORREF SetTextColor(HDC hdc, COLORREF c) { return SetField(hdc, &DcAttributes::textColour, c, 0u, kAnyColour, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return GetField(hdc, &DcAttributes::textColour, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF c) { return SetField(hdc, &DcAttributes::bkColour, c, 0u, kAnyColour, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return GetField(hdc, &DcAttributes::bkColour, CLR_INVALID); }
UINT SetTextAlign(HDC hdc, UINT align) { return SetField(hdc, &DcAttributes::textAlign, align, 0u, 0xFFFFu, GDI_ERROR); }
UINT GetTextAlign(HDC hdc) { return GetField(hdc, &DcAttributes::textAlign, GDI_ERROR); }
// Zero can mean failure here and in the ROP and stretch setters because their valid modes start at
// 1.
int SetBkMode(HDC hdc, int mode) { return SetField(hdc, &DcAttributes::bkMode, mode, TRANSPARENT, OPAQUE, 0); }
int GetBkMode(HDC hdc) { return GetField(hdc, &DcAttributes::bkMode, 0); }
int SetROP2(HDC hdc, int mode) { return SetField(hdc, &DcAttributes::rop2, mode, R2_BLACK, R2_WHITE, 0); }
int GetROP2(HDC hdc) { return GetField(hdc, &DcAttributes::rop2, 0); }
int SetStretchBltMode(HDC hdc, int mode) { return SetField(hdc, &DcAttributes::stretchMode, mode, BLACKONWHITE, HALFTONE, 0); }
int GetStretchBltMode(HDC hdc) { return GetField(hdc, &DcAttributes::stretchMode, 0); }
int SetTextCharacterExtra(HDC hdc, int extra) {
    // The failure value lies far outside the accepted range, so it cannot be confused with an
    // earlier spacing.
    return SetField(hdc, &DcAttributes::charExtra, extra, -32768, 32767, static_cast<int>(0x80000000u));
}

BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount) {
    (void)breakExtra;
    (void)breakCount;
    return FindDC(hdc) ? TRUE : FALSE;
}

// ---- Clipping -------------------------------------------------------------------------------

int SelectClipRgn(HDC hdc, HRGN region) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return ERROR;
    if (!region) {
        // A null region removes the clip and leaves the whole base area open.
        dc->a.clip.reset();
    } else {
        HRGN__* r = FindAs<HRGN__>(region, ObjectKind::Region);
        if (!r) return ERROR;
        // The region is taken as it is, in device coordinates: the mapping mode is not applied,
        // unlike in ClipRect.
        dc->a.clip = r->data;
    }
    // The answer describes the clip after it is cut to the base area, so a valid region lying
    // entirely outside gives NULLREGION.
    return ClipBounds(dc, nullptr);
}

int ExtSelectClipRgn(HDC hdc, HRGN region, int mode) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return ERROR;
    // Handled before the region is looked up, because copying is the one mode that allows a null
    // region.
    if (mode == RGN_COPY) return SelectClipRgn(hdc, region);
    HRGN__* r = FindAs<HRGN__>(region, ObjectKind::Region);
    if (!r || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // Without a clip the base area stands in for it, so that RGN_DIFF has something to cut from.
    RegionData current = dc->a.clip ? *dc->a.clip : BaseArea(dc);
    dc->a.clip = RegionData::Combine(current, r->data, mode);
    return ClipOf(dc).Complexity();
}

// Gives the bounds in logical units. The corners are sorted after conversion, since a flipped y
// axis would put the top below the bottom.
int GetClipBox(HDC hdc, LPRECT box) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !box) return ERROR;
    RECT b{};
    const int complexity = ClipBounds(dc, &b);
    POINT p0 = ToLogical(dc, b.left, b.top);
    POINT p1 = ToLogical(dc, b.right, b.bottom);
    *box = RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
    return complexity;
}

// Answers -1 for a bad handle, 0 when no clip is set, leaving `region` unchanged, and 1 after
// copying the clip in device coordinates. Only the selected clip is copied, without the cut to the
// base area.
int GetClipRgn(HDC hdc, HRGN region) {
    HDC__* dc = FindDC(hdc);
    HRGN__* r = FindAs<HRGN__>(region, ObjectKind::Region);
    if (!dc || !r) return -1;
    if (!dc->a.clip) return 0;
    r->data = *dc->a.clip;
    return 1;
}

namespace {

// Combines the clip with a rectangle in logical units, converted to device ones first. With no
// clip and a base area of (0, 0, 200, 150), excluding a device rectangle (0, 0, 50, 150) leaves
// (50, 0, 200, 150).
int ClipRect(HDC hdc, int left, int top, int right, int bottom, int mode) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return ERROR;
    RECT device = ToDeviceRect(dc, RECT{left, top, right, bottom});
    RegionData current = dc->a.clip ? *dc->a.clip : BaseArea(dc);
    dc->a.clip = RegionData::Combine(current, RegionData(device), mode);
    return ClipOf(dc).Complexity();
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return ClipRect(hdc, left, top, right, bottom, RGN_AND);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    return ClipRect(hdc, left, top, right, bottom, RGN_DIFF);
}

// Takes a logical point and tests it against the clip cut to the base area, so a point in a
// covered part of a window is not visible even when no clip is set.
BOOL PtVisible(HDC hdc, int x, int y) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    POINT p = ToDevice(dc, x, y);
    return ClipOf(dc).Contains(p.x, p.y) ? TRUE : FALSE;
}

}  // namespace win
