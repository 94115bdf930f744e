// Window classes, creation and destruction, window longs, text, relations, geometry, z-order,
// visibility and the enabled state.
#include "platform/core/Window.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/CoreState.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/WinErrors.h"
#include "platform/core/WindowManager.h"

namespace win {

using namespace detail;

namespace {

// Finds a class by atom or by name, ignoring case. The shared pointer keeps the class alive for
// its holder even after it leaves the list.
std::shared_ptr<WindowClass> FindClass(LPCSTR name) {
    if (!name) return nullptr;
    for (auto& c : S().classes) {
        // This test has to come first: an atom is a small integer in a pointer, and strcasecmp
        // would read memory at that address.
        if (IS_INTRESOURCE(name)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name))) return c;
        } else if (strcasecmp(c->name.c_str(), name) == 0) {
            return c;
        }
    }
    return nullptr;
}

// Turns a byte offset into a slot number. Offsets step by 4 although a slot holds a pointer-sized
// value: offset 8 is slot 2, while 6 or an offset past the end gives -1.
int SlotIndex(const std::vector<LONG_PTR>& slots, int index) {
    if (index < 0 || index % 4 != 0) return -1;
    std::size_t slot = static_cast<std::size_t>(index / 4);
    return slot < slots.size() ? static_cast<int>(slot) : -1;
}

// Owned windows stay above their owners in the z-order.
void EnforceOwnerOrder() {
    auto& list = S().topLevel;
    // A pass moves at most one window and then starts over, because erase and insert shift the
    // indexes. The limit on passes ends the loop even if owners form a cycle, which no order could
    // satisfy.
    for (std::size_t guard = 0; guard < list.size() * list.size() + 1; ++guard) {
        bool moved = false;
        for (std::size_t i = 0; i < list.size() && !moved; ++i) {
            Window* w = Get(list[i]);
            if (!w || !w->owner) continue;
            auto ownerIt = std::find(list.begin(), list.end(), w->owner);
            // Index 0 is the top, so an owner at a smaller index lies above its owned window. In
            // [owner, other, dialog] the dialog is at 2 and the owner at 0; the result is [dialog,
            // owner, other].
            if (ownerIt != list.end() && static_cast<std::size_t>(ownerIt - list.begin()) < i) {
                HWND h = list[i];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                // The erase invalidated the iterator, so the owner has to be found again.
                ownerIt = std::find(list.begin(), list.end(), w->owner);
                list.insert(ownerIt, h);
                moved = true;
            }
        }
        if (!moved) return;
    }
}

void PlaceInZOrder(Window& w, HWND insertAfter) {
    std::vector<HWND>* list = SiblingList(w);
    if (!list) return;
    // Taking the handle out first keeps it from being listed twice.
    list->erase(std::remove(list->begin(), list->end(), w.handle), list->end());
    if (insertAfter == HWND_BOTTOM) {
        list->push_back(w.handle);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        // There is no lasting topmost group in this list: the topmost values put the window in
        // front once, just like HWND_TOP.
        list->insert(list->begin(), w.handle);
    } else {
        auto it = std::find(list->begin(), list->end(), insertAfter);
        // An insertAfter that is not among the siblings, such as a destroyed window, sends the
        // window to the top.
        if (it == list->end()) list->insert(list->begin(), w.handle);
        else list->insert(it + 1, w.handle);
    }
    // A window placed below its owner is lifted above it again here. Children have no owner, so
    // their order stands as requested.
    if (!w.parent) EnforceOwnerOrder();
}

// Walks up the parent links. The root itself counts as part of its subtree, unlike in IsChild, and
// owner links are not followed.
bool InSubtree(HWND hwnd, HWND root) {
    for (Window* w = Get(hwnd); w; w = w->parent ? Get(w->parent) : nullptr)
        if (w->handle == root) return true;
    return false;
}

void SendDestroyPreOrder(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return;
    // Set before the message, so that a DestroyWindow call from the handler returns at once
    // instead of starting over.
    w->destroying = true;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    // The window procedure can run arbitrary code, including code that frees this window, so the
    // old pointer cannot be trusted after the message.
    w = Get(hwnd);
    if (!w) return;
    // A copy, because handlers may create or destroy children and so change the vector during the
    // loop.
    std::vector<HWND> children = w->children;
    for (HWND c : children) {
        Window* cw = Get(c);
        // A child already marked is skipped, so it does not get WM_DESTROY a second time from
        // here.
        if (cw && !cw->destroying) SendDestroyPreOrder(c);
    }
}

