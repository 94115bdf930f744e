/*
 * Draws into a window through a DC that is taken in the constructor and released in the
 * destructor. Plain copies are blitted straight onto that DC. Transparent copies, remaps and
 * sources whose DC lacks their bitmap go through a temporary off-screen port. Most of the work
 * gives up with 0 or null when there is no DC.
 */
#include "graphics/VQCWindowPort.h"

#include "graphics/VQCDib.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"

VQCWindowPort::VQCWindowPort(win::HWND hwnd, int x, int y) : m_Hwnd(hwnd) {
    m_Hdc = win::GetDC(hwnd);
    win::RECT client{};
    win::GetClientRect(hwnd, &client);
    VQCRect device(client);
    VQCRect logical(device);
    // Only the logical rectangle moves. A 640 by 480 client area with x = 100 and y = 50 gets
    // logical bounds (100, 50, 740, 530), while the device bounds still start at 0.
    logical.Offset(x, y);
    SetBounds(device, logical);
    SelectPaletteSlot(VQGraphicsPalette(), 1);
}

VQCWindowPort::~VQCWindowPort() {
    if (!m_Hdc) return;
    // A window with a private or class DC keeps its settings after ReleaseDC, so a clip region
    // left here would affect later drawing.
    win::SelectClipRgn(m_Hdc, nullptr);
    win::ReleaseDC(m_Hwnd, m_Hdc);
    m_Hdc = nullptr;
}

std::int16_t VQCWindowPort::GetDepth() const {
    return static_cast<std::int16_t>(win::GetDeviceCaps(m_Hdc, win::BITSPIXEL));
}

win::HPALETTE VQCWindowPort::SelectPaletteSlot(win::HPALETTE palette, std::int16_t forceBackground) {
    if (!m_Hdc || !palette) return nullptr;
    m_Palette = palette;
    // Selecting does not realize the palette; the colours take effect at the next RealizePalette.
    // The previous palette is returned so that a caller can put it back.
    return win::SelectPalette(m_Hdc, palette, forceBackground);
}

std::int16_t VQCWindowPort::Remap(const VQCRect& rect, const std::int16_t* table) {
    if (!m_Hdc || !table) return 0;
    const std::int16_t w = static_cast<std::int16_t>(rect.GetWidth());
    const std::int16_t h = static_cast<std::int16_t>(rect.GetHeight());
    if (w <= 0 || h <= 0) return 0;
    // The pixels are read back from the window, remapped in memory and then copied to the same
    // place. A failure in either of the first two steps leaves the window as it was.
    VQCOffscreenPort t(w, h);
    const VQCRect all(0, 0, w, h);
    if (!t.CopyFrom(this, &rect, &all, 0)) return 0;
    if (!t.Remap(t.GetBounds(), table)) return 0;
    return CopyFrom(&t, &all, &rect, 0);
}

std::int16_t VQCWindowPort::CopyThrough(VQCPort* source, const VQCRect& s, const VQCRect& d,
                                        std::int16_t transparent) {
    const int w = s.GetWidth();
    const int h = s.GetHeight();
    // An empty source counts as a finished copy and answers 1.
    if (w <= 0 || h <= 0) return 1;
    VQCOffscreenPort t(static_cast<std::int16_t>(w), static_cast<std::int16_t>(h));
    const VQCRect all(0, 0, w, h);
    // A transparent copy starts from what the window shows under d; the key is left out.
    if (transparent && !t.CopyFromWindowPort(this, d, all, 0)) return 0;
    const std::int16_t key = transparent ? 1 : 0;
    const std::int16_t drawn = source->IsWindowPort() ? t.CopyFromWindowPort(source, s, all, key)
                                                      : t.CopyFromOffscreenPort(source, s, all, key);
    if (!drawn) return 0;
    // The temporary port already holds the finished picture, so this last copy is opaque and the
    // window changes in one step. Passing a nonzero flag would lead straight back into this
    // method.
    return CopyFromOffscreenPort(&t, all, d, 0);
}

std::int16_t VQCWindowPort::CopyFromWindowPort(VQCPort* source, const VQCRect& s, const VQCRect& d,
                                               std::int16_t transparent) {
    if (!source || !m_Hdc) return 0;
    if (transparent) return CopyThrough(source, s, d, 1);
    // BitBlt does not scale: the size comes from d, and s gives just the top-left corner.
    return win::BitBlt(m_Hdc, d.left, d.top, d.GetWidth(), d.GetHeight(), source->GetHDC(), s.left, s.top,
                       win::SRCCOPY)
               ? 1
               : 0;
}

std::int16_t VQCWindowPort::CopyFromOffscreenPort(VQCPort* source, const VQCRect& s, const VQCRect& d,
                                                  std::int16_t transparent) {
    if (!source || !m_Hdc) return 0;
    if (transparent) return CopyThrough(source, s, d, 1);
    // A shared bitmap held by another DC is copied through its bits.
    const auto* off = dynamic_cast<const VQCOffscreenPort*>(source);
    // GDI allows a bitmap in one DC at a time, so this source's own DC would not supply its
    // picture. For a source of another class `off` is null and the direct blit is used.
    if (off != nullptr && off->HasBitmap() != 0 && off->HoldsBitmap() == 0) return CopyThrough(source, s, d, 0);
    return BlitFromDC(m_Hdc, d.left, d.top, d.GetWidth(), d.GetHeight(), source->GetHDC(), s.left, s.top) ? 1 : 0;
}

std::int16_t VQCWindowPort::Refresh(const VQCRect* rect, win::BOOL erase) {
    VQCRect r = GetRect();
    if (rect) r.IntersectWith(*rect);
    if (r.IsEmpty()) return 0;
    win::RECT device;
    // InvalidateRect expects client coordinates. With the origin moved by (100, 50), logical (110,
    // 60, 120, 70) becomes (10, 10, 20, 20).
    m_State.m_LogicalToDevice.MapRect(r).ToRECT(device);
    win::InvalidateRect(m_Hwnd, &device, erase);
    // Sends the paint message directly, so the window's paint code runs before this method
    // returns.
    win::UpdateWindow(m_Hwnd);
    return 1;
}
