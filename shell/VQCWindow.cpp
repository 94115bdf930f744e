/*
 * Ties a window's life to a C++ object and hands that object the activation messages. A new object
 * waits in one pending slot, VQAttachWindowObject stores it in the window when the creation data
 * names the same object, and VQDestroyWindowObject detaches and deletes it. Deletion can start
 * from either side, so the window long and m_Destroyed are set first to keep one side from undoing
 * the other twice. VQCKestoWindow adds page focus: the main window state and the engine's focus,
 * saved focus and active pages carry over from one activation message to the next.
 */
#include "shell/VQCWindow.h"

#include "foundation/VQFoundationHooks.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "shell/VQCEngineServices.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQMainWndProc.h"

namespace {

// One slot for the whole program, so a second object set before the first is attached takes its
// place, and the first is then refused by VQAttachWindowObject.
VQCWindow* g_PendingObject = nullptr;

}  // namespace

VQCWindow::~VQCWindow() {
    if (m_Destroyed == 0 && m_Hwnd != nullptr && win::IsWindow(m_Hwnd)) {
        // The window long is cleared before DestroyWindow, so VQDestroyWindowObject finds no
        // object during WM_DESTROY and does not delete this one a second time.
        win::SetWindowLongPtrA(m_Hwnd, 0, 0);
        win::DestroyWindow(m_Hwnd);
    }
}

win::LRESULT VQCWindow::OnActivate(std::int16_t kind, std::int16_t state, win::LPARAM other) {
    switch (kind) {
    case kVQActivateApp:
        win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATEAPP, static_cast<win::WPARAM>(state), other);
        return 1;
    case kVQActivateCaption:
        // The result is passed back because Windows uses it to decide whether the caption change
        // goes ahead; the other kinds just answer 1.
        return win::DefWindowProcA(m_Hwnd, win::WM_NCACTIVATE, static_cast<win::WPARAM>(state), 0);
    case kVQActivateWindow:
        win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATE, state != 0 ? 1 : 0, other);
        return 1;
    case kVQActivateFocus:
        // For the focus messages the other window travels in wParam, not in lParam as for
        // WM_ACTIVATE.
        win::DefWindowProcA(m_Hwnd, state != 0 ? win::WM_SETFOCUS : win::WM_KILLFOCUS,
                            static_cast<win::WPARAM>(other), 0);
        return 1;
    default:
        return 1;
    }
}

// Runs before the base destructor, so the window still exists while its closing is handled and its
// parent can still be read.
VQCKestoWindow::~VQCKestoWindow() { VQKestoWindowClosed(m_Hwnd); }

win::LRESULT VQCKestoWindow::OnActivate(std::int16_t kind, std::int16_t state, win::LPARAM other) {
    switch (kind) {
    case kVQActivateApp:
        return OnActivateApp(state);
    case kVQActivateCaption:
        // A window of the program keeps an active-looking caption while another one is active.
        if (!win::IsWindowEnabled(m_Hwnd)) return win::DefWindowProcA(m_Hwnd, win::WM_NCACTIVATE, 0, 0);
        // On deactivation the answer is 1 without DefWindowProcA: the change is allowed, but
        // nothing redraws the caption as inactive. A disabled window was already drawn inactive
        // above, whatever the state.
        if (state != 0) return win::DefWindowProcA(m_Hwnd, win::WM_NCACTIVATE, 1, 0);
        return 1;
    case kVQActivateWindow:
        return OnActivateWindow(state, other);
    case kVQActivateFocus: {
        VQCEngineServices* engine = VQGetEngineServices();
        // While the engine has a caret it handles the focus change alone, and the default handling
        // is skipped.
        if (engine != nullptr && engine->HasCaret())
            return state != 0 ? engine->CaretActivate(m_Hwnd) : engine->CaretDestroy(m_Hwnd);
        win::DefWindowProcA(m_Hwnd, state != 0 ? win::WM_SETFOCUS : win::WM_KILLFOCUS,
                            static_cast<win::WPARAM>(other), 0);
        return 1;
    }
    default:
        return VQCWindow::OnActivate(kind, state, other);
    }
}

