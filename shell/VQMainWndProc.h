// The window procedure of the class "VQKesto" (main window, page windows, splash window), the
// procedure of the class "Video", the about box, and the look-ups they share.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"
#include "shell/VQCEngineServices.h"

class VQCWindow;

// Private messages of the main window.
constexpr win::UINT kVQProcessQueueMessage = 0x0400;    // WM_USER: lParam is the action queue
constexpr win::UINT kVQOpenPageMessage = 0x0400 + 1;    // WM_USER + 1: lParam is the page to open
constexpr win::UINT kVQDoubleClickMessage = 0x0400 + 3; // WM_USER + 3: handled as a double-click

// System menu and command ids.
constexpr win::WPARAM kVQCmdPrintPage = 1901;
constexpr win::WPARAM kVQCmdPrinterSetup = 1902;
constexpr win::WPARAM kVQCmdCopyPage = 1903;
constexpr win::WPARAM kVQSysCmdAbout = 1904;
constexpr win::WPARAM kVQSysCmdPrinterSetup = 1909;
constexpr int kVQAboutDialogId = 3011;

win::LRESULT VQMainWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
win::LRESULT VQVideoWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
std::intptr_t VQAboutDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

// Moves a window, without repainting, so that it is centred on the first open page's window (the
// main window).
void VQCentreOnMainWindow(win::HWND window);
// The open page whose window is `window`, or null.
VQCPage* VQFindPageOfWindow(win::HWND window);
// The default palette of the engine, or null.
win::HPALETTE VQGetDefaultPalette();
