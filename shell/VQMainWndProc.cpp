/*
 * Receives the messages of the main window, the page windows and the video window, and turns them
 * into calls on the engine services. VQMainWndProc first lets the window object attach or detach,
 * then passes a message to its handler, which finds the page that owns the window and hands the
 * event on. Mouse input runs through filters first: a busy or locked engine, clicks made during a
 * busy period, and flags in g_State that one button message sets and a later one consumes. Because
 * the engine can be absent, the handlers check for it before use. Two handlers run message loops
 * of their own while the button is held, and so check that the window still exists afterwards.
 */
#include "shell/VQMainWndProc.h"

#include "foundation/VQCLanguage.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Module.h"
#include "shell/VQCKeyMessage.h"
#include "shell/VQCWindow.h"
#include "shell/VQMainWindowState.h"

namespace {

// Shared by reference through VQGetMainWindowState. The activation click flag is only cleared in
// the handlers here, and the active flag and the main window handle are only read; their values
// come in through that reference.
VQMainWindowState g_State;

// The last button message of the range; wheel messages lie above it and stay in the queue.
constexpr win::UINT kLastMouseMessage = 0x209;
// In milliseconds, as it is compared with a difference of GetTickCount values.
constexpr win::DWORD kCompactionInterval = 30000;
constexpr int kMaxTrackWidth = 640;
constexpr int kMaxTrackHeight = 480;

// The coordinates are signed: left of or above the origin they are negative, so a low word of
// 0xFFFF means -1 and not 65535.
VQCPoint PointFromLParam(win::LPARAM lParam) { return VQCPoint(win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)); }

// The null test matters because m_MainWindow is null before the main window is made and after it
// is destroyed, and a null handle would match it.
bool IsMainWindow(win::HWND window) { return window != nullptr && window == g_State.m_MainWindow; }

// A missing engine counts as neither busy nor locked, so callers get past these tests without one
// and need their own null check.
bool EngineBusy(VQCEngineServices* engine) { return engine != nullptr && engine->IsBusy(); }
bool InputLocked(VQCEngineServices* engine) { return engine != nullptr && engine->IsInputLocked(); }

// A click is stale when its message was made during a busy period, judged by the message time
// against the busy period's start and end ticks.
bool IsStaleClick(VQCEngineServices* engine) {
    if (engine == nullptr) return false;
    const auto t = static_cast<win::DWORD>(win::GetMessageTime());
    const win::DWORD start = engine->GetBusyStartTick();
    const win::DWORD end = engine->GetBusyEndTick();
    // With a busy period from 1000 to 5000, a click at 5000 or later is fresh and one at 3000 is
    // stale. One at 500 is older than the period and gets through below.
    if (t >= end) return false;
    if (t < start && start < end) {
        // Made before the busy period began.
        engine->SetBusyStartTick(0);
        // Changes the ticks for the clicks that follow. If the click from 500 is handled at 6000,
        // the period becomes 0 to 6000, so a second queued click from 800 is stale.
        engine->SetBusyEndTick(win::GetTickCount());
        return false;
    }
    if (start > end) engine->SetBusyStartTick(0);
    return true;
}

// With false, the queued mouse messages are thrown away. With true, one message is taken out and
// dispatched, and the rest stay queued.
void RemoveMouseMessages(bool dispatchOne) {
    win::MSG msg{};
    while (win::PeekMessageA(&msg, nullptr, win::WM_MOUSEFIRST, kLastMouseMessage, win::PM_REMOVE)) {
        if (dispatchOne) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
            return;
        }
    }
}

// Looks without removing, so the quit message is still there for the application's own loop.
bool QuitPending() {
    win::MSG msg{};
    return win::PeekMessageA(&msg, nullptr, win::WM_QUIT, win::WM_QUIT, win::PM_NOREMOVE) != 0;
}

// Asks for the state of the button itself, so the tracking loops notice a release whose message
// they did not get.
bool LeftButtonDown() { return (win::GetAsyncKeyState(static_cast<int>(win::VK_LBUTTON)) & 0x8000) != 0; }

