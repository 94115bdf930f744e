// The object behind an HDC and the drawing target it resolves to: which surface, where the DC's
// device origin lies on it, the clip in surface coordinates and how colours map onto it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/RegionData.h"
#include "platform/gdi/Surface.h"

namespace win {

struct DcAttributes {
    HPEN__* pen = nullptr;
    HBRUSH__* brush = nullptr;
    HFONT__* font = nullptr;
    HPALETTE__* palette = nullptr;
    HBITMAP__* bitmap = nullptr;     // memory DCs
    bool paletteBackground = false;
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int charExtra = 0;
    int stretchMode = BLACKONWHITE;
    POINT position{};
    POINT brushOrigin{};
    int mapMode = MM_TEXT;
    POINT windowOrigin{};
    POINT viewportOrigin{};
    SIZE windowExtent{1, 1};
    SIZE viewportExtent{1, 1};
    std::optional<gdi::RegionData> clip;  // SelectClipRgn, in device coordinates of the DC
};

struct HDC__ {
    enum class Kind { Screen, Window, Memory, Device };
    Kind kind = Kind::Memory;
    HWND hwnd = nullptr;
    DWORD dcxFlags = 0;
    std::optional<gdi::RegionData> dcxRegion;  // GetDCEx's region, client coordinates
    DeviceCapsFunction caps;                  // device DCs
    DcAttributes a;
    std::vector<DcAttributes> saved;          // SaveDC
};

}  // namespace win

namespace win::gdi {

enum class SpaceKind { Hardware, Table, Mono };

// How pixel values of a surface turn into colours.
struct ColourSpace {
    SpaceKind kind = SpaceKind::Hardware;
    const RGBQUAD* table = nullptr;  // Table: the colours
    int count = 0;
    const void* owner = nullptr;     // for caches: the bitmap whose table this is
    std::uint32_t version = 0;
};

struct Target {
    Surface* surface = nullptr;
    HBITMAP__* bitmap = nullptr;     // null for the screen
    int originX = 0, originY = 0;    // the DC's device (0, 0) on the surface
    RegionData clip;                 // where drawing lands, surface coordinates
    ColourSpace space;
    bool screen = false;
};

HDC__* FindDC(HDC hdc);
// Resolves the DC's target; false when it has nothing to draw on.
bool GetTarget(HDC__* dc, Target& target, bool withClip = true);
// The area the DC may draw before SelectClipRgn: visible area, GetDCEx region, the surface,
// in device coordinates of the DC.
RegionData BaseArea(HDC__* dc);

// The palette in force for colour matching.
HPALETTE__& ActivePalette(HDC__* dc);
// A COLORREF as a pixel value of the DC's target.
std::uint8_t ResolveColour(HDC__* dc, const ColourSpace& space, COLORREF colour);
// The colour a pixel value stands for in a space.
std::uint32_t SpaceRgb(const ColourSpace& space, std::uint8_t value);
// Index of the nearest colour of a table (exact matches first).
std::uint8_t NearestInTable(const RGBQUAD* table, int count, std::uint32_t rgb);

// Translation from a source space to a destination DC's target space. For a monochrome source
// 0 becomes the destination's text colour and 1 its background colour; for a monochrome
// destination the source DC's background colour becomes 1 and all else 0.
struct Translation {
    std::array<std::uint8_t, 256> map{};
    bool identity = true;
};
Translation BuildTranslation(const ColourSpace& src, HDC__* srcDc, const ColourSpace& dst, HDC__* dstDc);

// Coordinates, logical and device, lie within 27 bits, signed: drawing beyond them fails.
constexpr long long kCoordinateLimit = 1LL << 27;
// The rectangle (x, y, x + w, y + h) when each of its edges lies within the coordinate space.
bool SpaceRect(long long x, long long y, long long w, long long h, RECT& out);

// Logical to device coordinates of the DC (mapping mode, window and viewport); results beyond
// the int range are held at its ends.
POINT ToDevice(const HDC__* dc, int x, int y);
POINT ToLogical(const HDC__* dc, int x, int y);
RECT ToDeviceRect(const HDC__* dc, const RECT& r);  // normalised
int LogicalToDeviceHeight(const HDC__* dc, int h);
int DeviceToLogicalWidth(const HDC__* dc, int w);
int DeviceToLogicalHeight(const HDC__* dc, int h);

// The visible client area of a window and its client origin, screen coordinates (the window
// layer answers these).
bool WindowArea(HWND hwnd, POINT* origin, std::vector<RECT>* visible);

}  // namespace win::gdi
