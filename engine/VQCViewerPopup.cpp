/*
 * Runs a popup that is dragged over a map panel of its parent page while its own scrolling panel
 * shows the matching spot at another scale. CreateWindow links the two panels and works out the
 * scale, limits and margins that the later methods rely on. A press starts the drag, each move
 * shifts the window and has UpdateView scroll the panel to the spot under the window's centre, and
 * the release can settle the window within the unwidened limits. Window and map positions are
 * compared in screen pixels, while m_DragStart and the drag rectangles are in client coordinates.
 */
#include "engine/VQCViewerPopup.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCScrollyPanel.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"

namespace {

// How far the view may overhang the map on one side: extent × (r − 1) / (2r) for the scale r,
// cut to whole pixels towards zero.
int Overhang(int viewExtent, std::int32_t view, std::int32_t map) {
    // A view 200 wide with a picture 3000 wide over a map 1000 wide has r = 3 and may overhang by
    // 200 × 2 / 6 = 66. Its centre is then 34 pixels inside the map edge, about half of the 67 map
    // pixels the view shows, so the picture's edge meets the view's edge.
    const double r = static_cast<double>(view) / static_cast<double>(map);
    return static_cast<int>(static_cast<double>(viewExtent) * (r - 1.0) / (2.0 * r));
}

VQCRect WindowOnScreen(win::HWND window) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    return VQCRect(r);
}

}  // namespace

VQCViewerPopup::VQCViewerPopup()
    : m_NormalCursor("Arrow"),
      m_DragAreaCursor("Arrow"),
      m_DraggingCursor("Null"),
      m_ViewPanelType(VQPnl::ScrollyPanel),
      m_MapPanelType(VQPnl::ScrollyPanel) {}

VQCViewerPopup::~VQCViewerPopup() = default;

void VQCViewerPopup::SetCursorNames(const char* normal, const char* dragArea, const char* dragging) {
    m_NormalCursor = normal;
    m_DragAreaCursor = dragArea;
    m_DraggingCursor = dragging;
}

std::int16_t VQCViewerPopup::Init(VQCPageDefinition* definition) { return VQCPopupPage::Init(definition); }

std::int16_t VQCViewerPopup::CreateWindow() {
    // Linking comes after the window is made because UpdateView needs its position. A failed link
    // is reported as 0, the same as a failed window.
    if (VQCPopupPage::CreateWindow() == 0) return 0;
    return LinkPanels();
}

std::int16_t VQCViewerPopup::LinkPanels() {
    VQCPage* parent = GetParentPage();
    VQCPageDefinition* own = GetPageDefinition();
    if (parent == nullptr || parent->GetPageDefinition() == nullptr || parent->GetHwnd() == nullptr || own == nullptr)
        return 0;
    m_MapPanel = nullptr;
    VQCPanelList& below = parent->GetPageDefinition()->GetPanels();
    for (VQCPanel* p = below.First(); p != nullptr && m_MapPanel == nullptr; p = below.Next(p))
        if (p->GetTypeId() == m_MapPanelType) m_MapPanel = p;
    m_ViewPanel = nullptr;
    VQCPanelList& mine = own->GetPanels();
    // A panel of the right type whose class is not a VQCScrollyPanel leaves the pointer null, and
    // the search goes on to the next panel.
    for (VQCPanel* p = mine.First(); p != nullptr && m_ViewPanel == nullptr; p = mine.Next(p))
        if (p->GetTypeId() == m_ViewPanelType) m_ViewPanel = dynamic_cast<VQCScrollyPanel*>(p);
    // Without both panels, or with an empty extent, there is nothing to scale by.
    if (m_MapPanel == nullptr || m_ViewPanel == nullptr) return 0;
    m_MapExtent = m_MapPanel->GetExtent();
    m_MapRect = m_MapPanel->GetRect();
    // The caption height is added while the rectangle is still in the parent's client coordinates.
    // From the conversion on it is in screen pixels, as UpdateView and the drag limits need it.
    m_MapRect.Offset(0, parent->GetCaptionHeight());
    m_MapRect.ClientToScreen(parent->GetHwnd());
    m_ViewRect = m_ViewPanel->GetRect();
    m_MapWidth = m_MapExtent.width;
    m_MapHeight = m_MapExtent.height;
    m_ViewWidth = m_ViewPanel->GetExtent().width;
    m_ViewHeight = m_ViewPanel->GetExtent().height;
    if (m_MapWidth <= 0 || m_MapHeight <= 0 || m_ViewWidth <= 0 || m_ViewHeight <= 0) return 0;
    m_DragBounds = m_MapRect;
    const int dx = Overhang(m_ViewRect.GetWidth(), m_ViewWidth, m_MapWidth);
    const int dy = Overhang(m_ViewRect.GetHeight(), m_ViewHeight, m_MapHeight);
    m_DragBounds.Inflate(dx, dy);
    VQCSize size;
    GetPageSize(size);
    const VQCRect& view = m_ViewPanel->GetViewRect();
    // Widths of the border around the view: a page of 300 × 200 with the view at (10, 20, 290,
    // 190) gives 10, 20, 10, 10. OnMouseMove widens the drag limits by them.
    m_Margins.Set(view.left, view.top, size.width - view.right, size.height - view.bottom);
    UpdateView();
    return 1;
}

