/*
 * Keeps the page windows' lists and carries paint, mouse and key calls from a page to the panels
 * of its definition. Points arrive in client coordinates and lose the caption height before they
 * are matched with panels; a capture panel takes presses, releases and moves ahead of that match.
 * Closing runs through ClosePageWindow, which closes the child pages of the panels and then calls
 * ClosePage on the engine's open pages. Parent, child, popup and held lists all refer to the same
 * page objects, so a page has to be unlinked from them before it is deleted. The open-effect table
 * at the end is independent of the rest.
 */
#include "engine/VQCPage.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCPopupPage.h"
#include "engine/VQCTemplateStore.h"
#include "graphics/VQCSavedState.h"
#include "graphics/VQCWindowPort.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCKeyMessage.h"

// --- the page lists -------------------------------------------------------------------------

std::int16_t VQCPageList::Contains(const VQCPage* page) const {
    for (std::int32_t i = 0; i < GetCount(); ++i)
        if (ItemAt(i) == page) return 1;
    return 0;
}

std::int16_t VQCPageList::ClosePage(VQCPage* page) {
    // The answer is 0 for null and for a page that is not in this list, and nothing is touched
    // then.
    if (page == nullptr || Contains(page) == 0) return 0;
    // The links to the engine and the parent are undone only by a list that deletes its items; a
    // list that merely refers to pages just drops its entry.
    const bool owning = GetDeleteItems() != 0;
    VQCEngine* engine = VQGetEngine();
    if (owning && engine != nullptr) {
        if (page->IsPopup() != 0) {
            engine->GetPopupPages().Remove(page);
            engine->GetHeldPages().RemoveItem(page);
        }
        VQCPage* parent = page->GetParentPage();
        // The stored parent is used only while the engine still counts it as open.
        if (parent != nullptr && parent != page && engine->IsPageOpen(parent) != 0) {
            parent->RemoveChildPage(page);
            if (page->IsPopup() == 0) {
                // Popups opened from this page stay open under its parent.
                VQCPopupList& popups = engine->GetPopupPages();
                for (VQCPage* p = popups.First(); p != nullptr;) {
                    VQCPage* next = popups.Next(p);
                    if (p->GetParentPage() == page) {
                        // The popup gets its new parent's child entry before it loses the old one,
                        // and Reparent comes last, when both child lists are already right.
                        parent->AddChildPage(p);
                        engine->GetHeldPages().RemoveItem(p);
                        page->RemoveChildPage(p);
                        if (auto* popup = dynamic_cast<VQCPopupPage*>(p)) popup->Reparent(parent);
                    }
                    p = next;
                }
            }
        }
        // Everything that needs the page stands before RemoveItem, since an owning list deletes it
        // there and the pointer must not be used afterwards.
        page->SetClosing();
        if (page->GetCapturePanel() != nullptr) engine->ReleaseCapture();
    }
    RemoveItem(page);
    // Done after the removal, so that the closed page no longer counts.
    if (owning && engine != nullptr) engine->UpdateChildFlags();
    return 1;
}

VQCPopupList::~VQCPopupList() { RemoveAll(); }

std::int16_t VQCPopupList::Remove(VQCPage* page) {
    // Deletion is switched off again before each removal, so the page object outlives its entry
    // here.
    SetDeleteItems(0);
    return RemoveItem(page);
}

// --- the page window ------------------------------------------------------------------------

VQCPage::VQCPage() { m_ChildPages.SetDeleteItems(0); }

