/*
 * Draws a small picture of a scrolling panel with a frame over the part in view, and converts
 * positions between the two scales. Realize loads the picture, finds the panel by id among the
 * open pages and links the two; ReadPanel then sizes the frame. A drag runs from OnMouseDown
 * through SetObjectCursor to OnClick and reaches the panel through ApplyToPanel, while scroll
 * positions from the panel come in through SetScrollPosition. A nonzero m_Fits makes the locator
 * inert and also keeps the frame maths from dividing by zero.
 */
#include "objects/VQCLocator.h"

#include <algorithm>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCClipScope.h"
#include "graphics/VQCPort.h"
#include "graphics/VQPictureSection.h"
#include "platform/gdi/Gdi.h"

namespace {

// The frame's two colours while dragging and otherwise.
constexpr win::COLORREF kDragOuter = win::RGB(0, 0, 132);
constexpr win::COLORREF kDragInner = win::RGB(161, 212, 241);
constexpr win::COLORREF kIdleOuter = win::RGB(165, 13, 13);
constexpr win::COLORREF kIdleInner = win::RGB(213, 12, 11);

// A result outside 16 bits stops at the limit instead of wrapping: 40000 becomes 32767, not
// -25536.
std::int16_t Narrow(std::int64_t v) { return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, -32768, 32767)); }

// Outlines `frame` (device coordinates) with a one-pixel inside-frame pen.
bool Outline(win::HDC dc, const VQCRect& frame, win::COLORREF colour) {
    win::HPEN pen = win::CreatePen(win::PS_INSIDEFRAME, 1, colour);
    if (pen == nullptr) return false;
    const win::HGDIOBJ previous = win::SelectObject(dc, pen);
    DrawFrameRect(dc, frame.left, frame.top, frame.right, frame.bottom);
    // The old pen goes back first, because GDI must not be asked to delete a pen still selected
    // into a device context.
    win::SelectObject(dc, previous);
    win::DeleteObject(pen);
    return true;
}

}  // namespace

VQCLocator::VQCLocator() { SetCursorName(g_HandCursorName.GetText()); }

VQCLocator::~VQCLocator() {
    // The panel must forget this locator before it is gone, or a later scroll would call a deleted
    // object.
    Unlink();
    VQDeletePictureSection(m_Picture);
}

void VQCLocator::Unlink() {
    // The panel's link is cleared only while it still points here, so another locator that has
    // taken the panel over stays linked.
    if (m_Panel != nullptr && m_Panel->GetLocator() == this) m_Panel->SetLocator(nullptr);
    m_Panel = nullptr;
}

// Changes this side of the link only; the caller sees to the panel's. With m_Fits at 1, presses
// and ApplyToPanel do nothing from here on.
void VQCLocator::UnlinkPanel() {
    m_Panel = nullptr;
    m_Fits = 1;
    m_State = kIdle;
}

std::int16_t VQCLocator::ResetFlags() {
    VQCScrollLocator::ResetFlags();
    SetFlags(kObjOwnCapture);
    m_State = kIdle;
    return 1;
}

std::int16_t VQCLocator::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCScrollLocator::Load(stream, owner, type) == 0) return 0;
    // The record's flags word has replaced the flags ResetFlags set; the locator handles its
    // own capture whatever the record says, so that its release always reaches it.
    SetFlags(kObjOwnCapture);
    VQReadStringRef(stream, m_PictureName);
    stream >> m_PanelId;
    m_State = kIdle;
    return stream.fail() ? 0 : 1;
}

std::int16_t VQCLocator::RedrawSelf() {
    VQCGraphic* owner = GetOwnerPanel();
    return owner != nullptr ? owner->Redraw(nullptr, &GetObjectRect(), 1) : 0;
}

