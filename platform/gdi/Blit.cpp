// Copies between surfaces: BitBlt, StretchBlt, ScrollDC and the DIB calls, with clipping at the
// destination's clip and at both bitmaps' edges, and colour translation between colour spaces.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/DrawingTools.h"
#include "platform/gdi/PixelOps.h"
#include "platform/gdi/WinG.h"

namespace win::gdi {

namespace {

// Applied to both sides of a DIB. Heights are tested against -32767 before std::abs runs, so abs
// never sees the one int that has no positive counterpart.
constexpr int kMaxDibSide = 32767;

// What Blit reads from: a surface, the colour space of its pixel values and its depth. Nothing
// here is owned; surface and, for caller bits, space.table point at objects the calling function
// keeps alive until Blit returns.
struct Source {
    const Surface* surface = nullptr;
    ColourSpace space;
    HDC__* dc = nullptr;  // null for caller bits
    int bpp = 8;          // 24: true-colour caller bits
};

bool EmptyRect(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

// The value of a true-colour source pixel in the destination space.
struct TrueColourMatcher {
    // Each Blit call builds its own matcher, so the cache never outlives a change to the palette
    // or the destination colour table.
    HDC__* dc;
    const ColourSpace* dst;
    std::unordered_map<std::uint32_t, std::uint8_t> cache;
    // Resolves each distinct colour once and answers repeats from the cache, since ResolveColour
    // would otherwise run for every pixel of a true-colour image.
    std::uint8_t Match(std::uint32_t rgb) {
        auto it = cache.find(rgb);
        if (it != cache.end()) return it->second;
        // rgb is 0x00RRGGBB from the surface; COLORREF wants 0x00BBGGRR.
        COLORREF c = RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb));
        // A high byte of 0x02 is the PALETTERGB form of COLORREF, which asks for a match through
        // the logical palette. It is used only for hardware destinations; a table or mono
        // destination gets the plain RGB form.
        std::uint8_t v = ResolveColour(dc, *dst, dst->kind == SpaceKind::Hardware ? (0x02000000u | c) : c);
        cache.emplace(rgb, v);
        return v;
    }
};

// Copies srcRect of the source onto dstRect of the target (surface coordinates of each). Equal
// sizes copy one to one; different sizes stretch by nearest pixel. Pixels whose source lies
// outside the source surface are left alone.
void Blit(HDC__* dstDc, const Target& dst, RECT dstRect, const Source& src, RECT srcRect, DWORD rop, bool translate) {
    // The ternary raster operation index sits in bits 16 to 23 of the rop: SRCCOPY, 0x00CC0020,
    // gives 0xCC.
    auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    int dw = dstRect.right - dstRect.left, dh = dstRect.bottom - dstRect.top;
    int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    // Besides skipping empty work, this keeps dw and dh from being zero where the stretch code
    // divides by them.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    bool stretch = dw != sw || dh != sh;
    Translation tr;
    // True-colour pixels have no index to look up in a map, so they go through the matcher
    // instead. With translate false no translation is built and tr stays as constructed.
    if (translate && src.bpp != 24) tr = BuildTranslation(src.space, src.dc, dst.space, dstDc);
    TrueColourMatcher matcher{dstDc, &dst.space, {}};
    BrushSampler brush;
    // The brush is prepared only if the operation reads a pattern. A sampler of kind None makes
    // the pixel loop feed 0 to Rop3 as the pattern.
    if (RopUsesPattern(code)) brush = MakeBrushSampler(dstDc, dst, dstDc->a.brush);
    // Raster operations work on whole bytes, so on a 1-bit target an inverted 0 comes out as 0xFF;
    // the mask cuts it back to 1 before it is stored.
    std::uint8_t mask = dst.surface->BitsPerPixel() == 1 ? 1 : 0xFF;
    // Whole rectangles of bytes can be copied only if no pixel changes value or place in scale:
    // same size, plain copy, identity translation and 8 bits on both sides.
    bool plain8 = !stretch && code == 0xCC && tr.identity && src.bpp == 8 && src.surface->BitsPerPixel() == 8 &&
                  dst.surface->BitsPerPixel() == 8;

    RECT srcBounds = src.surface->Bounds();
    RECT visible = dstRect;
    if (!stretch) {
        // Only destination pixels with a source pixel inside the source bitmap.
        RECT s = Intersect(srcRect, srcBounds);
        // The source is cut to its bitmap and the same cut is carried over to the destination.
        // With srcRect.left -3 and dstRect.left 20, s.left is 0 and visible.left becomes 23, so
        // the three columns without a source stay untouched.
        if (EmptyRect(s)) return;
        visible = RECT{dstRect.left + (s.left - srcRect.left), dstRect.top + (s.top - srcRect.top),
                       dstRect.left + (s.right - srcRect.left), dstRect.top + (s.bottom - srcRect.top)};
    }
    // The pieces are in surface coordinates, as dst.clip and dstRect are. They lie inside dstRect,
    // which keeps the source coordinates computed below inside srcRect.
    std::vector<RECT> pieces = dst.clip.Intersected(visible).Rects();
    if (pieces.empty()) return;

    // A copy within one surface reads from a snapshot so overlapping areas come out right.
    Surface snapshot;
    // from is what the loops read; offX and offY are the surface position of its top left pixel,
    // zero unless the snapshot replaces the source.
    const Surface* from = src.surface;
    int offX = 0, offY = 0;
    if (src.surface == dst.surface) {
        RECT s = Intersect(srcRect, srcBounds);
        if (EmptyRect(s)) return;
        // The snapshot holds just the part of srcRect inside the bitmap, at the same depth and
        // top-down. If it cannot be allocated, nothing is drawn.
        if (!snapshot.Allocate(s.right - s.left, s.bottom - s.top, src.surface->BitsPerPixel(),
                               Surface::DibStride(s.right - s.left, src.surface->BitsPerPixel()), true))
            return;
        for (int y = s.top; y < s.bottom; ++y)
            for (int x = s.left; x < s.right; ++x) snapshot.Set(x - s.left, y - s.top, src.surface->Get(x, y));
        // From here source coordinates are still worked out for the full surface, and only the
        // final read subtracts the offset. A snapshot taken from column 40 answers surface column
        // 45 with its own column 5.
        from = &snapshot;
        offX = s.left;
        offY = s.top;
    }

    for (const RECT& c : pieces) {
        if (plain8) {
            // The piece's offset within dstRect is carried over to srcRect, then made relative to
            // the snapshot if there is one. No bounds test is needed, because visible was already
            // cut to pixels that have a source.
            CopyRect8(*dst.surface, c.left, c.top, *from, c.left - dstRect.left + srcRect.left - offX,
                      c.top - dstRect.top + srcRect.top - offY, c.right - c.left, c.bottom - c.top);
            TouchTarget(dst, c);
            continue;
        }
        for (int y = c.top; y < c.bottom; ++y) {
            // The product is taken in 64 bits because two large extents can overflow an int.
            // Division rounds down, so stretching 2 rows to 4 reads source rows 0, 0, 1, 1.
            int sy = stretch ? srcRect.top + static_cast<int>((static_cast<long long>(y - dstRect.top) * sh) / dh)
                             : y - dstRect.top + srcRect.top;
            // This matters for stretched copies, whose visible area was not cut to the source
            // bitmap. Skipping the row leaves the destination pixels as they were.
            if (sy < srcBounds.top || sy >= srcBounds.bottom) continue;
            for (int x = c.left; x < c.right; ++x) {
                int sx = stretch ? srcRect.left + static_cast<int>((static_cast<long long>(x - dstRect.left) * sw) / dw)
                                 : x - dstRect.left + srcRect.left;
                if (sx < srcBounds.left || sx >= srcBounds.right) continue;
                std::uint8_t s;
                // Caller bits of 24 bits are matched by colour; all shallower sources are an index
                // that the translation map turns into a destination value.
                if (src.bpp == 24) s = matcher.Match(from->GetRgb(sx - offX, sy - offY));
                else s = tr.map[from->Get(sx - offX, sy - offY)];
                std::uint8_t v;
                // A plain copy needs neither the brush nor the old destination pixel. Other
                // operations combine all three, and the destination is read just before it is
                // overwritten.
                if (code == 0xCC) v = s;
                else v = Rop3(code, brush.kind == BrushSampler::Kind::None ? 0 : brush.At(x, y), s, dst.surface->Get(x, y));
                dst.surface->Set(x, y, static_cast<std::uint8_t>(v & mask));
            }
        }
        TouchTarget(dst, c);
    }
}

// Fills src from a DC for use as a blit source. The caller supplies holder, so the Target that
// GetTarget filled stays alive alongside src for the whole copy.
bool DcSource(HDC__* dc, Source& src, Target& holder) {
    if (!GetTarget(dc, holder, false)) return false;
    src.surface = holder.surface;
    src.space = holder.space;
    src.dc = dc;
    src.bpp = holder.surface->BitsPerPixel();
    return true;
}

// Device rectangle of a logical rectangle, moved onto the target's surface; false when either
// lies outside the coordinate space.
bool SurfaceRect(HDC__* dc, const Target& t, int x, int y, int w, int h, RECT& out) {
    RECT logical;
    if (!SpaceRect(x, y, w, h, logical)) return false;
    RECT r = ToDeviceRect(dc, logical);
    // The sums are formed in 64 bits, so adding the surface origin to a coordinate near the int
    // limit cannot wrap before SpaceRect has judged it.
    return SpaceRect(static_cast<long long>(r.left) + t.originX, static_cast<long long>(r.top) + t.originY,
                     static_cast<long long>(r.right) - r.left, static_cast<long long>(r.bottom) - r.top, out);
}

// Shared path of BitBlt, StretchBlt and the two WinG copies. It resolves both DCs, turns both
// logical rectangles into surface rectangles and hands them to Blit. TRUE means the arguments were
// usable, not that pixels changed: a fully clipped copy succeeds too.
BOOL BlitDCs(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
             int srcHeight, DWORD rop, bool translate) {
    HDC__* d = FindDC(dest);
    if (!d) return FALSE;
    auto code = static_cast<std::uint8_t>((rop >> 16) & 0xFF);
    // Operations that ignore the source, such as PATCOPY with index 0xF0, leave before the source
    // DC is looked up, so BitBlt accepts a null source for them.
    if (!RopUsesSource(code) && translate) return PatBlt(dest, x, y, width, height, rop);
    HDC__* s = FindDC(source);
    // Negative extents are refused along with zero, so mirrored copies fail here.
    if (!s || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    Target dt;
    if (!GetTarget(d, dt)) return FALSE;
    Target st;
    Source src;
    if (!DcSource(s, src, st)) return FALSE;
    RECT to, from;
    if (!SurfaceRect(d, dt, x, y, width, height, to) || !SurfaceRect(s, st, srcX, srcY, srcWidth, srcHeight, from))
        return FALSE;
    Blit(d, dt, to, src, from, rop, translate);
    return TRUE;
}

// A view over caller bits described by a BITMAPINFO; false for formats we do not read.
bool DibSource(const BITMAPINFO* info, const void* bits, UINT usage, HDC__* dc, const Target& dst, int rows,
               Surface& view, std::vector<RGBQUAD>& colours, Source& src) {
    if (!info || !bits) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // Everything read from the header later on is checked first: the size covers the basic header,
    // both sides are in range and the data is uncompressed. A negative height is valid and means
    // top-down rows.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 ||
        h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide || h.biCompression != BI_RGB)
        return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24) return false;
    int height = std::abs(h.biHeight);
    // rows says how many scan lines the buffer holds. StretchDIBits passes 0 for the full height;
    // a larger count than the header declares is cut down to it.
    if (rows <= 0 || rows > height) rows = height;
    view.View(static_cast<const std::uint8_t*>(bits), h.biWidth, rows, bpp, Surface::DibStride(h.biWidth, bpp), h.biHeight < 0);
    src.surface = &view;
    src.bpp = bpp;
    src.dc = nullptr;
    if (bpp <= 8) {
        int max = 1 << bpp;
        // A biClrUsed of 0 means a full table. For 4 bits, 0 gives 16, 5 gives 5 and 20 is cut to
        // 16.
        int count = h.biClrUsed ? std::min<int>(static_cast<int>(h.biClrUsed), max) : max;
        // The table starts after biSize bytes rather than after the basic structure, so longer
        // header versions work as well.
        const auto* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
        // The vector is sized for every value a pixel can hold; entries the caller did not supply
        // stay black.
        colours.assign(static_cast<std::size_t>(max), RGBQUAD{});
        HPALETTE__& pal = ActivePalette(dc);
        for (int i = 0; i < count; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index;
                // With DIB_PAL_COLORS the table is a run of 16-bit palette indices instead of
                // RGBQUADs. They are copied out with memcpy, which needs no alignment, and an
                // index past the palette falls back to entry 0.
                std::memcpy(&index, table + i * 2, sizeof(WORD));
                std::uint32_t rgb = LogicalEntryRgb(pal, index < pal.entries.size() ? index : 0);
                colours[static_cast<std::size_t>(i)] =
                    RGBQUAD{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0};
            } else {
                std::memcpy(&colours[static_cast<std::size_t>(i)], table + i * 4, sizeof(RGBQUAD));
            }
        }
        src.space.kind = SpaceKind::Table;
        // src.space refers to the vector's storage, so the caller must not resize or destroy
        // colours before the blit is done.
        src.space.table = colours.data();
        src.space.count = max;
    }
    (void)dst;
    return true;
}

}  // namespace

}  // namespace win::gdi