win::LRESULT OnLButtonDown(win::HWND window, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    // A press begins a new click, so a swallow left over from an earlier one must not eat its
    // release.
    g_State.m_ReleaseSwallow = 0;
    // The activation flag is tested but not cleared, so the release of the same click is dropped
    // too and clears it. IsStaleClick can change the engine's ticks and runs only once the two
    // tests before it have passed.
    if (EngineBusy(engine) || g_State.m_ActivationClick != 0 || IsStaleClick(engine) || InputLocked(engine)) return 1;
    g_State.m_DoubleClickSeen = 0;
    const VQCPoint point = PointFromLParam(lParam);
    if (engine == nullptr) return 1;
    engine->SetLastClickPoint(point);
    VQCPage* page = VQFindPageOfWindow(window);
    if (page == nullptr) return 1;
    // Must come before StoreActivePage, which would replace the page remembered here.
    engine->SetPreviousActivePage(engine->GetActivePage());
    // Focus needs both a page that can activate and a hit that activates; the press itself reaches
    // the page either way.
    if (engine->PageCanActivate(page) != 0 && engine->PageHitActivates(page, point) != 0) engine->SetFocusPage(page);
    engine->StoreActivePage(page);
    engine->PageOnMouseDown(page, point);
    return 1;
}

win::LRESULT OnLButtonUp(win::HWND window, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    // Stays 0 unless the release passes all the filters below; the double-click handler reads it.
    g_State.m_ReleaseDelivered = 0;
    // Each swallowed release uses up its flag, so one request drops one release.
    if (g_State.m_ReleaseSwallow != 0) {
        g_State.m_ReleaseSwallow = 0;
        return 1;
    }
    if (g_State.m_ActivationClick != 0) {
        g_State.m_ActivationClick = 0;
        return 1;
    }
    if (EngineBusy(engine)) return 1;
    // A page holding the capture gets its release even when stale, otherwise its drag would not
    // end. The engine is not null here, since IsStaleClick returns false without one.
    if (IsStaleClick(engine) && engine->GetCapturePage() == nullptr) return 1;
    if (InputLocked(engine)) return 1;
    if (g_State.m_DoubleClickSeen != 0) {
        g_State.m_DoubleClickSeen = 0;
        return 1;
    }
    g_State.m_ReleaseDelivered = 1;
    if (engine == nullptr) return 1;
    // The capturing page comes first, though the pointer may be over another page's window.
    VQCPage* target = engine->GetCapturePage();
    if (target == nullptr) target = VQFindPageOfWindow(window);
    if (target != nullptr) engine->PageOnMouseUp(target, PointFromLParam(lParam));
    return 1;
}

win::LRESULT OnLButtonDoubleClick(win::HWND window, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    // Set before the filters, so the release after a double-click is dropped even when the
    // double-click itself is refused.
    g_State.m_ReleaseSwallow = 1;
    if (EngineBusy(engine)) return 1;
    // When the release before it was delivered, the first click of the pair already got through,
    // so the second half is not tested for staleness.
    if (g_State.m_ReleaseDelivered == 0 && IsStaleClick(engine)) return 1;
    if (InputLocked(engine)) return 1;
    g_State.m_DoubleClickSeen = 1;
    if (engine == nullptr) return 1;
    if (VQCPage* page = VQFindPageOfWindow(window)) engine->PageOnDoubleClick(page, PointFromLParam(lParam));
    return 1;
}

win::LRESULT OnMouseMove(win::HWND window, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (g_State.m_ApplicationActive == 0 || EngineBusy(engine) || InputLocked(engine)) return 1;
    if (engine == nullptr) {
        g_State.m_LastMouseWindow = window;
        return 1;
    }
    VQCPage* page = VQFindPageOfWindow(window);
    // Looked up again from the window handle rather than kept as a pointer, so a page closed since
    // the last move gives null.
    VQCPage* previous = VQFindPageOfWindow(g_State.m_LastMouseWindow);
    // The old page loses its rollover before the new one is told of the pointer. With no page
    // remembered, as on the first move, no enter event is sent.
    if (previous != nullptr && previous != page) {
        if (engine->IsPageOpen(previous)) engine->PageClearRollover(previous);
        if (page != nullptr && engine->IsPageOpen(page)) engine->PageOnMouseEnter(page);
    }
    g_State.m_LastMouseWindow = window;
    VQCPage* target = engine->GetCapturePage();
    if (target == nullptr) target = page;
    if (target != nullptr) engine->PageOnMouseMove(target, PointFromLParam(lParam));
    // GetActiveWindow gives null when the active window belongs to another thread's queue, and
    // holding the capture then would take the mouse away from it.
    win::HWND active = win::GetActiveWindow();
    if (active == nullptr || win::GetWindowThreadProcessId(active, nullptr) != win::GetCurrentThreadId())
        engine->ReleaseCapture();
    return 1;
}

