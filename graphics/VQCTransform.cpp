/*
 * Maps 16-bit points and rectangles through a scale, shear and translation held as floats.
 * MapRectToRect sets up the map from a pair of rectangles, and the point and rectangle forms all
 * go through the by-reference MapPoint. Results are clamped to the 16-bit range, so a far-off
 * coordinate stays at the edge and does not wrap to the other side.
 */
#include "graphics/VQCTransform.h"

#include <cmath>

namespace {

// Truncation toward zero; values beyond 16 bits (and NaN) saturate instead of being undefined.
std::int16_t ToInt16(long double v) {
    // NaN fails both range tests below and would reach the cast, so it is caught first and becomes
    // 0.
    if (std::isnan(v)) return 0;
    v = std::trunc(v);
    if (v <= -32768.0L) return -32768;
    if (v >= 32767.0L) return 32767;
    return static_cast<std::int16_t>(v);
}

std::int16_t Saturate(std::int32_t v) {
    if (v <= -32768) return -32768;
    if (v >= 32767) return 32767;
    return static_cast<std::int16_t>(v);
}

}  // namespace

// Replaces the whole transform and does not combine with the earlier one. From (5, 0, 105, 50) to
// (10, 20, 210, 120) both scales are 2, tx is 10 - 5 * 2 = 0 and ty is 20, so x = 5 lands on 10.
void VQCTransform::MapRectToRect(const VQCRect& from, const VQCRect& to) {
    const std::int16_t fw = static_cast<std::int16_t>(from.right - from.left);
    const std::int16_t fh = static_cast<std::int16_t>(from.bottom - from.top);
    const std::int16_t tw = static_cast<std::int16_t>(to.right - to.left);
    const std::int16_t th = static_cast<std::int16_t>(to.bottom - to.top);
    a = fw != 0 ? static_cast<float>(tw) / static_cast<float>(fw) : 1.0f;
    d = fh != 0 ? static_cast<float>(th) / static_cast<float>(fh) : 1.0f;
    b = 0.0f;
    c = 0.0f;
    tx = static_cast<float>(to.left) - static_cast<float>(from.left) * a;
    ty = static_cast<float>(to.top) - static_cast<float>(from.top) * d;
}

void VQCTransform::MapPoint(std::int16_t& x, std::int16_t& y) const {
    // A whole-pixel translation, the usual transform, gives the same result in integers.
    if (a == 1.0f && d == 1.0f && b == 0.0f && c == 0.0f && tx == std::trunc(tx) && ty == std::trunc(ty) &&
        std::fabs(tx) < 65536.0f && std::fabs(ty) < 65536.0f) {
        // The 65536 limit keeps the cast and the sum well inside 32 bits. 32000 moved by 1000
        // gives 33000, which is stored as 32767.
        x = Saturate(x + static_cast<std::int32_t>(tx));
        y = Saturate(y + static_cast<std::int32_t>(ty));
        return;
    }
    // Both inputs are copied before either is overwritten, since the new y also depends on the old
    // x. With a scale of 0.5 and no shift, -3 gives -1.5 and is stored as -1.
    const long double lx = x;
    const long double ly = y;
    const long double nx = lx * a + ly * b + tx;
    const long double ny = lx * c + ly * d + ty;
    x = ToInt16(nx);
    y = ToInt16(ny);
}

VQCPoint VQCTransform::MapPoint(const VQCPoint& pt) const {
    std::int16_t x = pt.x;
    std::int16_t y = pt.y;
    MapPoint(x, y);
    return VQCPoint(x, y);
}

VQCRect VQCTransform::MapRect(const VQCRect& rc) const {
    // With a negative scale the left edge can come out right of the right edge: scale -1 turns 10
    // and 20 into -10 and -20.
    std::int16_t l = rc.left, t = rc.top, r = rc.right, b2 = rc.bottom;
    MapPoint(l, t);
    MapPoint(r, b2);
    VQCRect out;
    out.left = l;
    out.top = t;
    out.right = r;
    out.bottom = b2;
    return out;
}