// A base page takes down what hangs on it first: held pages become its children, all children are
// closed, and then its own window goes. Pages of other types, or without a definition, skip that
// part and only drop the definition and have the engine forget them.
VQCPage::~VQCPage() {
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr && m_Definition && m_Definition->GetPageType() == VQPg::BASE_PAGE) {
        VQCPageList& held = engine->GetHeldPages();
        // Each held page leaves the list before it is adopted, so First moves on and the loop ends
        // with the list empty.
        while (VQCPage* p = held.First()) {
            held.RemoveItem(p);
            AddChildPage(p);
        }
        if (m_ChildPages.IsEmpty() == 0) {
            // A child still marked persistent would be put back on the held list by
            // CloseChildPages instead of being closed.
            for (VQCPage* p = m_ChildPages.First(); p != nullptr; p = m_ChildPages.Next(p)) p->ClearPersistent();
            CloseChildPages(1);
        }
        VQCPageList& open = engine->GetOpenPages();
        // Pages that are still open lose their keep-open mark, so the default ClosesWithParent
        // answers 1 for them from here on.
        for (VQCPage* p = open.First(); p != nullptr; p = open.Next(p)) p->ClearKeepOpen();
        if (m_Hwnd != nullptr && win::IsWindow(m_Hwnd)) win::DestroyWindow(m_Hwnd);
        m_Hwnd = nullptr;
        StopPlayingMedia();
    }
    // The panels go while the page is still whole enough to be told.
    m_Definition.reset();
    if (engine != nullptr) engine->ForgetPage(this);
}

void VQCPage::TakeDefinition(VQCPageDefinition* definition) { m_Definition.reset(definition); }

VQCStringObj VQCPage::GetFileName() {
    return m_Definition ? m_Definition->GetFileName() : VQCStringObj();
}

win::HDC VQCPage::GetDC() { return m_Hwnd != nullptr ? win::GetDC(m_Hwnd) : nullptr; }

std::int16_t VQCPage::ReleaseDC(win::HDC dc) {
    return m_Hwnd != nullptr && win::ReleaseDC(m_Hwnd, dc) != 0 ? 1 : 0;
}

VQCPort* VQCPage::CreateSurface() {
    if (m_Hwnd == nullptr || !win::IsWindow(m_Hwnd)) return nullptr;
    // The negative caption height places page row 0 directly below the caption. The caller owns
    // the port and gives it back through DeleteSurface.
    return new (std::nothrow) VQCWindowPort(m_Hwnd, 0, -GetCaptionHeight());
}

std::int16_t VQCPage::DeleteSurface(VQCPort* surface) {
    delete surface;
    return 1;
}

std::int16_t VQCPage::Unrealize() {
    if (!m_Definition) return 1;
    VQCPanelList& panels = m_Definition->GetPanels();
    // The walk ends at the first closing panel; those after it are not unrealized.
    for (VQCPanel* p = panels.First(); p != nullptr && p->IsClosing() == 0; p = panels.Next(p)) p->Unrealize();
    return 1;
}

std::int16_t VQCPage::PaintCaption() { return 1; }
// With no caption, client and page coordinates are the same; a page class that has one overrides
// this, and painting and hit tests follow.
std::int32_t VQCPage::GetCaptionHeight() { return 0; }
std::int16_t VQCPage::KeepsPagePosition() { return 0; }

VQCPoint VQCPage::GetPagePosition() { return m_Definition ? m_Definition->GetPosition() : VQCPoint(); }

// Goes by way of screen coordinates. A page without a window leaves out its half of the
// conversion, so with `other` null the result is a screen point.
VQCPoint VQCPage::MapPointTo(const VQCPoint& point, VQCPage* other) {
    win::POINT pt{point.x, point.y};
    if (m_Hwnd != nullptr) win::ClientToScreen(m_Hwnd, &pt);
    if (other != nullptr && other->GetHwnd() != nullptr) win::ScreenToClient(other->GetHwnd(), &pt);
    return VQCPoint(pt.x, pt.y);
}

void VQCPage::GetInitialRect(const VQCSize&, VQCRect& out) { out.SetEmpty(); }
std::int16_t VQCPage::Init(VQCPageDefinition*) { return 1; }
std::int16_t VQCPage::Refresh() { return Paint(nullptr); }
std::int16_t VQCPage::Paint(VQCPort* surface) { return OnPaint(surface, 1); }

