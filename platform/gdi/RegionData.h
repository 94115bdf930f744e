// The shape of a region: horizontal bands, each a sorted list of disjoint spans, with no two
// touching bands alike (so equal shapes have equal data). Boolean operations, polygon filling,
// hit tests and the rectangle list.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win::gdi {

// The common part of two rectangles; {0, 0, 0, 0} when they do not overlap.
inline RECT Intersect(const RECT& a, const RECT& b) {
    const RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
                 a.bottom < b.bottom ? a.bottom : b.bottom};
    if (r.left >= r.right || r.top >= r.bottom) return RECT{0, 0, 0, 0};
    return r;
}

class RegionData {
public:
    struct Band {
        int top = 0;
        int bottom = 0;
        std::vector<std::pair<int, int>> spans;  // [left, right), sorted, disjoint, not touching
        bool operator==(const Band&) const = default;
    };

    RegionData() = default;
    explicit RegionData(const RECT& r) { SetRect(r); }
    static RegionData FromRects(const std::vector<RECT>& rects);
    // Points in device units; fillMode ALTERNATE (1) or WINDING (2). Pixel (x, y) is inside when
    // its centre is.
    static RegionData Polygon(const POINT* points, int count, int fillMode);

    void SetRect(const RECT& r);
    void Clear() { m_bands.clear(); }
    bool Empty() const { return m_bands.empty(); }
    RECT Bounds() const;
    int Complexity() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool IsRect() const { return m_bands.size() == 1 && m_bands.front().spans.size() == 1; }
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    std::vector<RECT> Rects() const;
    const std::vector<Band>& Bands() const { return m_bands; }
    void Offset(int dx, int dy);

    // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a minus b).
    static RegionData Combine(const RegionData& a, const RegionData& b, int mode);
    RegionData Intersected(const RECT& r) const { return Combine(*this, RegionData(r), 1); }

    bool operator==(const RegionData&) const = default;

private:
    void AppendBand(int top, int bottom, std::vector<std::pair<int, int>> spans);
    std::vector<Band> m_bands;
};

}  // namespace win::gdi
