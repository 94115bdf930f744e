/*
 * Makes, places, paints, moves and closes popup windows. CreateWindow and Reparent both build
 * through MakeWindow, where GetInitialRect yields an area in screen coordinates and may store a
 * position relative to it in the page definition; the window goes at the sum of the two. The
 * caption height and shadow width enlarge the window beyond the page, and painting and hit testing
 * use the same two values to find those strips. Closing happens in the destructors, the derived
 * one first.
 */
#include "engine/VQCPopupPage.h"

#include <algorithm>
#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCTemplateStore.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCWindowPort.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCZoomBox.h"

namespace {

constexpr std::int32_t kMinCloseBox = 12;
// Leaves out kFollowParent (0x1000) and kFollowMainWindow (0x2000), so a template that only
// follows counts as having no placement: 0x1002 gives 0x0002, while 0x1000 gives 0.
constexpr std::uint16_t kPlacementBits = 0x0FFF;

// Floor division by two, as the placement wants for negative spans too.
int HalfDown(int value) { return value >= 0 ? value / 2 : -((-value + 1) / 2); }

VQCRect ClientOnScreen(win::HWND window, std::int32_t captionHeight) {
    win::RECT client{};
    win::GetClientRect(window, &client);
    VQCRect r(client);
    r.ClientToScreen(window);
    r.top = static_cast<std::int16_t>(r.top + captionHeight);
    return r;
}

// A rectangle with a pen and brush of the given colours; the previous objects come back.
void FilledRect(win::HDC dc, int l, int t, int r, int b, win::COLORREF pen, win::COLORREF fill) {
    win::HPEN p = win::CreatePen(win::PS_SOLID, 1, pen);
    win::HBRUSH brush = win::CreateSolidBrush(fill);
    win::HGDIOBJ oldPen = p != nullptr ? win::SelectObject(dc, p) : nullptr;
    win::HGDIOBJ oldBrush = brush != nullptr ? win::SelectObject(dc, brush) : nullptr;
    win::Rectangle(dc, l, t, r, b);
    if (oldBrush != nullptr) win::SelectObject(dc, oldBrush);
    if (oldPen != nullptr) win::SelectObject(dc, oldPen);
    // Deleted only after the old objects are back in the DC, since GDI does not delete a pen or
    // brush that is still selected.
    if (brush != nullptr) win::DeleteObject(brush);
    if (p != nullptr) win::DeleteObject(p);
}

}  // namespace

std::int16_t VQCPageCloser::Close(win::HWND window, std::int32_t effect, const VQCPoint& zoomPoint) {
    return VQClosePageWindow(window, effect, &zoomPoint);
}

VQCPopupPage::VQCPopupPage()
    : m_Style(static_cast<std::int32_t>(win::WS_POPUP)), m_Closer(new (std::nothrow) VQCPageCloser) {}

VQCPopupPage::~VQCPopupPage() {
    VQCEngine* engine = VQGetEngine();
    CloseChildPagesOfType(1);
    if (engine != nullptr) {
        if (VQCPageDefinition* definition = GetPageDefinition())
            if (VQCPanel* first = definition->GetPanels().First()) {
                // Redraw stays frozen while the panels' child pages close, and is released only if
                // it was not frozen before, so an outer freeze stays in force.
                const std::int16_t wasFrozen = engine->IsRedrawFrozen();
                engine->FreezeRedraw();
                std::int16_t closed = 0;
                first->CloseChildPages(&closed, 1);
                if (wasFrozen == 0) engine->UnfreezeRedraw();
            }
        VQCPage* parent = GetParentPage();
        const bool parentOpen = parent != nullptr && parent != this && engine->IsPageWindowOpen(parent) != 0;
        // Focus is handed to the parent while this window still exists. A quiet close, or a popup
        // that does not take the activation, leaves the focus where it is.
        if (parentOpen && IsQuietClose() == 0 && m_NoActivate == 0) {
            engine->SetFocusPage(parent);
            if (parent->GetHwnd() != nullptr) win::SetFocus(parent->GetHwnd());
        }
        const win::HWND window = GetHwnd();
        VQCTemplateStore* store = engine->GetTemplateStore();
        if (window != nullptr && win::IsWindow(window)) {
            if (engine->IsRedrawFrozen() != 0 && store != nullptr && store->GetPopupCloseSwitch() != 0)
                win::DestroyWindow(window);
            else if (m_Closer)
                m_Closer->Close(window, GetPageDefinition() != nullptr ? GetPageDefinition()->GetOpenEffect() : 0,
                                m_ZoomPoint);
            else
                win::DestroyWindow(window);
        }
        SetHwnd(nullptr);
        if (parentOpen) engine->SetActivePage(parent);
    } else {
        DestroyOwnWindow();
    }
    m_Closer.reset();
}