// A given surface is painted over its whole bounds; without one, the window's own update region
// decides what is drawn. No window or an empty region counts as success.
std::int16_t VQCPage::OnPaint(VQCPort* surface, std::int16_t flag) {
    VQCRect damaged;
    if (surface != nullptr) {
        damaged = surface->GetBounds();
    } else {
        if (m_Hwnd == nullptr) return 1;
        // The update region is validated before anything is drawn.
        win::PAINTSTRUCT ps{};
        win::BeginPaint(m_Hwnd, &ps);
        win::EndPaint(m_Hwnd, &ps);
        // EndPaint leaves the structure filled, so the rectangle can still be read here.
        damaged = VQCRect(ps.rcPaint);
    }
    if (damaged.IsEmpty() != 0) return 1;
    // From client to page coordinates: with a caption of 20, rows 20 to 120 become 0 to 100.
    damaged.Offset(0, -GetCaptionHeight());
    return PaintPanels(surface, damaged, flag);
}

std::int16_t VQCPage::PaintInto(VQCPort* surface, const VQCRect& rect, std::int16_t flag) {
    VQCRect pageRect = rect;
    pageRect.Offset(0, -GetCaptionHeight());
    return PaintPanels(surface, pageRect, flag);
}

// Each panel that meets the rectangle is asked to redraw just the shared part, in list order, so a
// later panel draws over an earlier one where they overlap.
std::int16_t VQCPage::PaintPanels(VQCPort* surface, const VQCRect& pageRect, std::int16_t flag) {
    if (!m_Definition) return 1;
    VQCPanelList& panels = m_Definition->GetPanels();
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
        VQCRect part = p->GetRect();
        part.IntersectWith(pageRect);
        if (part.IsEmpty() != 0) continue;
        // The offset from page to panel coordinates, scrolling included: a panel at left 100
        // scrolled by 30 gives dx -70, so page x 150 becomes 80 in the panel.
        const int dx = p->GetScrollPos().x - p->GetRect().left;
        const int dy = p->GetScrollPos().y - p->GetRect().top;
        part.Offset(dx, dy);
        std::int16_t drawn = 0;
        if (surface != nullptr) {
            VQCSavedState moved(*surface);
            // The origin moves by the same offset as the rectangle, so that the panel can draw in
            // its own coordinates.
            surface->OffsetOrigin(dx, dy);
            drawn = p->Redraw(surface, &part, flag);
        } else {
            drawn = p->Redraw(nullptr, &part, flag);
        }
        // One failed redraw ends the pass, and the panels after it stay undrawn.
        if (drawn == 0) return 0;
    }
    return 1;
}

std::int16_t VQCPage::OnActivate() { return 1; }
std::int16_t VQCPage::OnCaptionPress() { return 1; }
std::int16_t VQCPage::OnMove(win::HWND) { return 1; }
std::int16_t VQCPage::OnSize() { return 1; }

VQCPanel* VQCPage::PanelAt(const VQCPoint& clientPoint) {
    if (!m_Definition) return nullptr;
    const VQCPoint point(clientPoint.x, clientPoint.y - GetCaptionHeight());
    VQCPanelList& panels = m_Definition->GetPanels();
    // Where panels overlap, the first in list order is the one hit.
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p))
        if (p->ContainsPoint(point) != 0) return p;
    return nullptr;
}

std::int16_t VQCPage::OnMouseDown(const VQCPoint& point) {
    // While a panel holds the capture it gets the press wherever it lands, without a hit test.
    // Panels receive the client point as it came; only the hit test uses page coordinates.
    if (m_CapturePanel != nullptr) {
        m_CapturePanel->OnMouseDown(point);
        return 1;
    }
    // A press lands on what is shown.
    if (m_Hwnd != nullptr && win::GetUpdateRect(m_Hwnd, nullptr, win::FALSE)) win::UpdateWindow(m_Hwnd);
    if (VQCPanel* panel = PanelAt(point)) panel->OnMouseDown(point);
    return 1;
}