win::LRESULT OnKeyDown(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCKeyMessage record(static_cast<std::int32_t>(win::WM_KEYDOWN), wParam, lParam);
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr) return 1;
    // Codes 0x30 to 0x60, which take in the digits and letters, go to the window's own page.
    // Others go to a capturing page first, with m_Key 0. F1 (0x70) gives function key 1 and F24
    // (0x87) gives 24.
    if (wParam < 0x30 || wParam > 0x60) {
        record.m_Key = 0;
        if (wParam >= win::VK_F1 && wParam <= win::VK_F24) record.m_FunctionKey = static_cast<std::int32_t>(wParam) - 0x6F;
        if (VQCPage* capture = engine->GetCapturePage()) {
            engine->PageOnKey(capture, record);
            return 1;
        }
    }
    // Reached by keys outside the range as well when no page has the capture; m_Key then holds
    // their code and m_FunctionKey keeps its value.
    record.m_Key = static_cast<std::int16_t>(wParam);
    if (VQCPage* page = VQFindPageOfWindow(window)) engine->PageOnKey(page, record);
    return 1;
}

win::LRESULT OnCharacter(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    VQCKeyMessage record(static_cast<std::int32_t>(message), wParam, lParam);
    // Noted before the engine check, so the character message is recorded without an engine too.
    VQNoteCharMessage(static_cast<std::int32_t>(message));
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr) return 1;
    VQCPage* target = engine->GetCapturePage();
    if (target == nullptr) target = VQFindPageOfWindow(window);
    if (target != nullptr) engine->PageOnKey(target, record);
    return 1;
}

win::LRESULT OnSysKeyDown(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine != nullptr && engine->GetCapturePage() != nullptr) engine->ReleaseCapture();
    // Alt+F4 in a page window closes the program: the close goes to the main window, and returning
    // 0 keeps the default handling from closing this window instead.
    if (wParam == win::VK_F4 && (lParam & win::KF_ALTDOWN_BIT) != 0) {
        VQHookStopMedia(0, kVQAllMediaKinds);
        const win::HWND main = g_State.m_MainWindow;
        if (window != main && main != nullptr) {
            win::SendMessageA(main, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
            return 0;
        }
    }
    return win::DefWindowProcA(window, win::WM_SYSKEYDOWN, wParam, lParam);
}

win::LRESULT OnClose(win::HWND window) {
    VQCEngineServices* engine = VQGetEngineServices();
    // Without a page engine the main window closes the ordinary way.
    if (engine == nullptr) return IsMainWindow(window) ? win::DefWindowProcA(window, win::WM_CLOSE, 0, 0) : 1;
    VQCPage* page = VQFindPageOfWindow(window);
    // A window without an open page ignores the close, and the default handling that would destroy
    // it is not called.
    if (page == nullptr) return 1;
    engine->PageClearPersistent(page);
    // Child pages are closed before the page itself, and the close event goes out while the main
    // page is still there to receive it.
    engine->PageCloseChildPages(page, 1, false);
    if (IsMainWindow(window)) engine->FirePageEvent(page, VQShellEvent::Close);
    engine->PageRemovePanelsAndClose(page);
    return 1;
}