win::LRESULT VQCKestoWindow::OnActivateApp(std::int16_t state) {
    VQMainWindowState& st = VQGetMainWindowState();
    const std::int16_t wasActive = st.m_ApplicationActive;
    st.m_ApplicationActive = state;
    // Set only on the step from inactive to active; OnActivateWindow clears it when a window is
    // activated other than by a click.
    if (state != 0 && wasActive == 0) st.m_ActivationClick = 1;
    VQCEngineServices* engine = VQGetEngineServices();
    const win::HWND main = VQGetShellMainWindow();
    if (state == 0) {
        if (engine != nullptr) {
            engine->EndHourglass();
            engine->SetCursor("Arrow");
        }
        // Media stops even when there is no engine, so this stands before the null check.
        VQHookStopMedia(0, kVQAllMediaKinds);
        if (engine == nullptr) return 1;
        engine->FireEngineEvent(VQShellEvent::DeactivateApp);
        VQCPage* focus = engine->GetFocusPage();
        if (focus != nullptr && engine->IsPageOpen(focus)) {
            // The focus page is parked here and given back on the next activation. It loses the
            // focus before its caption is painted.
            engine->SetSavedFocusPage(focus);
            engine->SetFocusPage(nullptr);
            engine->PagePaintCaption(focus);
            if (main != nullptr) {
                // The caption looks inactive; the client area is not repainted for it.
                win::InvalidateRect(main, nullptr, win::TRUE);
                win::DefWindowProcA(main, win::WM_NCACTIVATE, win::FALSE, 0);
                win::ValidateRect(main, nullptr);
            }
        }
        return 1;
    }
    if (engine == nullptr) return 1;
    VQCPage* saved = engine->GetSavedFocusPage();
    // The ActivateApp event depends on a parked page: when the program was left without an open
    // focus page, coming back raises no event, though leaving did raise DeactivateApp.
    if (saved != nullptr) {
        engine->SetFocusPage(saved);
        engine->SetSavedFocusPage(nullptr);
        if (engine->IsPageOpen(saved)) engine->PagePaintCaption(saved);
        // Sent rather than given to DefWindowProcA, so it passes through the main window's own
        // procedure.
        if (main != nullptr) win::SendMessageA(main, win::WM_NCACTIVATE, win::TRUE, 0);
        engine->FireEngineEvent(VQShellEvent::ActivateApp);
    }
    return 1;
}

win::LRESULT VQCKestoWindow::OnActivateWindow(std::int16_t state, win::LPARAM other) {
    VQCEngineServices* engine = VQGetEngineServices();
    VQMainWindowState& st = VQGetMainWindowState();
    if (engine == nullptr) {
        win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATE, static_cast<win::WPARAM>(st.m_ActivationState), other);
        return 1;
    }
    if (engine->GetCapturePage() != nullptr) engine->ReleaseCapture();
    VQCPage* page = VQFindPageOfWindow(m_Hwnd);
    if (page == nullptr) return 0;
    // `state` only separates activation from deactivation here; the recorded value also tells
    // WA_ACTIVE from WA_CLICKACTIVE, which take different paths below.
    const auto activation = static_cast<win::WPARAM>(st.m_ActivationState);
    if (state == 0) {
        win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATE, activation, other);
        return 1;
    }
    // The previous page must be recorded before the active page is overwritten.
    engine->SetPreviousActivePage(engine->GetActivePage());
    engine->SetActivePage(page);
    const bool isMain = m_Hwnd == VQGetShellMainWindow();
    if (activation == win::WA_ACTIVE) {
        VQCPage* target = page;
        VQCPage* focus = engine->GetFocusPage();
        // Without a click, an open focus page keeps the focus even if another page's window was
        // activated. With the focus on page A and the window of page B activated, the target is A;
        // if A is closed or null, it is B.
        if (focus != nullptr && engine->IsPageOpen(focus) && focus != page) target = focus;
        if (engine->PageCanActivate(target) != 0) engine->SetFocusPage(target);
        st.m_ActivationClick = 0;
        if (isMain) {
            win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATE, activation, other);
            return 1;
        }
        // Read again because SetFocusPage may have changed it. The keyboard then goes to the
        // window of the focus page, which need not be this window.
        focus = engine->GetFocusPage();
        if (focus != nullptr && engine->IsPageOpen(focus)) win::SetFocus(engine->PageGetHwnd(focus));
        return 1;
    }
    if (activation == win::WA_CLICKACTIVE) {
        const VQCPoint cursor = engine->GetCursorPoint();
        // A click moves the focus only if the page can take it and the point hit is one that
        // activates; otherwise the focus page stays as it was.
        if (engine->PageCanActivate(page) != 0 && engine->PageHitActivates(page, cursor) != 0) {
            engine->SetFocusPage(page);
            return 1;
        }
        if (isMain) {
            win::DefWindowProcA(m_Hwnd, win::WM_ACTIVATE, activation, other);
            return 1;
        }
        VQCPage* focus = engine->GetFocusPage();
        if (focus != nullptr) {
            const win::HWND focusWindow = engine->PageGetHwnd(focus);
            const win::HWND keyboard = win::GetFocus();
            // True when the keyboard is neither in the focus page's window nor in one of its
            // children.
            if (keyboard != focusWindow && !(focusWindow != nullptr && win::IsChild(focusWindow, keyboard))) {
                // SendMessageA returns only after the click has been handled. That handling may
                // destroy windows, so focusWindow is tested with IsWindow before it gets the
                // keyboard back.
                win::SendMessageA(m_Hwnd, win::WM_LBUTTONDOWN, 0,
                                  win::MAKELPARAM(static_cast<win::WORD>(cursor.x), static_cast<win::WORD>(cursor.y)));
                if (engine->PageCanActivate(page) != 0 && win::IsWindow(focusWindow)) win::SetFocus(focusWindow);
            }
        }
        return 1;
    }
    return 1;
}