// m_MapPanel may point to a panel that no longer exists, so it is only compared by address and not
// dereferenced. UpdateView calls this before it uses the panel.
bool VQCViewerPopup::MapPanelLinked() const {
    VQCPage* parent = GetParentPage();
    VQCPageDefinition* definition = parent != nullptr ? parent->GetPageDefinition() : nullptr;
    if (definition == nullptr || m_MapPanel == nullptr) return false;
    VQCPanelList& panels = definition->GetPanels();
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p))
        if (p == m_MapPanel) return true;
    return false;
}

std::int16_t VQCViewerPopup::UpdateView() {
    // A map panel that went with a page change is forgotten: the view stays where it is.
    if (!MapPanelLinked()) m_MapPanel = nullptr;
    if (m_ViewPanel == nullptr || m_MapPanel == nullptr || GetHwnd() == nullptr || m_MapWidth <= 0 ||
        m_MapHeight <= 0)
        return 0;
    const VQCRect w = WindowOnScreen(GetHwnd());
    const VQCPoint scroll = m_MapPanel->GetScrollPos();
    // With the map's left edge at 100, no scrolling, a window from 200 to 400 and extents of 3000
    // over 1000, x1 is 300 and x2 is 900, so the centre is 600. Multiplying before dividing keeps
    // the fraction of the scale.
    const std::int32_t x1 = (w.left + scroll.x - m_MapRect.left) * m_ViewWidth / m_MapWidth;
    const std::int32_t y1 = (w.top + scroll.y - m_MapRect.top) * m_ViewHeight / m_MapHeight;
    const std::int32_t x2 = (w.right + scroll.x - m_MapRect.left) * m_ViewWidth / m_MapWidth;
    const std::int32_t y2 = (w.bottom + scroll.y - m_MapRect.top) * m_ViewHeight / m_MapHeight;
    const std::int32_t cx = x1 + (x2 - x1) / 2;
    const std::int32_t cy = y1 + (y2 - y1) / 2;
    // Half the view is taken off so that the centre lands in the middle of the panel: centre 600
    // in a view 180 wide scrolls to 510.
    return m_ViewPanel->ScrollTo(cx - m_ViewRect.GetWidth() / 2, cy - m_ViewRect.GetHeight() / 2, 1);
}

std::int16_t VQCViewerPopup::Refresh() { return Paint(nullptr); }

bool VQCViewerPopup::InDragRect(const VQCPoint& clientPoint) const {
    // With no rectangles set, the whole page can be dragged.
    if (m_DragRects.empty()) return true;
    for (const VQCRect& r : m_DragRects)
        if (r.Contains(clientPoint) != 0) return true;
    return false;
}

void VQCViewerPopup::SetCursorByPosition(const VQCPoint& clientPoint) {
    if (VQCEngine* engine = VQGetEngine())
        engine->SetCursor(InDragRect(clientPoint) ? m_DragAreaCursor.GetText() : m_NormalCursor.GetText());
}

VQCPoint VQCViewerPopup::GetCursorPos() {
    win::POINT pt{};
    win::GetCursorPos(&pt);
    if (GetHwnd() != nullptr) win::ScreenToClient(GetHwnd(), &pt);
    return VQCPoint(pt.x, pt.y);
}

std::int16_t VQCViewerPopup::OnMouseDown(const VQCPoint& point) {
    VQCEngine* engine = VQGetEngine();
    // Only the last page in the open list starts a drag; a press on a page with others above it
    // gets the ordinary handling.
    if (engine == nullptr || engine->GetOpenPages().Last() != this || !InDragRect(point))
        return VQCPage::OnMouseDown(point);
    m_Dragging = 1;
    // Stays fixed for the whole drag. Once the window has followed the cursor, the grabbed point
    // is under it again, so the next difference from this point is the next move in pixels.
    m_DragStart = point;
    engine->SetCapturePage(this);
    engine->SetCursor(m_DraggingCursor.GetText());
    SetCapture(m_ViewPanel);
    return 1;
}

// Shortens the offset so that the moved window stays inside the bounds. With bounds starting at
// 100, a window at 120 and an offset of -50, the window would land at 70, so 30 is given back and
// the offset becomes -20.
bool VQCViewerPopup::ClampOffset(VQCPoint& offset, const VQCRect& bounds) const {
    VQCRect moved = WindowOnScreen(GetHwnd());
    moved.Offset(offset);
    // A target wholly clear of the drag limits is rejected, not clamped, and the offset is left as
    // it was. This test uses m_DragBounds even when the caller passes wider bounds.
    if (moved.Intersects(m_DragBounds) == 0) return false;
    int dx = offset.x;
    int dy = offset.y;
    if (moved.left < bounds.left) dx += bounds.left - moved.left;
    if (moved.right > bounds.right) dx -= moved.right - bounds.right;
    if (moved.top < bounds.top) dy += bounds.top - moved.top;
    if (moved.bottom > bounds.bottom) dy -= moved.bottom - bounds.bottom;
    offset = VQCPoint(dx, dy);
    return true;
}