VQCTemplate* VQCPopupPage::GetTemplate() const {
    return GetPageDefinition() != nullptr ? GetPageDefinition()->GetTemplate() : nullptr;
}

std::int32_t VQCPopupPage::GetShadowWidth() const {
    const VQCTemplate* t = GetTemplate();
    return t != nullptr && t->m_FlagWord > 0 ? t->m_FlagWord : 0;
}

std::int16_t VQCPopupPage::Init(VQCPageDefinition* definition) {
    TakeDefinition(definition);
    if (VQCTemplate* t = GetTemplate()) {
        m_NoActivate = t->m_PageWords[0];
        SetKeepOpenWord(t->m_PageWords[1]);
        SetPersistentWord(t->m_PageWords[2]);
        SetPopupWord(t->m_PageWords[3]);
        SetTemplateWords(t->m_PageWords[4], t->m_PageWords[5]);
    }
    if (IsPopup() != 0) SetPersistent();
    return 1;
}

win::HDC VQCPopupPage::GetDC() {
    win::HDC dc = VQCPage::GetDC();
    // Shifts the origin so that page coordinate y = 0 falls just under the caption: with a caption
    // height of 19 it maps to client row 19.
    if (dc != nullptr) win::SetWindowOrgEx(dc, 0, -GetCaptionHeight(), nullptr);
    return dc;
}

// One less than the stored height, because the bar's bottom outline shares a row with the top of
// the page: a stored 20 gives 19, while 0 and 1 both give 0.
std::int32_t VQCPopupPage::GetCaptionHeight() { return std::max<std::int32_t>(m_CaptionHeight - 1, 0); }

