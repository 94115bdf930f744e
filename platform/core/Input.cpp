// Input from the hosts: events queue up in order; each becomes a message for a window when the
// program retrieves it (capture, hit test with WM_NCHITTEST, focus), with mouse activation,
// WM_SETCURSOR and double-click synthesis at that moment.
#include "platform/core/Input.h"

#include <cstdlib>

#include "platform/core/Clock.h"
#include "platform/core/CoreState.h"
#include "platform/core/Window.h"

namespace win {

using namespace detail;

namespace {

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Each coordinate is cut to 16 bits; a negative one survives as two's complement, so -1 is packed
// as 0xFFFF and reads back as -1 when sign-extended.
LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Reads the state as the host reported it. The result is stored in the event, so a late reader
// still sees the keys held at that time.
WPARAM MouseKeys() {
    const std::uint8_t* k = S().asyncKeys;
    WPARAM m = 0;
    if (k[VK_LBUTTON] & 0x80) m |= MK_LBUTTON;
    if (k[VK_RBUTTON] & 0x80) m |= MK_RBUTTON;
    if (k[VK_MBUTTON] & 0x80) m |= MK_MBUTTON;
    if (k[VK_SHIFT] & 0x80) m |= MK_SHIFT;
    if (k[VK_CONTROL] & 0x80) m |= MK_CONTROL;
    return m;
}

UINT ButtonVk(MouseButton b) {
    switch (b) {
    case MouseButton::Left: return VK_LBUTTON;
    case MouseButton::Right: return VK_RBUTTON;
    default: return VK_MBUTTON;
    }
}

UINT ClientButtonMessage(MouseButton b, bool down) {
    UINT base = b == MouseButton::Left ? WM_LBUTTONDOWN : b == MouseButton::Right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
    // In the Windows numbering each button's up message follows its down message directly.
    return down ? base : base + 1;
}

// Client and non-client mouse messages run in the same order, so one offset converts them:
// WM_LBUTTONDOWN, 0x201, becomes 0xA1.
UINT ToNonClient(UINT clientMsg) { return clientMsg - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

void SetKey(std::uint8_t* keys, UINT vk, bool down) {
    std::uint8_t& k = keys[vk & 0xFF];
    if (down) {
        // Bit 0x80 means down and bit 0x01 is the toggle. The toggle flips only on a change from
        // up to down, so auto-repeat does not disturb it.
        if (!(k & 0x80)) k ^= 0x01;
        k |= 0x80;
    } else {
        k &= static_cast<std::uint8_t>(~0x80);
    }
}

// The deepest window under the point that answers the hit test (HTTRANSPARENT passes on to
// the windows below). Disabled children are passed over; a disabled top-level window answers
// HTERROR.
bool HitIn(HWND h, POINT p, HWND& outHwnd, LRESULT& outHit) {
    Window* w = Get(h);
    if (!w || !(w->style & WS_VISIBLE) || !Inside(WindowRectScreen(*w), p)) return false;
    if (w->style & WS_DISABLED) {
        // Returning false for a disabled child lets the search go on, down to the parent itself.
        if (w->parent) return false;
        outHwnd = h;
        outHit = HTERROR;
        return true;
    }
    if (Inside(ClientRectScreen(*w), p)) {
        // A copy, because WM_NCHITTEST runs program code that may create, destroy or reorder
        // windows during the walk.
        std::vector<HWND> children = w->children;
        for (HWND c : children)
            if (HitIn(c, p, outHwnd, outHit)) return true;
    }
    LRESULT hit = SendMessageA(h, WM_NCHITTEST, 0, PackPoint(p.x, p.y));
    // The window may have been destroyed while it answered.
    if (!Get(h) || hit == HTTRANSPARENT) return false;
    outHwnd = h;
    outHit = hit;
    return true;
}

bool HitTestPoint(POINT p, HWND& outHwnd, LRESULT& outHit) {
    std::vector<HWND> tops = S().topLevel;
    for (HWND h : tops)
        if (HitIn(h, p, outHwnd, outHit)) return true;
    return false;
}

// The focus window comes first, then the active one. `viaActive` tells the caller to send system
// key messages, since no window has the focus.
HWND KeyboardTarget(bool& viaActive) {
    State& s = S();
    viaActive = false;
    if (s.focus && Get(s.focus)) return s.focus;
    if (s.active && Get(s.active)) {
        viaActive = true;
        return s.active;
    }
    return nullptr;
}

HWND FirstVisibleTopLevel() {
    for (auto& [key, w] : S().windows)  // handles grow, so this is creation order
        if (!w->parent && !w->destroying && (w->style & WS_VISIBLE)) return w->handle;
    return nullptr;
}

void Push(InputEvent ev) {
    // Stamped on arrival, so double-click timing does not depend on how late the program reads its
    // input.
    ev.time = GetTickCount();
    S().input.push_back(std::move(ev));
}

}  // namespace

namespace detail {

// Works out the target and message without touching the click or key state; CommitInput makes
// those changes. An event with no taker comes back with `valid` still false.
RoutedInput RouteInput(const InputEvent& ev) {
    State& s = S();
    RoutedInput r;
    r.msg.time = ev.time;
    r.msg.pt = ev.pt;
    switch (ev.kind) {
    case InputKind::MouseMove:
    case InputKind::MouseButton: {
        bool button = ev.kind == InputKind::MouseButton;
        UINT clientMsg = button ? ClientButtonMessage(ev.button, ev.down) : WM_MOUSEMOVE;
        HWND target = nullptr;
        // A captured window skips the hit test and keeps HTCLIENT, so it gets client messages even
        // for points outside it, with coordinates that may be negative.
        LRESULT hit = HTCLIENT;
        if (s.capture && Get(s.capture)) {
            target = s.capture;
        } else if (!HitTestPoint(ev.pt, target, hit) || hit == HTERROR) {
            return r;
        }
        Window* w = Get(target);
        if (!w) return r;
        r.hit = hit;
        r.isMouseButtonDown = button && ev.down;
        if (r.isMouseButtonDown) {
            const LastClick& lc = s.lastClick;
            // Double clicks on non-client parts need no CS_DBLCLKS; in the client area the class
            // has to ask for them.
            bool allowed = hit != HTCLIENT || (w->cls->style & CS_DBLCLKS);
            // The metrics give the full width and height of the box around the first press, so a
            // width of 4 allows 2 pixels to either side. The time difference below is unsigned and
            // therefore survives a clock wrap.
            int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2, halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            if (lc.valid && allowed && lc.button == ev.button && lc.hwnd == target && lc.hit == hit &&
                static_cast<DWORD>(ev.time - lc.time) <= s.doubleClickTime && std::abs(ev.pt.x - lc.pt.x) <= halfX &&
                std::abs(ev.pt.y - lc.pt.y) <= halfY) {
                r.dblclk = true;
                clientMsg += 2;  // WM_xBUTTONDOWN -> WM_xBUTTONDBLCLK
            }
        }
        r.msg.hwnd = target;
        // Client messages carry the held keys and client coordinates; non-client ones carry the
        // hit code and screen coordinates.
        if (hit == HTCLIENT) {
            POINT o = ClientOrigin(*w);
            r.msg.message = clientMsg;
            r.msg.wParam = ev.mouseKeys;
            r.msg.lParam = PackPoint(ev.pt.x - o.x, ev.pt.y - o.y);
        } else {
            r.msg.message = ToNonClient(clientMsg);
            r.msg.wParam = static_cast<WPARAM>(hit);
            r.msg.lParam = PackPoint(ev.pt.x, ev.pt.y);
        }
        r.valid = true;
        return r;
    }
    case InputKind::Key: {
        bool viaActive = false;
        HWND target = KeyboardTarget(viaActive);
        if (!target) return r;
        bool sys = ev.sys || viaActive;
        r.msg.hwnd = target;
        r.msg.message = ev.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        r.msg.wParam = ev.vk;
        r.msg.lParam = ev.keyData;
        r.valid = true;
        return r;
    }
    case InputKind::Char:
    case InputKind::ImeChar: {
        bool viaActive = false;
        HWND target = KeyboardTarget(viaActive);
        if (!target) return r;
        r.msg.hwnd = target;
        r.msg.message = ev.kind == InputKind::ImeChar ? WM_INTERIM : (viaActive ? WM_SYSCHAR : WM_CHAR);
        r.msg.wParam = ev.ch;
        r.msg.lParam = 1;
        r.valid = true;
        return r;
    }
    case InputKind::Close: {
        HWND target = (s.active && Get(s.active)) ? s.active : FirstVisibleTopLevel();
        // A window whose class has no close box (CS_NOCLOSE) cannot be closed from outside.
        if (!target || (GetClassLongA(target, GCL_STYLE) & CS_NOCLOSE)) return r;
        r.msg.hwnd = target;
        // Sent as a system command, so a close from outside takes the same route through the
        // window procedure as the close button.
        r.msg.message = WM_SYSCOMMAND;
        r.msg.wParam = SC_CLOSE;
        r.msg.lParam = 0;
        r.valid = true;
        return r;
    }
    }
    return r;
}

// Applies the side effects of an event being retrieved. False means that its message must not be
// delivered: the target is gone or the activation answer ate the press.
bool CommitInput(const InputEvent& ev, RoutedInput& routed) {
    State& s = S();
    HWND target = routed.msg.hwnd;
    switch (ev.kind) {
    case InputKind::Key:
        // This key state follows the events the program has retrieved, while `asyncKeys` runs
        // ahead with the host.
        if (!ev.repeat || !(s.syncKeys[ev.vk & 0xFF] & 0x80)) SetKey(s.syncKeys, ev.vk, ev.down);
        s.translateHwnd = target;
        s.translateVk = ev.vk;
        // Characters that came with the press are kept beside its window and key; a release clears
        // them.
        s.translateChars = ev.down ? ev.chars : std::string();
        return true;
    case InputKind::MouseButton:
        // Done before any message is sent, and it stands even if the press is eaten below.
        SetKey(s.syncKeys, ButtonVk(ev.button), ev.down);
        break;
    case InputKind::MouseMove: break;
    default: return true;
    }
    // With the mouse captured, neither activation nor WM_SETCURSOR takes place.
    bool captured = s.capture == target;
    UINT clientMsg = ev.kind == InputKind::MouseMove ? WM_MOUSEMOVE : ClientButtonMessage(ev.button, ev.down);
    if (routed.isMouseButtonDown && !captured) {
        HWND top = TopLevelOf(target);
        if (top && top != s.active) {
            LRESULT ma = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                      MAKELPARAM(static_cast<WORD>(routed.hit), static_cast<WORD>(clientMsg)));
            // The handlers can destroy the target, so it is checked after each call that runs
            // them.
            if (!Get(target)) return false;
            // Activation comes before the eat test, because MA_ACTIVATEANDEAT asks for both.
            if (ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) ActivateWindow(top, WA_CLICKACTIVE);
            if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
            if (!Get(target)) return false;
        }
    }
    if (!captured) {
        SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                     MAKELPARAM(static_cast<WORD>(routed.hit), static_cast<WORD>(clientMsg)));
        if (!Get(target)) return false;
    }
    // Reached only by presses that are delivered, so an eaten press cannot be the first half of a
    // double click.
    if (routed.isMouseButtonDown) {
        if (routed.dblclk) {
            s.lastClick.valid = false;  // a third press starts over
        } else {
            s.lastClick = LastClick{true, ev.button, target, routed.hit, ev.time, ev.pt};
        }
    }
    return true;
}

}  // namespace detail