// Pressing the close area of a popup: the close happens only when the release is there too.
win::LRESULT TrackCloseArea(win::HWND window, VQCPage* page) {
    // Not checked for null: the caller has found a page, which needs an engine.
    VQCEngineServices* engine = VQGetEngineServices();
    const win::HWND previousCapture = win::SetCapture(window);
    win::MSG msg{};
    bool released = false;
    win::POINT release{};
    for (;;) {
        if (!win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            // An empty queue with the button up means the release went elsewhere; the loop ends
            // without a close.
            if (!win::IsWindow(window) || !LeftButtonDown()) break;
            win::WaitMessage();
            continue;
        }
        if (msg.message == win::WM_QUIT) {
            // The peek took the quit message out of the queue, so it is posted again for the outer
            // loop.
            win::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == win::WM_LBUTTONUP) {
            release.x = win::GET_X_LPARAM(msg.lParam);
            release.y = win::GET_Y_LPARAM(msg.lParam);
            // The message holds client coordinates of the window that got it, while PageHitTest is
            // given screen coordinates, as in OnNcHitTest.
            win::ClientToScreen(msg.hwnd != nullptr ? msg.hwnd : window, &release);
            released = true;
            break;
        }
        if (msg.message == win::WM_MOUSEMOVE || msg.message == win::WM_NCHITTEST) continue;
        win::TranslateMessage(&msg);
        // Dispatching can run code that closes the page or destroys the window, hence the checks
        // after the loop.
        win::DispatchMessageA(&msg);
    }
    if (previousCapture != nullptr)
        win::SetCapture(previousCapture);
    else
        win::ReleaseCapture();
    // The order counts: the page is confirmed open before it is asked for a hit, and the press
    // closes only if the release is on the close area too.
    if (released && win::IsWindow(window) && engine->IsPageWindowOpen(page) &&
        engine->PageHitTest(page, VQCPoint(release.x, release.y)) == win::HTSYSMENU) {
        engine->PageClearPersistent(page);
        win::SendMessageA(window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    }
    return 0;
}

// Drags the outline of a window whose template has a close strip, then moves the window there.
win::LRESULT DragOutline(win::HWND window, std::int32_t edge, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    win::RECT frame{};
    win::GetWindowRect(window, &frame);
    // Only the right and bottom are drawn in, so the outline's left and top stay those of the
    // window and can be used to place it.
    frame.right -= edge;
    frame.bottom -= edge;
    // A non-client press comes in screen coordinates, so it can be compared with the converted
    // move positions below.
    const win::POINT press{win::GET_X_LPARAM(lParam), win::GET_Y_LPARAM(lParam)};
    win::HDC screen = win::GetDC(nullptr);
    win::RECT outline = frame;
    // DrawFocusRect inverts pixels, so drawing the same rectangle again erases it. Each move below
    // first repeats the old outline, then draws the new one.
    if (screen != nullptr) win::DrawFocusRect(screen, &outline);
    const win::HWND previousCapture = win::SetCapture(window);
    win::MSG msg{};
    for (;;) {
        if (!win::PeekMessageA(&msg, window, win::WM_MOUSEFIRST, kLastMouseMessage, win::PM_REMOVE | win::PM_NOYIELD)) {
            // With no mouse message waiting, the drag ends if the window is gone, the button is up
            // or a quit is pending; otherwise the thread sleeps.
            if (!win::IsWindow(window) || !LeftButtonDown() || QuitPending()) break;
            win::WaitMessage();
            continue;
        }
        if (msg.message != win::WM_MOUSEMOVE && msg.message != win::WM_LBUTTONUP) continue;
        if (msg.message == win::WM_LBUTTONUP) break;
        win::POINT at{win::GET_X_LPARAM(msg.lParam), win::GET_Y_LPARAM(msg.lParam)};
        win::ClientToScreen(window, &at);
        if (screen != nullptr) win::DrawFocusRect(screen, &outline);
        // Worked out from the starting frame each time: a press at (100,50) and a pointer at
        // (130,45) shift it by 30 and -5, however many moves came between.
        outline = frame;
        outline.left += at.x - press.x;
        outline.right += at.x - press.x;
        outline.top += at.y - press.y;
        outline.bottom += at.y - press.y;
        if (screen != nullptr) win::DrawFocusRect(screen, &outline);
    }
    if (screen != nullptr) {
        // Erases the last outline; left out, its traces would stay on the screen.
        win::DrawFocusRect(screen, &outline);
        win::ReleaseDC(nullptr, screen);
    }
    if (previousCapture != nullptr)
        win::SetCapture(previousCapture);
    else if (engine != nullptr)
        engine->ReleaseCapture();
    else
        win::ReleaseCapture();
    // A press without movement leaves the window alone. The size 1 by 1 and the insert-after
    // handle are ignored because of the two flags.
    if (win::IsWindow(window) && (outline.left != frame.left || outline.top != frame.top))
        win::SetWindowPos(window, win::HWND_NOTOPMOST, outline.left, outline.top, 1, 1, win::SWP_NOSIZE | win::SWP_NOZORDER);
    return 0;
}

win::LRESULT OnNcLButtonDown(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    g_State.m_ReleaseSwallow = 0;
    if (EngineBusy(engine) || InputLocked(engine)) return 1;
    // Media stop before the default handling or a drag loop can hold up this thread.
    VQHookStopMedia(0, kVQAllMediaKinds);
    VQCPage* page = engine != nullptr ? VQFindPageOfWindow(window) : nullptr;
    // Past this line page is not null, and therefore engine is not null either.
    if (IsMainWindow(window) || page == nullptr) return win::DefWindowProcA(window, win::WM_NCLBUTTONDOWN, wParam, lParam);
    if (engine->PageCanActivate(page) != 0) {
        engine->SetFocusPage(page);
        win::SetFocus(window);
    }
    const auto hit = static_cast<win::LRESULT>(wParam);
    if (hit == win::HTSYSMENU) return TrackCloseArea(window, page);
    if (hit != win::HTCAPTION) return 0;
    // A true result ends the press here, before the page is told of it or moved.
    if (engine->PageCloseChildPages(page, 0, true)) return 0;
    engine->PageOnCaptionPress(page);
    // The caption press may have closed the page, so it is checked again before its template is
    // read.
    if (!engine->IsPageWindowOpen(page)) return 0;
    const std::int32_t edge = engine->PageTemplateEdgeWidth(page);
    // Without an edge width the system moves the window itself; with one, the outline drag does.
    if (edge <= 0) return win::DefWindowProcA(window, win::WM_NCLBUTTONDOWN, wParam, lParam);
    return DragOutline(window, edge, lParam);
}

win::LRESULT OnPalette(win::HWND window, win::UINT message, win::WPARAM wParam) {
    if (message == win::WM_PALETTECHANGED) {
        const auto cause = reinterpret_cast<win::HWND>(wParam);
        // Windows sends this message after a palette was realized. Answering one caused by this
        // window or a window it owns would realize again and could go round without end.
        if (cause == window || (cause != nullptr && win::GetWindow(cause, win::GW_OWNER) == window)) return 0;
    }
    win::HPALETTE palette = VQGetDefaultPalette();
    if (palette == nullptr) return 1;
    win::HDC dc = win::GetDC(window);
    if (dc == nullptr) return 1;
    // On a change made by another window the palette is taken as a background one, so it does not
    // compete for the system colours; on WM_QUERYNEWPALETTE it is a foreground one.
    win::HPALETTE old = win::SelectPalette(dc, palette, message == win::WM_PALETTECHANGED ? win::TRUE : win::FALSE);
    // RealizePalette returns how many entries changed; a repaint is needed only if some did.
    if (win::RealizePalette(dc) != 0) {
        win::InvalidateRect(window, nullptr, win::TRUE);
        win::UpdateWindow(window);
    }
    win::SelectPalette(dc, old, win::TRUE);
    win::ReleaseDC(window, dc);
    return 1;
}

win::LRESULT OnSysCommand(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine != nullptr && engine->GetCapturePage() != nullptr) engine->ReleaseCapture();
    // The program's own commands are compared with the whole wParam, before the low bits are
    // masked off.
    if (wParam == kVQSysCmdPrinterSetup) {
        if (engine != nullptr) engine->PrinterSetup();
        return 1;
    }
    if (wParam == kVQSysCmdAbout) {
        win::DialogBoxParamA(win::GetModuleHandleA(nullptr), win::MAKEINTRESOURCEA(kVQAboutDialogId), window,
                             VQAboutDlgProc, 0);
        return 1;
    }
    // The system uses the low four bits itself: a maximize can arrive as 0xF032 and must still
    // match 0xF030.
    const win::WPARAM command = wParam & 0xFFF0;
    // The button release that follows the size change must not count as a click on the page.
    if (command == win::SC_MAXIMIZE || command == win::SC_RESTORE) g_State.m_ReleaseSwallow = 1;
    return win::DefWindowProcA(window, win::WM_SYSCOMMAND, wParam, lParam);
}

