/*
 * Gives a port a bitmap in memory to work on: GDI drawing goes through a pooled DC, while copies
 * and remaps go straight to the bits. Setup fixes the bounds, takes a DC and selects a bitmap that
 * was either supplied or made here; teardown puts the old bitmap back before anything is deleted
 * or released. Copies from ports, bare bitmaps and window captures all end as device rectangles
 * given to the same row copy. The bitmap, the one it displaced and the ownership flag have to
 * change together.
 */
#include "graphics/VQCOffscreenPort.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPixelRoutines.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace {

std::unique_ptr<VQCOffscreenPort> g_MeasuringPort;

win::RECT ToRect(const VQCRect& r) {
    win::RECT out;
    r.ToRECT(out);
    return out;
}

}  // namespace

VQCOffscreenPort::VQCOffscreenPort() { SelectPaletteSlot(VQGraphicsPalette(), 1); }

VQCOffscreenPort::VQCOffscreenPort(int width, int height) { Create(VQCDib(), width, height, 0, 0); }

VQCOffscreenPort::VQCOffscreenPort(VQCPort* /*port*/, int width, int height) {
    Create(VQCDib(), width, height, 0, 0);
}

VQCOffscreenPort::VQCOffscreenPort(const VQCDib& dib) { Create(dib, dib.Width(), dib.Height(), 0, 0); }

// Needs a DC in m_Hdc. m_Dib is kept even when SelectObject fails, because copies and remaps reach
// the bits through it; the failure shows as a null m_Previous, which tells the teardown there is
// nothing to put back.
void VQCOffscreenPort::SelectBitmap(const VQCDib& dib) {
    m_Dib = dib;
    m_Previous = VQCDib(static_cast<win::HBITMAP>(win::SelectObject(m_Hdc, dib.GetHandle())), nullptr);
    m_Selected = m_Previous.IsNull() ? 0 : 1;
}

void VQCOffscreenPort::Create(const VQCDib& dib, int width, int height, int originX, int originY) {
    bool topDown = false;
    // A negative height only affects the row order of a section made here: 640 by -480 gives
    // bounds of 640 by 480 and passes -480 to CreateSection.
    if (height < 0) {
        height = -height;
        topDown = true;
    }
    const VQCRect device(0, 0, width, height);
    VQCRect logical(device);
    logical.Offset(originX, originY);
    // The bounds come before the DC, so the port has its geometry even when Acquire fails.
    SetBounds(device, logical);
    m_Hdc = VQCDCPool::Acquire();
    if (m_Hdc) {
        if (!dib.IsNull()) {
            SelectBitmap(dib);
            m_Owns = 0;
        } else {
            VQCDib made = VQCDib::CreateSection(m_Hdc, VQGraphicsPalette(), width, topDown ? -height : height);
            if (!made.IsNull()) {
                SelectBitmap(made);
                m_Owns = 1;
            }
        }
    }
    m_HasBitmap = m_Dib.IsNull() ? 0 : 1;
    SelectPaletteSlot(VQGraphicsPalette(), 1);
    if (m_Hdc) {
        // Opens the clip wide, so that whatever clip the DC arrives with cannot cut the drawing.
        VQCRegion all(-32767, -32767, 32767, 32767);
        all.SelectInto(m_Hdc);
    }
}

VQCOffscreenPort::~VQCOffscreenPort() {
    // GDI does not delete a bitmap that is still selected into a DC, so the previous one goes back
    // first, then an owned bitmap is deleted, and only then does the DC return to the pool.
    if (m_Hdc && !m_Previous.IsNull()) win::SelectObject(m_Hdc, m_Previous.GetHandle());
    if (m_Owns && !m_Dib.IsNull()) win::DeleteObject(m_Dib.GetHandle());
    VQCDCPool::Release(m_Hdc);
    m_Dib = VQCDib();
    m_Previous = VQCDib();
    m_Selected = 0;
    m_Hdc = nullptr;
}

void VQCOffscreenPort::AttachDib(const VQCDib& dib) {
    // Attaching the port's own bitmap just drops ownership: DC and selection stay, and deleting
    // the bitmap becomes the caller's job.
    if (!dib.IsNull() && dib == m_Dib) {
        m_Owns = 0;
        return;
    }
    // A port that already holds a DC gives it (and a bitmap it owns) up first, so neither the
    // pool entry nor the bitmap is lost.
    if (m_Hdc) {
        if (!m_Previous.IsNull()) win::SelectObject(m_Hdc, m_Previous.GetHandle());
        if (m_Owns && !m_Dib.IsNull()) win::DeleteObject(m_Dib.GetHandle());
        VQCDCPool::Release(m_Hdc);
        m_Hdc = nullptr;
        m_Dib = VQCDib();
        m_Previous = VQCDib();
        m_Owns = 0;
        m_HasBitmap = 0;
        m_Selected = 0;
    }
    if (dib.IsNull()) return;
    m_Hdc = VQCDCPool::Acquire();
    if (!m_Hdc) return;
    SelectBitmap(dib);
    m_Owns = 0;
    m_HasBitmap = 1;
    // The logical origin survives the change of bitmap: with origin (100, 50), a 640 by 480 bitmap
    // gets device (0, 0, 640, 480) and logical (100, 50, 740, 530).
    const VQCPoint at = GetOrigin();
    const VQCRect device(0, 0, dib.Width(), dib.Height());
    VQCRect logical(device);
    logical.Offset(at.x, at.y);
    SetBounds(device, logical);
}

