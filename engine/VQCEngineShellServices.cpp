#include "engine/VQCEngineShellServices.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "platform/core/Window.h"

namespace {

VQCTypeId EventOf(VQShellEvent event) {
    switch (event) {
        case VQShellEvent::Close: return VQEvt::on_close;
        case VQShellEvent::DeactivateApp: return VQEvt::on_deactivateapp;
        case VQShellEvent::ActivateApp: return VQEvt::on_activateapp;
    }
    return VQEvt::NULL_EVT;
}

}  // namespace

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

void VQCEngineShellServices::FirePageEvent(VQCPage* page, VQShellEvent event) {
    if (page != nullptr && m_Engine.IsPageOpen(page) != 0) page->FireEvent(EventOf(event), 0);
}

win::HWND VQCEngineShellServices::PageGetHwnd(VQCPage* page) {
    return page != nullptr && m_Engine.IsPageOpen(page) != 0 ? page->GetHwnd() : nullptr;
}

void VQCEngineShellServices::PageRemovePanelsAndClose(VQCPage* page) {
    if (page == nullptr || m_Engine.IsPageOpen(page) == 0) return;
    const win::HWND window = page->GetHwnd();
    m_Engine.ClosePage(page);
    if (window != nullptr && win::IsWindow(window)) win::DestroyWindow(window);
}