win::LRESULT OnCommand(win::WPARAM wParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr) return 1;
    // The low word is the command identifier; the notification code in the high word is not looked
    // at.
    switch (win::LOWORD(wParam)) {
    case kVQCmdPrintPage: engine->PrintPage(engine->GetFocusPage()); break;
    case kVQCmdPrinterSetup: engine->PrinterSetup(); break;
    case kVQCmdCopyPage: engine->CopyPageToClipboard(engine->GetFocusPage()); break;
    default: break;
    }
    return 1;
}

win::LRESULT OnOpenPageMessage(win::LPARAM lParam) {
    // Clicks queued for the earlier screen are dropped, or they would land on the page about to
    // open.
    RemoveMouseMessages(false);
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr) return 1;
    engine->EndBusy();
    // The page is looked up among the open ones before it is touched.
    auto* page = reinterpret_cast<VQCPage*>(lParam);
    if (page != nullptr && engine->IsPageWindowOpen(page)) engine->PageOpen(page);
    return 1;
}

win::LRESULT OnWaveDone(win::WPARAM wParam, win::LPARAM lParam) {
    // One waiting mouse message is handled before the engine learns that the sound has ended.
    RemoveMouseMessages(true);
    if (VQCEngineServices* engine = VQGetEngineServices())
        engine->OnWaveDone(VQCMessageRecord(static_cast<std::int16_t>(win::LOWORD(wParam)), lParam));
    return 1;
}

