/*
 * Answers the shell's calls by passing them to the engine, turning its integer flags into bool on
 * the way. Calls that act on a given page first go through Open, which checks the pointer against
 * the engine's open pages, so a message that arrives for a page already closed does nothing or
 * gets null, 0 or false. The caret calls make a similar check for a caret. Apart from the engine
 * reference nothing is remembered between calls, so every answer reflects the engine's state at
 * that moment.
 */
#include "engine/VQCEngineShellServices.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQPageCopy.h"
#include "engine/VQPrintJob.h"
#include "platform/core/Window.h"

namespace {

// A value outside the three named events falls out of the switch and becomes NULL_EVT.
VQCTypeId EventOf(VQShellEvent event) {
    switch (event) {
        case VQShellEvent::Close: return VQEvt::on_close;
        case VQShellEvent::DeactivateApp: return VQEvt::on_deactivateapp;
        case VQShellEvent::ActivateApp: return VQEvt::on_activateapp;
    }
    return VQEvt::NULL_EVT;
}

}  // namespace

// The engine answers with an integer, and anything other than 0 counts as true; the other bool
// answers taken from it compare in the same way.
bool VQCEngineShellServices::IsBusy() { return m_Engine.IsBusy() != 0; }
bool VQCEngineShellServices::IsInputLocked() { return m_Engine.IsInputLocked() != 0; }
void VQCEngineShellServices::BeginBusy() { m_Engine.BeginBusy(); }
void VQCEngineShellServices::EndBusy() { m_Engine.EndBusy(); }
void VQCEngineShellServices::EndHourglass() { m_Engine.EndHourglass(); }
void VQCEngineShellServices::SetCursor(const char* name) { m_Engine.SetCursor(name); }
win::DWORD VQCEngineShellServices::GetBusyStartTick() { return m_Engine.GetBusyStartTick(); }
void VQCEngineShellServices::SetBusyStartTick(win::DWORD tick) { m_Engine.SetBusyStartTick(tick); }
win::DWORD VQCEngineShellServices::GetBusyEndTick() { return m_Engine.GetBusyEndTick(); }
void VQCEngineShellServices::SetBusyEndTick(win::DWORD tick) { m_Engine.SetBusyEndTick(tick); }

// Copies the list into a vector, so a caller can go on walking it while pages open or close. The
// pointers in it are not owned and can go stale during such a walk; the Page calls below check
// them again through Open.
std::vector<VQCPage*> VQCEngineShellServices::GetOpenPages() {
    std::vector<VQCPage*> pages;
    VQCPageList& list = m_Engine.GetOpenPages();
    for (VQCPage* p = list.First(); p != nullptr; p = list.Next(p)) pages.push_back(p);
    return pages;
}

VQCPage* VQCEngineShellServices::GetFirstOpenPage() { return m_Engine.GetFirstOpenPage(); }
bool VQCEngineShellServices::IsPageOpen(VQCPage* page) { return m_Engine.IsPageOpen(page) != 0; }
bool VQCEngineShellServices::IsPageWindowOpen(VQCPage* page) { return m_Engine.IsPageWindowOpen(page) != 0; }
VQCPage* VQCEngineShellServices::GetCapturePage() { return m_Engine.GetCapturePage(); }
void VQCEngineShellServices::ReleaseCapture() { m_Engine.ReleaseCapture(); }
VQCPage* VQCEngineShellServices::GetFocusPage() { return m_Engine.GetFocusPage(); }
VQCPage* VQCEngineShellServices::SetFocusPage(VQCPage* page) { return m_Engine.SetFocusPage(page); }
VQCPage* VQCEngineShellServices::GetSavedFocusPage() { return m_Engine.GetSavedFocusPage(); }
VQCPage* VQCEngineShellServices::SetSavedFocusPage(VQCPage* page) { return m_Engine.SetSavedFocusPage(page); }
VQCPage* VQCEngineShellServices::GetActivePage() { return m_Engine.GetActivePage(); }
VQCPage* VQCEngineShellServices::SetActivePage(VQCPage* page) { return m_Engine.SetActivePage(page); }
void VQCEngineShellServices::StoreActivePage(VQCPage* page) { m_Engine.StoreActivePage(page); }
VQCPage* VQCEngineShellServices::GetPreviousActivePage() { return m_Engine.GetPreviousActivePage(); }
void VQCEngineShellServices::SetPreviousActivePage(VQCPage* page) { m_Engine.SetPreviousActivePage(page); }
VQCPoint VQCEngineShellServices::GetLastClickPoint() { return m_Engine.GetLastClickPoint(); }
void VQCEngineShellServices::SetLastClickPoint(const VQCPoint& point) { m_Engine.SetLastClickPoint(point); }
VQCPoint VQCEngineShellServices::GetCursorPoint() { return m_Engine.GetCursorPoint(); }
bool VQCEngineShellServices::GetNoTransitions() { return m_Engine.GetNoTransitions() != 0; }
win::HWND VQCEngineShellServices::GetSplashWindow() { return VQGetSplashWindow(); }
win::HPALETTE VQCEngineShellServices::GetDefaultPalette() { return m_Engine.GetDefaultPalette(); }
void VQCEngineShellServices::OnTimer(const VQCMessageRecord& record) { m_Engine.OnTimer(record); }
void VQCEngineShellServices::OnWaveDone(const VQCMessageRecord& record) { m_Engine.OnWaveDone(record); }
void VQCEngineShellServices::ClearMoviePlaying() { m_Engine.ClearMoviePlaying(); }
VQCActionQueue* VQCEngineShellServices::GetActionQueue() { return m_Engine.GetActionQueue(); }
void VQCEngineShellServices::ProcessActionQueue() { m_Engine.ProcessActions(); }

