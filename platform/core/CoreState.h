// Internal to platform/core: the window records, the class table and the queue state that the
// core's sources share. Handles are small numbers looked up in a table, so a stale handle is
// never dereferenced and a 32-bit window long can carry one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Deadlines.h"
#include "platform/core/Input.h"
#include "platform/core/Menu.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/RectList.h"
#include "platform/core/Window.h"

namespace win::detail {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // kept as given: a resource id or a caller's string
    std::vector<LONG_PTR> extra;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;           // the parent of a child window; null for top-level windows
    HWND owner = nullptr;            // the owner of a top-level window
    std::vector<HWND> children;      // z-order, top first
    RECT rect{};                     // window rectangle in the parent's client coordinates
    std::string text;
    std::vector<LONG_PTR> extra;     // one pointer-sized slot per 4 bytes of cbWndExtra
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    UINT_PTR id = 0;                 // control id of a child window
    RectList update;                 // update region, client coordinates
    bool erasePending = false;
    bool internalPaint = false;
    bool painting = false;
    RectList paintRegion;
    HMENU sysMenu = nullptr;
    bool destroying = false;
    bool sizeSent = false;
    std::uint64_t serial = 0;        // creation order
};

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Menu {
    HMENU handle = nullptr;
    HWND owner = nullptr;  // the window of a system menu
    std::vector<MenuItem> items;
};

enum class InputKind { MouseMove, MouseButton, Key, Char, ImeChar, Close };

struct InputEvent {
    InputKind kind = InputKind::MouseMove;
    MouseButton button = MouseButton::Left;
    bool down = false;
    bool repeat = false;
    bool sys = false;        // key event while Alt is held (or F10)
    POINT pt{};
    UINT vk = 0;
    std::uint8_t ch = 0;
    std::string chars;       // characters typed with this key-down
    LPARAM keyData = 0;      // lParam of a key message
    DWORD time = 0;
    WPARAM mouseKeys = 0;    // MK_ state after the event
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    DWORD due = 0;
    std::uint64_t serial = 0;
};

struct LastClick {
    bool valid = false;
    MouseButton button = MouseButton::Left;
    HWND hwnd = nullptr;
    LRESULT hit = 0;
    DWORD time = 0;
    POINT pt{};
};

struct State {
    // Windows and classes.
    std::map<std::uintptr_t, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel;  // z-order, top first
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::map<std::uintptr_t, std::unique_ptr<Menu>> menus;
    std::uintptr_t nextHandle = 0x1000;
    ATOM nextAtom = 0xC000;
    std::uint64_t nextSerial = 1;

    // Activation, focus, capture.
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    bool appActive = false;      // WM_ACTIVATEAPP(TRUE) has been sent and not taken back
    bool hostActive = true;      // the host window has the user's focus
    HWND pendingActive = nullptr;
    bool activating = false;

    // Queue.
    std::deque<MSG> posted;
    int capacity = 10000;
    bool quitPosted = false;
    int quitCode = 0;
    std::deque<InputEvent> input;
    std::vector<Timer> timers;
    std::uint64_t nextTimerSerial = 1;
    UINT_PTR nextThreadTimerId = 0x7FFF0000;
    LONG lastMessageTime = 0;
    DWORD lastMessagePos = 0;
    LastClick lastClick;
    std::uint8_t asyncKeys[256] = {};
    std::uint8_t syncKeys[256] = {};
    POINT mousePos{};
    // Characters of the latest retrieved key-down, for TranslateMessage.
    std::string translateChars;
    HWND translateHwnd = nullptr;
    WPARAM translateVk = 0;
    std::vector<DeadlineSource*> sources;
    std::function<void()> flushHook;
    std::function<void()> visibilityHook;

    // System metrics set by tests or the host (index -> value).
    std::map<int, int> metricOverrides;
    UINT doubleClickTime = 500;
};

State& S();

// Lookups: null for a handle that is not a live window.
Window* Get(HWND hwnd);
HWND NewHandle();
HWND DesktopHandle();
bool IsDesktop(HWND hwnd);

// Geometry.
RECT NonClientInsets(DWORD style, DWORD exStyle);
RECT WindowRectScreen(const Window& w);
RECT ClientRectScreen(const Window& w);
POINT ClientOrigin(const Window& w);
RECT ScreenRect();
// WM_GETMINMAXINFO to a framed top-level window and the size clamped to its tracking limits.
void ClampToTracking(HWND hwnd, int& cx, int& cy);
bool IsVisibleChain(const Window& w);   // the window and all its ancestors are visible
bool IsEnabledChain(const Window& w);
HWND TopLevelOf(HWND hwnd);
std::vector<HWND>* SiblingList(const Window& w);
void RemoveFromSiblings(Window& w);

// Visible regions and expose handling.
RectList VisibleClientRegion(const Window& w);
// The part of the window's frame (window rectangle less client area) that can be seen, clipped
// as the client area is; screen coordinates.
RectList VisibleFrameRegion(const Window& w);
struct VisSnapshot {
    std::map<HWND, RectList> vis;     // every window's visible client area
    std::map<HWND, RectList> frames;  // top-level windows' visible frames
};
VisSnapshot TakeSnapshot();
// Invalidates (with erase) what became visible since `before` and sends WM_NCPAINT for what
// became visible of top-level windows' frames; the windows in `whole` (and their descendants)
// are invalidated, and their frames painted, over all their visible area.
void InvalidateExposed(const VisSnapshot& before, const std::vector<HWND>& whole);
void NotifyVisibilityChanged();
void AddUpdate(Window& w, const RECT& clientRect, bool erase, bool children);

// Activation and focus (Activation.cpp).
void ActivateWindow(HWND hwnd, WORD state);   // hwnd null: nothing active
void ActivateNextAfter(HWND leaving);         // the active window is going away
void ReleaseCaptureIn(HWND subtreeRoot);
void ForgetWindow(HWND hwnd);                 // clear focus/active/capture references without messages

// Queue (MessageQueue.cpp).
void RemoveMessagesOf(HWND hwnd);
void RemoveTimersOf(HWND hwnd);
void ResetQueue();

// Input routing (Input.cpp): the message an input event becomes for the current state.
struct RoutedInput {
    bool valid = false;
    MSG msg{};
    LRESULT hit = HTCLIENT;
    bool isMouseButtonDown = false;
    bool dblclk = false;
};
RoutedInput RouteInput(const InputEvent& ev);
// Side effects of removing a routed input message (double-click record, activation, cursor).
// Returns false when the message is to be dropped.
bool CommitInput(const InputEvent& ev, RoutedInput& routed);
LRESULT HitTestWindow(HWND hwnd, POINT screen);  // the default hit codes

// System menu (Menu.cpp).
void DestroyMenusOf(HWND hwnd);
void ResetMenus();

}  // namespace win::detail