// The placement bits choose the area, and the position in it comes from centring or else from the
// popup point. A fixed template position returns before the bits are looked at, so it is relative
// to the page screen rectangle. When nothing applies, the definition keeps the position it had.
void VQCPopupPage::GetInitialRect(const VQCSize& pageSize, VQCRect& area) {
    VQGetPageScreenRect(area);
    VQCPageDefinition* definition = GetPageDefinition();
    VQCTemplate* t = GetTemplate();
    VQCEngine* engine = VQGetEngine();
    if (definition == nullptr || t == nullptr || engine == nullptr) return;
    if (t->m_PositionFlag != 0) {
        definition->SetPosition(t->m_Position);
        return;
    }
    const std::uint16_t bits = t->m_Value3 & kPlacementBits;
    if (bits != 0) {
        VQCPage* taken = nullptr;
        VQCPageList& open = engine->GetOpenPages();
        if ((bits & kPlaceAtAnchorTemplate) != 0) {
            // The last open page is passed over; the search goes backwards from the one before it,
            // so the match nearest the end wins.
            VQCPage* top = open.Last();
            for (VQCPage* p = top != nullptr ? open.Prev(top) : nullptr; p != nullptr; p = open.Prev(p))
                if (p->GetPageDefinition() != nullptr && p->GetPageDefinition()->GetTemplateId() == t->m_AnchorTemplateId) {
                    taken = p;
                    break;
                }
        }
        // An anchor template that was not found falls back to the parent, and without a parent to
        // the first open page.
        if (taken == nullptr && (bits & (kPlaceAtParent | kPlaceAtAnchorTemplate)) != 0) taken = GetParentPage();
        if (taken == nullptr) taken = open.First();
        if (taken != nullptr && taken->GetHwnd() != nullptr)
            area = ClientOnScreen(taken->GetHwnd(), taken->GetCaptionHeight());
        if ((bits & kPlaceAtAnchorPanel) != 0 && taken != nullptr && taken->GetPageDefinition() != nullptr &&
            engine->GetTemplateStore() != nullptr) {
            const VQCPanelDef* anchor = engine->GetTemplateStore()->FindPanelDef(
                taken->GetPageDefinition()->GetTemplateId(), t->m_AnchorPanelId, 0);
            if (anchor != nullptr) {
                VQCSize size = anchor->m_Size;
                if (size.width == 0 || size.height == 0)
                    if (VQCPanel* panel = taken->FindPanel(t->m_AnchorPanelId)) size = panel->GetRect().GetSize();
                const int left = area.left + anchor->m_Position.x;
                const int top = area.top + anchor->m_Position.y;
                // The anchor's position is relative to the page's area: area left 100, panel x 30
                // and width 50 give 130 to 180.
                area.Set(left, top, left + size.width, top + size.height);
            }
        }
    }
    if (t->m_Value1 != 0 || t->m_RectFlag != 0) {
        if (t->m_RectFlag != 0) {
            VQCRect r = t->m_Rect;
            r.Offset(area.left, area.top);
            area = r;
        }
        // The offset from the area's corner that centres the page: an area 640 wide and a page 200
        // wide give 220. A page that is too large overhangs on both sides, so 101 and 200 give -99
        // and, rounded down, -50.
        definition->SetPosition(VQCPoint(HalfDown(area.GetWidth() - pageSize.width),
                                         HalfDown(area.GetHeight() - pageSize.height - GetCaptionHeight())));
        return;
    }
    // (0, 0) stands for no popup point and leaves the definition's position alone.
    const VQCPoint popupPoint = GetPopupPoint();
    if (popupPoint.x != 0 || popupPoint.y != 0) definition->SetPosition(popupPoint);
}

void VQCPopupPage::AdjustPlacement(VQCRect&, VQCPoint&, VQCSize&) {}

win::HWND VQCPopupPage::MakeWindow(win::HWND owner) {
    VQCPageDefinition* definition = GetPageDefinition();
    if (definition == nullptr) return nullptr;
    VQCSize size;
    GetPageSize(size);
    VQCRect area;
    // Has to run before the position is read, since it may store a new one in the definition.
    GetInitialRect(size, area);
    VQCPoint position = definition->GetPosition();
    AdjustPlacement(area, position, size);
    definition->SetPosition(position);
    const std::int32_t shadow = GetShadowWidth();
    win::POINT at{position.x + area.left, position.y + area.top};
    // A child window is placed in its owner's client coordinates.
    if ((m_Style & static_cast<std::int32_t>(win::WS_CHILD)) != 0 && owner != nullptr) win::ScreenToClient(owner, &at);
    // Caption and shadow are added to the page size: 200 by 100 with caption 19 and shadow 4 makes
    // a window of 204 by 123.
    return VQOpenPageWindow("", at.x, at.y, size.width + shadow, size.height + GetCaptionHeight() + shadow, owner,
                            definition->GetOpenEffect(), &m_ZoomPoint, m_Style);
}