std::int16_t VQCPage::OnMouseUp(const VQCPoint& point) {
    if (m_CapturePanel != nullptr) {
        m_CapturePanel->OnMouseUp(point);
        return 1;
    }
    if (m_Hwnd != nullptr && win::GetUpdateRect(m_Hwnd, nullptr, win::FALSE)) win::UpdateWindow(m_Hwnd);
    if (VQCPanel* panel = PanelAt(point)) panel->OnMouseUp(point);
    return 1;
}

std::int16_t VQCPage::OnDoubleClick(const VQCPoint& point) {
    // A double click goes by position alone; the capture panel is not consulted.
    if (VQCPanel* panel = PanelAt(point)) panel->OnDoubleClick(point);
    return 1;
}

// Besides passing the move on, this keeps track of the panel under the mouse and sends the
// roll-off and roll-on when it changes.
std::int16_t VQCPage::OnMouseMove(const VQCPoint& point) {
    if (m_CapturePanel != nullptr) {
        m_CapturePanel->OnMouseMove(point);
        return 1;
    }
    if (!m_Definition) return 1;
    const VQCPoint pagePoint(point.x, point.y - GetCaptionHeight());
    VQCPanelList& panels = m_Definition->GetPanels();
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
        // A closing panel ends the search before its position is tested, so panels behind it in
        // the list get no move either.
        if (p->IsClosing() != 0) return 1;
        if (p->ContainsPoint(pagePoint) == 0) continue;
        if (p != m_RolloverPanel) {
            // The old panel is told only if the current definition still finds that very panel
            // under its id.
            if (m_RolloverPanel != nullptr && FindPanel(m_RolloverPanel->GetPanelId()) == m_RolloverPanel)
                m_RolloverPanel->OnRollOff();
            // Recorded before OnRollOn runs, so a call back into the page from there already sees
            // the new panel.
            m_RolloverPanel = p;
            p->OnRollOn();
        }
        p->OnMouseMove(point);
        return 1;
    }
    // Between panels the arrow is shown, but the last rollover panel stays recorded until another
    // is entered or it is cleared.
    if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(g_ArrowCursorName.GetText());
    return 1;
}

std::int32_t VQCPage::HitTest(const VQCPoint&) { return 0; }
std::int16_t VQCPage::Open() { return OpenPanels(); }

std::int16_t VQCPage::HitActivates(const VQCPoint& point) {
    VQCPanel* panel = PanelAt(point);
    return panel != nullptr ? panel->ClickActivates() : 0;
}

std::int16_t VQCPage::CanActivate() { return 1; }

std::int16_t VQCPage::OnKey(VQCKeyMessage& key) {
    // One receiver is chosen in this order: the focus panel, then the capture panel. Only when
    // neither is set does the key go to all panels, up to the first that is closing.
    if (m_FocusPanel != nullptr) {
        m_FocusPanel->OnKey(key);
    } else if (m_CapturePanel != nullptr) {
        m_CapturePanel->OnKey(key);
    } else if (m_Definition) {
        VQCPanelList& panels = m_Definition->GetPanels();
        for (VQCPanel* p = panels.First(); p != nullptr && p->IsClosing() == 0; p = panels.Next(p)) p->OnKey(key);
    }
    return 1;
}

// A page is transient by default; the keep-open mark is what lets it survive its parent's
// CloseChildPages(0).
std::int16_t VQCPage::ClosesWithParent() { return m_KeepOpen != 0 ? 0 : 1; }
std::int16_t VQCPage::IsPersistent() { return m_Persistent; }
std::int16_t VQCPage::IsPopup() { return m_PopupWord; }
std::int16_t VQCPage::GetTemplateWord1() { return m_TemplateWord1; }
std::int16_t VQCPage::GetTemplateWord2() { return m_TemplateWord2; }
std::int16_t VQCPage::OnMouseEnter() { return 1; }

std::int16_t VQCPage::ClearRollover() {
    if (m_RolloverPanel != nullptr && FindPanel(m_RolloverPanel->GetPanelId()) == m_RolloverPanel)
        m_RolloverPanel->OnRollOff();
    m_RolloverPanel = nullptr;
    return 1;
}

// --- non-virtual operations -----------------------------------------------------------------

