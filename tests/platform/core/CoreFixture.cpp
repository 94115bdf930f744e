/*
 * Gives window tests real windows whose messages are recorded, so that a test can check which
 * window was told what and in which order. SetUp registers two classes that share one window
 * procedure. The procedure is a free function and finds the running test through a file-level
 * pointer, adds the message to its log, then lets the test's handler answer before the default
 * does. Tests make windows, feed input, call Pump to deliver what is queued and then query the
 * log.
 */
#include "CoreFixture.h"

#include <algorithm>

namespace coretest {

using namespace win;

namespace {

CoreTest* g_current = nullptr;

LRESULT LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (CoreTest* t = g_current) {
        t->log.push_back(Logged{hwnd, msg, wParam, lParam});
        // The message is logged before the handler runs, so answered messages appear in the log
        // too. An empty optional means the handler has no answer and the default procedure takes
        // over.
        if (t->handler)
            if (auto r = t->handler(hwnd, msg, wParam, lParam)) return *r;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

void CoreTest::SetUp() {
    HeadlessTest::SetUp();
    g_current = this;
    WNDCLASSA wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggingProc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassA(&wc), 0);
    wc.style = 0;
    wc.lpszClassName = kClassNoDbl;
    ASSERT_NE(RegisterClassA(&wc), 0);
}

void CoreTest::TearDown() {
    // Handlers often capture locals of the test body, which are gone by now. With the pointer
    // cleared as well, messages sent during the base class's clean-up go straight to the default
    // procedure.
    handler = nullptr;
    g_current = nullptr;
    HeadlessTest::TearDown();
}

HWND CoreTest::Make(DWORD style, int x, int y, int w, int h, HWND parent, const char* cls, void* param) {
    HWND hwnd = CreateWindowExA(0, cls, "", style, x, y, w, h, parent, nullptr, nullptr, param);
    // Messages sent during creation are logged before the window is in this list. Sequence looks
    // names up only when called, so they still get the right index.
    if (hwnd) made.push_back(hwnd);
    return hwnd;
}

HWND CoreTest::Popup(int x, int y, int w, int h, HWND owner) {
    return Make(WS_POPUP | WS_VISIBLE, x, y, w, h, owner);
}

std::vector<Logged> CoreTest::Of(UINT msg, HWND hwnd) const {
    std::vector<Logged> out;
    for (const Logged& l : log)
        if (l.msg == msg && (!hwnd || l.hwnd == hwnd)) out.push_back(l);
    return out;
}

std::vector<std::string> CoreTest::Sequence(const std::vector<UINT>& kinds) const {
    std::vector<std::string> out;
    for (const Logged& l : log) {
        if (std::find(kinds.begin(), kinds.end(), l.msg) == kinds.end()) continue;
        auto it = std::find(made.begin(), made.end(), l.hwnd);
        std::string who = it == made.end() ? "?" : std::to_string(it - made.begin());
        out.push_back(MsgName(l.msg) + "@" + who);
    }
    return out;
}

void CoreTest::ClearLog() { log.clear(); }

int CoreTest::Pump() {
    int n = 0;
    MSG m;
    // The limit keeps a window that goes on posting to itself from hanging the test.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && n < 1000) {
        if (m.message == WM_QUIT) {
            // Put back with its exit code, so the quit request is still there for whoever reads
            // the queue next.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
        ++n;
    }
    return n;
}

std::string MsgName(UINT msg) {
    switch (msg) {
    case WM_NCCREATE: return "NCCREATE";
    case WM_CREATE: return "CREATE";
    case WM_DESTROY: return "DESTROY";
    case WM_NCDESTROY: return "NCDESTROY";
    case WM_ACTIVATE: return "ACTIVATE";
    case WM_ACTIVATEAPP: return "ACTIVATEAPP";
    case WM_NCACTIVATE: return "NCACTIVATE";
    case WM_SETFOCUS: return "SETFOCUS";
    case WM_KILLFOCUS: return "KILLFOCUS";
    case WM_MOUSEACTIVATE: return "MOUSEACTIVATE";
    case WM_SETCURSOR: return "SETCURSOR";
    case WM_LBUTTONDOWN: return "LBUTTONDOWN";
    case WM_LBUTTONUP: return "LBUTTONUP";
    case WM_LBUTTONDBLCLK: return "LBUTTONDBLCLK";
    case WM_CAPTURECHANGED: return "CAPTURECHANGED";
    case WM_SHOWWINDOW: return "SHOWWINDOW";
    case WM_PAINT: return "PAINT";
    case WM_TIMER: return "TIMER";
    case WM_SIZE: return "SIZE";
    case WM_MOVE: return "MOVE";
    case WM_QUERYNEWPALETTE: return "QUERYNEWPALETTE";
    // Kinds without a name appear as decimal numbers, for example "256" for WM_KEYDOWN.
    default: return std::to_string(msg);
    }
}

}  // namespace coretest
