// The objects behind GDI handles (pens, brushes, bitmaps, palettes, fonts, regions) and the
// table that validates handles: a handle is only ever used after the table has found it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/WinTypes.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"

namespace win::gdi {

enum class ObjectKind { Pen, Brush, Bitmap, Palette, Font, Region };

struct GdiObject {
    explicit GdiObject(ObjectKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    ObjectKind kind;
    bool stock = false;
    int selections = 0;        // DCs holding it selected
    bool deletePending = false;  // deleted while selected: goes when the last DC lets it go
};

// Registers an object and answers its handle.
void* RegisterObject(std::unique_ptr<GdiObject> object);
// The object of a handle, or null for anything that is not a live GDI object.
GdiObject* FindObject(const void* handle);
template <class T>
T* FindAs(const void* handle, ObjectKind kind) {
    GdiObject* o = FindObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
// Destroys the object now (the caller has checked that it may go).
void DestroyObject(GdiObject* object);
// Selection bookkeeping: a DC took or released the object.
void AddSelection(GdiObject* object);
void ReleaseSelection(GdiObject* object);

}  // namespace win::gdi

namespace win {

struct HPEN__ : gdi::GdiObject {
    HPEN__() : GdiObject(gdi::ObjectKind::Pen) {}
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
};

struct HBRUSH__ : gdi::GdiObject {
    HBRUSH__() : GdiObject(gdi::ObjectKind::Brush) {}
    enum class Type { Solid, Null, MonoPattern, ColourPattern } type = Type::Solid;
    COLORREF colour = 0;
    std::array<std::uint8_t, 8> rows{};          // mono pattern, leftmost pixel in the high bit
    std::array<COLORREF, 64> colours{};           // colour pattern, 8 by 8, row by row
    int sysColour = -1;                            // a GetSysColorBrush brush
};

struct HBITMAP__ : gdi::GdiObject {
    HBITMAP__() : GdiObject(gdi::ObjectKind::Bitmap) {}
    gdi::Surface surface;
    bool isDib = false;                  // a DIB section (colour table) or a device bitmap
    std::vector<RGBQUAD> colours;        // DIB sections and monochrome bitmaps
    std::uint32_t colourVersion = 1;     // changes with the colour table
    HDC selectedInto = nullptr;
    BITMAPINFOHEADER header{};           // DIB sections: the header they were made from
};

struct HPALETTE__ : gdi::GdiObject {
    HPALETTE__() : GdiObject(gdi::ObjectKind::Palette) {}
    std::vector<PALETTEENTRY> entries;
    std::vector<std::uint8_t> map;       // logical entry -> hardware entry, once realised
    bool realised = false;
    bool isDefault = false;
    std::uint32_t id = 0;                // unique per palette, for translation caches
    std::uint32_t version = 1;           // changes with entries and with realisation
};

struct HFONT__ : gdi::GdiObject {
    HFONT__() : GdiObject(gdi::ObjectKind::Font) {}
    LOGFONTA logFont{};
};

struct HRGN__ : gdi::GdiObject {
    HRGN__() : GdiObject(gdi::ObjectKind::Region) {}
    gdi::RegionData data;
};

}  // namespace win

namespace win::gdi {

// Stock objects, made on first use and never deleted.
HPEN__* StockPen(int index);
HBRUSH__* StockBrush(int index);
HFONT__* StockFont(int index);
HPALETTE__* DefaultPalette();
HBITMAP__* DefaultBitmap();  // the 1-by-1 monochrome bitmap of a new memory DC
std::uint32_t NewPaletteId();

}  // namespace win::gdi
