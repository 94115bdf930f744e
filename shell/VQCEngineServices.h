// What the shell's window procedures ask of the page engine. The engine sits above the shell, so
// it reaches the shell through this interface: the engine installs its implementation while it
// exists and removes it when it goes. Pages and the action queue are opaque here; the shell only
// passes their pointers back. Every operation has a harmless default (nothing open, not busy).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCBase.h"
#include "foundation/VQCMessageRecord.h"
#include "foundation/VQCPoint.h"
#include "platform/core/WinTypes.h"

class VQCPage;
class VQCActionQueue;
class VQCKeyMessage;

// The events the shell raises (the engine maps them to its event types).
enum class VQShellEvent { Close, DeactivateApp, ActivateApp };

class VQCEngineServices : public VQCBase {
public:
    ~VQCEngineServices() override = default;

    // Busy state, input lock and the busy period's ticks (GetTickCount values).
    virtual bool IsBusy() { return false; }
    virtual bool IsInputLocked() { return false; }
    virtual void BeginBusy() {}
    virtual void EndBusy() {}
    virtual void EndHourglass() {}
    virtual void SetCursor(const char* /*name*/) {}
    virtual win::DWORD GetBusyStartTick() { return 0; }
    virtual void SetBusyStartTick(win::DWORD /*tick*/) {}
    virtual win::DWORD GetBusyEndTick() { return 0; }
    virtual void SetBusyEndTick(win::DWORD /*tick*/) {}

    // Open pages, base page first.
    virtual std::vector<VQCPage*> GetOpenPages() { return {}; }
    virtual VQCPage* GetFirstOpenPage() { return nullptr; }
    virtual bool IsPageOpen(VQCPage* /*page*/) { return false; }
    virtual bool IsPageWindowOpen(VQCPage* /*page*/) { return false; }

    // Input pages.
    virtual VQCPage* GetCapturePage() { return nullptr; }
    virtual void ReleaseCapture() {}
    virtual VQCPage* GetFocusPage() { return nullptr; }
    virtual VQCPage* SetFocusPage(VQCPage* /*page*/) { return nullptr; }
    virtual VQCPage* GetSavedFocusPage() { return nullptr; }
    virtual VQCPage* SetSavedFocusPage(VQCPage* /*page*/) { return nullptr; }
    virtual VQCPage* GetActivePage() { return nullptr; }
    // The engine's own setter (its template-flag rule included).
    virtual VQCPage* SetActivePage(VQCPage* /*page*/) { return nullptr; }
    // Stores the active page directly, as a button press does.
    virtual void StoreActivePage(VQCPage* /*page*/) {}
    virtual VQCPage* GetPreviousActivePage() { return nullptr; }
    virtual void SetPreviousActivePage(VQCPage* /*page*/) {}
    virtual VQCPoint GetLastClickPoint() { return {}; }
    virtual void SetLastClickPoint(const VQCPoint& /*point*/) {}
    // The cursor in client coordinates of the window under it.
    virtual VQCPoint GetCursorPoint() { return {}; }
    virtual bool GetNoTransitions() { return false; }
    virtual win::HWND GetSplashWindow() { return nullptr; }
    virtual win::HPALETTE GetDefaultPalette() { return nullptr; }

    // Timers, sound completions, the movie window, the action queue.
    virtual void OnTimer(const VQCMessageRecord& /*record*/) {}
    virtual void OnWaveDone(const VQCMessageRecord& /*record*/) {}
    virtual void ClearMoviePlaying() {}
    virtual VQCActionQueue* GetActionQueue() { return nullptr; }
    virtual void ProcessActionQueue() {}

    // The caret of edit boxes.
    virtual bool HasCaret() { return false; }
    virtual void CaretWindowDestroyed(win::HWND /*window*/) {}
    virtual win::LRESULT CaretActivate(win::HWND /*window*/) { return 0; }
    virtual win::LRESULT CaretDestroy(win::HWND /*window*/) { return 0; }

    // Events with the sub-id none: on the engine, and on a page.
    virtual void FireEngineEvent(VQShellEvent /*event*/) {}
    virtual void FirePageEvent(VQCPage* /*page*/, VQShellEvent /*event*/) {}

    // Printing and the clipboard copy.
    virtual void PrintPage(VQCPage* /*page*/) {}
    virtual void PrinterSetup() {}
    virtual void CopyPageToClipboard(VQCPage* /*page*/) {}

    // Page operations.
    virtual win::HWND PageGetHwnd(VQCPage* /*page*/) { return nullptr; }
    virtual void PageRefresh(VQCPage* /*page*/) {}
    virtual void PageOnMove(VQCPage* /*page*/, win::HWND /*window*/) {}
    virtual void PageOnMouseDown(VQCPage* /*page*/, const VQCPoint& /*point*/) {}
    virtual void PageOnMouseUp(VQCPage* /*page*/, const VQCPoint& /*point*/) {}
    virtual void PageOnDoubleClick(VQCPage* /*page*/, const VQCPoint& /*point*/) {}
    virtual void PageOnMouseMove(VQCPage* /*page*/, const VQCPoint& /*point*/) {}
    virtual void PageOnMouseEnter(VQCPage* /*page*/) {}
    virtual void PageClearRollover(VQCPage* /*page*/) {}
    // A non-client hit code for a screen point, 0 for none.
    virtual std::int32_t PageHitTest(VQCPage* /*page*/, const VQCPoint& /*screenPoint*/) { return 0; }
    virtual std::int16_t PageCanActivate(VQCPage* /*page*/) { return 0; }
    virtual std::int16_t PageHitActivates(VQCPage* /*page*/, const VQCPoint& /*point*/) { return 0; }
    virtual void PageOnKey(VQCPage* /*page*/, VQCKeyMessage& /*key*/) {}
    virtual void PageOpen(VQCPage* /*page*/) {}
    virtual void PagePaintCaption(VQCPage* /*page*/) {}
    virtual void PageOnCaptionPress(VQCPage* /*page*/) {}
    virtual void PageClearPersistent(VQCPage* /*page*/) {}
    // Each panel of the page's definition closes its child pages (`all` as given); with
    // `stopWhenClosed` the walk ends at the first panel that closed something. True when one did.
    virtual bool PageCloseChildPages(VQCPage* /*page*/, std::int16_t /*all*/, bool /*stopWhenClosed*/) {
        return false;
    }
    // Removes every panel of the page's definition, then closes the page through the page list
    // (which destroys its window).
    virtual void PageRemovePanelsAndClose(VQCPage* /*page*/) {}
    // The edge strip width of the page's template; 0 when there is no template.
    virtual std::int32_t PageTemplateEdgeWidth(VQCPage* /*page*/) { return 0; }
};

// The engine's implementation while an engine exists, else null. The engine owns the object.
VQCEngineServices* VQGetEngineServices();
void VQSetEngineServices(VQCEngineServices* services);