namespace win {

using namespace gdi;

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, DWORD rop) {
    return BlitDCs(dest, x, y, width, height, source, srcX, srcY, width, height, rop, true);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    return BlitDCs(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, rop, true);
}

// Passing false for translate makes this a copy of pixel values rather than colours, which spares
// the work of building a translation.
BOOL WinGBitBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY) {
    return BlitDCs(dest, x, y, width, height, source, srcX, srcY, width, height, SRCCOPY, false);
}

BOOL WinGStretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int srcX, int srcY, int srcWidth,
                    int srcHeight) {
    return BlitDCs(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, SRCCOPY, false);
}

// Works in device coordinates: finds which pixels can be read, moves that region by the scroll
// distance, cuts it to what may be written, and copies. What the move failed to cover is reported
// through update and updateRect.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return FALSE;
    Target t;
    if (!GetTarget(dc, t)) return FALSE;
    RegionData area = BaseArea(dc);
    if (dc->a.clip) area = RegionData::Combine(area, *dc->a.clip, RGN_AND);
    RECT whole = area.Bounds();
    RECT s = scroll ? ToDeviceRect(dc, *scroll) : whole;
    // Without a clip rectangle the scrolled rectangle itself is the limit, so moved pixels never
    // land outside it.
    RECT c = clip ? ToDeviceRect(dc, *clip) : s;
    // The distance is the difference of two mapped points, so the origins of the mapping cancel
    // out and only its scale affects dx and dy.
    POINT d0 = ToDevice(dc, 0, 0), d1 = ToDevice(dc, dx, dy);
    int ddx = d1.x - d0.x, ddy = d1.y - d0.y;

    // Pixels that can be read: the scrolled rectangle where the DC can see.
    RegionData readable = area.Intersected(s);
    // With a visible width of 100, no rectangles given and a move of -10, moved spans -10 to 90,
    // written is cut to 0 to 90, and columns 90 to 100 remain uncovered.
    RegionData moved = readable;
    moved.Offset(ddx, ddy);
    RegionData written = RegionData::Combine(moved.Intersected(c), area, RGN_AND);

    Source src;
    src.surface = t.surface;
    src.space = t.space;
    src.dc = dc;
    src.bpp = t.surface->BitsPerPixel();
    // The copy gets its own clip: exactly the pixels whose source was readable. Blit is passed
    // only the bounding box, so without this clip the gaps of an irregular region would be
    // overwritten. The clip is moved by the origin because Blit works in surface coordinates.
    Target limited = t;
    limited.clip = written;
    limited.clip.Offset(t.originX, t.originY);
    RECT b = written.Bounds();
    if (!written.Empty()) {
        RECT dstRect{b.left + t.originX, b.top + t.originY, b.right + t.originX, b.bottom + t.originY};
        // Both rectangles have the same size, so Blit does not stretch. Source and target share
        // one surface, so it reads from a snapshot and overlapping moves in either direction come
        // out right.
        RECT srcRect{dstRect.left - ddx, dstRect.top - ddy, dstRect.right - ddx, dstRect.bottom - ddy};
        Blit(dc, limited, dstRect, src, srcRect, SRCCOPY, false);
    }
    // Uncovered: the part of the scrolled area inside the clip that no moved pixel reached.
    RegionData uncovered = RegionData::Combine(area.Intersected(Intersect(s, c)), written, RGN_DIFF);
    // The region receives device coordinates, whereas updateRect below is converted to logical
    // ones. A handle that is not a region is passed over without failing the call.
    if (HRGN__* r = FindAs<HRGN__>(update, ObjectKind::Region)) r->data = uncovered;
    if (updateRect) {
        RECT u = uncovered.Bounds();
        // The mapping may flip an axis, so the corners are sorted again after the conversion.
        POINT p0 = ToLogical(dc, u.left, u.top), p1 = ToLogical(dc, u.right, u.bottom);
        *updateRect = uncovered.Empty() ? RECT{0, 0, 0, 0}
                                        : RECT{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
    }
    return TRUE;
}

