/*
 * Creates, finds and destroys the drawing objects behind handles, which one table owns. A create
 * call builds an object, RegisterObject moves it into the table, and the address of the concrete
 * object comes back as the handle. Later calls look the handle up again before touching the
 * object. Stock objects and system colour brushes are built on first request, remembered in static
 * pointers and marked stock, so DeleteObject leaves them alone. An object deleted while selected
 * stays in the table until ReleaseSelection brings its count to zero.
 */
#include "platform/gdi/GdiObjects.h"

#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/HandleTable.h"

namespace win::gdi {

namespace {

// The table is allocated once and never freed, so lookups still work while other static objects
// are being destroyed at exit.
HandleTable<GdiObject>& Table() {
    static auto* table = new HandleTable<GdiObject>();
    return *table;
}

// The cast to the concrete type matters: callers turn the resulting void pointer straight back
// into HPEN, HBRUSH and so on, which is valid only if it began as that type. A new ObjectKind
// needs a case here.
const void* HandleOf(GdiObject* o) {
    switch (o->kind) {
    case ObjectKind::Pen: return static_cast<HPEN__*>(o);
    case ObjectKind::Brush: return static_cast<HBRUSH__*>(o);
    case ObjectKind::Bitmap: return static_cast<HBITMAP__*>(o);
    case ObjectKind::Palette: return static_cast<HPALETTE__*>(o);
    case ObjectKind::Font: return static_cast<HFONT__*>(o);
    case ObjectKind::Region: return static_cast<HRGN__*>(o);
    }
    return o;
}

// Hands back a raw pointer while the table keeps ownership. The pointer stays good because
// DeleteObject refuses to destroy anything with the stock flag set.
template <class T>
T* MakeStock() {
    auto o = std::make_unique<T>();
    o->stock = true;
    T* raw = o.get();
    RegisterObject(std::move(o));
    return raw;
}

}  // namespace

// The handle has to be worked out before the move, since the unique_ptr is empty afterwards.
void* RegisterObject(std::unique_ptr<GdiObject> object) {
    const void* h = HandleOf(object.get());
    Table().Add(h, std::move(object));
    return const_cast<void*>(h);
}

GdiObject* FindObject(const void* handle) { return Table().Find(handle); }

// Checks neither the stock flag nor the selection count; DeleteObject and ReleaseSelection do that
// first. The pointer is dead after this call.
void DestroyObject(GdiObject* object) { Table().Remove(HandleOf(object)); }

void AddSelection(GdiObject* object) {
    if (object) ++object->selections;
}

// May destroy the object, so a caller must not use the pointer afterwards. Example: with
// selections at 1 and deletePending set, the count drops to 0 and the object goes at once.
void ReleaseSelection(GdiObject* object) {
    if (!object) return;
    if (object->selections > 0) --object->selections;
    if (object->selections == 0 && object->deletePending) DestroyObject(object);
}

// Numbering starts at 1, so a numbered palette differs from the default id of 0 until the counter
// wraps.
std::uint32_t NewPaletteId() {
    static std::uint32_t next = 1;
    return next++;
}

HPEN__* StockPen(int index) {
    static HPEN__* pens[3] = {};
    // Maps WHITE_PEN, BLACK_PEN and NULL_PEN (6, 7, 8) to slots 0, 1, 2.
    int slot = index - WHITE_PEN;
    if (slot < 0 || slot > 2) return nullptr;
    if (!pens[slot]) {
        HPEN__* p = MakeStock<HPEN__>();
        p->style = index == NULL_PEN ? PS_NULL : PS_SOLID;
        p->colour = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        pens[slot] = p;
    }
    return pens[slot];
}

HBRUSH__* StockBrush(int index) {
    static HBRUSH__* brushes[6] = {};
    if (index < WHITE_BRUSH || index > NULL_BRUSH) return nullptr;
    if (!brushes[index]) {
        // Indexed directly by the stock number, so the order must follow WHITE_BRUSH to
        // BLACK_BRUSH: LTGRAY_BRUSH is 1 and gives 192. NULL_BRUSH is 5, past the end, and is
        // handled before this is read.
        static constexpr BYTE kGrey[5] = {255, 192, 128, 64, 0};
        HBRUSH__* b = MakeStock<HBRUSH__>();
        if (index == NULL_BRUSH) b->type = HBRUSH__::Type::Null;
        else b->colour = RGB(kGrey[index], kGrey[index], kGrey[index]);
        brushes[index] = b;
    }
    return brushes[index];
}

HFONT__* StockFont(int index) {
    static HFONT__* fonts[8] = {};
    int slot = index - OEM_FIXED_FONT;
    // DEFAULT_PALETTE (15) falls inside the font numbers 10 to 17, so it is turned away here and
    // slot 5 stays empty.
    if (slot < 0 || slot > 7 || index == DEFAULT_PALETTE) return nullptr;
    if (!fonts[slot]) {
        HFONT__* f = MakeStock<HFONT__>();
        LOGFONTA& lf = f->logFont;
        bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
        const char* face = fixed ? "Courier New" : index == SYSTEM_FONT ? "System" : "MS Sans Serif";
        // Copies at most 31 characters; the zero-initialised array supplies the terminator.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        // A negative height asks for the character height, a positive one for the cell height
        // including internal leading.
        lf.lfHeight = index == DEFAULT_GUI_FONT ? -11 : (index == SYSTEM_FONT ? 16 : 13);
        lf.lfWeight = index == SYSTEM_FONT ? FW_BOLD : FW_NORMAL;
        lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
        fonts[slot] = f;
    }
    return fonts[slot];
}

HPALETTE__* DefaultPalette() {
    static HPALETTE__* palette = nullptr;
    if (!palette) {
        palette = MakeStock<HPALETTE__>();
        palette->isDefault = true;
        // The id comes from the same counter as other palettes, so caches keyed by id can tell
        // this one apart.
        palette->id = NewPaletteId();
        for (int i = 0; i < 20; ++i) palette->entries.push_back(StaticColour(i));
        palette->realised = true;
    }
    return palette;
}

HBITMAP__* DefaultBitmap() {
    static HBITMAP__* bitmap = nullptr;
    if (!bitmap) {
        bitmap = MakeStock<HBITMAP__>();
        // One pixel at one bit still takes a two-byte row, because device bitmap rows are padded
        // to 16 bits.
        bitmap->surface.Allocate(1, 1, 1, 2, false);
        bitmap->colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    }
    return bitmap;
}

}  // namespace win::gdi