std::int16_t VQCPage::RealizePanels() {
    if (!m_Definition) return 1;
    VQCPanelList& panels = m_Definition->GetPanels();
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
        // The panel learns its page before it is realized. If one fails, the answer is 0 and the
        // panels before it stay realized.
        p->SetPage(this);
        if (p->Realize() == 0) return 0;
    }
    return 1;
}

std::int16_t VQCPage::OpenPanels() {
    if (m_Definition) {
        VQCPanelList& panels = m_Definition->GetPanels();
        for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p))
            if (p->Open() == 0) return 0;
    }
    // Reached only when every panel opened; a page without a definition also gets here and
    // succeeds.
    if (VQCEngine* engine = VQGetEngine()) engine->RefreshCursor();
    return 1;
}

// Three sources are tried in turn: the template's size, the extent of a single panel, and the far
// edges of several panels. Without a definition the size stays at its default.
void VQCPage::GetPageSize(VQCSize& out) {
    out = VQCSize();
    if (!m_Definition) return;
    // One dimension other than zero is enough for the template to win, and the other is then
    // passed on even if it is 0.
    if (VQCTemplate* t = m_Definition->GetTemplate())
        if (t->m_Size.width != 0 || t->m_Size.height != 0) {
            out = t->m_Size;
            return;
        }
    VQCPanelList& panels = m_Definition->GetPanels();
    if (panels.GetCount() == 1) {
        VQCPanel* only = panels.First();
        out = only->GetExtent();
        const VQCRect& r = only->GetRect();
        // Asking for the size also changes the panel here: its rectangle keeps its corner and
        // takes on the full extent.
        only->SetRect(VQCRect(r.left, r.top, r.left + out.width, r.top + out.height));
        return;
    }
    // Measured from the page origin, not from the leftmost panel: right edges 200 and 320 with
    // bottoms 150 and 100 give 320 by 150.
    for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
        if (p->GetRect().right > out.width) out.width = p->GetRect().right;
        if (p->GetRect().bottom > out.height) out.height = p->GetRect().bottom;
    }
}

VQCDisplayObject* VQCPage::SetFocusObject(VQCDisplayObject* object) {
    VQCDisplayObject* previous = GetFocusObject();
    // The old object hears of the loss while the page still has it as focus; setting the same
    // object again sends it nothing.
    if (previous != nullptr && previous != object) previous->LoseFocus();
    m_FocusPanel = object != nullptr ? object->GetOwnerPanel() : nullptr;
    if (m_FocusPanel != nullptr) m_FocusPanel->SetFocusChild(object);
    // Giving up the focus first makes the next call a real change even if this window already had
    // it.
    win::SetFocus(nullptr);
    win::SetFocus(m_Hwnd);
    return previous;
}

void VQCPage::ClearFocusObject() {
    win::SetFocus(nullptr);
    if (m_FocusPanel != nullptr) m_FocusPanel->SetFocusChild(nullptr);
    m_FocusPanel = nullptr;
}

VQCDisplayObject* VQCPage::GetFocusObject() { return m_FocusPanel != nullptr ? m_FocusPanel->GetFocusChild() : nullptr; }

void VQCPage::SetCapture(VQCGraphic* panel) {
    if (m_Hwnd != nullptr) win::SetCapture(m_Hwnd);
    m_CapturePanel = panel;
    if (VQCEngine* engine = VQGetEngine()) engine->SetCapturePage(this);
}

void VQCPage::ReleaseCapture() {
    // Only the page's record and the panel's captured object are cleared here; the window capture
    // taken in SetCapture is not given back by this method.
    if (m_CapturePanel == nullptr) return;
    m_CapturePanel->ClearCapturedObject();
    m_CapturePanel = nullptr;
}

void VQCPage::ForgetPanel(const VQCGraphic* panel) {
    // The three pointers do not own their panels. They are only compared here, never followed, so
    // a panel may call this while it is being destroyed.
    if (m_CapturePanel == panel) m_CapturePanel = nullptr;
    if (m_FocusPanel == panel) m_FocusPanel = nullptr;
    if (m_RolloverPanel == panel) m_RolloverPanel = nullptr;
}

