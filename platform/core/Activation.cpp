// Activation, keyboard focus and mouse capture with the Windows message order:
//   old: WM_NCACTIVATE(FALSE), WM_ACTIVATE(WA_INACTIVE)   [WM_ACTIVATEAPP(FALSE), WM_KILLFOCUS]
//   new: [WM_ACTIVATEAPP(TRUE)], WM_NCACTIVATE(TRUE), WM_ACTIVATE(state) -> DefWindowProc: SetFocus
#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/core/Input.h"
#include "platform/core/Window.h"
#include "platform/core/WinErrors.h"
#include "platform/gdi/Gdi.h"

namespace win {

using namespace detail;

namespace {

// Follows parent links upwards from hwnd, so a window lies in its own subtree but an owned window
// does not lie in its owner's. A handle that is no longer live ends the walk with false.
bool InSubtree(HWND hwnd, HWND root) {
    for (Window* w = Get(hwnd); w; w = w->parent ? Get(w->parent) : nullptr)
        if (w->handle == root) return true;
    return false;
}

void SendActivateApp(BOOL active) {
    // Works on a copy, because a handler may create, destroy or reorder top-level windows during
    // the loop. Each handle is looked up again just before its message.
    std::vector<HWND> tops = S().topLevel;
    for (HWND h : tops)
        if (Window* w = Get(h); w && !w->destroying) SendMessageA(h, WM_ACTIVATEAPP, static_cast<WPARAM>(active), 0);
}

bool CanTakeActivation(const Window& w, HWND leaving) {
    return !w.parent && !w.destroying && (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED) &&
           w.handle != leaving && w.owner != leaving;
}

}  // namespace

namespace detail {

void ActivateWindow(HWND hwnd, WORD state) {
    State& s = S();
    if (hwnd == s.active) return;
    // While the host is in the background the request is only remembered, a later one replacing an
    // earlier one, and InputAppActivate carries it out. A null hwnd passes, so a window going away
    // can still be deactivated.
    if (hwnd && !s.hostActive) {
        s.pendingActive = hwnd;
        return;
    }
    HWND old = s.active;
    if (old && Get(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    }
    // The handlers just run may have destroyed the window that was to be activated; then nothing
    // is active.
    if (hwnd && !Get(hwnd)) hwnd = nullptr;
    // Set before the messages that follow, so their handlers see the new active window and a
    // nested request for the same window returns at once.
    s.active = hwnd;
    if (!hwnd) return;
    // The activated window comes to the top (its owned windows stay above it).
    if (!s.topLevel.empty() && s.topLevel.front() != hwnd)
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (!s.appActive) {
        // Set before sending, so that an activation nested in a handler does not announce the
        // application twice.
        s.appActive = true;
        SendActivateApp(TRUE);
    }
    // A handler may have activated another window or destroyed this one. The later activation then
    // stands, and this one sends no more messages.
    if (s.active != hwnd || !Get(hwnd)) return;
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    if (s.active != hwnd || !Get(hwnd)) return;
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(old && Get(old) ? old : nullptr));
    // The newly active window may realise its palette in the foreground.
    if (s.active == hwnd && Get(hwnd)) NotifyPaletteActivation(hwnd);
}

// Prefers the owner of the leaving window, then the topmost window in z-order that can take the
// activation.
void ActivateNextAfter(HWND leaving) {
    State& s = S();
    HWND next = nullptr;
    if (Window* w = Get(leaving); w && w->owner) {
        if (Window* o = Get(w->owner); o && CanTakeActivation(*o, leaving)) next = o->handle;
    }
    if (!next) {
        for (HWND h : s.topLevel)
            if (Window* c = Get(h); c && CanTakeActivation(*c, leaving)) {
                next = h;
                break;
            }
    }
    if (next) {
        ActivateWindow(next, WA_ACTIVE);
        return;
    }
    ActivateWindow(nullptr, WA_INACTIVE);
    // With no successor, no SetFocus follows to move the focus out of the leaving window, so it is
    // taken away here. It is cleared first, so that the WM_KILLFOCUS handler already finds no
    // focus.
    if (s.focus && InSubtree(s.focus, leaving)) {
        HWND f = s.focus;
        s.focus = nullptr;
        SendMessageA(f, WM_KILLFOCUS, 0, 0);
    }
}

void ReleaseCaptureIn(HWND root) {
    if (S().capture && InSubtree(S().capture, root)) ReleaseCapture();
}

void ForgetWindow(HWND hwnd) {
    State& s = S();
    if (s.active == hwnd) s.active = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.pendingActive == hwnd) s.pendingActive = nullptr;
    if (s.lastClick.hwnd == hwnd) s.lastClick.valid = false;
    // Characters waiting for TranslateMessage go with the window whose key-down produced them.
    if (s.translateHwnd == hwnd) {
        s.translateHwnd = nullptr;
        s.translateChars.clear();
    }
}

}  // namespace detail