// ---- DIBs -----------------------------------------------------------------------------------

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset) {
    (void)section;
    (void)offset;
    // Cleared first so that every failure below leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    if (!info) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biWidth > kMaxDibSide || h.biHeight == 0 ||
        h.biHeight < -kMaxDibSide || h.biHeight > kMaxDibSide || h.biCompression != BI_RGB)
        return nullptr;
    int bpp = h.biBitCount;
    // A bitmap made here always has a colour table, so 24 bits is refused although DibSource reads
    // it as caller bits.
    if (bpp != 1 && bpp != 4 && bpp != 8) return nullptr;
    HDC__* dc = FindDC(hdc);
    // Palette indices mean something only against a DC's logical palette, so this usage needs a
    // valid DC; RGB tables do not.
    if (usage == DIB_PAL_COLORS && !dc) return nullptr;
    auto b = std::make_unique<HBITMAP__>();
    int width = h.biWidth, height = std::abs(h.biHeight);
    if (!b->surface.Allocate(width, height, bpp, Surface::DibStride(width, bpp), h.biHeight < 0)) return nullptr;
    b->isDib = true;
    int max = 1 << bpp;
    int count = h.biClrUsed ? std::min<int>(static_cast<int>(h.biClrUsed), max) : max;
    // As in DibSource, the table always has 2, 16 or 256 entries, whatever biClrUsed says.
    // SetDIBColorTable can therefore later set entries that were not given here.
    b->colours.assign(static_cast<std::size_t>(max), RGBQUAD{});
    const auto* table = reinterpret_cast<const std::uint8_t*>(info) + h.biSize;
    HPALETTE__& pal = ActivePalette(dc);
    for (int i = 0; i < count; ++i) {
        if (usage == DIB_PAL_COLORS) {
            WORD index;
            std::memcpy(&index, table + i * 2, sizeof(WORD));
            std::uint32_t rgb = LogicalEntryRgb(pal, index < pal.entries.size() ? index : 0);
            b->colours[static_cast<std::size_t>(i)] =
                RGBQUAD{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0};
        } else {
            std::memcpy(&b->colours[static_cast<std::size_t>(i)], table + i * 4, sizeof(RGBQUAD));
        }
    }
    b->header = h;
    // Only the basic header was copied, so the stored size is set to match even if the caller
    // passed a longer version.
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biPlanes = 1;
    b->header.biSizeImage = static_cast<DWORD>(b->surface.SizeBytes());
    // The pixels are handed out before ownership moves to the object table. Moving the unique_ptr
    // does not move the bitmap, so the pointer stays good.
    if (bits) *bits = b->surface.Bits();
    return static_cast<HBITMAP>(RegisterObject(std::move(b)));
}