namespace win {

using namespace gdi;

namespace {

// System colours of the standard scheme.
constexpr COLORREF kSysColours[25] = {
    RGB(192, 192, 192), RGB(0, 128, 128),   RGB(0, 0, 128),     RGB(128, 128, 128), RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(192, 192, 192), RGB(128, 128, 128), RGB(0, 0, 128),     RGB(255, 255, 255),
    RGB(192, 192, 192), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(192, 192, 192),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(192, 192, 192), RGB(0, 0, 0),       RGB(255, 255, 225),
};

HBITMAP NewBitmap(std::unique_ptr<HBITMAP__> bitmap) {
    return static_cast<HBITMAP>(RegisterObject(std::move(bitmap)));
}

// Answers null if the surface can't be allocated. Bit 0 is black and bit 1 is white in the colour
// table.
HBITMAP MakeMono(int width, int height) {
    auto b = std::make_unique<HBITMAP__>();
    if (!b->surface.Allocate(width, height, 1, Surface::WordStride(width, 1), false)) return nullptr;
    b->colours = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
    return NewBitmap(std::move(b));
}

}  // namespace

DWORD GetSysColor(int index) {
    if (index < 0 || index >= 25) return 0;
    return kSysColours[index];
}

// The same index answers the same brush every time. An index outside 0 to 24 gives null, unlike
// GetSysColor, whose 0 is also a valid black.
HBRUSH GetSysColorBrush(int index) {
    static HBRUSH__* brushes[25] = {};
    if (index < 0 || index >= 25) return nullptr;
    if (!brushes[index]) {
        auto b = std::make_unique<HBRUSH__>();
        b->stock = true;
        b->colour = kSysColours[index];
        b->sysColour = index;
        // The raw pointer is taken before ownership moves to the table on the next line.
        brushes[index] = b.get();
        RegisterObject(std::move(b));
    }
    return brushes[index];
}

HGDIOBJ GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return StockBrush(index);
    if (index >= WHITE_PEN && index <= NULL_PEN) return StockPen(index);
    // Must be tested before the font range, which also contains 15. Number 9 belongs to no range
    // and ends in null.
    if (index == DEFAULT_PALETTE) return DefaultPalette();
    if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT) return StockFont(index);
    return nullptr;
}

