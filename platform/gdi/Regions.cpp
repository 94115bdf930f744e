// Region handles over RegionData.
#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObjects.h"

namespace win {

using namespace gdi;

namespace {

HRGN__* Rgn(HRGN h) { return FindAs<HRGN__>(h, ObjectKind::Region); }

// Sorts the corners, because RegionData treats a reversed rectangle as empty: (10, 10, 0, 0)
// becomes (0, 0, 10, 10). Zero width or height remains and still gives an empty region.
RECT Normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

HRGN NewRegion(RegionData data) {
    auto r = std::make_unique<HRGN__>();
    r->data = std::move(data);
    return static_cast<HRGN>(RegisterObject(std::move(r)));
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(RegionData(Normalised(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    // Two points pass this test, but Polygon needs three, so the caller then gets a handle to an
    // empty region.
    if (!points || count < 2 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    return NewRegion(RegionData::Polygon(points, count, fillMode));
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    HRGN__* r = Rgn(region);
    if (!r) return FALSE;
    r->data.SetRect(Normalised(left, top, right, bottom));
    return TRUE;
}

int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode) {
    HRGN__* d = Rgn(dest);
    HRGN__* ra = Rgn(a);
    if (!d || !ra) return ERROR;
    // A copy uses only the first source, so it is handled before b is looked up and b may be null.
    if (mode == RGN_COPY) {
        d->data = ra->data;
        return d->data.Complexity();
    }
    HRGN__* rb = Rgn(b);
    if (!rb || mode < RGN_AND || mode > RGN_DIFF) return ERROR;
    // Combine builds a separate result before the assignment, so dest may be the same region as a
    // or b.
    d->data = RegionData::Combine(ra->data, rb->data, mode);
    return d->data.Complexity();
}

// An empty region is no error: the box becomes all zeros and the result is NULLREGION.
int GetRgnBox(HRGN region, LPRECT box) {
    HRGN__* r = Rgn(region);
    if (!r || !box) return ERROR;
    *box = r->data.Bounds();
    return r->data.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    HRGN__* r = Rgn(region);
    if (!r) return ERROR;
    r->data.Offset(dx, dy);
    return r->data.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    HRGN__* r = Rgn(region);
    // Right and bottom edges are outside: a region from (0, 0) to (10, 10) contains (9, 9) but not
    // (10, 9).
    return r && r->data.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    HRGN__* r = Rgn(region);
    if (!r || !rect) return FALSE;
    return r->data.Intersects(Normalised(rect->left, rect->top, rect->right, rect->bottom)) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN a, HRGN b) {
    HRGN__* ra = Rgn(a);
    HRGN__* rb = Rgn(b);
    if (!ra || !rb) return ERROR;
    // Position counts as well as shape, so a region and its shifted copy differ.
    return ra->data == rb->data ? TRUE : FALSE;
}

// The list is replaced, not extended, and runs from top to bottom, then left to right. An empty
// region gives an empty list and true.
bool GetRegionRects(HRGN region, std::vector<RECT>* rects) {
    HRGN__* r = Rgn(region);
    if (!r || !rects) return false;
    *rects = r->data.Rects();
    return true;
}

}  // namespace win