win::LRESULT OnNcHitTest(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (!IsMainWindow(window) && engine != nullptr) {
        if (VQCPage* page = VQFindPageOfWindow(window)) {
            const std::int32_t hit = engine->PageHitTest(page, PointFromLParam(lParam));
            // A result of 0 means the page has no answer, and the system's own hit test decides.
            if (hit != 0) return hit;
        }
    }
    return win::DefWindowProcA(window, win::WM_NCHITTEST, wParam, lParam);
}

win::LRESULT OnNcLButtonUp(win::HWND window, win::WPARAM wParam, win::LPARAM lParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (g_State.m_ReleaseSwallow != 0) {
        g_State.m_ReleaseSwallow = 0;
        return 1;
    }
    if (EngineBusy(engine) || InputLocked(engine)) return 1;
    if (IsMainWindow(window)) return win::DefWindowProcA(window, win::WM_NCLBUTTONUP, wParam, lParam);
    // Reached when the press was not taken by TrackCloseArea, whose own loop removes the release.
    if (static_cast<win::LRESULT>(wParam) == win::HTSYSMENU) win::SendMessageA(window, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
    return 0;
}

void OnMove(win::HWND window) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr) return;
    if (IsMainWindow(window)) {
        // Every open page hears of a move of the main window and gets that window's handle, not
        // its own.
        for (VQCPage* page : engine->GetOpenPages()) engine->PageOnMove(page, window);
    } else if (VQCPage* page = VQFindPageOfWindow(window)) {
        engine->PageOnMove(page, window);
    }
}

void OnEnable(win::HWND window, win::WPARAM wParam) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr || !IsMainWindow(window)) return;
    for (VQCPage* page : engine->GetOpenPages()) {
        const win::HWND own = engine->PageGetHwnd(page);
        // The main window's own page is skipped, since its enabled state has just been changed by
        // the system.
        if (own == nullptr || own == window) continue;
        win::EnableWindow(own, wParam != 0 ? win::TRUE : win::FALSE);
        if (page == engine->GetFocusPage()) engine->PagePaintCaption(page);
    }
}

win::LRESULT CallWindowObject(win::HWND window, std::int16_t kind, std::int16_t state, win::LPARAM other,
                              win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    VQCWindow* object = VQGetWindowObject(window);
    // Messages can arrive before an object is attached or after it is gone; they get the default
    // handling.
    if (object == nullptr) return win::DefWindowProcA(window, message, wParam, lParam);
    return object->OnActivate(kind, state, other);
}

// The attach and destroy protocol of the window object (both classes).
bool IsObjectMessage(win::HWND window, win::UINT message, win::LPARAM lParam) {
    if (message == win::WM_CREATE) {
        // At WM_CREATE the long parameter points to the creation data. The window procedures then
        // return 0, which lets the creation go on.
        VQAttachWindowObject(window, reinterpret_cast<const void*>(lParam));
        return true;
    }
    if (message == win::WM_DESTROY) {
        VQDestroyWindowObject(window);
        return true;
    }
    return false;
}

}  // namespace

VQMainWindowState& VQGetMainWindowState() { return g_State; }

void VQResetMainWindowState() {
    g_State = VQMainWindowState{};
    // The key state is kept outside g_State and has to be reset with it.
    VQResetKeyState();
}

std::int16_t VQIsApplicationActive() { return g_State.m_ApplicationActive; }

win::HWND VQGetShellMainWindow() { return g_State.m_MainWindow; }

// A page found here also proves that an engine exists, which several handlers rely on.
VQCPage* VQFindPageOfWindow(win::HWND window) {
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine == nullptr || window == nullptr) return nullptr;
    for (VQCPage* page : engine->GetOpenPages())
        if (page != nullptr && engine->PageGetHwnd(page) == window) return page;
    return nullptr;
}

