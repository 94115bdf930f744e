/*
 * Builds, combines and queries regions stored as horizontal bands in top to bottom order, with
 * half-open edges. Combine is a sweep in two levels: it cuts the plane at the band edges of both
 * operands, then CombineSpans cuts each strip at the span edges and asks Member which pieces to
 * keep. Combine's sweep and Polygon pass their strips to AppendBand, which must receive them from
 * top to bottom and keeps the band list in its one canonical form. The queries rely on that order
 * to stop early or search by halves.
 */
#include "platform/gdi/RegionData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace win::gdi {

namespace {

using Spans = std::vector<std::pair<int, int>>;

// An unknown mode keeps nothing, so Combine then yields an empty region.
bool Member(int mode, bool a, bool b) {
    switch (mode) {
    case 1: return a && b;   // RGN_AND
    case 2: return a || b;   // RGN_OR
    case 3: return a != b;   // RGN_XOR
    case 4: return a && !b;  // RGN_DIFF
    default: return false;
    }
}

// One-dimensional combination of two sorted span lists.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
    // Between two neighbouring cuts, membership in a and b cannot change, so testing x0 settles
    // the whole piece. For [0, 10) and [5, 15) the cuts are 0, 5, 10, 15; XOR keeps [0, 5) and
    // [10, 15).
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (auto& s : a) { xs.push_back(s.first); xs.push_back(s.second); }
    for (auto& s : b) { xs.push_back(s.first); xs.push_back(s.second); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    std::size_t ia = 0, ib = 0;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        int x0 = xs[i], x1 = xs[i + 1];
        while (ia < a.size() && a[ia].second <= x0) ++ia;
        while (ib < b.size() && b[ib].second <= x0) ++ib;
        bool inA = ia < a.size() && a[ia].first <= x0;
        bool inB = ib < b.size() && b[ib].first <= x0;
        if (!Member(mode, inA, inB)) continue;
        // Pieces that touch are joined, since spans in a band may not touch: OR of the same two
        // lists gives the single span [0, 15).
        if (!out.empty() && out.back().second == x0) out.back().second = x1;
        else out.emplace_back(x0, x1);
    }
    return out;
}

// The cursor only moves forward, so calls that share one must pass y in rising order. A y in a gap
// between bands gets the shared empty list, so the result is never null.
const Spans* SpansAt(const std::vector<RegionData::Band>& bands, std::size_t& cursor, int y) {
    static const Spans kNone;
    while (cursor < bands.size() && bands[cursor].bottom <= y) ++cursor;
    if (cursor < bands.size() && bands[cursor].top <= y) return &bands[cursor].spans;
    return &kNone;
}

}  // namespace

void RegionData::AppendBand(int top, int bottom, std::vector<std::pair<int, int>> spans) {
    if (top >= bottom || spans.empty()) return;
    // Only the last band is compared, which is enough when strips arrive in order. Bands 0 to 5
    // and 5 to 9 with the same spans become 0 to 9; a gap between them prevents the merge.
    if (!m_bands.empty() && m_bands.back().bottom == top && m_bands.back().spans == spans) {
        m_bands.back().bottom = bottom;
        return;
    }
    m_bands.push_back(Band{top, bottom, std::move(spans)});
}

void RegionData::SetRect(const RECT& r) {
    // A reversed rectangle counts as empty here; callers that accept corners in any order must
    // sort them first.
    if (r.left >= r.right || r.top >= r.bottom) {
        m_bands.clear();
        return;
    }
    // A region that has one band keeps its storage.
    m_bands.resize(1);
    Band& band = m_bands.front();
    band.top = r.top;
    band.bottom = r.bottom;
    band.spans.assign(1, {r.left, r.right});
}

RegionData RegionData::FromRects(const std::vector<RECT>& rects) {
    RegionData out;
    // Mode 2 is the union, so the rectangles may overlap and come in any order, and empty ones add
    // nothing.
    for (const RECT& r : rects) out = Combine(out, RegionData(r), 2);
    return out;
}

RECT RegionData::Bounds() const {
    if (m_bands.empty()) return RECT{0, 0, 0, 0};
    // The order of the bands gives the top and bottom directly, but any band may reach furthest
    // left or right, so the loop visits them all.
    RECT b{std::numeric_limits<LONG>::max(), m_bands.front().top, std::numeric_limits<LONG>::min(), m_bands.back().bottom};
    for (const Band& band : m_bands) {
        b.left = std::min<LONG>(b.left, band.spans.front().first);
        b.right = std::max<LONG>(b.right, band.spans.back().second);
    }
    return b;
}

int RegionData::Complexity() const {
    if (m_bands.empty()) return 1;                                    // NULLREGION
    if (m_bands.size() == 1 && m_bands[0].spans.size() == 1) return 2;  // SIMPLEREGION
    return 3;                                                          // COMPLEXREGION
}

