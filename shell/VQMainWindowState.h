// The process-wide state of the main window procedure, shared with the window objects: the
// click-filter flags, the application-active flag, the latest activation state and the main
// window the shell created. All zero at load time.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

struct VQMainWindowState {
    std::int16_t m_ActivationClick = 0;  // the click that activated the application is dropped
    std::int16_t m_ReleaseSwallow = 0;   // the next left button release is dropped
    std::int16_t m_DoubleClickSeen = 0;  // a double-click went to a page: its release is dropped
    std::int16_t m_ReleaseDelivered = 0; // the latest release was delivered
    win::HWND m_LastMouseWindow = nullptr;
    win::DWORD m_LastCompactionTick = 0;
    std::int16_t m_ApplicationActive = 0;
    std::int32_t m_ActivationState = 0;  // low word of the latest WM_ACTIVATE's wParam
    win::HWND m_MainWindow = nullptr;    // made by VQCreateMainWindow, null once destroyed
};

VQMainWindowState& VQGetMainWindowState();
// Back to the load-time state (tests).
void VQResetMainWindowState();

// Read by the engine's idle step.
std::int16_t VQIsApplicationActive();
// The main window the shell made, or null.
win::HWND VQGetShellMainWindow();