std::int16_t VQCPopupPage::CreateWindow() {
    SetWindowFailed(0);
    if (RealizePanels() == 0) return 0;
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    // Set before MakeWindow, which needs the caption height for both the centring and the window
    // size. A value 4 of zero adds no caption; a caption of 8 still gets a close box 12 wide.
    if (VQCTemplate* t = GetTemplate(); t != nullptr && t->m_Value4 != 0) {
        m_CaptionHeight = t->m_Value4;
        m_CloseBoxWidth = std::max(m_CaptionHeight, kMinCloseBox);
    }
    VQCPage* parent = GetParentPage();
    if (parent != nullptr && engine->IsPageOpen(parent) != 0 && parent->GetHwnd() != nullptr)
        SetPageRect(ClientOnScreen(parent->GetHwnd(), 0));
    VQCPage* active = engine->GetActivePage();
    const win::HWND owner = active != nullptr && active->GetHwnd() != nullptr ? active->GetHwnd() : VQGetMainWindow();
    const win::HWND window = MakeWindow(owner);
    if (window == nullptr) {
        SetWindowFailed(1);
        return 0;
    }
    SetHwnd(window);
    engine->SetActivePage(this);
    // A page that is not a popup takes over the listed popups: each becomes its child, and
    // Reparent makes its window again under this one, which needs the handle set above.
    if (IsPopup() == 0) {
        VQCPopupList& popups = engine->GetPopupPages();
        for (VQCPage* p = popups.First(); p != nullptr;) {
            VQCPage* next = popups.Next(p);
            AddChildPage(p);
            engine->GetHeldPages().RemoveItem(p);
            if (VQCPage* old = p->GetParentPage(); old != nullptr && old != this) old->RemoveChildPage(p);
            if (auto* popup = dynamic_cast<VQCPopupPage*>(p)) popup->Reparent(this);
            p = next;
        }
    }
    if (CanActivate() != 0) {
        VQCPage* previous = engine->SetFocusPage(this);
        if (previous != nullptr && previous != this && engine->IsPageOpen(previous) != 0 &&
            previous->GetCaptionHeight() > 0 && previous->GetHwnd() != nullptr) {
            // The page that lost the focus repaints its caption, where PaintCaption now picks the
            // inactive colour. The width of 32000 only has to exceed that of the window; Windows
            // clips the rest.
            win::RECT strip{0, 0, 32000, previous->GetCaptionHeight() - 1};
            win::InvalidateRect(previous->GetHwnd(), &strip, win::FALSE);
        }
        win::SetFocus(window);
    }
    // A popup that cannot be activated does not take the activation from its owner either.
    win::ShowWindow(window, CanActivate() != 0 ? win::SW_SHOW : win::SW_SHOWNA);
    return 1;
}

std::int16_t VQCPopupPage::Reparent(VQCPage* parent) {
    SetParentPage(parent);
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    // The move runs without effects; the user's own no-transitions option comes back after.
    const std::int16_t noTransitions = engine->GetNoTransitions();
    engine->SetEffectsFlag();
    const win::HWND owner = parent != nullptr && parent->GetHwnd() != nullptr ? parent->GetHwnd() : VQGetMainWindow();
    // The new window is made before the old one is touched, so a failure leaves the old one in
    // place. MakeWindow also works out the placement again and stores it in the definition.
    const win::HWND window = MakeWindow(owner);
    if (noTransitions == 0) engine->ClearEffectsFlag();
    if (window == nullptr) return 0;
    const win::HWND old = GetHwnd();
    if (old != nullptr && win::IsWindow(old)) {
        // The new window takes over the old one's bounds, so a popup the user has dragged stays
        // where it is instead of going back to its computed place.
        win::RECT bounds{};
        win::GetWindowRect(old, &bounds);
        win::POINT at{bounds.left, bounds.top};
        if ((m_Style & static_cast<std::int32_t>(win::WS_CHILD)) != 0) win::ScreenToClient(owner, &at);
        win::MoveWindow(window, at.x, at.y, bounds.right - bounds.left, bounds.bottom - bounds.top, win::FALSE);
    }
    // Shown before the old window is destroyed, so the popup does not vanish in between, and
    // without taking the activation.
    win::ShowWindow(window, win::SW_SHOWNA);
    if (old != nullptr && win::IsWindow(old)) win::DestroyWindow(old);
    SetHwnd(window);
    return 1;
}

