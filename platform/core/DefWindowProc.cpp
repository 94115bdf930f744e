// The default window procedure: the behaviours the program relies on (close, caption drag,
// system commands, Alt+F4, text, erase, cursor, hit codes, activation and focus defaults).
#include <algorithm>
#include <cstring>

#include "platform/core/CoreState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

namespace win {

using namespace detail;

namespace {

// The right and bottom edges are outside, so rectangles that touch never both claim a point: with
// left 0 and right 10, x = 9 is inside and x = 10 is not.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The halves are read as signed 16-bit values, so a point left of or above the screen origin stays
// negative: 0xFFFF gives -1.
POINT PointFromLParam(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

enum class LoopStep { Continue, Stop, Dispatch };

// Runs a loop with the mouse captured by `hwnd` until `step` answers Stop, the capture goes
// elsewhere or the quit message comes (it is posted again for the outer loop). Messages `step`
// answers Dispatch for are translated and dispatched, except other mouse messages, which the
// loop swallows.
template <class Step>
void CapturedLoop(HWND hwnd, Step step) {
    SetCapture(hwnd);
    // GetMessageA is called without a window filter, so messages for other windows keep flowing
    // while this loop runs.
    for (;;) {
        MSG msg;
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        // The quit message has been taken off the queue here; its wParam holds the exit code and
        // must be passed on unchanged.
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A message dispatched in an earlier round may have destroyed the window, so its handle is
        // looked up again each time.
        if (got < 0 || !Get(hwnd)) break;
        // The message in hand is already off the queue, so it is dispatched before leaving;
        // otherwise it would be lost.
        if (GetCapture() != hwnd) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            break;
        }
        LoopStep next = step(msg);
        if (next == LoopStep::Stop) break;
        if (next == LoopStep::Continue) continue;
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    // Released only while this window still holds it, so that a capture taken by another window
    // survives.
    if (Get(hwnd) && GetCapture() == hwnd) ReleaseCapture();
}

// Moves the window by the distance the mouse travels from `start` until the left button goes
// up; Escape puts it back.
void MoveLoop(HWND hwnd, POINT start) {
    Window* w = Get(hwnd);
    if (!w) return;
    // A copy, taken before any message runs: every position is worked out from it and the total
    // mouse travel, so steps cannot add up errors. With left 100, a start at x 130 and the mouse
    // at 150, the window goes to 120. The window pointer is not used again, since the loop may
    // outlive the window.
    RECT origin = w->rect;
    auto moveTo = [&](int x, int y) { SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE); };
    CapturedLoop(hwnd, [&](const MSG& msg) {
        if (msg.message == WM_MOUSEMOVE) {
            moveTo(origin.left + msg.pt.x - start.x, origin.top + msg.pt.y - start.y);
            return LoopStep::Continue;
        }
        if (msg.message == WM_LBUTTONUP) return LoopStep::Stop;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            moveTo(origin.left, origin.top);
            return LoopStep::Stop;
        }
        return LoopStep::Dispatch;
    });
}

// Follows the mouse until the left button goes up and answers whether it went up over the
// same non-client part it went down on.
bool TrackNonClientButton(HWND hwnd, LRESULT hit) {
    // Stays false when the loop ends by quit, lost capture or destruction, so no command follows
    // an interrupted press.
    bool over = false;
    CapturedLoop(hwnd, [&](const MSG& msg) {
        if (msg.message != WM_LBUTTONUP) return LoopStep::Dispatch;
        over = HitTestWindow(hwnd, msg.pt) == hit;
        return LoopStep::Stop;
    });
    return over;
}

HWND TopLevelOrSelf(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    return top ? top : hwnd;
}

}  // namespace