HWND SetFocus(HWND hwnd) {
    State& s = S();
    HWND old = s.focus;
    if (!hwnd) {
        if (old) {
            s.focus = nullptr;
            SendMessageA(old, WM_KILLFOCUS, 0, 0);
        }
        return old;
    }
    if (!Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == old) return old;
    HWND top = TopLevelOf(hwnd);
    if (!s.hostActive) {
        // Only the top-level window is remembered, not the child that asked for the focus.
        s.pendingActive = top;
        return nullptr;
    }
    if (top != s.active) {
        // Default handling of WM_ACTIVATE calls SetFocus itself, so on return the focus may have
        // moved already, or hwnd may be gone.
        ActivateWindow(top, WA_ACTIVE);
        if (!Get(hwnd)) return nullptr;
        if (s.focus == hwnd) return old;
    }
    // Read again, since activation may have given the focus to the top-level window. That window
    // then gets WM_KILLFOCUS, while the caller still gets the focus window from before the call.
    HWND prev = s.focus;
    if (prev && Get(prev)) {
        // s.focus still names prev while this message is handled, so a different value afterwards
        // reveals a nested SetFocus.
        SendMessageA(prev, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        if (s.focus != prev || !Get(hwnd)) return old;  // the handler moved the focus itself
    }
    s.focus = hwnd;
    SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev && Get(prev) ? prev : nullptr), 0);
    return old;
}

HWND GetFocus() { return S().focus; }

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    HWND old = s.active;
    Window* w = Get(hwnd);
    if (!w || w->parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ActivateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() { return S().active; }

BOOL SetForegroundWindow(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (!top) return FALSE;
    // TRUE does not mean that the window is active yet: with the host in the background the
    // request is left pending.
    ActivateWindow(top, WA_ACTIVE);
    return TRUE;
}

// Differs from GetActiveWindow while InputAppActivate deactivates: the old window is still
// s.active during its WM_ACTIVATE, but this already gives null.
HWND GetForegroundWindow() { return S().hostActive ? S().active : nullptr; }

HWND SetCapture(HWND hwnd) {
    State& s = S();
    HWND prev = s.capture;
    if (!Get(hwnd)) return prev;
    if (prev == hwnd) return prev;
    s.capture = hwnd;
    if (prev && Get(prev)) SendMessageA(prev, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return prev;
}

BOOL ReleaseCapture() {
    State& s = S();
    HWND prev = s.capture;
    // Cleared before the message, so a handler that releases the capture again causes no second
    // WM_CAPTURECHANGED.
    s.capture = nullptr;
    if (prev && Get(prev)) SendMessageA(prev, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return S().capture; }

void InputAppActivate(bool active) {
    State& s = S();
    if (active) {
        if (s.hostActive) return;
        s.hostActive = true;
        // Either the window that was active when the host left or one that asked for activation
        // since.
        HWND target = s.pendingActive;
        s.pendingActive = nullptr;
        Window* t = Get(target);
        if (!t || t->destroying || t->parent) {
            target = nullptr;
            for (HWND h : s.topLevel)
                if (Window* c = Get(h); c && CanTakeActivation(*c, nullptr)) {
                    target = h;
                    break;
                }
        }
        if (target) {
            ActivateWindow(target, WA_ACTIVE);
        } else if (!s.appActive) {
            s.appActive = true;
            SendActivateApp(TRUE);
        }
        return;
    }
    if (!s.hostActive) return;
    HWND old = s.active;
    // From here on activation requests wait for the host to give the focus back.
    s.hostActive = false;
    // The host reports no releases while it is in the background: forget what is held down,
    // so that a modifier held while switching away does not stick.
    for (std::uint8_t& k : s.asyncKeys) k &= 0x01;
    for (std::uint8_t& k : s.syncKeys) k &= 0x01;
    if (s.capture) ReleaseCapture();
    if (old && Get(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
    }
    s.active = nullptr;
    // Remembers the old window for the return of the host, unless a handler above has already
    // asked for another.
    if (!s.pendingActive) s.pendingActive = old;
    if (s.appActive) {
        s.appActive = false;
        SendActivateApp(FALSE);
    }
    if (s.focus) {
        HWND f = s.focus;
        s.focus = nullptr;
        if (Get(f)) SendMessageA(f, WM_KILLFOCUS, 0, 0);
    }
}

SHORT GetKeyState(int vk) {
    // The mask keeps the index inside the 256 entries. A byte of 0x81, held and toggled, gives
    // 0x8001, which is negative as a SHORT, so callers can test for a held key with < 0.
    std::uint8_t k = S().syncKeys[vk & 0xFF];
    return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}

SHORT GetAsyncKeyState(int vk) {
    std::uint8_t k = S().asyncKeys[vk & 0xFF];
    return static_cast<SHORT>((k & 0x80) ? 0x8000 : 0);
}

}  // namespace win