// Frees a subtree from the leaves up, so a parent still exists while its children get
// WM_NCDESTROY. The cleanup comes after that message, which catches timers and queued messages the
// handler may still have created.
void FreePostOrder(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND c : children) FreePostOrder(c);
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    w = Get(hwnd);
    if (!w) return;
    RemoveTimersOf(hwnd);
    RemoveMessagesOf(hwnd);
    DestroyMenusOf(hwnd);
    ForgetWindow(hwnd);
    RemoveFromSiblings(*w);
    // Owned windows that survived (created during destruction) lose their owner.
    for (auto& [key, other] : S().windows)
        if (other->owner == hwnd) other->owner = nullptr;
    // The map owns the Window, so this frees it and w dangles afterwards. Work that needs the
    // object has to stay above.
    S().windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Classes

ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbWndExtra < 0 || wc->cbClsExtra < 0 ||
        wc->cbWndExtra > 4096 || wc->cbClsExtra > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The integer test protects the read of the first character: a small integer must not be
    // dereferenced.
    if (IS_INTRESOURCE(wc->lpszClassName) || wc->lpszClassName[0] == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The comparison ignores case and the instance, so "View" and "VIEW" collide even when
    // different modules register them.
    if (FindClass(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->atom = S().nextAtom++;
    c->name = wc->lpszClassName;
    c->style = wc->style;
    c->proc = wc->lpfnWndProc;
    c->clsExtra = wc->cbClsExtra;
    c->wndExtra = wc->cbWndExtra;
    c->instance = wc->hInstance;
    c->icon = wc->hIcon;
    c->cursor = wc->hCursor;
    c->background = wc->hbrBackground;
    // Only the pointer is kept, while the class name is copied. A menu name given as a string
    // therefore has to outlive the class.
    c->menuName = wc->lpszMenuName;
    // Rounds bytes up to 4-byte steps: 5 bytes give (5 + 3) / 4 = 2 slots. SlotIndex relies on the
    // same step.
    c->extra.assign(static_cast<std::size_t>((wc->cbClsExtra + 3) / 4), 0);
    S().classes.push_back(c);
    return c->atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    auto c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A class in use stays registered. The test compares the class object and not the name, so
    // windows of other classes do not matter.
    for (auto& [key, w] : S().windows)
        if (w->cls == c) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    auto& classes = S().classes;
    classes.erase(std::remove(classes.begin(), classes.end(), c), classes.end());
    return TRUE;
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* out) {
    auto c = FindClass(className);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // A null out is allowed and merely tests whether the class exists.
    if (out) {
        out->style = c->style;
        out->lpfnWndProc = c->proc;
        out->cbClsExtra = c->clsExtra;
        out->cbWndExtra = c->wndExtra;
        out->hInstance = c->instance;
        out->hIcon = c->icon;
        out->hCursor = c->cursor;
        out->hbrBackground = c->background;
        out->lpszMenuName = c->menuName;
        // Points into the class's own string, so it is valid only as long as the class object
        // lives.
        out->lpszClassName = c->name.c_str();
    }
    return TRUE;
}

std::uintptr_t GetClassLongPtrA(HWND hwnd, int index) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass& c = *w->cls;
    // Named indexes are tried first; the rest are byte offsets into the extra slots. A stored 0
    // looks the same as a failure, so the return value alone does not tell them apart.
    switch (index) {
    case GCL_HCURSOR: return reinterpret_cast<std::uintptr_t>(c.cursor);
    case GCL_HBRBACKGROUND: return reinterpret_cast<std::uintptr_t>(c.background);
    case GCL_HICON: return reinterpret_cast<std::uintptr_t>(c.icon);
    case GCL_WNDPROC: return reinterpret_cast<std::uintptr_t>(c.proc);
    case GCL_STYLE: return c.style;
    case GCL_CBWNDEXTRA: return static_cast<std::uintptr_t>(c.wndExtra);
    case GCL_CBCLSEXTRA: return static_cast<std::uintptr_t>(c.clsExtra);
    case GCL_MENUNAME: return reinterpret_cast<std::uintptr_t>(c.menuName);
    default: break;
    }
    int slot = SlotIndex(c.extra, index);
    if (slot < 0) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return static_cast<std::uintptr_t>(c.extra[static_cast<std::size_t>(slot)]);
}

std::uintptr_t SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    WindowClass& c = *w->cls;
    // Read before the switch, because the cases below overwrite the field and still have to return
    // its previous value.
    std::uintptr_t old = GetClassLongPtrA(hwnd, index);
    switch (index) {
    case GCL_HCURSOR: c.cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCL_HBRBACKGROUND: c.background = reinterpret_cast<HBRUSH>(value); return old;
    case GCL_HICON: c.icon = reinterpret_cast<HICON>(value); return old;
    // Reaches only windows created later, since CreateWindowExA copies the procedure into the
    // window. The other fields are read through the class and change for its existing windows too.
    case GCL_WNDPROC: c.proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCL_STYLE: c.style = static_cast<UINT>(value); return old;
    // The extra sizes can be read but not set: the slots already allocated depend on them.
    default: break;
    }
    int slot = SlotIndex(c.extra, index);
    if (slot < 0) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    c.extra[static_cast<std::size_t>(slot)] = value;
    return old;
}