namespace detail {

// Tests go from the outside in: window rectangle, client area, caption, sizing frame, and last the
// plain border. Takes screen coordinates.
LRESULT HitTestWindow(HWND hwnd, POINT p) {
    Window* w = Get(hwnd);
    if (!w) return HTNOWHERE;
    RECT wr = WindowRectScreen(*w);
    if (!Inside(wr, p)) return HTNOWHERE;
    RECT cr = ClientRectScreen(*w);
    if (Inside(cr, p)) return HTCLIENT;
    RECT in = NonClientInsets(w->style, w->exStyle);
    // The top inset includes the caption, so taking the caption height off leaves the y at which
    // the caption starts. An inset of 22 with a caption of 18 puts it 4 below the window's top.
    int frameTop = wr.top + (in.top - (((w->style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0));
    if ((w->style & WS_CAPTION) == WS_CAPTION && p.y >= frameTop && p.y < cr.top && p.x >= cr.left && p.x < cr.right) {
        int button = GetSystemMetrics(SM_CXSIZE);
        if (w->style & WS_SYSMENU) {
            if (p.x < cr.left + button) return HTSYSMENU;
            // Buttons are laid out from the right edge inwards. With a width of 18 and a right
            // edge of 200, close covers 182 to 199, maximize 164 to 181 and minimize 146 to 163;
            // without a maximize box, minimize moves up to 164 to 181.
            int right = cr.right;
            if (p.x >= right - button) return HTCLOSE;
            right -= button;
            if (w->style & WS_MAXIMIZEBOX) {
                if (p.x >= right - button) return HTMAXBUTTON;
                right -= button;
            }
            if ((w->style & WS_MINIMIZEBOX) && p.x >= right - button) return HTMINBUTTON;
        }
        return HTCAPTION;
    }
    if (w->style & WS_THICKFRAME) {
        bool left = p.x < cr.left, right = p.x >= cr.right, top = p.y < frameTop, bottom = p.y >= cr.bottom;
        // Corners come first, because a corner point also satisfies the tests for both of its
        // edges.
        if (top && left) return HTTOPLEFT;
        if (top && right) return HTTOPRIGHT;
        if (bottom && left) return HTBOTTOMLEFT;
        if (bottom && right) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    return HTBORDER;
}

}  // namespace detail

// Sending a message can run program code that destroys the window, so `w` must be looked up again
// before it is used after a SendMessageA.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Get(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The name may be an integer resource id in pointer form, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        std::size_t size = static_cast<std::size_t>(wParam);
        if (!buffer || size == 0) return 0;
        // The buffer size counts the terminating zero, the result does not: "Window" into 5 bytes
        // stores "Wind" and returns 4.
        std::size_t n = std::min(w->text.size(), size - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The pair validates the update area although nothing is drawn; by the Windows rules an
        // area left invalid brings WM_PAINT again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        // Zero reports that the background was not erased.
        if (!brush || !wParam) return 0;
        RECT rc;
        GetClientRect(hwnd, &rc);
        FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_NCHITTEST: return HitTestWindow(hwnd, PointFromLParam(lParam));
    case WM_NCLBUTTONDOWN:
        switch (static_cast<LRESULT>(wParam)) {
        // The hit code sits in the low four bits, which WM_SYSCOMMAND masks off: 0xF012 & 0xFFF0
        // is 0xF010, SC_MOVE.
        case HTCAPTION: SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam); break;
        case HTCLOSE:
            if (TrackNonClientButton(hwnd, HTCLOSE) && !(GetClassLongA(hwnd, GCL_STYLE) & CS_NOCLOSE))
                SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            break;
        case HTMINBUTTON:
            if (TrackNonClientButton(hwnd, HTMINBUTTON)) SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            break;
        default: break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (static_cast<LRESULT>(wParam) == HTSYSMENU) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        // Closing passes through WM_SYSCOMMAND, then WM_CLOSE, then DestroyWindow, so the
        // program's window procedure can step in at either message.
        case SC_CLOSE: SendMessageA(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MOVE: {
            // From a caption press the move follows the mouse from where it went down.
            POINT start = lParam ? PointFromLParam(lParam) : GetMouseScreenPos();
            MoveLoop(hwnd, start);
            return 0;
        }
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        // The Alt bit must be tested: with no focus window, RouteInput turns a plain F4 into
        // WM_SYSKEYDOWN too. The command is posted to the top-level window, so this key message
        // finishes before the close begins.
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT))
            if (!(GetClassLongA(TopLevelOrSelf(hwnd), GCL_STYLE) & CS_NOCLOSE))
                PostMessageA(TopLevelOrSelf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SETCURSOR: {
        // The parent is asked first, and its parent before it, so the outermost window that
        // answers nonzero decides the cursor.
        if (w->parent && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!(w = Get(hwnd))) return FALSE;
        // The hit code is packed in 16 bits and may be negative: HTERROR, -2, arrives as 0xFFFE,
        // and the signed cast restores it.
        LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        if (hit == HTCLIENT) {
            if (w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        }
        if (hit == HTERROR) return FALSE;
        if (HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW)) SetCursor(arrow);
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        if (w->parent) {
            LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // A nonzero high word means that the window is minimized, and then it does not get the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_NCPAINT: {
        // A child's border lies in its parent's client area and is painted with it.
        if (w->parent) return 0;
        RectList area = VisibleFrameRegion(*w);
        std::vector<RECT> only;
        // A wParam of 1 means the whole frame and is not a region handle, so it is ruled out
        // before the cast. If the region cannot be read, the whole frame is painted.
        if (wParam != 1 && GetRegionRects(reinterpret_cast<HRGN>(wParam), &only)) {
            RectList part;
            for (const RECT& r : only) part.Add(r);
            area.Intersect(part);
        }
        FillWithDesktopColour(area.Rects());
        return 0;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        bool frame = (w->style & WS_CAPTION) == WS_CAPTION || (w->style & WS_THICKFRAME);
        // With SWP_NOSIZE the size fields mean nothing (MoveLoop passes 0 by 0), so they are left
        // alone.
        if (pos && !(pos->flags & SWP_NOSIZE) && frame && !w->parent) {
            ClampToTracking(hwnd, pos->cx, pos->cy);
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED: {
        auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos) return 0;
        if (!(pos->flags & SWP_NOCLIENTMOVE)) {
            POINT origin = ClientOrigin(*w);
            // WM_MOVE carries a child's position relative to its parent's client area: an origin
            // of 150,90 in a parent at 100,50 is sent as 50,40.
            if (w->parent)
                if (Window* p = Get(w->parent)) {
                    POINT po = ClientOrigin(*p);
                    origin.x -= po.x;
                    origin.y -= po.y;
                }
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
        // The WM_MOVE handler may have destroyed the window, so it is checked again before
        // WM_SIZE.
        if (!(pos->flags & SWP_NOCLIENTSIZE) && Get(hwnd)) {
            RECT rc;
            GetClientRect(hwnd, &rc);
            SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(rc.right), static_cast<WORD>(rc.bottom)));
        }
        return 0;
    }
    default: return 0;
    }
}

}  // namespace win
