/*
 * Wraps a GDI region so that each object owns a handle of its own. Copies duplicate the contents
 * with CombineRgn and do not share the handle, which is why the destructor can delete it
 * unconditionally. Creation can fail and leave a null handle, so the methods test it before use.
 */
#include "graphics/VQCRegion.h"

#include "platform/gdi/Gdi.h"

VQCRegion::VQCRegion() : m_Region(win::CreateRectRgn(0, 0, 0, 0)) {}

VQCRegion::VQCRegion(int left, int top, int right, int bottom)
    : m_Region(win::CreateRectRgn(left, top, right, bottom)) {}

VQCRegion::VQCRegion(const VQCRect& rc) : VQCRegion(rc.left, rc.top, rc.right, rc.bottom) {}

VQCRegion::VQCRegion(const VQCRegion& other) : VQCRegion(other.m_Region) {}

// CombineRgn writes into a region that must already exist, so an empty one is made first. A null
// source leaves it empty.
VQCRegion::VQCRegion(win::HRGN other) : m_Region(win::CreateRectRgn(0, 0, 0, 0)) {
    if (m_Region && other) win::CombineRgn(m_Region, other, nullptr, win::RGN_COPY);
}

VQCRegion VQCRegion::FromClipBox(win::HDC hdc) {
    win::RECT box{};
    win::GetClipBox(hdc, &box);
    return VQCRegion(box.left, box.top, box.right, box.bottom);
}

VQCRegion::~VQCRegion() {
    if (m_Region) win::DeleteObject(m_Region);
}

VQCRegion& VQCRegion::operator=(const VQCRegion& other) {
    if (this != &other && m_Region && other.m_Region) win::CombineRgn(m_Region, other.m_Region, nullptr, win::RGN_COPY);
    return *this;
}

void VQCRegion::SetRect(int left, int top, int right, int bottom) {
    if (m_Region) win::SetRectRgn(m_Region, left, top, right, bottom);
}

VQCRect VQCRegion::GetBox() const {
    win::RECT box{};
    if (m_Region) win::GetRgnBox(m_Region, &box);
    return VQCRect(box);
}

void VQCRegion::SelectInto(win::HDC hdc) const {
    if (!hdc) return;
    win::RECT box{};
    if (m_Region) win::GetRgnBox(m_Region, &box);
    // A box ending exactly at 640 by 480 still clips, while one ending at 641 does not. Left and
    // top are not tested. GDI copies the region on selection, so this object may be destroyed
    // afterwards.
    if (m_Region && box.right <= kMaxClipRight && box.bottom <= kMaxClipBottom) {
        win::SelectClipRgn(hdc, m_Region);
    } else {
        win::SelectClipRgn(hdc, nullptr);
    }
}