VQCWindow* VQMakeWindow() { return new VQCWindow(); }

VQCWindow* VQMakeKestoWindow() { return new VQCKestoWindow(); }

void VQSetWindowObject(win::HWND window, VQCWindow* object) {
    // A null object only detaches: the window long becomes zero and the old object keeps its
    // m_Hwnd.
    win::SetWindowLongPtrA(window, 0, reinterpret_cast<win::LONG_PTR>(object));
    if (object != nullptr) object->m_Hwnd = window;
}

void VQAttachWindowObject(win::HWND window, const void* createData) {
    const auto* create = static_cast<const win::CREATESTRUCTA*>(createData);
    if (create == nullptr || create->lpCreateParams == nullptr) return;
    // Only the object made for this window by VQCreateWindowOfClass is taken; any other creation
    // parameter is not a window object.
    auto* object = static_cast<VQCWindow*>(create->lpCreateParams);
    if (object != g_PendingObject) return;
    g_PendingObject = nullptr;
    // Attached before OnCreate, so that m_Hwnd is already valid there.
    VQSetWindowObject(window, object);
    object->OnCreate();
}

void VQDestroyWindowObject(win::HWND window) {
    VQCWindow* object = VQGetWindowObject(window);
    if (object == nullptr) return;
    win::SetWindowLongPtrA(window, 0, 0);
    // Tells the destructor that the window is already going, so it does not call DestroyWindow
    // from within WM_DESTROY.
    object->m_Destroyed = 1;
    delete object;
}

VQCWindow* VQGetWindowObject(win::HWND window) {
    if (window == nullptr || !win::IsWindow(window)) return nullptr;
    // The window's class must reserve extra bytes at offset 0. They start as zero, so a window
    // without an attached object gives null.
    return reinterpret_cast<VQCWindow*>(win::GetWindowLongPtrA(window, 0));
}

void VQKestoWindowClosed(win::HWND window) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine != nullptr && engine->HasCaret()) engine->CaretWindowDestroyed(window);
    VQMainWindowState& st = VQGetMainWindowState();
    if (window != nullptr && window == st.m_MainWindow) {
        st.m_MainWindow = nullptr;
        win::WinHelpA(window, "", win::HELP_QUIT, 0);
        win::PostQuitMessage(0);
        return;
    }
    // The splash window goes without an event and without changing the active page.
    if (engine == nullptr || window == nullptr || window == engine->GetSplashWindow()) return;
    const auto parent = reinterpret_cast<win::HWND>(win::GetWindowLongPtrA(window, win::GWLP_HWNDPARENT));
    // If the parent has no page, the active page stays as it is, but the Close event is still
    // raised.
    if (VQCPage* page = VQFindPageOfWindow(parent); page != nullptr) engine->SetActivePage(page);
    engine->FireEngineEvent(VQShellEvent::Close);
}

void VQSetPendingWindowObject(VQCWindow* object) { g_PendingObject = object; }

VQCWindow* VQGetPendingWindowObject() { return g_PendingObject; }