VQCPageDefinition* VQCPage::SetPageDefinition(VQCPageDefinition* definition) {
    // Released rather than reset, so that the old definition survives and can be handed to the
    // caller. A null argument leaves the page without one.
    VQCPageDefinition* previous = m_Definition.release();
    m_Definition.reset(definition);
    if (definition != nullptr) {
        VQCPanelList& panels = definition->GetPanels();
        for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) p->SetPageDefinition(definition);
    }
    // The recorded panel belonged to the previous definition.
    m_RolloverPanel = nullptr;
    return previous;
}

std::int32_t VQCPage::GetPageRef() const { return m_Definition ? m_Definition->GetPageRef() : -1; }

VQCStringObj VQCPage::GetPageName() const { return m_Definition ? VQCStringObj(m_Definition->GetName()) : VQCStringObj(); }

VQCPanel* VQCPage::FindPanel(std::int32_t panelId) { return m_Definition ? m_Definition->FindPanel(panelId) : nullptr; }

void VQCPage::AddChildPage(VQCPage* page) {
    // A page is listed once however often it is added. Its parent pointer is not set here; that is
    // SetParentPage's part.
    if (page != nullptr && HasChildPage(page) == 0) m_ChildPages.Append(page);
}

std::int16_t VQCPage::RemoveChildPage(VQCPage* page) {
    if (page == nullptr) return 0;
    // Deletion is switched off first, so the child only leaves the list and lives on.
    m_ChildPages.SetDeleteItems(0);
    return m_ChildPages.RemoveItem(page);
}

std::int16_t VQCPage::HasChildPage(const VQCPage* page) const { return m_ChildPages.Contains(page); }

std::int16_t VQCPage::HasTransientChildPage() {
    for (VQCPage* p = m_ChildPages.First(); p != nullptr; p = m_ChildPages.Next(p))
        if (p->ClosesWithParent() != 0) return 1;
    return 0;
}

// With `all` set every direct child goes; with 0 only those that close with their parent do, and
// the ones that stay have their own children treated the same way.
void VQCPage::CloseChildPages(std::int16_t all) {
    if (m_ChildPages.IsEmpty() != 0) return;
    m_ChildPages.SetDeleteItems(0);
    VQCEngine* engine = VQGetEngine();
    for (VQCPage* child = m_ChildPages.First(); child != nullptr;) {
        // Taken before the child may be deleted. Below it is looked up in the list by pointer
        // only, and if it has gone too, the walk starts again at the first child; a child that
        // stays may then be visited twice.
        VQCPage* next = m_ChildPages.Next(child);
        if (all != 0 || child->ClosesWithParent() != 0) {
            if (child->IsPersistent() != 0) {
                // A persistent child is not closed: it loses its own children and moves to the
                // engine's held pages, from where a base page being destroyed collects it.
                child->CloseChildPages(1);
                RemoveChildPage(child);
                if (engine != nullptr) engine->GetHeldPages().Append(child);
            } else {
                // Unlinked first, since the child may no longer exist after ClosePageWindow.
                RemoveChildPage(child);
                ClosePageWindow(child);
            }
        } else {
            child->CloseChildPages(0);
        }
        // A page that closed may have taken the next one with it.
        if (next != nullptr && HasChildPage(next) == 0) next = m_ChildPages.First();
        child = next;
    }
}

// Like CloseChildPages, but for direct children of the child page type only. Other types are
// passed over with their children, and the persistent mark plays no part.
void VQCPage::CloseChildPagesOfType(std::int16_t all) {
    for (VQCPage* child = m_ChildPages.First(); child != nullptr;) {
        VQCPage* next = m_ChildPages.Next(child);
        VQCPageDefinition* definition = child->GetPageDefinition();
        const bool childType = definition != nullptr && definition->GetPageType() == VQPg::CHILD_PAGE;
        if (childType && (all != 0 || child->ClosesWithParent() != 0)) {
            RemoveChildPage(child);
            ClosePageWindow(child);
        }
        if (next != nullptr && HasChildPage(next) == 0) next = m_ChildPages.First();
        child = next;
    }
}