// Keeps the low 32 bits only, so indexes that hold pointers need the Ptr form.
DWORD GetClassLongA(HWND hwnd, int index) { return static_cast<DWORD>(GetClassLongPtrA(hwnd, index)); }
DWORD SetClassLongA(HWND hwnd, int index, LONG value) {
    return static_cast<DWORD>(SetClassLongPtrA(hwnd, index, value));
}

int GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    Window* w = Get(hwnd);
    if (!w || !buffer || size <= 0) return 0;
    // The size includes the terminator: a buffer of 5 for "Button" receives "Butt" and the result
    // is 4.
    int n = std::min<int>(static_cast<int>(w->cls->name.size()), size - 1);
    std::memcpy(buffer, w->cls->name.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = FindClass(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The desktop counts as no parent, so a WS_CHILD window on the desktop is refused by the check
    // further down.
    if (IsDesktop(parent)) parent = nullptr;
    if (parent && !Get(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if (!child) {
        style |= WS_CLIPSIBLINGS;
        // A window that is neither child nor popup is an overlapped one and gets a caption whether
        // or not it asked for it.
        if (!(style & WS_POPUP)) style |= WS_CAPTION;
    }
    // A default x sets y as well, whatever the caller passed for y.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) {
        // A default width sets the height too. On a 640 x 480 screen a top-level window becomes
        // 480 x 360; a child becomes 0 x 0.
        width = child ? 0 : GetSystemMetrics(SM_CXSCREEN) * 3 / 4;
        height = child ? 0 : GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);

    auto w = std::make_unique<Window>();
    HWND hwnd = NewHandle();
    w->handle = hwnd;
    w->cls = cls;
    // The window has its own copy of the procedure, so replacing it through GWL_WNDPROC leaves
    // other windows of the class alone.
    w->proc = cls->proc;
    // The window stays hidden during creation. The local style keeps WS_VISIBLE for the
    // CREATESTRUCTA and for the ShowWindow call at the end.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    w->instance = instance;
    w->serial = S().nextSerial++;
    w->extra.assign(static_cast<std::size_t>((cls->wndExtra + 3) / 4), 0);
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries the control id, which GetDlgItem and GetDlgCtrlID
        // use.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else if (parent) {
        // An owner has to be a top-level window: passing a button makes the window around that
        // button the owner.
        w->owner = TopLevelOf(parent);
    }
    Window* raw = w.get();
    // Has to happen before the first message, because SendMessageA finds the window through this
    // map.
    S().windows[reinterpret_cast<std::uintptr_t>(hwnd)] = std::move(w);
    // A new child goes below its siblings (creation order is tab order); a top-level window on top.
    if (child) Get(parent)->children.push_back(hwnd);
    else S().topLevel.insert(S().topLevel.begin(), hwnd);
    if (!child) EnforceOwnerOrder();

    if (!child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME))) ClampToTracking(hwnd, width, height);
    // From here on the window is looked up again after steps that can run its procedure, because
    // the procedure may destroy it.
    if (!(raw = Get(hwnd))) return nullptr;
    raw->rect = RECT{x, y, x + width, y + height};

    // Both creation messages get this same struct. Changes a handler makes to it are not read back
    // into the window.
    CREATESTRUCTA cs;
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refused WM_NCCREATE frees the window without WM_DESTROY, since WM_CREATE was never
        // sent. A -1 from WM_CREATE below takes the full DestroyWindow path instead.
        if (Get(hwnd)) FreePostOrder(hwnd);
        return nullptr;
    }
    if (!Get(hwnd)) return nullptr;
    if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (Get(hwnd)) DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(raw = Get(hwnd))) return nullptr;
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    if (!(raw = Get(hwnd))) return nullptr;
    POINT origin = ClientOrigin(*raw);
    // A child reports its position relative to the parent's client area: with the child's client
    // origin at (110, 95) and the parent's at (100, 80), WM_MOVE carries (10, 15).
    if (raw->parent) {
        if (Window* p = Get(raw->parent)) {
            POINT po = ClientOrigin(*p);
            origin.x -= po.x;
            origin.y -= po.y;
        }
    }
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if (!Get(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return Get(hwnd) ? hwnd : nullptr;
}

BOOL IsWindow(HWND hwnd) { return (IsDesktop(hwnd) || Get(hwnd)) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Lets a handler call DestroyWindow again for the same window: it gets success and the outer
    // call finishes the work.
    if (w->destroying) return TRUE;
    w->destroying = true;

    // Owned windows go first, each completely.
    if (!w->parent) {
        std::vector<HWND> owned;
        // The handles are collected first, because destroying a window changes topLevel. The
        // second loop looks them up again, since one destruction may take others with it.
        for (HWND h : S().topLevel)
            if (Window* o = Get(h); o && o->owner == hwnd) owned.push_back(h);
        for (HWND h : owned)
            if (Window* o = Get(h); o && !o->destroying) DestroyWindow(h);
    }
    if (!(w = Get(hwnd))) return TRUE;

    // Hide it: what it covered is exposed.
    if (w->style & WS_VISIBLE) {
        // Taken while the window still counts as visible; a snapshot taken later would no longer
        // show what it covered.
        VisSnapshot before = TakeSnapshot();
        w->style &= ~WS_VISIBLE;
        InvalidateExposed(before, {});
    }
    // Activation moves on before the destroy messages, while the handle is still valid for
    // whatever that step sends.
    if (S().active == hwnd) ActivateNextAfter(hwnd);
    if (!(w = Get(hwnd))) return TRUE;
    if (S().focus && InSubtree(S().focus, hwnd)) {
        // Focus passes to the parent only if the parent stays. When the parent is being destroyed
        // too, focus is dropped instead of moving to a window about to vanish.
        if (w->parent && Get(w->parent) && !Get(w->parent)->destroying) {
            SetFocus(w->parent);
        } else {
            HWND f = S().focus;
            // Cleared before the message, so a handler that asks for the focus no longer finds the
            // dying window.
            S().focus = nullptr;
            SendMessageA(f, WM_KILLFOCUS, 0, 0);
        }
    }
    ReleaseCaptureIn(hwnd);
    if (!Get(hwnd)) return TRUE;
    // Two passes over the tree. For a window A with a child B the order is WM_DESTROY to A,
    // WM_DESTROY to B, WM_NCDESTROY to B, WM_NCDESTROY to A.
    SendDestroyPreOrder(hwnd);
    FreePostOrder(hwnd);
    NotifyVisibilityChanged();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Messages sent directly

LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return proc(hwnd, msg, wParam, lParam);
}

// Calls the procedure directly on the caller's stack, past the queue. The handler may destroy the
// window before this returns, so callers have to look up their Window pointers again. A result of
// 0 may also mean that the handle was invalid.
LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return CallWindowProcA(w->proc, hwnd, msg, wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Window longs

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    // One index serves both relations: a child reports its parent, a top-level window its owner.
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    // The cast through LONG extends the sign, so a style with the top bit set, such as WS_POPUP,
    // comes out negative as a 32-bit LONG would.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    default: break;
    }
    int slot = SlotIndex(w->extra, index);
    if (slot < 0) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return w->extra[static_cast<std::size_t>(slot)];
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    switch (index) {
    case GWL_WNDPROC:
        // A null procedure is ignored and the current one stays, so the window keeps handling
        // messages.
        if (value) w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWL_HINSTANCE: w->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWL_HWNDPARENT:
        // Changes the owner of a top-level window only. For a child the call returns the parent
        // and changes nothing.
        if (!w->parent) {
            HWND owner = reinterpret_cast<HWND>(value);
            // An invalid handle clears the owner. A child handle is replaced by its top-level
            // window, which may turn out to be hwnd itself; the next line then clears it, as a
            // window cannot own itself.
            w->owner = Get(owner) ? TopLevelOf(owner) : nullptr;
            if (w->owner == hwnd) w->owner = nullptr;
            EnforceOwnerOrder();
        }
        return old;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWL_STYLE: {
        DWORD before = w->style;
        DWORD keep = WS_CHILD | WS_POPUP;  // a window does not change kind
        w->style = (static_cast<DWORD>(value) & ~keep) | (before & keep);
        // The XOR leaves the bits that changed. Only those affecting the frame or what is visible
        // send a notice; a change of WS_DISABLED, for example, does not.
        if ((before ^ w->style) & (WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_BORDER | WS_DLGFRAME | WS_CLIPCHILDREN | WS_CLIPSIBLINGS))
            NotifyVisibilityChanged();
        return old;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: w->userData = value; return old;
    default: break;
    }
    int slot = SlotIndex(w->extra, index);
    if (slot < 0) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    w->extra[static_cast<std::size_t>(slot)] = value;
    return old;
}

LONG GetWindowLongA(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrA(hwnd, index)); }
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}
// Cuts the value to its low 16 bits.
WORD GetWindowWord(HWND hwnd, int index) { return static_cast<WORD>(GetWindowLongPtrA(hwnd, index)); }