void VQCLocator::ReadPanel(bool realizing) {
    const VQCRect& o = GetObjectRect();
    const std::int32_t w = o.GetWidth();
    const std::int32_t h = o.GetHeight();
    m_ViewRect = m_Panel->GetRect();
    m_ViewWidth = m_ViewRect.GetWidth();
    m_ViewHeight = m_ViewRect.GetHeight();
    m_ContentWidth = m_Panel->GetExtent().width;
    m_ContentHeight = m_Panel->GetExtent().height;
    // Both directions must fit. Content too large in one direction only still gets a frame, which
    // may then be larger than the picture in the other.
    const bool fits = m_ViewWidth >= m_ContentWidth && m_ViewHeight >= m_ContentHeight;
    // The frame maths divides by these: a missing picture or an empty content leaves the
    // locator inert, as if the content fitted.
    const bool degenerate = w - 1 <= 0 || h <= 0 || m_ContentWidth <= 0 || m_ContentHeight <= 0;
    m_Frame = o;
    m_LastX = m_LastY = 0;
    if (fits || degenerate) {
        m_Fits = 1;
        if (realizing) m_Frame.right = static_cast<std::int16_t>(m_Frame.right - 1);
        m_FrameWidth = Narrow(w);
        m_FrameHeight = Narrow(h);
        return;
    }
    m_Fits = 0;
    m_ContentRect = VQCRect(m_ViewRect.left, m_ViewRect.top, m_ViewRect.left + m_ContentWidth,
                            m_ViewRect.top + m_ContentHeight);
    // For a picture at left 10 with a width of 101, a view of 200 and a content of 800, realizing
    // gives 100 * 200 / 800 + 10 = 35 as the right edge. The product is taken in 64 bits so that
    // it cannot overflow before the division.
    const std::int64_t across = realizing ? w - 1 : w;
    m_Frame.right = Narrow(across * m_ViewWidth / m_ContentWidth + o.left);
    m_Frame.bottom = Narrow(static_cast<std::int64_t>(h) * m_ViewHeight / m_ContentHeight + o.top - (realizing ? 1 : 0));
    m_FrameWidth = Narrow(m_Frame.GetWidth());
    m_FrameHeight = Narrow(m_Frame.GetHeight());
}

std::int16_t VQCLocator::Realize() {
    // Realized again, it lets go of its previous panel first.
    Unlink();
    VQDeletePictureSection(m_Picture);
    m_Picture = LoadImageFile(m_PictureName.GetText(), 0, 1);
    VQCRect& o = GetObjectRect();
    if (!m_Picture.IsNull()) {
        o.right = static_cast<std::int16_t>(o.left + m_Picture.Width());
        o.bottom = static_cast<std::int16_t>(o.top + m_Picture.Height());
    }
    // These values stand when no engine or panel is found: the locator counts as fitting, its
    // frame surrounds the whole picture, and Realize still returns 1.
    m_State = kIdle;
    m_Fits = 1;
    m_Frame = o;
    m_Frame.right = static_cast<std::int16_t>(m_Frame.right - 1);
    m_FrameWidth = Narrow(o.GetWidth());
    m_FrameHeight = Narrow(o.GetHeight());

    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 1;
    VQCPageList& pages = engine->GetOpenPages();
    // The first open page with a scrolling panel of this id wins; a panel of another type casts to
    // null and the search goes on. The loop relies on Unlink having left m_Panel null.
    for (VQCPage* page = pages.First(); page != nullptr && m_Panel == nullptr; page = pages.Next(page))
        m_Panel = dynamic_cast<VQCScrollyPanel*>(page->FindPanel(m_PanelId));
    if (m_Panel == nullptr) return 1;
    ReadPanel(true);
    // Linked even when the content fits, so that a panel that goes first is never reached.
    if (auto* previous = dynamic_cast<VQCScrollLocator*>(m_Panel->GetLocator()); previous != nullptr && previous != this)
        previous->UnlinkPanel();
    m_Panel->SetLocator(this);
    return 1;
}

