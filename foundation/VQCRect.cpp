/*
 * Edge arithmetic runs in int and then goes through Set, which narrows each edge to 16 bits, so
 * Offset, Inflate and the window conversions all wrap alike. The conversions widen both corners to
 * 32-bit points for the system calls. Nothing here puts swapped edges in order.
 */
#include "foundation/VQCRect.h"

#include <algorithm>

#include "platform/core/Window.h"

namespace {
// Keeps the low 16 bits and reads them as signed: 40000 becomes -25536, and 32768 becomes -32768.
std::int16_t Cut(std::int64_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v & 0xFFFF)); }
}  // namespace

VQCRect& VQCRect::operator=(const win::RECT& rc) {
    Set(rc.left, rc.top, rc.right, rc.bottom);
    return *this;
}

void VQCRect::Set(int l, int t, int r, int b) {
    left = Cut(l);
    top = Cut(t);
    right = Cut(r);
    bottom = Cut(b);
}

void VQCRect::Set(const VQCPoint& topLeft, const VQCPoint& bottomRight) {
    Set(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
}

void VQCRect::ToRECT(win::RECT& out) const {
    out.left = left;
    out.top = top;
    out.right = right;
    out.bottom = bottom;
}

std::int16_t VQCRect::Contains(const VQCPoint& pt) const {
    return (left <= pt.x && pt.x <= right && top <= pt.y && pt.y <= bottom) ? 1 : 0;
}

std::int16_t VQCRect::Contains(const VQCRect& o) const {
    return (o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom) ? 1 : 0;
}

void VQCRect::Offset(int dx, int dy) {
    Set(left + dx, top + dy, right + dx, bottom + dy);
}

void VQCRect::Inflate(int dx, int dy) {
    // Negative amounts shrink: (0,0,10,10) with -6 for both gives (6,6,4,4), which IsEmpty reports
    // as empty.
    Set(left - dx, top - dy, right + dx, bottom + dy);
}

bool operator==(const VQCRect& a, const VQCRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void VQCRect::ClientToScreen(win::HWND hwnd) {
    win::POINT tl{left, top};
    win::POINT br{right, bottom};
    win::ClientToScreen(hwnd, &tl);
    win::ClientToScreen(hwnd, &br);
    Set(tl.x, tl.y, br.x, br.y);
}

void VQCRect::ScreenToClient(win::HWND hwnd) {
    win::POINT tl{left, top};
    win::POINT br{right, bottom};
    win::ScreenToClient(hwnd, &tl);
    win::ScreenToClient(hwnd, &br);
    Set(tl.x, tl.y, br.x, br.y);
}