// ---------------------------------------------------------------------------------------------
// Text

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    // Checked here so that a bad handle gives FALSE before any message. The text itself travels by
    // WM_SETTEXT, which lets the window procedure decide what to do with it.
    if (!Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0 || !Get(hwnd)) return 0;
    // Leaves an empty string when the procedure does not answer WM_GETTEXT.
    buffer[0] = '\0';
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!Get(hwnd)) return 0;
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---------------------------------------------------------------------------------------------
// Relations

HWND GetDesktopWindow() { return DesktopHandle(); }

HWND GetParent(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    if (w->parent) return w->parent;
    // An overlapped window with an owner gives null here; GetWindow with GW_OWNER reports that
    // owner.
    if (w->style & WS_POPUP) return w->owner;
    return nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    if (IsDesktop(hwnd)) {
        if (relation == GW_CHILD) return S().topLevel.empty() ? nullptr : S().topLevel.front();
        return nullptr;
    }
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return w->owner;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    std::vector<HWND>* list = SiblingList(*w);
    if (!list || list->empty()) return nullptr;
    auto it = std::find(list->begin(), list->end(), hwnd);
    // The front of the list is the top of the z-order, so GW_HWNDNEXT goes one window down and
    // GW_HWNDPREV one up. Both ends give null instead of wrapping around.
    switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return (it == list->end() || it + 1 == list->end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == list->end() || it == list->begin()) ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

HWND GetAncestor(HWND hwnd, UINT relation) {
    Window* w = Get(hwnd);
    if (!w) return nullptr;
    switch (relation) {
    // A top-level window reports the desktop here, where GetParent gives null or the owner.
    case GA_PARENT: return w->parent ? w->parent : DesktopHandle();
    case GA_ROOT: return TopLevelOf(hwnd);
    case GA_ROOTOWNER: {
        HWND h = TopLevelOf(hwnd);
        // Climbs from owner to owner: a message box owned by a dialog that the main window owns
        // gives the main window. Owners are stored as top-level windows, so no parent step is
        // needed in between.
        for (Window* t = Get(h); t && t->owner; t = Get(t->owner)) h = t->owner;
        return h;
    }
    default: return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (!hwnd || IsDesktop(hwnd)) return S().topLevel.empty() ? nullptr : S().topLevel.front();
    return GetWindow(hwnd, GW_CHILD);
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w || !Get(parent)) return FALSE;
    // Indirect children count, the window itself does not. Only parent links are followed, so an
    // owned window is not a child of its owner.
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = Get(w->parent);
    }
    return FALSE;
}