bool RegionData::Contains(int x, int y) const {
    // Finds the first band whose bottom lies below y. A y equal to a band's bottom thus belongs to
    // the next band, and a y in a gap fails the test on top.
    auto it = std::upper_bound(m_bands.begin(), m_bands.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == m_bands.end() || it->top > y) return false;
    for (auto& s : it->spans) {
        if (x < s.first) return false;
        if (x < s.second) return true;
    }
    return false;
}

bool RegionData::Intersects(const RECT& r) const {
    if (r.left >= r.right || r.top >= r.bottom) return false;
    for (const Band& band : m_bands) {
        if (band.bottom <= r.top) continue;
        if (band.top >= r.bottom) break;
        for (auto& s : band.spans)
            if (s.first < r.right && s.second > r.left) return true;
    }
    return false;
}

std::vector<RECT> RegionData::Rects() const {
    std::vector<RECT> out;
    for (const Band& band : m_bands)
        for (auto& s : band.spans) out.push_back(RECT{s.first, band.top, s.second, band.bottom});
    return out;
}

void RegionData::Offset(int dx, int dy) {
    // Moving all edges by the same amount keeps the order and the gaps, so no bands need merging
    // afterwards.
    for (Band& band : m_bands) {
        band.top += dy;
        band.bottom += dy;
        for (auto& s : band.spans) {
            s.first += dx;
            s.second += dx;
        }
    }
}

RegionData RegionData::Combine(const RegionData& a, const RegionData& b, int mode) {
    // Empty operands and the intersection of two rectangles, the usual cases, without the sweep.
    if (mode >= 1 && mode <= 4) {
        if (a.Empty()) return mode == 2 || mode == 3 ? b : RegionData();
        if (b.Empty()) return mode == 1 ? RegionData() : a;
        if (mode == 1 && a.IsRect() && b.IsRect()) {
            // Without overlap Intersect returns a zero rectangle, which SetRect turns into the
            // empty region.
            return RegionData(Intersect(a.Bounds(), b.Bounds()));
        }
    }
    std::vector<int> ys;
    ys.reserve((a.m_bands.size() + b.m_bands.size()) * 2);
    for (auto& band : a.m_bands) { ys.push_back(band.top); ys.push_back(band.bottom); }
    for (auto& band : b.m_bands) { ys.push_back(band.top); ys.push_back(band.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    RegionData out;
    std::size_t ca = 0, cb = 0;
    for (std::size_t i = 0; i + 1 < ys.size(); ++i) {
        // Every band edge is among the cuts, so the spans found at ys[i] hold down to ys[i + 1];
        // the sorted cuts also meet the rising order SpansAt needs.
        const Spans* sa = SpansAt(a.m_bands, ca, ys[i]);
        const Spans* sb = SpansAt(b.m_bands, cb, ys[i]);
        if (sa->empty() && sb->empty()) continue;
        out.AppendBand(ys[i], ys[i + 1], CombineSpans(*sa, *sb, mode));
    }
    return out;
}

RegionData RegionData::Polygon(const POINT* points, int count, int fillMode) {
    RegionData out;
    if (!points || count < 3) return out;
    int minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minY = std::min<int>(minY, points[i].y);
        maxY = std::max<int>(maxY, points[i].y);
    }
    struct Crossing {
        double x;
        int dir;
    };
    std::vector<Crossing> xs;
    for (int y = minY; y < maxY; ++y) {
        // Vertices have whole coordinates, so a line through the row's centre never hits one, and
        // each edge is either crossed once or missed.
        double cy = y + 0.5;
        xs.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& p = points[i];
            const POINT& q = points[(i + 1) % count];
            // A horizontal edge has no crossing, and would divide by zero below.
            if (p.y == q.y) continue;
            double y0 = p.y, y1 = q.y;
            if ((cy < std::min(y0, y1)) || (cy >= std::max(y0, y1))) continue;
            double x = p.x + (cy - y0) * (static_cast<double>(q.x) - p.x) / (y1 - y0);
            xs.push_back(Crossing{x, q.y > p.y ? 1 : -1});
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        Spans spans;
        int winding = 0;
        for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
            winding += xs[k].dir;
            // With directions +1, +1, -1, -1 the sums are 1, 2, 1, so WINDING fills all three
            // gaps; ALTERNATE fills the first and third.
            bool inside = fillMode == 2 ? winding != 0 : (k % 2 == 0);
            if (!inside) continue;
            // Pixels whose centres lie between the two crossings.
            int x0 = static_cast<int>(std::ceil(xs[k].x - 0.5));
            // Crossings at 2.5 and 6.2 give 2 and 6, so pixels 2 to 5 are filled. A centre exactly
            // on the left crossing is inside, one on the right crossing outside.
            int x1 = static_cast<int>(std::ceil(xs[k + 1].x - 0.5));
            if (x0 >= x1) continue;
            if (!spans.empty() && spans.back().second >= x0) spans.back().second = std::max(spans.back().second, x1);
            else spans.emplace_back(x0, x1);
        }
        out.AppendBand(y, y + 1, std::move(spans));
    }
    return out;
}

}  // namespace win::gdi