namespace {

// Moves a window by an offset given in screen pixels.
void MoveWindowBy(win::HWND window, const VQCPoint& offset, win::UINT extraFlags) {
    win::RECT r{};
    win::GetWindowRect(window, &r);
    win::POINT at{r.left + offset.x, r.top + offset.y};
    // SetWindowPos takes parent client coordinates for a child window and screen coordinates
    // otherwise. The style is tested as well because GetParent also returns the owner of a popup
    // window.
    if (win::HWND parent = win::GetParent(window);
        parent != nullptr && (win::GetWindowLongA(window, win::GWL_STYLE) & static_cast<win::LONG>(win::WS_CHILD)) != 0)
        win::ScreenToClient(parent, &at);
    win::SetWindowPos(window, nullptr, at.x, at.y, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE | extraFlags);
}

}  // namespace

std::int16_t VQCViewerPopup::OnMouseMove(const VQCPoint& point) {
    if (m_Dragging == 0) return VQCPage::OnMouseMove(point);
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || GetHwnd() == nullptr) return 1;
    engine->SetCursor(m_DraggingCursor.GetText());
    // Only the latest position counts: pending moves are dropped, everything else is served.
    win::MSG msg{};
    while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        if (msg.message == win::WM_QUIT) {
            // PeekMessage has taken the quit message off the queue; it is posted again so that the
            // outer message loop still sees it and ends.
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == win::WM_MOUSEMOVE) continue;
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
        // A message served here can be the release that ends the drag, or can close this page; the
        // window must not be moved after that.
        if (m_Dragging == 0 || engine->IsPageOpen(this) == 0) return 1;
    }
    // The position is read afresh because the point passed in may be out of date once the queue
    // has been emptied.
    const VQCPoint at = GetCursorPos();
    if (at == m_DragStart) return 1;
    VQCPoint offset(at.x - m_DragStart.x, at.y - m_DragStart.y);
    const VQCRect widened(m_DragBounds.left - m_Margins.left, m_DragBounds.top - m_Margins.top,
                          m_DragBounds.right + m_Margins.right, m_DragBounds.bottom + m_Margins.bottom);
    if (!ClampOffset(offset, widened) || (offset.x == 0 && offset.y == 0)) return 1;
    // Taken before the move: this is the area the pages beneath have to repaint.
    const VQCRect old = WindowOnScreen(GetHwnd());
    // Windows is told not to redraw, and the loop below paints each page directly instead.
    MoveWindowBy(GetHwnd(), offset, win::SWP_NOREDRAW);
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p)) {
        if (p->GetHwnd() == nullptr) continue;
        if (p == this) {
            VQCPanelList& panels = GetPageDefinition()->GetPanels();
            // The view panel is left out because UpdateView scrolls it to its new place after the
            // loop.
            for (VQCPanel* panel = panels.First(); panel != nullptr; panel = panels.Next(panel))
                if (panel != m_ViewPanel) panel->Redraw(nullptr, nullptr, 1);
        } else {
            // Copied anew for each page, since the conversion to that page's client coordinates
            // changes the rectangle in place.
            VQCRect there = old;
            there.ScreenToClient(p->GetHwnd());
            p->PaintInto(nullptr, there, 1);
        }
        // Clears any pending update region, so the area just painted is not painted again by a
        // later paint message.
        win::ValidateRect(p->GetHwnd(), nullptr);
    }
    UpdateView();
    return 1;
}

std::int16_t VQCViewerPopup::OnMouseUp(const VQCPoint& point) {
    if (m_Dragging == 0) return VQCPage::OnMouseUp(point);
    SetCursorByPosition(point);
    m_Dragging = 0;
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) engine->ReleaseCapture();
    StopMedia(0, VQRes::ALL);
    if (m_FinalMove == 0 || GetHwnd() == nullptr) return 1;
    const VQCPoint at = GetCursorPos();
    if (at == m_DragStart) return 1;
    VQCPoint offset(at.x - m_DragStart.x, at.y - m_DragStart.y);
    // The bounds here are without the margins, so a window dragged out by its border is brought
    // further in.
    if (!ClampOffset(offset, m_DragBounds) || (offset.x == 0 && offset.y == 0)) return 1;
    // Unlike during the drag, no flag suppresses redrawing, so Windows marks the uncovered areas
    // for repainting itself.
    MoveWindowBy(GetHwnd(), offset, 0);
    win::UpdateWindow(GetHwnd());
    UpdateView();
    return 1;
}

std::int16_t VQCViewerPopup::Open() {
    const std::int16_t result = OpenPopup();
    VQCEngine* engine = VQGetEngine();
    // Picks the cursor once at opening, so that it suits the place it rests on before the mouse
    // first moves.
    if (engine != nullptr) SetCursorByPosition(engine->GetCursorPoint());
    return result;
}