void VQCEngineShellServices::FireEngineEvent(VQShellEvent event) { m_Engine.FireEvent(EventOf(event), 0); }

// Makes the same test as Open before touching the page, so an event for a page that has closed is
// dropped.
void VQCEngineShellServices::FirePageEvent(VQCPage* page, VQShellEvent event) {
    if (page != nullptr && m_Engine.IsPageOpen(page) != 0) page->FireEvent(EventOf(event), 0);
}

void VQCEngineShellServices::PrintPage(VQCPage* page) {
    // The leading :: picks the global function; without it the name would find this method and
    // call itself without end.
    if (VQCPage* p = Open(page)) ::PrintPage(p);
}

// Needs the :: for the same reason as PrintPage: the unqualified name is this method.
void VQCEngineShellServices::PrinterSetup() { ::PrinterSetup(); }

void VQCEngineShellServices::CopyPageToClipboard(VQCPage* page) {
    if (VQCPage* p = Open(page)) ::CopyPageToClipboard(p);
}

// The gate for the page calls: it returns the same pointer or null. The answer holds only until
// the next call that can close a page, so ask again rather than keep it.
VQCPage* VQCEngineShellServices::Open(VQCPage* page) {
    return page != nullptr && m_Engine.IsPageOpen(page) != 0 ? page : nullptr;
}

win::HWND VQCEngineShellServices::PageGetHwnd(VQCPage* page) {
    VQCPage* p = Open(page);
    return p != nullptr ? p->GetHwnd() : nullptr;
}

void VQCEngineShellServices::PageRefresh(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->Refresh();
}

void VQCEngineShellServices::PageOnMove(VQCPage* page, win::HWND window) {
    if (VQCPage* p = Open(page)) p->OnMove(window);
}
void VQCEngineShellServices::PageOnMouseDown(VQCPage* page, const VQCPoint& point) {
    if (VQCPage* p = Open(page)) p->OnMouseDown(point);
}
void VQCEngineShellServices::PageOnMouseUp(VQCPage* page, const VQCPoint& point) {
    if (VQCPage* p = Open(page)) p->OnMouseUp(point);
}
void VQCEngineShellServices::PageOnDoubleClick(VQCPage* page, const VQCPoint& point) {
    if (VQCPage* p = Open(page)) p->OnDoubleClick(point);
}
void VQCEngineShellServices::PageOnMouseMove(VQCPage* page, const VQCPoint& point) {
    if (VQCPage* p = Open(page)) p->OnMouseMove(point);
}
void VQCEngineShellServices::PageOnMouseEnter(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->OnMouseEnter();
}
void VQCEngineShellServices::PageClearRollover(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->ClearRollover();
}
// A page that is not open gives 0, which a caller cannot tell from a hit test that itself returned
// 0.
std::int32_t VQCEngineShellServices::PageHitTest(VQCPage* page, const VQCPoint& screenPoint) {
    VQCPage* p = Open(page);
    return p != nullptr ? p->HitTest(screenPoint) : 0;
}
// A page that is not open answers 0, so the shell is told that it cannot be activated.
std::int16_t VQCEngineShellServices::PageCanActivate(VQCPage* page) {
    VQCPage* p = Open(page);
    return p != nullptr ? p->CanActivate() : 0;
}
std::int16_t VQCEngineShellServices::PageHitActivates(VQCPage* page, const VQCPoint& point) {
    VQCPage* p = Open(page);
    return p != nullptr ? p->HitActivates(point) : 0;
}
void VQCEngineShellServices::PageOnKey(VQCPage* page, VQCKeyMessage& key) {
    if (VQCPage* p = Open(page)) p->OnKey(key);
}
// The page must already be on the engine's list of open pages, or this does nothing.
void VQCEngineShellServices::PageOpen(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->Open();
}
void VQCEngineShellServices::PagePaintCaption(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->PaintCaption();
}
void VQCEngineShellServices::PageOnCaptionPress(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->OnCaptionPress();
}
void VQCEngineShellServices::PageClearPersistent(VQCPage* page) {
    if (VQCPage* p = Open(page)) p->ClearPersistent();
}

