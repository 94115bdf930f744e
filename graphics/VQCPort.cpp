/*
 * Turns drawing, copying and text requests in logical coordinates into GDI calls on the port's DC.
 * A drawing call opens a clip scope, then a scope that selects the pen, brush or font held in the
 * graphics state, maps its coordinates and draws; the scopes close in reverse order on return.
 * Copies are fitted in logical coordinates, mapped, then handed to the virtual operation that
 * suits the kind of source. Most calls do nothing without a DC, so a port that failed to get one
 * can still be used.
 */
#include "graphics/VQCPort.h"

#include <cstring>

#include "graphics/VQCClipScope.h"
#include "graphics/VQCDrawScopes.h"
#include "graphics/VQCSavedState.h"
#include "platform/gdi/Gdi.h"

namespace {

int TextLength(const char* text, int length) {
    if (!text) return 0;
    return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

}  // namespace

// Scopes can outlive the port, so each is told that it has gone. PortGone must not call
// RemoveSavedState, which would erase the list node this loop stands on. The derived part of the
// port is already destroyed here.
VQCPort::~VQCPort() {
    for (VQCSavedState* scope : m_SavedStates) scope->PortGone();
    m_SavedStates.clear();
}

std::int16_t VQCPort::CopyFrom(VQCPort* source, const VQCRect* sourceRect, const VQCRect* destRect,
                               std::int16_t transparent) {
    if (!source) return 0;
    VQCRect s = sourceRect ? *sourceRect : source->GetRect();
    // The default destination is the source rectangle as requested, taken before FitCopy changes
    // either one.
    VQCRect d = destRect ? *destRect : s;
    FitCopy(source->GetRect(), s, d);
    const VQCRect sd = source->m_State.m_LogicalToDevice.MapRect(s);
    const VQCRect dd = m_State.m_LogicalToDevice.MapRect(d);
    if (IsWindowPort() == 0) {
        // Off-screen copies go through the bits and never read this DC's clip.
        LeaveClipBox();
        if (source->IsWindowPort()) return CopyFromWindowPort(source, sd, dd, transparent);
        return CopyFromOffscreenPort(source, sd, dd, transparent);
    }
    VQCClipScope clip(*this);
    if (source->IsWindowPort()) return CopyFromWindowPort(source, sd, dd, transparent);
    return CopyFromOffscreenPort(source, sd, dd, transparent);
}

// With bounds starting at 0, a destination left of -10 and a source left of 5, the source moves to
// 15 and the destination is cut to 0, so the visible part shows the same pixels as an uncut copy.
// Right and bottom need no shift, only the cut.
void VQCPort::FitCopy(const VQCRect& sourceBounds, VQCRect& s, VQCRect& d) const {
    const VQCRect& bounds = m_State.m_LogicalRect;
    // Keep the picture in place when the destination starts before this port's edges.
    if (d.left < bounds.left) s.left = static_cast<std::int16_t>(s.left + (bounds.left - d.left));
    if (d.top < bounds.top) s.top = static_cast<std::int16_t>(s.top + (bounds.top - d.top));
    s.IntersectWith(sourceBounds);
    d.IntersectWith(bounds);
}

// Reduces the DC's clip to its bounding box: an L-shaped clip becomes the full rectangle around
// it.
void VQCPort::LeaveClipBox() {
    if (!m_Hdc) return;
    win::RECT box{};
    win::GetClipBox(m_Hdc, &box);
    // One region, kept for the life of the process, carries the box into every port's DC.
    static VQCRegion* const carrier = new VQCRegion();
    carrier->SetRect(box.left, box.top, box.right, box.bottom);
    carrier->SelectInto(m_Hdc);
}

std::int16_t VQCPort::Scroll(int dx, int dy, const VQCRect& rect, VQCRect* uncoveredOut) {
    if (!m_Hdc) return 0;
    VQCClipScope clip(*this);
    win::RECT r;
    m_State.m_LogicalToDevice.MapRect(rect).ToRECT(r);
    win::RECT update{};
    // Passing the same rectangle as scroll area and clip keeps moved pixels from spilling outside
    // it. dx and dy go to GDI unmapped, in device pixels. The uncovered box is mapped back to
    // logical coordinates, and starts zeroed in case the call fails.
    const win::BOOL ok = win::ScrollDC(m_Hdc, dx, dy, &r, &r, nullptr, &update);
    if (uncoveredOut) *uncoveredOut = m_State.m_DeviceToLogical.MapRect(VQCRect(update));
    return ok ? 1 : 0;
}

std::int16_t VQCPort::SetClipRect(const VQCRect& rect) {
    m_State.SetClipRect(rect);
    m_State.SelectClip(m_Hdc);
    return 1;
}

// The two transforms are inverses and must be set together. With logical (100, 50, 740, 530) over
// device (0, 0, 640, 480), logical (110, 60) maps to device (10, 10). The clip region is left as
// it was.
void VQCPort::SetBounds(const VQCRect& deviceRect, const VQCRect& logicalRect) {
    m_State.m_DeviceRect = deviceRect;
    m_State.m_LogicalRect = logicalRect;
    m_State.m_LogicalToDevice.MapRectToRect(logicalRect, deviceRect);
    m_State.m_DeviceToLogical.MapRectToRect(deviceRect, logicalRect);
}

std::int16_t VQCPort::OffsetOrigin(int dx, int dy) {
    m_State.OffsetOrigin(dx, dy);
    return 1;
}

// Offsets by the negated top left corner: a port at (100, 50) is moved by (-100, -50).
std::int16_t VQCPort::ResetOrigin() {
    return OffsetOrigin(-m_State.m_LogicalRect.left, -m_State.m_LogicalRect.top);
}

win::HPALETTE VQCPort::SelectPalette(win::HPALETTE palette, std::int16_t forceBackground) {
    return SelectPaletteSlot(palette, forceBackground);
}

void VQCPort::StrokeLine(int x1, int y1, int x2, int y2) {
    if (!m_Hdc) return;
    VQCClipScope clip(*this);
    VQCPenScope pen(m_Hdc, m_State.m_Pen, m_State.m_BackColour, m_State.m_TransparentBack);
    const VQCPoint a = m_State.m_LogicalToDevice.MapPoint(VQCPoint(x1, y1));
    const VQCPoint b = m_State.m_LogicalToDevice.MapPoint(VQCPoint(x2, y2));
    win::MoveToEx(m_Hdc, a.x, a.y, nullptr);
    // LineTo stops just short of its end point, so the pixel at (x2, y2) is not drawn.
    win::LineTo(m_Hdc, b.x, b.y);
}

void VQCPort::PaintRect(const VQCRect& rect) {
    if (!m_Hdc) return;
    VQCClipScope clip(*this);
    VQCBrushScope brush(m_Hdc, m_State.m_Pattern, m_State.m_BackColour, m_State.m_TransparentBack);
    const VQCRect d = m_State.m_LogicalToDevice.MapRect(rect);
    win::Rectangle(m_Hdc, d.left, d.top, d.right, d.bottom);
}

// Only the pattern's colour is swapped for the call; its bits and its use flag still apply, so a
// patterned state gives a patterned fill.
void VQCPort::FillRect(const VQCRect& rect, const VQCColour& colour) {
    const VQCColour kept = m_State.m_Pattern.m_Colour;
    m_State.m_Pattern.m_Colour = colour;
    PaintRect(rect);
    m_State.m_Pattern.m_Colour = kept;
}

void VQCPort::StrokeRect(const VQCRect& rect) {
    if (!m_Hdc) return;
    VQCClipScope clip(*this);
    VQCPenScope pen(m_Hdc, m_State.m_Pen, m_State.m_BackColour, m_State.m_TransparentBack);
    const VQCRect d = m_State.m_LogicalToDevice.MapRect(rect);
    win::Rectangle(m_Hdc, d.left, d.top, d.right, d.bottom);
}

// Borrows the current pen's width and style with another colour, then restores the whole pen.
void VQCPort::FrameRect(const VQCRect& rect, const VQCColour& colour) {
    const VQCPen kept = m_State.m_Pen;
    m_State.m_Pen.m_Colour = colour;
    StrokeRect(rect);
    m_State.m_Pen = kept;
}

void VQCPort::DrawText(int x, int y, const char* text, int length) {
    if (!m_Hdc || !text) return;
    const int n = TextLength(text, length);
    VQCClipScope clip(*this);
    VQCFontSelector font;
    font.Select(m_Hdc, m_State.m_Font, m_State.m_TextColour, m_State.m_BackColour, m_State.m_TransparentBack);
    const VQCPoint p = m_State.m_LogicalToDevice.MapPoint(VQCPoint(x, y));
    win::TextOutA(m_Hdc, p.x, p.y, text, n);
}

void VQCPort::DrawTextInRect(const VQCRect& rect, const char* text, int length, int horizontal, int vertical) {
    const int w = TextWidth(text, length);
    VQCTextMetrics m;
    GetTextMetrics(m);
    // The external leading is split above and below the line. With ascent 12, descent 4 and
    // leading 2, above is 13 and below is 5; in a rectangle from 0 to 40 the baseline is at 13 for
    // top, (40 - 13 - 5) / 2 + 13 = 24 for centred and 35 for bottom.
    const int above = m.ascent + m.externalLeading / 2;
    const int below = m.descent + m.externalLeading / 2;
    int x = rect.left;
    // Text is neither wrapped nor cut to the rectangle: 140 pixels centred between 10 and 110
    // start at -10 and overhang by 20 on both sides.
    if (horizontal == 1) x = (rect.left + rect.right - w) / 2;
    else if (horizontal == 2) x = rect.right - w;
    int y = rect.top + above;
    if (vertical == 1) y = (rect.top + rect.bottom - above - below) / 2 + above;
    else if (vertical == 2) y = rect.bottom - below;
    DrawText(x, y, text, length);
}

// Selects the same font as DrawText, so the width matches what will be drawn. No clip scope is
// needed, as nothing is painted.
std::int16_t VQCPort::TextWidth(const char* text, int length) {
    if (!m_Hdc || !text) return 0;
    VQCFontSelector font;
    font.Select(m_Hdc, m_State.m_Font, m_State.m_TextColour, m_State.m_BackColour, m_State.m_TransparentBack);
    win::SIZE size{};
    win::GetTextExtentPoint32A(m_Hdc, text, TextLength(text, length), &size);
    return static_cast<std::int16_t>(size.cx);
}

void VQCPort::GetTextMetrics(VQCTextMetrics& out) {
    // Cleared first, so that a missing DC or a failed query leaves zeros instead of old values.
    out = VQCTextMetrics{};
    if (!m_Hdc) return;
    VQCFontSelector font;
    font.Select(m_Hdc, m_State.m_Font, m_State.m_TextColour, m_State.m_BackColour, m_State.m_TransparentBack);
    win::TEXTMETRICA tm;
    if (!win::GetTextMetricsA(m_Hdc, &tm)) return;
    out.ascent = static_cast<std::int16_t>(tm.tmAscent);
    out.descent = static_cast<std::int16_t>(tm.tmDescent);
    out.externalLeading = static_cast<std::int16_t>(tm.tmExternalLeading);
    out.maxCharWidth = static_cast<std::int16_t>(tm.tmMaxCharWidth);
}
