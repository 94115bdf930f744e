// The engine's side of the shell's window procedures: installed by the engine while it
// exists, it answers the shell from the engine's state.
#pragma once

#include "shell/VQCEngineServices.h"

// A forward declaration is enough here, because the class only holds a reference; the source file
// includes the full engine header.
class VQCEngine;

// An adapter between the shell's interface and the engine, so window procedures can work through
// VQCEngineServices without knowing the engine class. It owns neither the engine nor the pages
// whose pointers it passes.
class VQCEngineShellServices : public VQCEngineServices {
public:
    // Only stores the reference. The engine must outlive this object, since nearly every call goes
    // straight to it.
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

    // Returns a snapshot; pages opened or closed afterwards do not change the vector.
    std::vector<VQCPage*> GetOpenPages() override;
    VQCPage* GetFirstOpenPage() override;
    // Answers about the pointer given, so it is the question to ask before using a page pointer
    // kept from earlier.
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

    // When this is false, CaretActivate and CaretDestroy return 0 and CaretWindowDestroyed does
    // nothing.
    bool HasCaret() override;
    void CaretWindowDestroyed(win::HWND window) override;
    win::LRESULT CaretActivate(win::HWND window) override;
    win::LRESULT CaretDestroy(win::HWND window) override;

    void FireEngineEvent(VQShellEvent event) override;
    // Dropped without a sign to the caller when the page is null or no longer open.
    void FirePageEvent(VQCPage* page, VQShellEvent event) override;

    void PrintPage(VQCPage* page) override;
    void PrinterSetup() override;
    void CopyPageToClipboard(VQCPage* page) override;

    // From here on the Page calls accept null and pages that have closed; those returning a value
    // then give null, 0 or false.
    win::HWND PageGetHwnd(VQCPage* page) override;
    void PageRefresh(VQCPage* page) override;
    void PageOnMove(VQCPage* page, win::HWND window) override;
    void PageOnMouseDown(VQCPage* page, const VQCPoint& point) override;
    void PageOnMouseUp(VQCPage* page, const VQCPoint& point) override;
    void PageOnDoubleClick(VQCPage* page, const VQCPoint& point) override;
    void PageOnMouseMove(VQCPage* page, const VQCPoint& point) override;
    void PageOnMouseEnter(VQCPage* page) override;
    void PageClearRollover(VQCPage* page) override;
    std::int32_t PageHitTest(VQCPage* page, const VQCPoint& screenPoint) override;
    std::int16_t PageCanActivate(VQCPage* page) override;
    std::int16_t PageHitActivates(VQCPage* page, const VQCPoint& point) override;
    void PageOnKey(VQCPage* page, VQCKeyMessage& key) override;
    void PageOpen(VQCPage* page) override;
    void PagePaintCaption(VQCPage* page) override;
    void PageOnCaptionPress(VQCPage* page) override;
    void PageClearPersistent(VQCPage* page) override;
    // True means that at least one panel reported closing a child page, not that all of them are
    // closed.
    bool PageCloseChildPages(VQCPage* page, std::int16_t all, bool stopWhenClosed) override;
    // Treat the pointer as dead after this call: the page is closed and its window may be
    // destroyed.
    void PageRemovePanelsAndClose(VQCPage* page) override;
    // 0 also stands for a page that is not open or has no template.
    std::int32_t PageTemplateEdgeWidth(VQCPage* page) override;

private:
    // The page when it is one of the open pages, else null.
    VQCPage* Open(VQCPage* page);

    // Not owned. Being a reference, it is bound once in the constructor and cannot be changed
    // later.
    VQCEngine& m_Engine;
};