// Without SWP_NOACTIVATE this also activates a visible top-level window, not just raises it.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Get(hwnd);
    return (w && w->parent) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = Get(dialog);
    if (!d) return nullptr;
    // Looks at direct children only. With duplicate ids the one nearest the front of the list
    // wins. The comparison is done as int, so an id of -1 can be found.
    for (HWND c : d->children)
        if (Window* cw = Get(c); cw && static_cast<int>(cw->id) == id) return c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Geometry

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (IsDesktop(hwnd)) {
        *rect = ScreenRect();
        return TRUE;
    }
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The rectangle is shifted to the origin, so right and bottom are the client width and height.
    RECT c = ClientRectScreen(*w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect) return FALSE;
    if (IsDesktop(hwnd)) {
        *rect = ScreenRect();
        return TRUE;
    }
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = WindowRectScreen(*w);
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    POINT o;
    if (!point || !GetClientOriginScreen(hwnd, &o)) return FALSE;
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT o;
    if (!point || !GetClientOriginScreen(hwnd, &o)) return FALSE;
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT of{0, 0}, ot{0, 0};
    // A null window stands for the screen, whose offset stays (0, 0).
    if (from && !GetClientOriginScreen(from, &of)) return 0;
    if (to && !GetClientOriginScreen(to, &ot)) return 0;
    int dx = of.x - ot.x, dy = of.y - ot.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift goes back with dx in the low word and dy in the high word. From origin (100, 80)
    // to (30, 50) the points move by (70, 30). Equal origins also give 0, the same value as a
    // failure.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle) {
    if (!rect) return FALSE;
    RECT in = NonClientInsets(style, exStyle);
    // Grows a client rectangle to the outer one: insets of {4, 23, 4, 4} turn {0, 0, 200, 100}
    // into {-4, -23, 204, 104}.
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Without this, PlaceInZOrder would remove the window from the list, fail to find it as its
    // own predecessor and move it to the top.
    if (insertAfter == hwnd) flags |= SWP_NOZORDER;
    WINDOWPOS pos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = insertAfter;
    // Suppressed moves and sizes are filled with the current values, so the handler sees the
    // complete geometry that will apply.
    pos.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    pos.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    pos.cx = (flags & SWP_NOSIZE) ? w->rect.right - w->rect.left : std::max(width, 0);
    pos.cy = (flags & SWP_NOSIZE) ? w->rect.bottom - w->rect.top : std::max(height, 0);
    pos.flags = flags;
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessageA(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = Get(hwnd))) return FALSE;
    }
    // The handler may have edited pos, so flags, position and size are taken from it from here on.
    // The size is clamped again for the same reason.
    flags = pos.flags;
    RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    bool moved = newRect.left != w->rect.left || newRect.top != w->rect.top;
    bool sized = (newRect.right - newRect.left) != (w->rect.right - w->rect.left) ||
                 (newRect.bottom - newRect.top) != (w->rect.bottom - w->rect.top);
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = (flags & SWP_SHOWWINDOW) && !wasVisible;
    bool hide = (flags & SWP_HIDEWINDOW) && wasVisible;

    // Has to come before the rectangle, z-order and visibility change, since InvalidateExposed
    // needs the old state.
    VisSnapshot before = TakeSnapshot();
    w->rect = newRect;
    if (!(flags & SWP_NOZORDER)) PlaceInZOrder(*w, pos.hwndInsertAfter);
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (!(flags & SWP_NOREDRAW)) {
        std::vector<HWND> whole;
        // A moved, resized or newly shown window is passed along itself. A pure change of z-order
        // or a hide passes an empty list.
        if (moved || sized || show) whole.push_back(hwnd);
        InvalidateExposed(before, whole);
    } else {
        NotifyVisibilityChanged();
    }
    // Tells the receiver of WM_WINDOWPOSCHANGED which parts stayed as they were, even if the
    // caller asked for a move to the same place.
    if (!moved) flags |= SWP_NOCLIENTMOVE;
    if (!sized) flags |= SWP_NOCLIENTSIZE;
    pos.flags = flags;
    pos.x = newRect.left;
    pos.y = newRect.top;
    pos.cx = newRect.right - newRect.left;
    pos.cy = newRect.bottom - newRect.top;
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(w = Get(hwnd))) return TRUE;
    if (hide && S().active == hwnd) ActivateNextAfter(hwnd);
    if (!(w = Get(hwnd))) return TRUE;
    // Activation needs a visible top-level window that is not active yet. Children are left out,
    // and SWP_NOACTIVATE lets a caller move a window without taking activation.
    if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) && !w->parent && (w->style & WS_VISIBLE) && S().active != hwnd)
        ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// ---------------------------------------------------------------------------------------------
