// A rectangle with signed 16-bit edges. Containment and intersection count all four edges
// as inside; results of arithmetic are stored in 16 bits and wrap.
#pragma once

#include <algorithm>
#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCSize.h"
#include "platform/core/WinTypes.h"

class VQCRect : public VQCBase {
public:
    VQCRect() = default;
    VQCRect(int l, int t, int r, int b) { Set(l, t, r, b); }
    // The base part is built afresh; only the four edges come from the other rectangle.
    VQCRect(const VQCRect& other) : VQCBase() { *this = other; }
    explicit VQCRect(const win::RECT& rc) { *this = rc; }
    ~VQCRect() override = default;

    VQCRect& operator=(const VQCRect& other);
    VQCRect& operator=(const win::RECT& rc);

    void Set(int l, int t, int r, int b);
    void Set(const VQCPoint& topLeft, const VQCPoint& bottomRight);
    void ToRECT(win::RECT& out) const;

    // Only this overload is virtual: a derived class that changes the point test leaves the
    // rectangle test as it is, since that one compares edges directly.
    virtual std::int16_t Contains(const VQCPoint& pt) const;
    std::int16_t Contains(const VQCRect& other) const;
    std::int16_t Intersects(const VQCRect& other) const;
    // Zero width or height counts as empty, and so do swapped edges. Contains does not ask this:
    // (5,5,5,5) is empty yet contains the point 5,5.
    std::int16_t IsEmpty() const { return (right <= left || bottom <= top) ? 1 : 0; }
    void SetEmpty() { left = top = right = bottom = 0; }
    void UnionWith(const VQCRect& other);
    void IntersectWith(const VQCRect& other);
    void Offset(int dx, int dy);
    void Offset(const VQCPoint& d) { Offset(d.x, d.y); }
    void Inflate(int dx, int dy);

    // Subtracted in 32 bits because the span can reach 65535. Edges 0 and 10 give 10, although
    // Contains accepts 11 positions between them.
    std::int32_t GetWidth() const { return static_cast<std::int32_t>(right) - left; }
    std::int32_t GetHeight() const { return static_cast<std::int32_t>(bottom) - top; }
    VQCSize GetSize() const { return VQCSize(GetWidth(), GetHeight()); }
    VQCPoint GetTopLeft() const { return VQCPoint(left, top); }
    VQCPoint GetBottomRight() const { return VQCPoint(right, bottom); }

    void ClientToScreen(win::HWND hwnd);
    void ScreenToClient(win::HWND hwnd);

    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
};

inline VQCRect& VQCRect::operator=(const VQCRect& other) {
    left = other.left;
    top = other.top;
    right = other.right;
    bottom = other.bottom;
    return *this;
}

inline std::int16_t VQCRect::Intersects(const VQCRect& o) const {
    // A gap on one axis is enough to rule out an overlap; the strict comparisons let rectangles
    // that merely touch count as intersecting.
    if (o.right < left || o.bottom < top || o.left > right || o.top > bottom) return 0;
    return 1;
}

inline void VQCRect::UnionWith(const VQCRect& o) {
    // Without this case a fresh (0,0,0,0) would stretch the union to the origin.
    if (IsEmpty()) {
        *this = o;
        return;
    }
    left = std::min(left, o.left);
    top = std::min(top, o.top);
    right = std::max(right, o.right);
    bottom = std::max(bottom, o.bottom);
}

// Edges that only touch give a flat result: (0,0,10,10) with (10,0,20,10) leaves (10,0,10,10),
// which IsEmpty reports as empty.
inline void VQCRect::IntersectWith(const VQCRect& o) {
    if (!Intersects(o)) {
        SetEmpty();
        return;
    }
    left = std::max(left, o.left);
    top = std::max(top, o.top);
    right = std::min(right, o.right);
    bottom = std::min(bottom, o.bottom);
}

bool operator==(const VQCRect& a, const VQCRect& b);
inline bool operator!=(const VQCRect& a, const VQCRect& b) { return !(a == b); }