win::HPALETTE VQGetDefaultPalette() {
    VQCEngineServices* engine = VQGetEngineServices();
    return engine != nullptr ? engine->GetDefaultPalette() : nullptr;
}

void VQCentreOnMainWindow(win::HWND window) {
    VQCEngineServices* engine = VQGetEngineServices();
    win::HWND main = nullptr;
    if (engine != nullptr) {
        if (VQCPage* first = engine->GetFirstOpenPage()) main = engine->PageGetHwnd(first);
    }
    // The first open page's window is preferred; the shell's own window serves when there is no
    // engine or no page.
    if (main == nullptr) main = g_State.m_MainWindow;
    if (main == nullptr || window == nullptr) return;
    win::RECT outer{};
    win::RECT inner{};
    win::GetWindowRect(main, &outer);
    win::GetWindowRect(window, &inner);
    // A window 200 wide over one 640 wide starts 220 from its left edge; a wider one overhangs on
    // both sides.
    const int x = outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2;
    const int y = outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2;
    win::SetWindowPos(window, nullptr, x, y, 0, 0,
                      win::SWP_NOSIZE | win::SWP_NOZORDER | win::SWP_NOREDRAW | win::SWP_NOACTIVATE);
}

win::LRESULT VQMainWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    // Comes first, so the window object exists before the later messages that need it.
    if (IsObjectMessage(window, message, lParam)) return 0;
    switch (message) {
    case win::WM_MOVE:
        OnMove(window);
        return 1;
    case win::WM_ACTIVATE:
        // A non-zero high word marks a minimized window; its activation changes nothing here.
        if (win::HIWORD(wParam) != 0) return 1;
        g_State.m_ActivationState = win::LOWORD(wParam);
        // The main window activated by other means than a click: no click is owed to the
        // activation, also when its page is not attached yet (the activation at start-up).
        if (g_State.m_ActivationState == win::WA_ACTIVE && IsMainWindow(window)) g_State.m_ActivationClick = 0;
        CallWindowObject(window, kVQActivateWindow, win::LOWORD(wParam) != win::WA_INACTIVE ? 1 : 0, lParam, message,
                         wParam, lParam);
        return 0;
    case win::WM_ACTIVATEAPP:
        CallWindowObject(window, kVQActivateApp, wParam != 0 ? 1 : 0, lParam, message, wParam, lParam);
        return 0;
    case win::WM_SETFOCUS:
    case win::WM_KILLFOCUS:
        // Here wParam is the other window, the one losing or gaining the focus.
        CallWindowObject(window, kVQActivateFocus, message == win::WM_SETFOCUS ? 1 : 0, static_cast<win::LPARAM>(wParam),
                         message, wParam, lParam);
        return 0;
    case win::WM_NCACTIVATE:
        // The result goes back to the system, where 0 on deactivation would refuse the caption
        // change.
        return static_cast<std::int16_t>(
            CallWindowObject(window, kVQActivateCaption, wParam != 0 ? 1 : 0, 0, message, wParam, lParam));
    case win::WM_ENABLE:
        OnEnable(window, wParam);
        return win::DefWindowProcA(window, message, wParam, lParam);
    case win::WM_PAINT: {
        VQCEngineServices* engine = VQGetEngineServices();
        if (VQCPage* page = VQFindPageOfWindow(window)) engine->PageRefresh(page);
        // What the page did not paint is validated too: a region left behind would bring
        // WM_PAINT back at once, and the loop would never wait.
        win::PAINTSTRUCT ps;
        win::BeginPaint(window, &ps);
        win::EndPaint(window, &ps);
        return 1;
    }
    case win::WM_ERASEBKGND:
        // Reports the background as not erased; the page's refresh under WM_PAINT supplies the
        // picture.
        return 0;
    case win::WM_CLOSE:
        return OnClose(window);
    case win::WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<win::MINMAXINFO*>(lParam)) {
            info->ptMaxTrackSize.x = kMaxTrackWidth;
            info->ptMaxTrackSize.y = kMaxTrackHeight;
        }
        return 1;
    case win::WM_COMPACTING:
        // At most one report per interval. The tick is read again afterwards, so time spent in the
        // report does not count.
        if (win::GetTickCount() - g_State.m_LastCompactionTick > kCompactionInterval) {
            ReportOutOfMemory();
            g_State.m_LastCompactionTick = win::GetTickCount();
        }
        return 0;
    case win::WM_NCHITTEST:
        return OnNcHitTest(window, wParam, lParam);
    case win::WM_NCLBUTTONDOWN:
        return OnNcLButtonDown(window, wParam, lParam);
    case win::WM_NCLBUTTONUP:
        return OnNcLButtonUp(window, wParam, lParam);
    case win::WM_NCLBUTTONDBLCLK:
        g_State.m_ReleaseSwallow = 1;
        return 1;
    case win::WM_NCRBUTTONDOWN:
    case win::WM_NCRBUTTONUP:
    case win::WM_RBUTTONUP:
        g_State.m_ReleaseSwallow = 0;
        return 1;
    case win::WM_NCRBUTTONDBLCLK:
    case win::WM_RBUTTONDBLCLK:
    case win::WM_KEYUP:
        return 1;
    case win::WM_KEYDOWN:
        return OnKeyDown(window, wParam, lParam);
    case win::WM_CHAR:
    case win::WM_INTERIM:
        return OnCharacter(window, message, wParam, lParam);
    case win::WM_SYSKEYDOWN:
        return OnSysKeyDown(window, wParam, lParam);
    case win::WM_COMMAND:
        return OnCommand(wParam);
    case win::WM_SYSCOMMAND:
        return OnSysCommand(window, wParam, lParam);
    case win::WM_TIMER:
        if (VQCEngineServices* engine = VQGetEngineServices())
            engine->OnTimer(VQCMessageRecord(static_cast<std::int16_t>(win::LOWORD(wParam)), lParam));
        return 1;
    case win::WM_MOUSEMOVE:
        return OnMouseMove(window, lParam);
    case win::WM_LBUTTONDOWN:
        return OnLButtonDown(window, lParam);
    case win::WM_LBUTTONUP:
        return OnLButtonUp(window, lParam);
    case win::WM_LBUTTONDBLCLK:
    // The private message shares the handler, so its lParam must hold client coordinates like a
    // real double-click.
    case kVQDoubleClickMessage:
        return OnLButtonDoubleClick(window, lParam);
    case win::WM_QUERYNEWPALETTE:
    case win::WM_PALETTECHANGED:
        return OnPalette(window, message, wParam);
    case win::MM_WOM_DONE:
        return OnWaveDone(wParam, lParam);
    case kVQProcessQueueMessage: {
        // Only the engine's own queue is processed; any other long parameter is ignored.
        VQCEngineServices* engine = VQGetEngineServices();
        if (engine != nullptr && lParam != 0 && reinterpret_cast<VQCActionQueue*>(lParam) == engine->GetActionQueue())
            engine->ProcessActionQueue();
        return 1;
    }
    case kVQOpenPageMessage:
        return OnOpenPageMessage(lParam);
    default:
        return win::DefWindowProcA(window, message, wParam, lParam);
    }
}

