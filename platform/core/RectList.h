// A region kept as a list of non-overlapping rectangles: update regions and visible areas.
#pragma once

#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

bool RectIsEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);
RECT RectOffset(const RECT& r, int dx, int dy);

class RectList {
public:
    RectList() = default;
    explicit RectList(const RECT& r) { Add(r); }

    bool Empty() const { return m_rects.empty(); }
    const std::vector<RECT>& Rects() const { return m_rects; }
    RECT Bounds() const;  // empty rectangle when empty
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;

    void Clear() { m_rects.clear(); }
    void Add(const RECT& r);               // union
    void Add(const RectList& other);
    void Subtract(const RECT& r);
    void Subtract(const RectList& other);
    void Intersect(const RECT& r);
    void Intersect(const RectList& other);
    void Offset(int dx, int dy);

private:
    std::vector<RECT> m_rects;
};

}  // namespace win