HPEN CreatePen(int style, int width, COLORREF colour) {
    auto p = std::make_unique<HPEN__>();
    // An unknown style becomes a solid pen instead of failing, and widths below 1 are raised to 1.
    p->style = (style >= PS_SOLID && style <= PS_INSIDEFRAME) ? style : PS_SOLID;
    p->width = width < 1 ? 1 : width;
    p->colour = colour;
    return static_cast<HPEN>(RegisterObject(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    auto b = std::make_unique<HBRUSH__>();
    b->colour = colour;
    return static_cast<HBRUSH>(RegisterObject(std::move(b)));
}

// Copies an 8 by 8 block of pixels into the brush, so the bitmap can be changed or deleted
// afterwards without affecting it. A smaller bitmap repeats through the modulo (with width 4,
// column 5 reads column 1); a larger one gives its top left corner.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    HBITMAP__* bm = FindAs<HBITMAP__>(bitmap, ObjectKind::Bitmap);
    if (!bm || !bm->surface.Valid()) return nullptr;
    auto b = std::make_unique<HBRUSH__>();
    const Surface& s = bm->surface;
    if (s.BitsPerPixel() == 1) {
        b->type = HBRUSH__::Type::MonoPattern;
        for (int y = 0; y < 8; ++y) {
            // Shifting left once per pixel puts column 0 in the high bit: a row with just its
            // leftmost pixel set ends as 0x80.
            std::uint8_t row = 0;
            for (int x = 0; x < 8; ++x)
                row = static_cast<std::uint8_t>((row << 1) | s.Get(x % s.Width(), y % s.Height()));
            b->rows[static_cast<std::size_t>(y)] = row;
        }
    } else {
        b->type = HBRUSH__::Type::ColourPattern;
        ColourSpace space;
        // DIB pixels are indexes into the bitmap's own colour table. The table is borrowed, not
        // copied, which is enough as the colours are resolved before returning.
        if (bm->isDib) {
            space.kind = SpaceKind::Table;
            space.table = bm->colours.data();
            space.count = static_cast<int>(bm->colours.size());
        }
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                b->colours[static_cast<std::size_t>(y * 8 + x)] = SpaceRgb(space, s.Get(x % s.Width(), y % s.Height()));
    }
    return static_cast<HBRUSH>(RegisterObject(std::move(b)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    // A zero width or height gives a 1 by 1 monochrome bitmap, and the bits are then ignored.
    if (width == 0 || height == 0) return MakeMono(1, 1);
    HBITMAP h = nullptr;
    if (bitsPerPixel == 1) {
        h = MakeMono(width, height);
    } else if (bitsPerPixel == 8) {
        auto b = std::make_unique<HBITMAP__>();
        if (!b->surface.Allocate(width, height, 8, Surface::WordStride(width, 8), false)) return nullptr;
        h = NewBitmap(std::move(b));
    } else {
        return nullptr;
    }
    if (h && bits) {
        HBITMAP__* b = FindAs<HBITMAP__>(h, ObjectKind::Bitmap);
        // Rows as given, top row first.
        const auto* src = static_cast<const std::uint8_t*>(bits);
        // The caller's rows must be padded exactly like the surface's, because a full stride is
        // read for each row.
        int stride = b->surface.Stride();
        for (int y = 0; y < height; ++y)
            std::memcpy(b->surface.Row(y), src + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride),
                        static_cast<std::size_t>(stride));
    }
    return h;
}

// A null DC is accepted and gives an 8-bit device bitmap; a handle that is not null but unknown
// fails.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    if (width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return MakeMono(1, 1);
    HDC__* dc = hdc ? FindDC(hdc) : nullptr;
    if (hdc && !dc) return nullptr;
    HBITMAP__* selected = dc ? dc->a.bitmap : nullptr;
    // The selected bitmap decides the format: monochrome gives monochrome, a DIB section gives an
    // 8-bit DIB with the same colours. Other cases fall through to a plain 8-bit bitmap.
    if (dc && (dc->kind == HDC__::Kind::Memory || dc->kind == HDC__::Kind::Device) && selected) {
        if (selected->surface.BitsPerPixel() == 1) return MakeMono(width, height);
        if (selected->isDib) {
            auto b = std::make_unique<HBITMAP__>();
            if (!b->surface.Allocate(width, height, 8, Surface::DibStride(width, 8), false)) return nullptr;
            b->isDib = true;
            b->colours = selected->colours;
            // The copied header still describes the source, so its dimensions are replaced.
            // GetObjectA works out the image size from the surface when asked.
            b->header = selected->header;
            b->header.biWidth = width;
            b->header.biHeight = height;
            return NewBitmap(std::move(b));
        }
    }
    auto b = std::make_unique<HBITMAP__>();
    if (!b->surface.Allocate(width, height, 8, Surface::WordStride(width, 8), false)) return nullptr;
    return NewBitmap(std::move(b));
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FindObject(object);
    if (!o) return FALSE;
    // Reports success for stock objects although nothing is destroyed, so callers may delete them
    // harmlessly.
    if (o->stock) return TRUE;
    // The handle stays valid until the last selection is released, and deleting it again meanwhile
    // also answers TRUE.
    if (o->selections > 0) {
        o->deletePending = true;
        return TRUE;
    }
    DestroyObject(o);
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object) {
    if (GdiObject* o = FindObject(object)) {
        switch (o->kind) {
        case ObjectKind::Pen: return OBJ_PEN;
        case ObjectKind::Brush: return OBJ_BRUSH;
        case ObjectKind::Bitmap: return OBJ_BITMAP;
        case ObjectKind::Palette: return OBJ_PAL;
        case ObjectKind::Font: return OBJ_FONT;
        case ObjectKind::Region: return OBJ_REGION;
        }
    }
    // DCs are not kept in this table, so they are tried once the object lookup has failed.
    if (HDC__* dc = FindDC(static_cast<HDC>(object))) return dc->kind == HDC__::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

namespace {

// Follows the GetObject convention: a null buffer asks for the size needed, a buffer that is too
// small gets nothing and 0.
template <class T>
int CopyOut(const T& value, int size, LPVOID out) {
    if (!out) return static_cast<int>(sizeof(T));
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(out, &value, sizeof(T));
    return static_cast<int>(sizeof(T));
}

}  // namespace

int GetObjectA(HGDIOBJ object, int size, LPVOID out) {
    GdiObject* o = FindObject(object);
    if (!o || size < 0) return 0;
    switch (o->kind) {
    case ObjectKind::Bitmap: {
        auto* b = static_cast<HBITMAP__*>(o);
        BITMAP bm;
        bm.bmType = 0;
        bm.bmWidth = b->surface.Width();
        bm.bmHeight = b->surface.Height();
        bm.bmWidthBytes = b->surface.Stride();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->surface.BitsPerPixel());
        bm.bmBits = b->isDib ? b->surface.Bits() : nullptr;
        // Only a buffer large enough for the whole DIBSECTION selects it. A size query with a null
        // buffer reports the size of BITMAP, even for a DIB section.
        if (b->isDib && out && size >= static_cast<int>(sizeof(DIBSECTION))) {
            DIBSECTION ds;
            ds.dsBm = bm;
            ds.dsBmih = b->header;
            ds.dsBmih.biSizeImage = static_cast<DWORD>(b->surface.SizeBytes());
            return CopyOut(ds, size, out);
        }
        return CopyOut(bm, size, out);
    }
    case ObjectKind::Palette: {
        auto* p = static_cast<HPALETTE__*>(o);
        WORD count = static_cast<WORD>(p->entries.size());
        // Answers the number of entries, not the entries themselves; the default palette reports
        // 20.
        if (!out) return static_cast<int>(sizeof(WORD));
        if (size < static_cast<int>(sizeof(WORD))) return 0;
        std::memcpy(out, &count, sizeof(WORD));
        return static_cast<int>(sizeof(WORD));
    }
    case ObjectKind::Font: return CopyOut(static_cast<HFONT__*>(o)->logFont, size, out);
    case ObjectKind::Pen: {
        auto* p = static_cast<HPEN__*>(o);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(p->style);
        lp.lopnWidth = POINT{p->width, 0};
        lp.lopnColor = p->colour;
        return CopyOut(lp, size, out);
    }
    case ObjectKind::Brush: {
        auto* b = static_cast<HBRUSH__*>(o);
        LOGBRUSH lb;
        // Both pattern types are reported as BS_PATTERN, and lbHatch stays 0, so the pattern
        // bitmap can't be recovered from here.
        lb.lbStyle = b->type == HBRUSH__::Type::Solid ? BS_SOLID : b->type == HBRUSH__::Type::Null ? BS_NULL : BS_PATTERN;
        lb.lbColor = b->colour;
        return CopyOut(lb, size, out);
    }
    case ObjectKind::Region: return 0;
    }
    return 0;
}

}  // namespace win