std::int16_t VQCPopupPage::Paint(VQCPort* surface) {
    win::RECT update{};
    // Read before OnPaint, since painting may validate the window and empty the update rectangle.
    const bool hadUpdate = GetHwnd() != nullptr && win::GetUpdateRect(GetHwnd(), &update, win::FALSE) != 0;
    if (OnPaint(surface, 1) == 0) return 0;
    if (PaintCaption() == 0) return 0;
    if (hadUpdate && GetShadowWidth() != 0) {
        const VQCRect damaged(update);
        for (std::int16_t band : {std::int16_t{0}, std::int16_t{1}})
            if (ShadowBand(band).Intersects(damaged) != 0) DrawShadow(band);
    }
    if (IsFirstPaintPending() != 0) {
        if (PostFirstPaint() == 0) return 0;
        win::SetWindowPos(GetHwnd(), nullptr, 0, 0, 0, 0,
                          win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOACTIVATE);
    }
    return 1;
}

std::int16_t VQCPopupPage::PaintCaption() {
    const win::HWND window = GetHwnd();
    if (m_CaptionHeight == 0 || window == nullptr) return 1;
    VQCEngine* engine = VQGetEngine();
    // The bar looks active only while this page has the engine's focus and its window is enabled,
    // so disabling the window also greys its claim to be active.
    const bool active = engine != nullptr && engine->GetFocusPage() == this && win::IsWindowEnabled(window);
    const win::COLORREF colour = active ? GetActiveCaptionColour() : GetInactiveCaptionColour();
    // The plain window DC is used, not this class's GetDC, whose origin lies below the caption.
    win::HDC dc = win::GetDC(window);
    if (dc == nullptr) return 1;
    win::RECT client{};
    win::GetClientRect(window, &client);
    const int h = GetCaptionHeight();
    const int shadow = GetShadowWidth();
    // The bar, outlined with the DC's pen.
    win::HBRUSH bar = win::CreateSolidBrush(colour);
    win::HGDIOBJ oldBrush = bar != nullptr ? win::SelectObject(dc, bar) : nullptr;
    // GDI leaves out the right and bottom edges, so a stored height of 20 (h = 19) fills rows 0 to
    // 19, and a client 300 wide with a shadow of 4 ends at column 295.
    win::Rectangle(dc, m_CloseBoxWidth - 1, 0, client.right - shadow, h + 1);
    if (oldBrush != nullptr) win::SelectObject(dc, oldBrush);
    if (bar != nullptr) win::DeleteObject(bar);
    // The close box with its bar.
    FilledRect(dc, 1, 1, h + 4, h, win::GetSysColor(win::COLOR_WINDOWFRAME), win::PALETTERGB(192, 192, 192));
    // A grey rectangle with a white, black-edged one laid over it, one pixel up and to the left,
    // so that grey shows at the right and bottom. With h = 19 the grey starts at (4, 10) and the
    // white at (3, 9).
    if (h > 4) {
        const int top = 1 + (h - 1) / 2;
        const int left = 1 + 3;
        const int right = h + 4 - 1;
        const win::COLORREF grey = win::PALETTERGB(128, 128, 128);
        FilledRect(dc, left, top, right, top + 3, grey, grey);
        FilledRect(dc, left - 1, top - 1, right - 1, top + 2, win::PALETTERGB(0, 0, 0), win::PALETTERGB(255, 255, 255));
    }
    win::ReleaseDC(window, dc);
    return 1;
}

std::int32_t VQCPopupPage::HitTest(const VQCPoint& screenPoint) {
    const win::HWND window = GetHwnd();
    if (window == nullptr) return 0;
    win::RECT bounds{};
    win::GetWindowRect(window, &bounds);
    const VQCRect w(bounds);
    const int x = screenPoint.x;
    const int y = screenPoint.y;
    const std::int32_t shadow = GetShadowWidth();
    const bool inside = x >= w.left && x < w.right && y >= w.top && y < w.bottom;
    // The shadow answers as the system menu only when the page closes with its parent: with the
    // right edge at 300 and a shadow of 4, that is x from 296 to 299.
    if (shadow != 0 && inside && (x >= w.right - shadow || y >= w.bottom - shadow) && ClosesWithParent() != 0)
        return static_cast<std::int32_t>(win::HTSYSMENU);
    if (m_CaptionHeight == 0 || x < w.left) return static_cast<std::int32_t>(win::HTCLIENT);
    if (y >= w.top && y < w.top + GetCaptionHeight())
        return static_cast<std::int32_t>(x < w.left + m_CloseBoxWidth ? win::HTSYSMENU : win::HTCAPTION);
    return static_cast<std::int32_t>(win::HTCLIENT);
}