// Visibility and enabled state

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Becomes the return value: it tells whether the window was visible before, not whether the
    // call worked.
    bool wasVisible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    // The minimizing commands show the window at its present size without activating it, as no
    // minimized state is kept here.
    bool activate = show && command != SW_SHOWNOACTIVATE && command != SW_SHOWNA &&
                    command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED;
    if (show != wasVisible) {
        // Sent before the style bit changes, so the handler still sees the old state.
        SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(w = Get(hwnd))) return wasVisible ? TRUE : FALSE;
        VisSnapshot before = TakeSnapshot();
        if (show) w->style |= WS_VISIBLE;
        else w->style &= ~WS_VISIBLE;
        std::vector<HWND> whole;
        if (show) whole.push_back(hwnd);
        InvalidateExposed(before, whole);
        if (!show && S().active == hwnd) ActivateNextAfter(hwnd);
    }
    if (!(w = Get(hwnd))) return wasVisible ? TRUE : FALSE;
    // Outside the block above, so showing a window that is already visible can still activate it.
    if (activate && !w->parent && S().active != hwnd) ActivateWindow(hwnd, WA_ACTIVE);
    return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = Get(hwnd);
    return (w && IsVisibleChain(*w)) ? TRUE : FALSE;
}

BOOL IsIconic(HWND) { return FALSE; }
BOOL IsZoomed(HWND) { return FALSE; }

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // Nothing to change, so no WM_ENABLE is sent. The result tells whether the window was disabled
    // before the call.
    if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
    if (!enable) {
        // Capture and focus are withdrawn first, so a disabled window does not keep receiving
        // input. Moving the focus can run handlers, hence the new lookup below.
        ReleaseCaptureIn(hwnd);
        if (S().focus && InSubtree(S().focus, hwnd)) SetFocus(nullptr);
        if (!(w = Get(hwnd))) return wasDisabled ? TRUE : FALSE;
        w->style |= WS_DISABLED;
    } else {
        w->style &= ~WS_DISABLED;
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Get(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT point) {
    // Goes from the top down and settles on the first visible window that contains the point. A
    // disabled top-level window still counts as a hit; disabled children are passed over further
    // down.
    for (HWND h : S().topLevel) {
        Window* w = Get(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        RECT r = WindowRectScreen(*w);
        if (point.x < r.left || point.x >= r.right || point.y < r.top || point.y >= r.bottom) continue;
        // Descend through the visible, enabled children under the point.
        HWND found = h;
        for (;;) {
            Window* fw = Get(found);
            RECT cr = ClientRectScreen(*fw);
            // A point on the frame or caption belongs to the window itself, so the descent stops.
            if (point.x < cr.left || point.x >= cr.right || point.y < cr.top || point.y >= cr.bottom) break;
            HWND next = nullptr;
            for (HWND c : fw->children) {
                Window* cw = Get(c);
                if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
                RECT rr = WindowRectScreen(*cw);
                if (point.x >= rr.left && point.x < rr.right && point.y >= rr.top && point.y < rr.bottom) {
                    next = c;
                    // The first match in list order lies on top of the siblings behind it.
                    break;
                }
            }
            if (!next) break;
            found = next;
        }
        return found;
    }
    return nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
    Window* p = Get(parent);
    if (!p) return nullptr;
    RECT client;
    GetClientRect(parent, &client);
    // The point is in client coordinates of the parent. Outside the client area gives null; inside
    // it but on no child gives the parent.
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom)
        return nullptr;
    for (HWND c : p->children) {
        Window* cw = Get(c);
        if (!cw) continue;
        const RECT& r = cw->rect;
        // Hidden and disabled children count here, unlike in WindowFromPoint, and grandchildren
        // are not searched.
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom) return c;
    }
    return parent;
}

BOOL WinHelpA(HWND, LPCSTR, UINT command, std::uintptr_t) { return command == HELP_QUIT ? TRUE : FALSE; }

// ---------------------------------------------------------------------------------------------
// Identities

constexpr DWORD kGuiThreadId = 1;

DWORD GetCurrentThreadId() { return kGuiThreadId; }
DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    // An unknown handle gives 0 and leaves processId untouched. Any other window reports the same
    // fixed thread id.
    if (!Get(hwnd) && !IsDesktop(hwnd)) return 0;
    if (processId) *processId = GetCurrentProcessId();
    return kGuiThreadId;
}

}  // namespace win
