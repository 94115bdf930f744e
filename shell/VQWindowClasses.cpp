// Minimal window classes: the main window closes and quits; the full window objects and the
// main window procedure replace this.
#include "shell/VQWindowClasses.h"

#include <initializer_list>

#include "platform/core/Messages.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "shell/VQCApplication.h"

namespace {

constexpr const char* kMainClass = "VQKesto";
constexpr const char* kVideoClass = "Video";
win::HWND g_MainWindow = nullptr;

win::LRESULT MainWindowProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    switch (msg) {
    case win::WM_QUERYNEWPALETTE:
        return 0;
    case win::WM_DESTROY:
        if (hwnd == g_MainWindow) {
            g_MainWindow = nullptr;
            win::PostQuitMessage(0);
        }
        return 0;
    default:
        return win::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

std::int16_t VQRegisterWindowClasses(VQCStartupInfo& info) {
    for (const char* name : {kMainClass, kVideoClass}) {
        win::WNDCLASSA wc{};
        wc.style = win::CS_DBLCLKS;
        wc.lpfnWndProc = MainWindowProc;
        wc.hInstance = info.m_Instance;
        wc.hCursor = nullptr;
        wc.lpszClassName = name;
        if (win::RegisterClassA(&wc) == 0) return 0;
    }
    return 1;
}

void VQUnregisterWindowClasses() {
    win::UnregisterClassA(kMainClass, nullptr);
    win::UnregisterClassA(kVideoClass, nullptr);
}

win::HWND VQCreateMainWindow(const char* caption, int width, int height) {
    const int sw = win::GetSystemMetrics(win::SM_CXSCREEN);
    const int sh = win::GetSystemMetrics(win::SM_CYSCREEN);
    win::HWND hwnd = win::CreateWindowExA(0, kMainClass, caption, win::WS_POPUP | win::WS_CLIPCHILDREN,
                                          (sw - width) / 2, (sh - height) / 2, width, height, nullptr, nullptr,
                                          nullptr, nullptr);
    if (hwnd != nullptr) g_MainWindow = hwnd;
    return hwnd;
}
