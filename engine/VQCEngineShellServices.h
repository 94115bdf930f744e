// The engine's side of the shell's window procedures: installed by the engine while it
// exists, it answers the shell from the engine's state.
#pragma once

#include "shell/VQCEngineServices.h"

class VQCEngine;

class VQCEngineShellServices : public VQCEngineServices {
public:
    explicit VQCEngineShellServices(VQCEngine& engine) : m_Engine(engine) {}

    bool IsBusy() override;
    bool IsInputLocked() override;
    void BeginBusy() override;
    void EndBusy() override;
    void EndHourglass() override;
    void SetCursor(const char* name) override;
    win::DWORD GetBusyStartTick() override;
    void SetBusyStartTick(win::DWORD tick) override;
    win::DWORD GetBusyEndTick() override;
    void SetBusyEndTick(win::DWORD tick) override;

    std::vector<VQCPage*> GetOpenPages() override;
    VQCPage* GetFirstOpenPage() override;
    bool IsPageOpen(VQCPage* page) override;
    bool IsPageWindowOpen(VQCPage* page) override;

    VQCPage* GetCapturePage() override;
    void ReleaseCapture() override;
    VQCPage* GetFocusPage() override;
    VQCPage* SetFocusPage(VQCPage* page) override;
    VQCPage* GetSavedFocusPage() override;
    VQCPage* SetSavedFocusPage(VQCPage* page) override;
    VQCPage* GetActivePage() override;
    VQCPage* SetActivePage(VQCPage* page) override;
    void StoreActivePage(VQCPage* page) override;
    VQCPage* GetPreviousActivePage() override;
    void SetPreviousActivePage(VQCPage* page) override;
    VQCPoint GetLastClickPoint() override;
    void SetLastClickPoint(const VQCPoint& point) override;
    VQCPoint GetCursorPoint() override;
    bool GetNoTransitions() override;
    win::HWND GetSplashWindow() override;
    win::HPALETTE GetDefaultPalette() override;

    void OnTimer(const VQCMessageRecord& record) override;
    void OnWaveDone(const VQCMessageRecord& record) override;
    void ClearMoviePlaying() override;
    VQCActionQueue* GetActionQueue() override;
    void ProcessActionQueue() override;

    void FireEngineEvent(VQShellEvent event) override;
    void FirePageEvent(VQCPage* page, VQShellEvent event) override;

    win::HWND PageGetHwnd(VQCPage* page) override;
    void PageRemovePanelsAndClose(VQCPage* page) override;

private:
    VQCEngine& m_Engine;
};
