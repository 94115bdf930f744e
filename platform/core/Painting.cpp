// Update regions and the paint protocol: InvalidateRect/ValidateRect, BeginPaint/EndPaint with
// WM_ERASEBKGND, and the synchronous UpdateWindow.
#include <vector>

#include "platform/core/CoreState.h"
#include "platform/core/Window.h"
#include "platform/core/WinErrors.h"
#include "platform/gdi/Gdi.h"

namespace win {

using namespace detail;

namespace {

// Client coordinates start at 0,0: a client area from (100,50) to (420,290) on screen gives
// (0,0,320,240).
RECT ClientSize(const Window& w) {
    RECT c = ClientRectScreen(w);
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

void InvalidateOne(Window& w, const RECT* rect, bool erase) {
    RECT r = rect ? *rect : ClientSize(w);
    AddUpdate(w, r, erase, !(w.style & WS_CLIPCHILDREN));
}

// internalPaint asks for a WM_PAINT even when the update region is empty.
bool NeedsPaint(const Window& w) { return !w.update.Empty() || w.internalPaint; }

// Sends WM_PAINT straight to the window procedure, a parent before its children, past the message
// queue. Each window gets at most one per call, even if its handler validates nothing.
void UpdateTree(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w || !IsVisibleChain(*w)) return;
    if (NeedsPaint(*w)) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        // The handler may have destroyed the window, so the pointer is fetched again.
        if (!(w = Get(hwnd))) return;
    }
    // A copy, since paint handlers may create or destroy children; a handle that has gone is
    // skipped at the top of the call.
    std::vector<HWND> children = w->children;
    for (HWND c : children) UpdateTree(c);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    // Without a window, or for the desktop, every top-level window is invalidated in full and rect
    // is ignored.
    if (!hwnd || IsDesktop(hwnd)) {
        for (HWND h : S().topLevel)
            if (Window* w = Get(h)) InvalidateOne(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateOne(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    if (!region) return InvalidateRect(hwnd, nullptr, erase);
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::vector<RECT> rects;
    if (!GetRegionRects(region, &rects)) return FALSE;
    // Rectangle by rectangle, so the gaps inside the region's bounding box are not invalidated.
    for (const RECT& r : rects) InvalidateOne(*w, &r, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    // A null window validates nothing, although InvalidateRect takes it to mean all top-level
    // windows.
    if (!hwnd) return TRUE;
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only validation of the whole window cancels an internal paint; after a partial one WM_PAINT
    // can still follow with an empty update region.
    if (!rect) {
        w->update.Clear();
        w->erasePending = false;
        w->internalPaint = false;
    } else {
        w->update.Subtract(*rect);
        // The erase request lasts as long as any part is left to paint.
        if (w->update.Empty()) w->erasePending = false;
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    if (!region) return ValidateRect(hwnd, nullptr);
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::vector<RECT> rects;
    // Nothing is subtracted if the region can't be read.
    if (!GetRegionRects(region, &rects)) return FALSE;
    for (const RECT& r : rects) w->update.Subtract(r);
    if (w->update.Empty()) w->erasePending = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT bounds = w->update.Bounds();
    // Written even when there is nothing to update; a null rect just asks whether there is.
    // Neither case validates the region.
    if (rect) *rect = bounds;
    bool any = !w->update.Empty();
    if (any && erase && w->erasePending) {
        HDC hdc = GetDCEx(hwnd, nullptr, 0);
        if (hdc) {
            w->erasePending = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
            ReleaseDC(hwnd, hdc);
        }
    }
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd) {
    if (!Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Hidden windows are skipped, yet the call still succeeds.
    UpdateTree(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* w = Get(hwnd);
    if (!w || !paint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The update region is validated before anything is drawn.
    w->paintRegion = w->update;
    w->update.Clear();
    w->internalPaint = false;
    // Taken and cleared before WM_ERASEBKGND is sent, so a new erase request made by that handler
    // is kept for the next paint.
    bool erase = w->erasePending;
    w->erasePending = false;
    w->painting = true;
    *paint = PAINTSTRUCT{};
    // One rectangle around the whole region: (0,0,10,10) and (50,50,60,60) give (0,0,60,60).
    paint->rcPaint = w->paintRegion.Bounds();
    HDC hdc = GetDCEx(hwnd, nullptr, DCX_INTERSECTUPDATE);
    paint->hdc = hdc;
    if (erase && hdc) {
        bool erased = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) != 0;
        // A handler that returns 0 has not erased, and fErase then tells the program to do it.
        // When no erase was pending, fErase stays FALSE.
        paint->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    // Comes before the window check, so the DC is released even if the window was destroyed while
    // painting.
    if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
    Window* w = Get(hwnd);
    if (!w) return FALSE;
    w->painting = false;
    // Ends the paint that BeginPaint started. Areas invalidated in the meantime are in update, not
    // here, and so survive.
    w->paintRegion.Clear();
    return TRUE;
}

}  // namespace win