// Asks each panel in list order to close its child pages and returns true when at least one panel
// reports a closing. With stopWhenClosed the walk ends at the first such panel: if three panels
// would report 0, 1 and 1, the third is not asked. A page without a definition has no panels and
// gives false.
bool VQCEngineShellServices::PageCloseChildPages(VQCPage* page, std::int16_t all, bool stopWhenClosed) {
    VQCPage* p = Open(page);
    if (p == nullptr || p->GetPageDefinition() == nullptr) return false;
    bool any = false;
    VQCPanelList& panels = p->GetPageDefinition()->GetPanels();
    for (VQCPanel* panel = panels.First(); panel != nullptr; panel = panels.Next(panel)) {
        // Starts at 0 for each panel, so one panel's result cannot be taken for the next one's.
        std::int16_t closed = 0;
        panel->CloseChildPages(&closed, all);
        if (closed != 0) {
            any = true;
            if (stopWhenClosed) break;
        }
    }
    return any;
}

// Takes a page down in a fixed order: panels first, then the page itself, then whatever is left of
// its window.
void VQCEngineShellServices::PageRemovePanelsAndClose(VQCPage* page) {
    VQCPage* p = Open(page);
    if (p == nullptr) return;
    if (VQCPageDefinition* definition = p->GetPageDefinition()) definition->GetPanels().RemoveAll();
    // The handle is read before ClosePage, because the page object may not be used after it.
    const win::HWND window = p->GetHwnd();
    m_Engine.ClosePage(p);
    // ClosePage may already have destroyed the window, so IsWindow is asked first. The main window
    // is left standing even when the page was shown in it.
    if (window != nullptr && window != VQGetMainWindow() && win::IsWindow(window)) win::DestroyWindow(window);
}

// Follows page, definition and template in turn; a gap at any step gives 0. The value returned is
// the template's m_FlagWord as it stands.
std::int32_t VQCEngineShellServices::PageTemplateEdgeWidth(VQCPage* page) {
    VQCPage* p = Open(page);
    VQCTemplate* t = p != nullptr && p->GetPageDefinition() != nullptr ? p->GetPageDefinition()->GetTemplate() : nullptr;
    return t != nullptr ? t->m_FlagWord : 0;
}

bool VQCEngineShellServices::HasCaret() { return m_Engine.GetCaret() != nullptr; }

// Without a caret there is nothing to tell, and the call is dropped.
void VQCEngineShellServices::CaretWindowDestroyed(win::HWND window) {
    if (VQCCaret* caret = m_Engine.GetCaret()) caret->OnWindowDestroyed(window);
}

// The caret is fetched anew on each call, since the engine may have none; 0 is then the message
// result.
win::LRESULT VQCEngineShellServices::CaretActivate(win::HWND window) {
    VQCCaret* caret = m_Engine.GetCaret();
    return caret != nullptr ? caret->OnActivate(window) : 0;
}

win::LRESULT VQCEngineShellServices::CaretDestroy(win::HWND window) {
    VQCCaret* caret = m_Engine.GetCaret();
    return caret != nullptr ? caret->Destroy(window) : 0;
}