std::int16_t VQCLocator::SetScrollPosition(std::int32_t x, std::int32_t y, std::int16_t redraw) {
    if (m_Fits == 0) {
        const VQCRect& o = GetObjectRect();
        // An unchanged coordinate is skipped because the round trip loses pixels. With a width of
        // 101 and a content of 150, a frame dragged to offset 33 scrolls to 33 * 150 / 100 = 49,
        // which would map back to 49 * 100 / 150 = 32.
        if (x != m_LastX) {
            m_Frame.left = Narrow(static_cast<std::int64_t>(x) * (o.GetWidth() - 1) / m_ContentWidth + o.left);
            m_LastX = Narrow(x);
        }
        m_Frame.right = static_cast<std::int16_t>(m_Frame.left + m_FrameWidth);
        if (y != m_LastY) {
            m_Frame.top = Narrow(static_cast<std::int64_t>(y) * o.GetHeight() / m_ContentHeight + o.top);
            m_LastY = Narrow(y);
        }
        m_Frame.bottom = static_cast<std::int16_t>(m_Frame.top + m_FrameHeight);
    }
    return redraw != 0 ? RedrawSelf() : redraw;
}

std::int16_t VQCLocator::ApplyToPanel() {
    if (m_Panel == nullptr || m_Fits != 0) return 0;
    if (m_State == kDragging) {
        const VQCRect& o = GetObjectRect();
        // The reverse of the mapping in SetScrollPosition. The divisors are above zero here
        // because ReadPanel counts a picture too small to divide by as fitting.
        m_LastX = Narrow(static_cast<std::int64_t>(m_Frame.left - o.left) * m_ContentWidth / (o.GetWidth() - 1));
        m_LastY = Narrow(static_cast<std::int64_t>(m_Frame.top - o.top) * m_ContentHeight / o.GetHeight());
        // With NoRefresh the panel scrolls only at the release.
        if (TestFlags(kObjNoRefresh) != 0) return 1;
    }
    // Outside a drag the stored position is sent as it stands, without being worked out from the
    // frame again.
    return m_Panel->ScrollTo(m_LastX, m_LastY, 1);
}

std::int16_t VQCLocator::Refresh(std::int16_t reset) {
    if (m_Panel == nullptr) return 0;
    const bool wasFitting = m_Fits != 0;
    // Taken before ReadPanel, which puts the frame back at the top-left corner and the stored
    // position at 0. That reset is what remains when `reset` is set or the content fitted before.
    const VQCPoint centre((m_Frame.left + m_Frame.right) / 2, (m_Frame.top + m_Frame.bottom) / 2);
    ReadPanel(false);
    if (!wasFitting && reset == 0 && m_Fits == 0) {
        // The frame keeps its centre.
        const VQCRect& o = GetObjectRect();
        MoveFrameTo(std::max<std::int32_t>(centre.x - m_FrameWidth / 2, o.left),
                    std::max<std::int32_t>(centre.y - m_FrameHeight / 2, o.top));
        // ApplyToPanel below sends these when no drag is under way, so they must match the frame
        // just placed.
        m_LastX = Narrow(static_cast<std::int64_t>(m_Frame.left - o.left) * m_ContentWidth / o.GetWidth());
        m_LastY = Narrow(static_cast<std::int64_t>(m_Frame.top - o.top) * m_ContentHeight / o.GetHeight());
    }
    ApplyToPanel();
    return RedrawSelf();
}

// Moves the frame without changing its size; keeping it inside the picture is up to the caller.
void VQCLocator::MoveFrameTo(std::int32_t left, std::int32_t top) {
    m_Frame.left = Narrow(left);
    m_Frame.top = Narrow(top);
    m_Frame.right = static_cast<std::int16_t>(m_Frame.left + m_FrameWidth);
    m_Frame.bottom = static_cast<std::int16_t>(m_Frame.top + m_FrameHeight);
}

std::int16_t VQCLocator::OnMouseDown(const VQCPoint& point) {
    if (GetVisible() == 0 || m_Fits != 0) return 1;
    StopMedia(0, VQRes::ALL);
    m_State = kIdle;
    // Captured even for a press outside the frame; OnClick gives the capture back in either case.
    if (VQCGraphic* owner = GetOwnerPanel()) owner->CaptureObject(this);
    if (m_Frame.Contains(point) != 0) {
        m_State = kDragging;
        // Keeps the grabbed spot under the cursor: a press at 42 on a frame whose left is 30
        // stores 12, and moving to 60 puts the left at 48.
        m_DragOffset = VQCPoint(point.x - m_Frame.left, point.y - m_Frame.top);
    } else {
        // A press outside the frame does not move it.
        m_DragOffset = VQCPoint(0, 0);
    }
    return 1;
}