void InputMouseMove(int x, int y) {
    State& s = S();
    s.mousePos = POINT{x, y};
    // Only a move at the very end of the queue is reused; a press or key in between keeps its
    // place among the moves.
    if (!s.input.empty() && s.input.back().kind == InputKind::MouseMove) {
        // Moves that nobody has read yet fold into the latest one.
        s.input.back().pt = s.mousePos;
        s.input.back().time = GetTickCount();
        s.input.back().mouseKeys = MouseKeys();
        return;
    }
    InputEvent ev;
    ev.kind = InputKind::MouseMove;
    ev.pt = s.mousePos;
    ev.mouseKeys = MouseKeys();
    Push(std::move(ev));
}

void InputMouseButton(MouseButton button, bool down, int x, int y) {
    State& s = S();
    s.mousePos = POINT{x, y};
    // Set before MouseKeys is read, so a press includes its own button in the mask and a release
    // does not.
    SetKey(s.asyncKeys, ButtonVk(button), down);
    InputEvent ev;
    ev.kind = InputKind::MouseButton;
    ev.button = button;
    ev.down = down;
    ev.pt = s.mousePos;
    ev.mouseKeys = MouseKeys();
    Push(std::move(ev));
}

void InputKey(UINT vk, bool down, bool repeat) {
    State& s = S();
    vk &= 0xFF;
    bool wasDown = (s.asyncKeys[vk] & 0x80) != 0;
    bool altBefore = (s.asyncKeys[VK_MENU] & 0x80) != 0;
    SetKey(s.asyncKeys, vk, down);
    bool altNow = (s.asyncKeys[VK_MENU] & 0x80) != 0;
    // A press looks at Alt after the update and a release before it, so both the press and the
    // release of Alt itself count as made with Alt.
    bool alt = down ? altNow : altBefore;
    bool ctrl = (s.asyncKeys[VK_CONTROL] & 0x80) != 0;
    InputEvent ev;
    ev.kind = InputKind::Key;
    ev.vk = vk;
    ev.down = down;
    ev.repeat = repeat && down;
    // Ctrl together with Alt makes an ordinary key, while F10 is a system key even without Alt.
    ev.sys = (alt && !ctrl) || vk == VK_F10;
    ev.pt = s.mousePos;
    LPARAM data = 1;
    if (alt) data |= KF_ALTDOWN_BIT;
    // The bit tells that the key was down before this event, which holds for every release.
    if (!down || wasDown || repeat) data |= KF_REPEAT_BIT;
    if (!down) data |= KF_UP_BIT;
    ev.keyData = data;
    Push(std::move(ev));
}