std::int16_t VQCPopupPage::OnMove(win::HWND moved) {
    VQCEngine* engine = VQGetEngine();
    const win::HWND window = GetHwnd();
    const win::HWND main = VQGetMainWindow();
    VQCTemplate* t = GetTemplate();
    if (engine == nullptr || window == nullptr || t == nullptr) return 1;
    win::RECT own{};
    win::GetWindowRect(window, &own);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    VQCPage* parent = GetParentPage();
    if (moved == main) {
        if ((t->m_Value3 & kFollowMainWindow) != 0 && main != nullptr) {
            win::RECT m{};
            win::GetWindowRect(main, &m);
            const VQCPoint at = GetPageDefinition()->GetPosition();
            win::MoveWindow(window, m.left + at.x, m.top + at.y + engine->GetCaptionHeight(), width, height, win::TRUE);
        }
        if (parent != nullptr && parent->GetHwnd() == main && (t->m_Value3 & kFollowParent) != 0 && main != nullptr) {
            const VQCRect now = ClientOnScreen(main, 0);
            // GetRect is where the parent was last recorded, and the popup shifts by the
            // difference: before 100, now 130 and own left 200 give 230. The new place is stored
            // afterwards, so the same shift is not applied twice.
            const VQCRect before = GetRect();
            win::MoveWindow(window, own.left + now.left - before.left, own.top + now.top - before.top, width, height,
                            win::TRUE);
            SetPageRect(now);
        }
        return 1;
    }
    // This page's own window moved: its following children move with it.
    VQCPageList& children = GetChildPages();
    if (VQCPage* first = children.First()) {
        const int dx = own.left - first->GetRect().left;
        const int dy = own.top - first->GetRect().top;
        for (VQCPage* child = first; child != nullptr; child = children.Next(child)) {
            auto* popup = dynamic_cast<VQCPopupPage*>(child);
            VQCTemplate* ct = popup != nullptr ? popup->GetTemplate() : nullptr;
            if (popup == nullptr || ct == nullptr || (ct->m_Value3 & kFollowParent) == 0 || child->GetHwnd() == nullptr)
                continue;
            win::RECT c{};
            win::GetWindowRect(child->GetHwnd(), &c);
            win::MoveWindow(child->GetHwnd(), c.left + dx, c.top + dy, c.right - c.left, c.bottom - c.top, win::TRUE);
            popup->SetPageRect(ClientOnScreen(window, 0));
        }
    }
    if (parent != nullptr && parent->GetHwnd() != nullptr && parent->GetHwnd() != main) {
        win::RECT p{};
        win::GetWindowRect(parent->GetHwnd(), &p);
        SetPageRect(VQCRect(p));
    }
    // The shadow is a picture of what lies beneath the window, so it is out of date after a move.
    if (GetShadowWidth() != 0) {
        DrawShadow(0);
        DrawShadow(1);
    }
    if (VQCPage* focus = engine->GetFocusPage(); focus != nullptr && focus->GetHwnd() != nullptr)
        win::SetFocus(focus->GetHwnd());
    return 1;
}

std::int16_t VQCPopupPage::OpenPopup() {
    FireEvent(VQEvt::on_preopen, VQPg::POPUP_PAGE.GetValue());
    const std::int16_t result = OpenPanels();
    FireEvent(VQEvt::on_open, VQPg::POPUP_PAGE.GetValue());
    return result;
}

std::int16_t VQCPopupPage::Open() { return OpenPopup(); }

win::COLORREF VQCPopupPage::GetActiveCaptionColour() { return win::GetSysColor(win::COLOR_ACTIVECAPTION); }
win::COLORREF VQCPopupPage::GetInactiveCaptionColour() { return win::GetSysColor(win::COLOR_INACTIVECAPTION); }

