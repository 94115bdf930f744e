// Logical palettes and their realisation into the hardware palette; the palette messages.
#include <algorithm>
#include <cstring>

#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/core/WindowManager.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/Gdi.h"

namespace win {

using namespace gdi;

namespace {

// CreatePalette and ResizePalette share this limit: 1024 entries are accepted, 1025 refused.
constexpr UINT kMaxPaletteEntries = 1024;

HPALETTE__* Pal(HPALETTE h) { return FindAs<HPALETTE__>(h, ObjectKind::Palette); }

bool g_sendingPaletteChanged = false;

// A window that answers WM_PALETTECHANGED by realising its own palette comes back here through
// RealizePalette. The flag makes that nested call return at once, so the messages cannot recurse
// without end.
void BroadcastPaletteChanged(HWND cause) {
    if (g_sendingPaletteChanged) return;
    g_sendingPaletteChanged = true;
    // Each handle is tested just before its send, because a handler run earlier in the loop may
    // have destroyed that window.
    for (HWND w : GetTopLevelWindows())
        if (IsWindow(w)) SendMessageA(w, WM_PALETTECHANGED, reinterpret_cast<WPARAM>(cause), 0);
    g_sendingPaletteChanged = false;
}

}  // namespace

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0 || palette->palNumEntries > kMaxPaletteEntries) return nullptr;
    auto p = std::make_unique<HPALETTE__>();
    p->id = NewPaletteId();
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return static_cast<HPALETTE>(RegisterObject(std::move(p)));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground) {
    HDC__* dc = FindDC(hdc);
    HPALETTE__* p = Pal(palette);
    if (!dc || !p) return nullptr;
    HPALETTE__* previous = dc->a.palette;
    // The new palette is counted in before the old one is released, so selecting the palette that
    // is already selected does not drop its selection in between.
    AddSelection(p);
    dc->a.palette = p;
    dc->a.paletteBackground = forceBackground != FALSE;
    HPALETTE result = previous;
    ReleaseSelection(previous);
    return result;
}

UINT RealizePalette(HDC hdc) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return GDI_ERROR;
    HPALETTE__& pal = ActivePalette(dc);
    bool hardwareChanged = false;
    // This runs before the display test, so the palette is processed on a display without a
    // hardware palette too; there the caller gets 0 and no broadcast goes out.
    UINT changed = RealiseIntoHardware(pal, dc->a.paletteBackground, &hardwareChanged);
    if (!IsPaletteDisplay()) return 0;
    if (hardwareChanged) BroadcastPaletteChanged(dc->hwnd);
    return changed;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries) {
    HPALETTE__* p = Pal(palette);
    if (!p) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    // Without a buffer the call is a size query, and start and count are ignored.
    if (!entries) return size;
    if (start >= size) return 0;
    // The test above keeps the subtraction from wrapping. With 256 entries, start 250 and count
    // 10, min(10, 6) copies 6.
    UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    HPALETTE__* p = Pal(palette);
    if (!p || !entries || p->isDefault) return 0;
    UINT size = static_cast<UINT>(p->entries.size());
    if (start >= size) return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    // Changing entries under a live handle must clear the flag and raise the version together, as
    // ResizePalette also does. The hardware palette is not touched here.
    p->realised = false;
    ++p->version;
    return n;
}

BOOL ResizePalette(HPALETTE palette, UINT count) {
    HPALETTE__* p = Pal(palette);
    if (!p || p->isDefault || count == 0 || count > kMaxPaletteEntries) return FALSE;
    // Shrinking drops the entries at the end; growing keeps the old ones and appends zeroed ones.
    p->entries.resize(count);
    p->realised = false;
    ++p->version;
    return TRUE;
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries) {
    if (!FindDC(hdc) || !IsPaletteDisplay()) return 0;
    if (!entries) return 256;
    if (start >= 256) return 0;
    UINT n = std::min(count, 256u - start);
    for (UINT i = 0; i < n; ++i) {
        entries[i] = Display().hardware[start + i];
        entries[i].peFlags = 0;
    }
    return n;
}

UINT GetSystemPaletteUse(HDC hdc) { return FindDC(hdc) ? 1u : 0u; }  // SYSPAL_STATIC

BOOL AnimatePalette(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    HPALETTE__* p = Pal(palette);
    if (!p || !entries || p->isDefault) return FALSE;
    return AnimateHardware(*p, start, count, entries) ? TRUE : FALSE;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour) {
    HPALETTE__* p = Pal(palette);
    if (!p) return CLR_INVALID;
    // A top byte of 1 marks a palette index instead of an RGB value: 0x01000005 gives 5 if the
    // palette has more than five entries, else 0. Other colours lose their top byte and are
    // matched by value.
    if ((colour >> 24) == 1) {
        UINT i = colour & 0xFFFF;
        return i < p->entries.size() ? i : 0;
    }
    return static_cast<UINT>(NearestLogicalIndex(*p, colour & 0xFFFFFF));
}

COLORREF GetNearestColor(HDC hdc, COLORREF colour) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return CLR_INVALID;
    Target t;
    ColourSpace space;
    if (GetTarget(dc, t, false)) space = t.space;
    // The colour goes to the target's pixel value and back, so the result is what drawing with it
    // would show. If GetTarget fails, the default ColourSpace is used.
    return SpaceRgb(space, ResolveColour(dc, space, colour));
}

void NotifyPaletteActivation(HWND activated) {
    if (activated && IsWindow(activated)) SendMessageA(activated, WM_QUERYNEWPALETTE, 0, 0);
}

}  // namespace win