std::int16_t VQCOffscreenPort::GetDepth() const {
    return static_cast<std::int16_t>(win::GetDeviceCaps(m_Hdc, win::BITSPIXEL));
}

win::HPALETTE VQCOffscreenPort::SelectPaletteSlot(win::HPALETTE /*palette*/, std::int16_t /*forceBackground*/) {
    return nullptr;  // the section's colour table is the palette already
}

std::int16_t VQCOffscreenPort::Remap(const VQCRect& rect, const std::int16_t* table) {
    VQCRect q = GetRect();
    // Cut to the port in logical coordinates first, so the mapped rectangle does not reach past
    // the port's bounds.
    q.IntersectWith(rect);
    q = m_State.m_LogicalToDevice.MapRect(q);
    win::BITMAPINFOHEADER header;
    std::uint8_t* bits = VQCDib::GetBits(m_Dib, &header);
    if (!bits || !table) return 0;
    return RemapDibRect(bits, &header, ToRect(q), table);
}

std::int16_t VQCOffscreenPort::CopyFromOffscreenPort(VQCPort* source, const VQCRect& s, const VQCRect& d,
                                                     std::int16_t transparent) {
    auto* src = dynamic_cast<VQCOffscreenPort*>(source);
    if (!src) return 0;
    return CopyDibBits(src->m_Dib, s, d, transparent);
}

std::int16_t VQCOffscreenPort::CopyDibBits(const VQCDib& source, const VQCRect& s, const VQCRect& d,
                                           std::int16_t transparent) {
    win::BITMAPINFOHEADER dh, sh;
    std::uint8_t* dbits = VQCDib::GetBits(m_Dib, &dh);
    const std::uint8_t* sbits = VQCDib::GetBits(source, &sh);
    if (!dbits || !sbits) return 0;
    // The transparent index is looked up for mode 1 only; other modes are passed on with key 0.
    const std::uint8_t key = transparent == 1 ? VQTransparentIndex() : 0;
    return CopyDibRect(dbits, &dh, ToRect(d), sbits, &sh, ToRect(s), transparent, key);
}

std::int16_t VQCOffscreenPort::CopyFromDib(const VQCDib& dib, const VQCRect* sourceRect, const VQCRect& destRect,
                                           std::int16_t transparent) {
    // As CopyFrom from a port holding the picture at the origin: logical and device alike.
    const VQCRect whole(0, 0, dib.Width(), dib.Height());
    VQCRect s = sourceRect ? *sourceRect : whole;
    VQCRect d = destRect;
    FitCopy(whole, s, d);
    LeaveClipBox();
    return CopyDibBits(dib, s, m_State.m_LogicalToDevice.MapRect(d), transparent);
}

std::int16_t VQCOffscreenPort::CopyFromWindowPort(VQCPort* source, const VQCRect& s, const VQCRect& d,
                                                  std::int16_t transparent) {
    if (!source) return 0;
    win::HGLOBAL capture = VQCDib::CaptureRect(source->GetHDC(), &s, source->GetSelectedPalette(), 8, win::BI_RGB,
                                               win::DIB_PAL_COLORS);
    if (!capture) return 0;
    std::int16_t result = 0;
    auto* block = static_cast<std::uint8_t*>(win::GlobalLock(capture));
    win::BITMAPINFOHEADER dh;
    std::uint8_t* dbits = VQCDib::GetBits(m_Dib, &dh);
    if (block && dbits) {
        const auto* ch = reinterpret_cast<const win::BITMAPINFOHEADER*>(block);
        // The block is a header, room for 256 four-byte entries (1024 bytes), then the pixels. The
        // table is read below as 256 16-bit indices, which fill only the first 512 bytes of that
        // room.
        const std::uint8_t* cbits = block + ch->biSize + 256 * sizeof(win::RGBQUAD);
        const win::RECT whole{0, 0, s.GetWidth(), s.GetHeight()};
        result = CopyDibRect(dbits, &dh, ToRect(d), cbits, ch, whole, transparent ? 1 : 0,
                             transparent ? VQTransparentIndex() : 0);
        // The capture holds indices of the window's palette; only the copied rectangle goes
        // through its table, and not at all when the table maps every index to itself.
        std::int16_t table[256];
        std::memcpy(table, block + ch->biSize, sizeof table);
        bool identity = true;
        for (int i = 0; i < 256 && identity; ++i) identity = table[i] == i;
        if (result && !identity) {
            // The smaller of the two sizes counts: an 80 by 60 source onto a 100 by 50 destination
            // at (10, 20) remaps (10, 20, 90, 70).
            const win::RECT copied{d.left, d.top, d.left + std::min(d.GetWidth(), s.GetWidth()),
                                   d.top + std::min(d.GetHeight(), s.GetHeight())};
            RemapDibRect(dbits, &dh, copied, table);
        }
    }
    if (block) win::GlobalUnlock(capture);
    win::GlobalFree(capture);
    return result;
}

// Made on the first call, and again on the first call after ReleaseMeasuringPort, which
// invalidates pointers handed out earlier. The port stays owned here, so callers must not delete
// it.
VQCOffscreenPort* GetMeasuringPort() {
    if (!g_MeasuringPort) g_MeasuringPort = std::make_unique<VQCOffscreenPort>(8, 8);
    return g_MeasuringPort.get();
}

void ReleaseMeasuringPort() { g_MeasuringPort.reset(); }
