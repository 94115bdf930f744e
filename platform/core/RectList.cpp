/*
 * Computes unions, differences and intersections of rectangles whose right and bottom edges lie
 * just outside. The list stays disjoint: adding first cuts away what is already covered, and
 * subtracting splits a rectangle into pieces that do not overlap. Both rest on one helper that
 * cuts a single rectangle out of another.
 */
#include "platform/core/RectList.h"

#include <algorithm>

namespace win {

// Inverted edges count as empty too, so {5, 0, 3, 10} is empty.
bool RectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // A miss gives zeros instead of inverted edges: {0, 0, 10, 10} and {20, 0, 30, 10} would
    // otherwise give left 20 and right 10.
    if (RectIsEmpty(r)) return RECT{};
    return r;
}

RECT RectOffset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT RectList::Bounds() const {
    if (m_rects.empty()) return RECT{};
    // Starting from a zero rectangle would pull the origin into the bounds.
    RECT b = m_rects.front();
    for (const RECT& r : m_rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool RectList::Contains(int x, int y) const {
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

bool RectList::Intersects(const RECT& rect) const {
    for (const RECT& r : m_rects)
        if (!RectIsEmpty(RectIntersect(r, rect))) return true;
    return false;
}

// Appends the parts of `r` minus `cut` (up to four pieces) to `out`.
static void SubtractOne(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT i = RectIntersect(r, cut);
    if (RectIsEmpty(i)) {
        out.push_back(r);
        return;
    }
    // The top and bottom strips take the full width, the side strips only the height of the
    // overlap. Cutting {4, 4, 6, 6} from {0, 0, 10, 10} leaves {0, 0, 10, 4}, {0, 6, 10, 10}, {0,
    // 4, 4, 6} and {6, 4, 10, 6}.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

void RectList::Add(const RECT& r) {
    if (RectIsEmpty(r)) return;
    // Keep the list disjoint: add only the parts of r not yet covered.
    std::vector<RECT> pieces{r};
    for (const RECT& have : m_rects) {
        std::vector<RECT> next;
        for (const RECT& p : pieces) SubtractOne(p, have, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
}

void RectList::Add(const RectList& other) {
    for (const RECT& r : other.m_rects) Add(r);
}

void RectList::Subtract(const RECT& cut) {
    if (RectIsEmpty(cut)) return;
    std::vector<RECT> out;
    for (const RECT& r : m_rects) SubtractOne(r, cut, out);
    m_rects.swap(out);
}

void RectList::Subtract(const RectList& other) {
    for (const RECT& r : other.m_rects) Subtract(r);
}

void RectList::Intersect(const RECT& clip) {
    std::vector<RECT> out;
    for (const RECT& r : m_rects) {
        RECT i = RectIntersect(r, clip);
        if (!RectIsEmpty(i)) out.push_back(i);
    }
    m_rects.swap(out);
}

void RectList::Intersect(const RectList& other) {
    std::vector<RECT> out;
    // Both lists are disjoint, so the pairwise overlaps are disjoint too.
    for (const RECT& a : m_rects)
        for (const RECT& b : other.m_rects) {
            RECT i = RectIntersect(a, b);
            if (!RectIsEmpty(i)) out.push_back(i);
        }
    m_rects.swap(out);
}

void RectList::Offset(int dx, int dy) {
    for (RECT& r : m_rects) r = RectOffset(r, dx, dy);
}

}  // namespace win