std::int16_t VQCPage::PostFirstPaint() {
    if (m_FirstPaint == 0) return 1;
    VQCEngine* engine = VQGetEngine();
    // If the request cannot be posted the flag stays set, so the next refresh tries again; once it
    // is posted, later calls return 1 without posting.
    if (engine == nullptr || engine->PostOpenPage(this) == 0) return 0;
    m_FirstPaint = 0;
    return 1;
}

std::int16_t VQCPage::RefreshAfterFirstPaint() {
    // Nothing is painted until the open request has been posted.
    if (PostFirstPaint() == 0) return 0;
    return Paint(nullptr);
}

std::int16_t VQCPage::OpenWithEvent(VQCTypeId subId) {
    // The event is fired before any panel opens.
    FireEvent(VQEvt::on_open, subId.GetValue());
    return OpenPanels();
}

void VQCPage::DestroyOwnWindow() {
    if (m_Hwnd != nullptr && m_Hwnd != VQGetMainWindow() && win::IsWindow(m_Hwnd)) win::DestroyWindow(m_Hwnd);
    m_Hwnd = nullptr;
}

// --- free functions -------------------------------------------------------------------------

void ClosePageWindow(VQCPage* page) {
    VQCEngine* engine = VQGetEngine();
    // A page the engine does not count as open is left alone.
    if (page == nullptr || engine == nullptr || engine->IsPageOpen(page) == 0) return;
    if (VQCPageDefinition* definition = page->GetPageDefinition()) {
        VQCPanelList& panels = definition->GetPanels();
        for (VQCPanel* p = panels.First(); p != nullptr; p = panels.Next(p)) {
            // Remembered so that a freeze begun by a caller is still in force afterwards; only a
            // freeze started here is lifted again.
            const std::int16_t wasFrozen = engine->IsRedrawFrozen();
            engine->FreezeRedraw();
            std::int16_t closed = 0;
            p->CloseChildPages(&closed, 1);
            if (wasFrozen == 0) engine->UnfreezeRedraw();
        }
    }
    // The page may be deleted by this call, so callers must drop their pointer.
    engine->GetOpenPages().ClosePage(page);
}

const VQCStringObj& GetProgramDir() {
    // Made on the first call and never freed, so the reference stays usable even while other
    // static objects are being destroyed.
    static const VQCStringObj* const directory = new VQCStringObj(VQGetProgramPath());  // kept for the run
    return *directory;
}

namespace {
struct OpenEffect {
    const char* name;
    std::int32_t code;
};
// The last entry is recognised by its code, not by its empty name, so new effects go before it and
// must not use that code.
constexpr OpenEffect kOpenEffects[] = {{"none", 0}, {"zoom", 1}, {"", 100}};
constexpr std::int32_t kOpenEffectTerminator = 100;
}  // namespace

void GetOpenEffect(std::int32_t index, std::int32_t* code, VQCStringObj* soundName) {
    std::int32_t answer = 0;
    if (index >= 0) {
        // The terminator is tested before the index, so index 1 answers 1 while index 2 stops the
        // loop and leaves 0 instead of 100. Negative indexes also give 0.
        for (std::int32_t i = 0; i <= index && kOpenEffects[i].code != kOpenEffectTerminator; ++i)
            if (i == index) answer = kOpenEffects[i].code;
    }
    if (code != nullptr) *code = answer;
    if (soundName != nullptr) *soundName = "";
}

const char* GetOpenEffectName(std::int32_t index) {
    if (index < 0) return "";
    // The index is the position in the table, not the effect's code; the two agree only as long as
    // the entries are numbered in order.
    for (std::int32_t i = 0; kOpenEffects[i].code != kOpenEffectTerminator; ++i)
        if (i == index) return kOpenEffects[i].name;
    return "";
}