// Has three uses. With null bits and a bit count of 0 it only describes the bitmap; with null bits
// and a depth of 8 or 24 it fills in the header and any colour table; with bits it also writes
// scan lines and returns how many.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
    HDC__* dc = FindDC(hdc);
    HBITMAP__* b = FindAs<HBITMAP__>(bitmap, ObjectKind::Bitmap);
    if (!dc || !b || !info || !b->surface.Valid()) return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
    const Surface& s = b->surface;
    int width = s.Width(), height = s.Height();
    // Mono bitmaps and DIBs bring their own colour table; any other bitmap keeps the default
    // space.
    ColourSpace space;
    if (s.BitsPerPixel() == 1) {
        space.kind = SpaceKind::Mono;
        space.table = b->colours.data();
        space.count = static_cast<int>(b->colours.size());
    } else if (b->isDib) {
        space.kind = SpaceKind::Table;
        space.table = b->colours.data();
        space.count = static_cast<int>(b->colours.size());
    }
    if (!bits && h.biBitCount == 0) {
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = static_cast<WORD>(s.BitsPerPixel());
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(Surface::DibStride(width, s.BitsPerPixel()) * height);
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return 1;
    }
    int outBpp = h.biBitCount;
    if (outBpp != 8 && outBpp != 24) return 0;
    // The sign of the caller's biHeight chooses the row order, so it must be read before the field
    // is overwritten with the bitmap's own height.
    bool topDown = h.biHeight < 0;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    int stride = Surface::DibStride(width, outBpp);
    h.biSizeImage = static_cast<DWORD>(stride * height);

    // The value each source pixel gets in the output.
    std::array<std::uint8_t, 256> map{};
    HPALETTE__& pal = ActivePalette(dc);
    if (outBpp == 8) {
        if (usage == DIB_PAL_COLORS) {
            // Indices into the DC's logical palette; the colour table maps them to themselves.
            // A hardware value becomes the first logical entry shown in it, else the nearest.
            std::array<int, 256> shownBy;
            shownBy.fill(-1);
            if (space.kind == SpaceKind::Hardware && !pal.isDefault)
                for (int l = static_cast<int>(pal.entries.size()) - 1; l >= 0; --l) shownBy[LogicalToHardware(pal, l)] = l;
            for (int v = 0; v < 256; ++v) {
                int logical = shownBy[static_cast<std::size_t>(v)];
                if (logical < 0) logical = NearestLogicalIndex(pal, SpaceRgb(space, static_cast<std::uint8_t>(v)));
                map[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(logical);
            }
            // For palette output the colour table space is filled with 256 words, half the room
            // that RGBQUADs would take.
            auto* table = reinterpret_cast<WORD*>(info->bmiColors);
            for (int i = 0; i < 256; ++i) table[i] = static_cast<WORD>(i);
        } else {
            for (int v = 0; v < 256; ++v) {
                // Pixel values go out unchanged in this mode; the colour table written beside them
                // carries their meaning.
                map[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
                std::uint32_t rgb = SpaceRgb(space, static_cast<std::uint8_t>(v));
                info->bmiColors[v] = RGBQUAD{static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb), 0};
            }
        }
        h.biClrUsed = 256;
    } else {
        h.biClrUsed = 0;
    }
    // By now the header and table are complete, which is all a call without a buffer asks for.
    if (!bits) return 1;
    if (startScan >= static_cast<UINT>(height)) return 0;
    // startScan is known to be below height, so the subtraction cannot wrap. With 10 rows,
    // startScan 8 and 5 lines wanted, 2 are written.
    UINT lines = std::min<UINT>(scanLines, static_cast<UINT>(height) - startScan);
    auto* out = static_cast<std::uint8_t*>(bits);
    bool identity = true;
    for (int v = 0; v < 256 && identity; ++v) identity = map[static_cast<std::size_t>(v)] == v;
    for (UINT i = 0; i < lines; ++i) {
        // Output row i holds scan startScan + i: from the top for top-down output, else from the bottom.
        int scan = static_cast<int>(startScan + i);
        // Surface rows count from the top, whereas bottom-up scans count from the bottom: with a
        // height of 10, scan 0 is row 9.
        int srcRow = topDown ? scan : height - 1 - scan;
        std::uint8_t* row = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(stride);
        // With 8 bits on both sides a row is remapped straight from memory, or copied whole if the
        // map changes nothing. Other depths are unpacked pixel by pixel below.
        if (outBpp == 8 && s.BitsPerPixel() == 8) {
            const std::uint8_t* from = s.ConstRow(srcRow);
            if (identity) {
                std::memcpy(row, from, static_cast<std::size_t>(width));
            } else {
                for (int x = 0; x < width; ++x) row[x] = map[from[x]];
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            std::uint8_t v = s.Get(x, srcRow);
            if (outBpp == 8) {
                row[x] = map[v];
            } else {
                std::uint32_t rgb = SpaceRgb(space, v);
                // DIB pixels are stored blue, green, red, and SpaceRgb keeps blue in bits 16 to
                // 23.
                row[x * 3] = static_cast<std::uint8_t>(rgb >> 16);
                row[x * 3 + 1] = static_cast<std::uint8_t>(rgb >> 8);
                row[x * 3 + 2] = static_cast<std::uint8_t>(rgb);
            }
        }
    }
    return static_cast<int>(lines);
}

namespace {

// The colour table calls work on the bitmap selected into the DC and treat anything other than a
// DIB as having no table.
HBITMAP__* SelectedDib(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !dc->a.bitmap || !dc->a.bitmap->isDib) return nullptr;
    return dc->a.bitmap;
}

}  // namespace

UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours) {
    HBITMAP__* b = SelectedDib(hdc);
    if (!b || !colours) return 0;
    UINT size = static_cast<UINT>(b->colours.size());
    if (start >= size) return 0;
    // Since start is below size this cannot wrap: a table of 256 with start 250 and count 10 gives
    // 6 entries.
    UINT n = std::min(count, size - start);
    std::copy_n(b->colours.begin() + start, n, colours);
    return n;
}

UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours) {
    HBITMAP__* b = SelectedDib(hdc);
    if (!b || !colours) return 0;
    UINT size = static_cast<UINT>(b->colours.size());
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(colours, n, b->colours.begin() + start);
    // The fourth byte is cleared in case the caller left something in it, so stored entries have
    // one fixed form.
    for (RGBQUAD& q : b->colours) q.rgbReserved = 0;
    // Raised on every successful call, even if the new colours equal the old ones.
    ++b->colourVersion;
    return n;
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    HDC__* dc = FindDC(hdc);
    // The sides are unsigned, so they are bounded before being converted to int further down.
    if (!dc || width == 0 || height == 0 || width > static_cast<DWORD>(kMaxDibSide) ||
        height > static_cast<DWORD>(kMaxDibSide) || scanLines == 0)
        return 0;
    Target t;
    if (!GetTarget(dc, t)) return 0;
    Surface view;
    std::vector<RGBQUAD> colours;
    Source src;
    if (!DibSource(info, bits, usage, dc, t, static_cast<int>(scanLines), view, colours, src)) return 0;
    int w = static_cast<int>(width), h = static_cast<int>(height);
    int lines = view.Height();
    // The buffer starts at scan startScan, and for bottom-up data srcY counts from the bottom.
    // With 10 lines from scan 20, h 100 and srcY 0, top is 10 - 100 + 20 = -70: buffer rows 0 to 9
    // land on destination rows 70 to 79 and Blit skips the rest. This lets an image be sent in
    // bands.
    long long top = info->bmiHeader.biHeight < 0 ? static_cast<long long>(srcY) - startScan
                                                 : static_cast<long long>(lines) - h - srcY + startScan;
    RECT to, from;
    if (!SurfaceRect(dc, t, x, y, w, h, to) || !SpaceRect(srcX, top, w, h, from)) return 0;
    Blit(dc, t, to, src, from, SRCCOPY, true);
    return lines;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    HDC__* dc = FindDC(hdc);
    if (!dc || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;
    Target t;
    if (!GetTarget(dc, t)) return 0;
    Surface view;
    std::vector<RGBQUAD> colours;
    Source src;
    if (!DibSource(info, bits, usage, dc, t, 0, view, colours, src)) return 0;
    // Bottom-up sources count srcY from the lowest row: with 100 rows, srcY 10 and srcHeight 20,
    // the rectangle starts at row 70 from the top.
    long long top = info->bmiHeader.biHeight < 0 ? srcY : static_cast<long long>(view.Height()) - srcY - srcHeight;
    RECT to, from;
    if (!SurfaceRect(dc, t, x, y, width, height, to) || !SpaceRect(srcX, top, srcWidth, srcHeight, from)) return 0;
    Blit(dc, t, to, src, from, rop, true);
    return height;
}

// ---- WinG -----------------------------------------------------------------------------------

HDC WinGCreateDC() { return CreateCompatibleDC(nullptr); }

BOOL WinGRecommendDIBFormat(BITMAPINFO* info) {
    if (!info) return FALSE;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // Only the header is reset; a colour table behind it is left as it was.
    h = BITMAPINFOHEADER{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = 1;
    // The size of 1 is a placeholder, and the sign of biHeight carries the recommended row order.
    h.biHeight = GetDisplaySettings().topDownRecommended ? -1 : 1;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    return TRUE;
}

// The table is read as RGBQUADs, so a null DC is accepted.
HBITMAP WinGCreateBitmap(HDC hdc, const BITMAPINFO* info, void** bits) {
    return CreateDIBSection(hdc, info, DIB_RGB_COLORS, bits, nullptr, 0);
}

// Returns the address of the pixels. info is optional and receives the header alone, with the sign
// of biHeight telling the row order of those pixels.
void* WinGGetDIBPointer(HBITMAP bitmap, BITMAPINFO* info) {
    HBITMAP__* b = FindAs<HBITMAP__>(bitmap, ObjectKind::Bitmap);
    if (!b || !b->isDib) return nullptr;
    if (info) {
        info->bmiHeader = b->header;
        info->bmiHeader.biHeight = b->surface.TopDown() ? -b->surface.Height() : b->surface.Height();
    }
    return b->surface.Bits();
}

UINT WinGGetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colours) {
    return GetDIBColorTable(hdc, start, count, colours);
}

UINT WinGSetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colours) {
    return SetDIBColorTable(hdc, start, count, colours);
}

}  // namespace win