win::LRESULT VQVideoWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    constexpr win::WPARAM kNotifySuccessful = 1;
    constexpr win::WPARAM kNotifyFailure = 4;
    if (IsObjectMessage(window, message, lParam)) return 0;
    switch (message) {
    case win::WM_LBUTTONUP:
        VQHookStopMedia(0, kVQAllMediaKinds);
        return 1;
    case win::WM_ERASEBKGND:
        // Claims the erase without painting, so the background brush does not flash over the
        // video.
        return 1;
    case win::MM_MCINOTIFY:
        if (wParam == kNotifySuccessful || wParam == kNotifyFailure) {
            VQHookStopMedia(1, kVQAllMediaKinds);
            if (VQCEngineServices* engine = VQGetEngineServices()) engine->ClearMoviePlaying();
        }
        return 1;
    default:
        return win::DefWindowProcA(window, message, wParam, lParam);
    }
}

// Returns 1 for what it handled and 0 to leave the rest to the dialog manager. OK ends the dialog
// with IDOK, Cancel with 0.
std::intptr_t VQAboutDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM) {
    switch (message) {
    case win::WM_INITDIALOG:
        SetAboutText(dialog);
        VQCentreOnMainWindow(dialog);
        return 1;
    case win::WM_COMMAND:
        if (win::LOWORD(wParam) == win::IDOK) {
            win::EndDialog(dialog, win::IDOK);
            return 1;
        }
        if (win::LOWORD(wParam) == win::IDCANCEL) {
            win::EndDialog(dialog, 0);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}
