// The window table, geometry helpers, visible regions and expose handling.
#include <algorithm>
#include <utility>

#include "platform/core/CoreState.h"
#include "platform/core/WindowManager.h"
#include "platform/gdi/Gdi.h"

namespace win::detail {

// The state is built on the first call, so code that runs during static initialisation can use it
// too. ResetWindowManager assigns into this same object, so a reference to it stays valid across a
// reset.
State& S() {
    static State state;
    return state;
}

// Unknown and stale handles give null, so callers check the result. The table owns the window; the
// pointer is good until its entry is erased, which any message sent in between may cause.
Window* Get(HWND hwnd) {
    auto& windows = S().windows;
    auto it = windows.find(reinterpret_cast<std::uintptr_t>(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

// Handles go up by 4 and are not reused, so an old handle fails its lookup instead of reaching a
// newer window.
HWND NewHandle() {
    State& s = S();
    s.nextHandle += 4;
    return reinterpret_cast<HWND>(s.nextHandle);
}

// A fixed value outside the counter, which lets callers recognise the desktop without a table
// lookup.
HWND DesktopHandle() { return reinterpret_cast<HWND>(std::uintptr_t{0x10}); }
bool IsDesktop(HWND hwnd) { return hwnd == DesktopHandle(); }

// Limits a size to what the window accepts, with the system metrics as defaults that the procedure
// may change. The message runs window code, so the window may be altered or gone on return.
void ClampToTracking(HWND hwnd, int& cx, int& cy) {
    MINMAXINFO mmi;
    int fx = GetSystemMetrics(SM_CXFRAME), fy = GetSystemMetrics(SM_CYFRAME);
    // A maximized window hangs its frame over the screen edges: a 640 wide screen with a frame of
    // 4 gives a width of 648 at position -4.
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * fx, GetSystemMetrics(SM_CYSCREEN) + 2 * fy};
    mmi.ptMaxPosition = POINT{-fx, -fy};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // std::clamp needs its low bound not to exceed the high one, so the minimum wins a conflict:
    // with minimum 112 and maximum 100 the width becomes 112.
    cx = std::clamp<int>(cx, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    cy = std::clamp<int>(cy, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
}

RECT ScreenRect() { return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

// Gives the frame thickness on each side. The first matching frame counts and they do not add up:
// sizing frame, then dialog frame, then border. With a sizing frame of 4 and a caption of 18, top
// is 22 and the other sides are 4.
RECT NonClientInsets(DWORD style, DWORD exStyle) {
    RECT in{};
    int fx = 0, fy = 0;
    if (style & WS_THICKFRAME) {
        fx = GetSystemMetrics(SM_CXFRAME);
        fy = GetSystemMetrics(SM_CYFRAME);
    } else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) {
        fx = GetSystemMetrics(SM_CXDLGFRAME);
        fy = GetSystemMetrics(SM_CYDLGFRAME);
    } else if (style & WS_BORDER) {
        fx = GetSystemMetrics(SM_CXBORDER);
        fy = GetSystemMetrics(SM_CYBORDER);
    }
    in.left = in.right = fx;
    in.top = in.bottom = fy;
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += GetSystemMetrics(SM_CYCAPTION);
    return in;
}

POINT ClientOrigin(const Window& w) {
    RECT r = ClientRectScreen(w);
    return POINT{r.left, r.top};
}

// A child's rect is relative to its parent's client area, so this climbs through ClientOrigin and
// ClientRectScreen until a window has no parent. A child at 10,20 in a parent whose client origin
// is 104,122 lands at 114,142.
RECT WindowRectScreen(const Window& w) {
    RECT r = w.rect;
    if (w.parent) {
        if (const Window* p = Get(w.parent)) {
            POINT o = ClientOrigin(*p);
            r = RectOffset(r, o.x, o.y);
        }
    }
    return r;
}

RECT ClientRectScreen(const Window& w) {
    RECT r = WindowRectScreen(w);
    RECT in = NonClientInsets(w.style, w.exStyle);
    r.left += in.left;
    r.top += in.top;
    r.right -= in.right;
    r.bottom -= in.bottom;
    // A window smaller than its frame gets an empty client area, not a negative one: width 5 with
    // insets of 4 gives left 4 and right 1, and right is raised to 4.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// One hidden ancestor hides the window. A parent handle that no longer resolves ends the loop and
// counts as hidden.
bool IsVisibleChain(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (!(cur->style & WS_VISIBLE)) return false;
        if (!cur->parent) return true;
        cur = Get(cur->parent);
    }
    return false;
}

bool IsEnabledChain(const Window& w) {
    const Window* cur = &w;
    while (cur) {
        if (cur->style & WS_DISABLED) return false;
        if (!cur->parent) return true;
        cur = Get(cur->parent);
    }
    return false;
}

// If a parent cannot be found, the last window reached is returned; an unknown handle gives null.
HWND TopLevelOf(HWND hwnd) {
    Window* w = Get(hwnd);
    while (w && w->parent) {
        Window* p = Get(w->parent);
        if (!p) break;
        w = p;
    }
    return w ? w->handle : nullptr;
}

// The list is in z-order, topmost first. It is null when the parent is gone, and it belongs to the
// state or the parent, so do not keep it while windows come and go.
std::vector<HWND>* SiblingList(const Window& w) {
    if (!w.parent) return &S().topLevel;
    Window* p = Get(w.parent);
    return p ? &p->children : nullptr;
}

// The list is found through w.parent, so call this before changing the parent. A window that is
// not in the list does no harm.
void RemoveFromSiblings(Window& w) {
    if (std::vector<HWND>* list = SiblingList(w)) list->erase(std::remove(list->begin(), list->end(), w.handle), list->end());
}

namespace {

// Clips a region in screen coordinates as the window is clipped: by the windows above it (and
// above each of its ancestors) and by every ancestor's client area.
void ClipAsWindow(const Window& w, RectList& region) {
    const Window* cur = &w;
    while (cur && !region.Empty()) {
        const std::vector<HWND>* list = SiblingList(*cur);
        // Top-level windows are always cut by those above them; a child only when it has
        // WS_CLIPSIBLINGS.
        bool clipSiblings = !cur->parent || (cur->style & WS_CLIPSIBLINGS);
        if (list && clipSiblings) {
            for (HWND sib : *list) {
                // Entries before the window lie above it, so the walk stops at the window itself.
                if (sib == cur->handle) break;
                if (const Window* sw = Get(sib); sw && (sw->style & WS_VISIBLE)) region.Subtract(WindowRectScreen(*sw));
            }
        }
        if (!cur->parent) break;
        const Window* p = Get(cur->parent);
        if (!p) break;
        // The parent's client area limits the region, and then the loop cuts it by whatever covers
        // the parent.
        region.Intersect(ClientRectScreen(*p));
        cur = p;
    }
}

}  // namespace

RectList VisibleClientRegion(const Window& w) {
    if (!IsVisibleChain(w)) return RectList{};
    RectList region(RectIntersect(ClientRectScreen(w), ScreenRect()));
    if (region.Empty()) return region;
    // Without this style the area under the children stays in the region, so the parent can draw
    // over them.
    if (w.style & WS_CLIPCHILDREN) {
        for (HWND c : w.children)
            if (const Window* cw = Get(c); cw && (cw->style & WS_VISIBLE)) region.Subtract(WindowRectScreen(*cw));
    }
    ClipAsWindow(w, region);
    return region;
}

RectList VisibleFrameRegion(const Window& w) {
    if (!IsVisibleChain(w)) return RectList{};
    RectList region(RectIntersect(WindowRectScreen(w), ScreenRect()));
    region.Subtract(ClientRectScreen(w));
    ClipAsWindow(w, region);
    return region;
}

// Take this before a change to the windows and hand it to InvalidateExposed afterwards, which
// finds what was uncovered by comparing the two.
VisSnapshot TakeSnapshot() {
    VisSnapshot snap;
    for (auto& [key, w] : S().windows) snap.vis[w->handle] = VisibleClientRegion(*w);
    for (HWND h : S().topLevel)
        if (const Window* w = Get(h)) snap.frames[h] = VisibleFrameRegion(*w);
    return snap;
}

static bool IsInSubtree(HWND hwnd, const std::vector<HWND>& roots) {
    for (Window* w = Get(hwnd); w; w = w->parent ? Get(w->parent) : nullptr)
        if (std::find(roots.begin(), roots.end(), w->handle) != roots.end()) return true;
    return false;
}

// Queues repainting for what became visible since the snapshot: a strip seen from 0 to 50 before
// and 0 to 80 now adds 50 to 80. Windows under a root in whole, or absent from the snapshot, get
// their entire visible area.
void InvalidateExposed(const VisSnapshot& before, const std::vector<HWND>& whole) {
    for (auto& [key, w] : S().windows) {
        if (w->destroying) continue;
        RectList now = VisibleClientRegion(*w);
        if (now.Empty()) continue;
        if (!IsInSubtree(w->handle, whole)) {
            auto it = before.vis.find(w->handle);
            if (it != before.vis.end()) now.Subtract(it->second);
        }
        if (now.Empty()) continue;
        POINT o = ClientOrigin(*w);
        now.Offset(-o.x, -o.y);
        // Children are left out because this loop visits every window in the table itself.
        for (const RECT& r : now.Rects()) AddUpdate(*w, r, true, false);
    }
    // What became visible of a top-level window's frame is painted at once, as the region it
    // gained (screen coordinates); the procedures may re-enter, so the list is made first.
    std::vector<std::pair<HWND, RectList>> frames;
    for (HWND h : S().topLevel) {
        const Window* w = Get(h);
        if (!w || w->destroying) continue;
        RectList now = VisibleFrameRegion(*w);
        if (!IsInSubtree(h, whole)) {
            auto it = before.frames.find(h);
            if (it != before.frames.end()) now.Subtract(it->second);
        }
        if (!now.Empty()) frames.emplace_back(h, std::move(now));
    }
    // Runs before the frame messages so that device contexts already have their new clipping when
    // the procedures draw.
    NotifyVisibilityChanged();
    for (const auto& [h, gained] : frames) {
        // A procedure called for an earlier entry may have destroyed this window.
        if (!Get(h)) continue;
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& r : gained.Rects()) {
            HRGN part = CreateRectRgnIndirect(&r);
            CombineRgn(region, region, part, RGN_OR);
            DeleteObject(part);
        }
        // The region still belongs to this function and is deleted right after the call, so the
        // procedure must not keep or delete it.
        SendMessageA(h, WM_NCPAINT, reinterpret_cast<WPARAM>(region), 0);
        DeleteObject(region);
    }
}

void NotifyVisibilityChanged() {
    // Calling an empty std::function would throw, so a missing hook is skipped.
    if (S().visibilityHook) S().visibilityHook();
}

// Adds a rectangle in client coordinates to the window's update region, cut to its client area. If
// nothing is left it stops there, which also ends the descent into children.
void AddUpdate(Window& w, const RECT& clientRect, bool erase, bool children) {
    RECT cr = ClientRectScreen(w);
    RECT client{0, 0, cr.right - cr.left, cr.bottom - cr.top};
    RECT r = RectIntersect(clientRect, client);
    if (RectIsEmpty(r)) return;
    w.update.Add(r);
    // A fragmented update region only costs repainting; keep it small.
    if (w.update.Rects().size() > 32) {
        RECT b = w.update.Bounds();
        w.update.Clear();
        w.update.Add(b);
    }
    // The flag is only ever raised here, so a later request without erasing does not cancel an
    // earlier one.
    if (erase) w.erasePending = true;
    if (!children) return;
    POINT origin = ClientOrigin(w);
    for (HWND c : w.children) {
        Window* cw = Get(c);
        if (!cw) continue;
        POINT co = ClientOrigin(*cw);
        // Moves the rectangle into the child's coordinates: with client origins 100,100 and
        // 130,110 the shift is -30,-10, so a left top of 40,20 becomes 10,10.
        RECT inChild = RectOffset(r, origin.x - co.x, origin.y - co.y);
        AddUpdate(*cw, inChild, erase, !(cw->style & WS_CLIPCHILDREN));
    }
}

}  // namespace win::detail

namespace win {

using namespace detail;

std::vector<RECT> GetVisibleClientRects(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return {};
    return VisibleClientRegion(*w).Rects();
}

std::vector<RECT> GetVisibleFrameRects(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return {};
    return VisibleFrameRegion(*w).Rects();
}

std::vector<RECT> GetVisibleDesktopRects() {
    RectList region(ScreenRect());
    for (HWND h : S().topLevel)
        if (Window* w = Get(h); w && (w->style & WS_VISIBLE)) region.Subtract(WindowRectScreen(*w));
    return region.Rects();
}

bool GetClientOriginScreen(HWND hwnd, POINT* origin) {
    if (IsDesktop(hwnd)) {
        if (origin) *origin = POINT{0, 0};
        return true;
    }
    Window* w = Get(hwnd);
    if (!w) return false;
    if (origin) *origin = ClientOrigin(*w);
    return true;
}

std::vector<HWND> GetTopLevelWindows() { return S().topLevel; }

// On false the output is left untouched, and rects may be null when only the answer matters.
bool GetPaintRegion(HWND hwnd, std::vector<RECT>* rects) {
    Window* w = Get(hwnd);
    if (!w || !w->painting) return false;
    if (rects) *rects = w->paintRegion.Rects();
    return true;
}

void SetScreenFlushHook(std::function<void()> hook) { S().flushHook = std::move(hook); }
void SetVisibilityChangedHook(std::function<void()> hook) { S().visibilityHook = std::move(hook); }

void ResetWindowManager() {
    State& s = S();
    // The hooks are moved out first because the final assignment replaces the whole state.
    auto flush = std::move(s.flushHook);
    auto vis = std::move(s.visibilityHook);
    ResetMenus();
    ResetQueue();
    s.windows.clear();
    s.topLevel.clear();
    s.classes.clear();
    State fresh;
    // Hooks belong to the drawing layer, which outlives a test's windows.
    fresh.flushHook = std::move(flush);
    fresh.visibilityHook = std::move(vis);
    // Without this, a handle kept from before the reset could match a new window.
    fresh.nextHandle = s.nextHandle;  // never hand out a handle twice
    fresh.nextAtom = s.nextAtom;
    fresh.sources = std::move(s.sources);  // the sound layer's sources outlive windows too
    s = std::move(fresh);
}

}  // namespace win