std::int16_t VQCLocator::SetObjectCursor(const VQCPoint& point) {
    if (GetVisible() == 0) return 1;
    if (m_Fits != 0) return VQCScrollLocator::SetObjectCursor(point);
    if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(GetCursorName().GetText());
    // The capture is tested as well as the state, because OnClick with a nonzero flag releases the
    // capture but leaves m_State alone.
    if (IsCaptured() == 0 || m_State != kDragging) return 1;
    const VQCRect& o = GetObjectRect();
    std::int32_t top = point.y - m_DragOffset.y;
    std::int32_t left = point.x - m_DragOffset.x;
    // The upper limit comes first so that the picture's top and left win when the frame is the
    // larger: with a picture from 0 to 100 and a frame 150 long, the limit gives -50 and the
    // maximum brings it back to 0.
    top = std::max<std::int32_t>(std::min<std::int32_t>(top, o.bottom - m_FrameHeight), o.top);
    left = std::max<std::int32_t>(std::min<std::int32_t>(left, o.right - m_FrameWidth), o.left);
    // Pushing on against an edge gives the same clamped position and costs neither a redraw nor a
    // scroll.
    if (left == m_Frame.left && top == m_Frame.top) return 1;
    MoveFrameTo(left, top);
    // The panel follows live unless NoRefresh.
    if (RedrawSelf() != 0) ApplyToPanel();
    return 1;
}

std::int16_t VQCLocator::OnClick(const VQCPoint&, std::int16_t flag) {
    if (GetVisible() == 0) return 1;
    if (IsCaptured() != 0)
        if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
    if (flag != 0 || m_Fits != 0) return 1;
    // A click without a drag does nothing.
    if (m_State != kDragging && TestFlags(kObjNoRefresh) == 0) return 1;
    // Must come before ApplyToPanel: in the idle state it sends the position stored during the
    // drag, while in the dragging state NoRefresh would make it return without scrolling.
    m_State = kIdle;
    if (RedrawSelf() != 0) ApplyToPanel();
    return 1;
}

std::int16_t VQCLocator::Draw(VQCPort* surface, const VQCRect&) {
    if (GetVisible() == 0) return 1;
    // Without a surface it makes one of its own, draws once through it and deletes it again.
    if (surface == nullptr) {
        VQCPort* own = CreateSurface();
        if (own == nullptr) return 0;
        const std::int16_t result = Draw(own, GetObjectRect());
        DeleteSurface(own);
        return result;
    }
    if (DrawImage(surface, nullptr, m_Picture, 0) == 0 || surface->GetHDC() == nullptr) return 0;
    // The colours follow the capture, not m_State, so a press beside the frame shows the dragging
    // colours too.
    const bool dragging = IsCaptured() != 0;
    // Outline draws straight on the device context, so the frame is mapped to device coordinates
    // first and the insets below are device pixels.
    const VQCRect frame = surface->GetState().m_LogicalToDevice.MapRect(m_Frame);
    VQCRect inner2 = frame;
    inner2.Inflate(-2, -2);
    VQCRect inner1 = frame;
    inner1.Inflate(-1, -1);
    VQCClipScope clip(*surface);
    const win::HDC dc = surface->GetHDC();
    const win::COLORREF outer = dragging ? kDragOuter : kIdleOuter;
    const win::COLORREF inner = dragging ? kDragInner : kIdleInner;
    // Three nested lines: the outer colour at the frame and two pixels in, the inner colour
    // between them.
    if (!Outline(dc, frame, outer) || !Outline(dc, inner2, outer) || !Outline(dc, inner1, inner)) return 0;
    return 1;
}