VQCPoint VQCPopupPage::GetPopupPoint() {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->GetPopupPoint() : VQCPoint();
}

VQCRect VQCPopupPage::ShadowBand(std::int16_t band) {
    win::RECT client{};
    if (GetHwnd() != nullptr) win::GetClientRect(GetHwnd(), &client);
    const int s = GetShadowWidth();
    // The right band takes the shared corner and the bottom one stops short of it, so the two do
    // not overlap. A client of 200 by 100 with a shadow of 4 gives (196, 0) to (200, 100) and (0,
    // 96) to (196, 100).
    if (band == 0) return VQCRect(client.right - s, 0, client.right, client.bottom);
    return VQCRect(0, client.bottom - s, client.right - s, client.bottom);
}

// Paints the pages beneath the band into an offscreen port, passes the pixels through the remap
// table and copies the result to the window. Starting from freshly painted pages keeps repeated
// calls from remapping their own output.
std::int16_t VQCPopupPage::DrawShadow(std::int16_t band) {
    VQCEngine* engine = VQGetEngine();
    const win::HWND window = GetHwnd();
    if (engine == nullptr || window == nullptr || GetShadowWidth() == 0) return 0;
    const std::int16_t* table = engine->BuildRemapTable();
    if (table == nullptr) return 0;
    const VQCRect bandRect = ShadowBand(band);
    if (bandRect.IsEmpty() != 0) return 1;
    VQCOffscreenPort port(bandRect.GetWidth(), bandRect.GetHeight());
    if (port.HasBitmap() == 0) return 0;
    const VQCRect device = port.GetState().m_DeviceRect;
    VQCRect onScreen = bandRect;
    onScreen.ClientToScreen(window);
    // What lies under the band: every page but the popups.
    for (VQCPageList* list : {static_cast<VQCPageList*>(&engine->GetOpenPages()),
                              static_cast<VQCPageList*>(&engine->GetPopupPages())}) {
        for (VQCPage* p = list->First(); p != nullptr; p = list->Next(p)) {
            if (p->IsPopup() != 0 || p == this || p->GetHwnd() == nullptr) continue;
            // The same screen band in the page's client coordinates; the bounds map it onto the
            // whole port. Pages are painted in list order, so later ones cover earlier ones.
            VQCRect there = onScreen;
            there.ScreenToClient(p->GetHwnd());
            port.SetBounds(device, there);
            p->PaintInto(&port, there, 0);
        }
    }
    // Back to the port's own coordinates, in which Remap and the copy are given their source
    // rectangle.
    port.SetBounds(device, device);
    port.Remap(device, table);
    VQCWindowPort screen(window, 0, 0);
    return screen.CopyFrom(&port, &device, &bandRect, 0);
}

// --- the popup keywords ---------------------------------------------------------------------

VQCPopupKindsPage::~VQCPopupKindsPage() {
    VQCEngine* engine = VQGetEngine();
    // Open effect 1 is replaced by 0 here because ~VQCPopupPage, which runs after this body,
    // passes the definition's effect to the closer.
    if (VQCPageDefinition* definition = GetPageDefinition())
        if (definition->GetOpenEffect() == 1) definition->SetOpenEffect(0);
    if (engine != nullptr && engine->GetTitleContext() != nullptr) engine->GetTitleContext()->PlayCloseSoundAndWait(this);
    if (VQCPage* parent = GetParentPage(); parent != nullptr && parent != this && engine != nullptr &&
                                           engine->IsPageOpen(parent) != 0 && parent->GetHwnd() != nullptr)
        win::InvalidateRect(parent->GetHwnd(), nullptr, win::FALSE);
}

std::int16_t VQCPopupKindsPage::OnActivate() {
    if (GetHwnd() != nullptr) {
        // UpdateWindow has the window painted at once, so the caption colour changes without
        // waiting for the message queue.
        win::InvalidateRect(GetHwnd(), nullptr, win::FALSE);
        win::UpdateWindow(GetHwnd());
    }
    return 1;
}