void InputChar(std::uint8_t ch) {
    State& s = S();
    // A character right after a key press joins that press, so the two are retrieved together. Any
    // other event in between makes it a separate character event.
    if (!s.input.empty() && s.input.back().kind == InputKind::Key && s.input.back().down) {
        s.input.back().chars.push_back(static_cast<char>(ch));
        return;
    }
    InputEvent ev;
    ev.kind = InputKind::Char;
    ev.ch = ch;
    ev.pt = s.mousePos;
    Push(std::move(ev));
}

void InputImeChar(std::uint8_t ch) {
    InputEvent ev;
    ev.kind = InputKind::ImeChar;
    ev.ch = ch;
    ev.pt = S().mousePos;
    Push(std::move(ev));
}

void InputCloseRequest() {
    InputEvent ev;
    ev.kind = InputKind::Close;
    ev.pt = S().mousePos;
    Push(std::move(ev));
}

// Answers for the oldest visible top-level window. Either pointer may be null, and on false
// neither output is written.
bool GetMainClientScreenRect(RECT* rect, HWND* hwnd) {
    HWND h = FirstVisibleTopLevel();
    if (!h) return false;
    if (rect) *rect = ClientRectScreen(*Get(h));
    if (hwnd) *hwnd = h;
    return true;
}

POINT GetMouseScreenPos() { return S().mousePos; }

}  // namespace win
