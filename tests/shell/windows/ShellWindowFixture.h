// A stand-in page engine behind the shell's engine interface, recording what the window
// procedures ask of it, and a fixture with the window classes registered and a main window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/VQFoundationHooks.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "shell/VQCApplication.h"
#include "shell/VQCEngineServices.h"
#include "shell/VQCKeyMessage.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQMainWndProc.h"
#include "shell/VQWindowClasses.h"
#include "support/HeadlessTest.h"

namespace shellwin {

// Stands in for the page engine, so that the real window procedures run without one. The
// procedures call the engine interface; FakeEngine answers from plain fields that a test sets, and
// writes most requests as text into a log that the test compares afterwards. A FakePage is the
// page behind a pointer that the shell only passes around. The fixture installs the engine before
// it creates any window, and a test calls MakeMain first, then MakePopup if it needs one, and Pump
// to have queued input handled.
struct FakePage {
    std::string name;
    win::HWND hwnd = nullptr;
    bool open = true;
    std::int16_t canActivate = 1;
    std::int16_t hitActivates = 1;
    std::int32_t hitTest = 0;
    std::int32_t edgeWidth = 0;
    bool closesChild = false;
};

// Holds a copy of the key record, because PageOnKey gets it by reference and the test reads it
// after the procedure has returned.
struct KeyCall {
    std::string page;
    VQCKeyMessage record;
};

// Answers state queries from its public fields and logs actions as "what:page", with details
// appended. Setters that log nothing are the silent ones a test must check through the fields.
class FakeEngine : public VQCEngineServices {
public:
    // The pointer is only a handle: no real page stands behind it, so it may be compared, passed
    // on or turned back with F, but never used to reach members of VQCPage.
    static VQCPage* P(FakePage& page) { return reinterpret_cast<VQCPage*>(&page); }
    static FakePage* F(VQCPage* page) { return reinterpret_cast<FakePage*>(page); }
    static std::string Name(VQCPage* page) { return page != nullptr ? F(page)->name : "none"; }

    // Compares addresses before it looks at the page, so a pointer that belongs to no page can be
    // asked about as well. A listed page with open set to false counts as absent.
    bool Has(VQCPage* page) const {
        for (FakePage* p : pages)
            if (P(*p) == page && p->open) return true;
        return false;
    }
    void Log(const std::string& entry) { log.push_back(entry); }
    static std::string At(const VQCPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    // Entries that start with `prefix`.
    std::vector<std::string> Only(const std::string& prefix) const {
        // Matches the start of the entry, not the whole word: "caption" would also find
        // "captionpress" entries, whereas "on_close" does not find "engine:on_close".
        std::vector<std::string> out;
        for (const std::string& e : log)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }

    bool IsBusy() override { return busy; }
    bool IsInputLocked() override { return locked; }
    // Stamps the start tick along with the flag. A test that wants the busy state without touching
    // the times sets the field busy instead.
    void BeginBusy() override {
        Log("beginbusy");
        busy = true;
        busyStart = win::GetTickCount();
    }
    // Leaves the start tick in place, so both ends of the period are known when a message made
    // earlier is handled.
    void EndBusy() override {
        Log("endbusy");
        busy = false;
        busyEnd = win::GetTickCount();
    }
    void EndHourglass() override { Log("endhourglass"); }
    void SetCursor(const char* name) override { Log(std::string("cursor:") + name); }
    win::DWORD GetBusyStartTick() override { return busyStart; }
    void SetBusyStartTick(win::DWORD tick) override { busyStart = tick; }
    win::DWORD GetBusyEndTick() override { return busyEnd; }
    void SetBusyEndTick(win::DWORD tick) override { busyEnd = tick; }

    // Gives the open pages in the order they were added, which puts the base page first as long as
    // it is open.
    std::vector<VQCPage*> GetOpenPages() override {
        std::vector<VQCPage*> out;
        for (FakePage* p : pages)
            if (p->open) out.push_back(P(*p));
        return out;
    }
    VQCPage* GetFirstOpenPage() override {
        auto open = GetOpenPages();
        return open.empty() ? nullptr : open.front();
    }
    bool IsPageOpen(VQCPage* page) override { return Has(page); }
    bool IsPageWindowOpen(VQCPage* page) override { return Has(page); }

    VQCPage* GetCapturePage() override { return capture; }
    // Logs the call even when no page holds the capture, so an unneeded release is visible too.
    void ReleaseCapture() override {
        Log("releasecapture");
        capture = nullptr;
    }
    VQCPage* GetFocusPage() override { return focus; }
    // Returns the page that had the focus before, and logs the change even if the page is the
    // same.
    VQCPage* SetFocusPage(VQCPage* page) override {
        Log("focus:" + Name(page));
        VQCPage* old = focus;
        focus = page;
        return old;
    }
    VQCPage* GetSavedFocusPage() override { return saved; }
    // Swaps like SetFocusPage but writes no entry, so whole-log comparisons don't show it.
    VQCPage* SetSavedFocusPage(VQCPage* page) override {
        VQCPage* old = saved;
        saved = page;
        return old;
    }
    VQCPage* GetActivePage() override { return active; }
    VQCPage* SetActivePage(VQCPage* page) override {
        Log("active:" + Name(page));
        VQCPage* old = active;
        active = page;
        return old;
    }
    // Writes the same field as SetActivePage, without a log entry and without returning the old
    // page.
    void StoreActivePage(VQCPage* page) override { active = page; }
    VQCPage* GetPreviousActivePage() override { return previousActive; }
    void SetPreviousActivePage(VQCPage* page) override { previousActive = page; }
    VQCPoint GetLastClickPoint() override { return lastClick; }
    void SetLastClickPoint(const VQCPoint& point) override { lastClick = point; }
    VQCPoint GetCursorPoint() override { return cursor; }
    bool GetNoTransitions() override { return noTransitions; }
    win::HWND GetSplashWindow() override { return splash; }
    win::HPALETTE GetDefaultPalette() override { return defaultPalette; }

    void OnTimer(const VQCMessageRecord& r) override { Log("timer:" + std::to_string(r.m_Param)); }
    void OnWaveDone(const VQCMessageRecord& r) override { Log("wavedone:" + std::to_string(r.m_LParam)); }
    void ClearMoviePlaying() override { Log("moviedone"); }
    // Serves only as an identity to compare with: the address of a one-byte member, which must not
    // be used as a real queue.
    VQCActionQueue* GetActionQueue() override { return reinterpret_cast<VQCActionQueue*>(&queue); }
    void ProcessActionQueue() override { Log("process"); }

    bool HasCaret() override { return caret; }
    void CaretWindowDestroyed(win::HWND) override { Log("caret:destroyed"); }
    win::LRESULT CaretActivate(win::HWND) override {
        Log("caret:activate");
        // Differs from the 6 of CaretDestroy, so the result of a window procedure tells which of
        // the two calls it passed on.
        return 5;
    }
    win::LRESULT CaretDestroy(win::HWND) override {
        Log("caret:destroy");
        return 6;
    }

    static const char* EventName(VQShellEvent e) {
        switch (e) {
        case VQShellEvent::Close: return "on_close";
        case VQShellEvent::DeactivateApp: return "on_deactivateapp";
        case VQShellEvent::ActivateApp: return "on_activateapp";
        }
        // Reached only by a value outside the three events; without it the function would end
        // without a result.
        return "?";
    }
    // Adds the page that is active at that moment, which lets a test check that an event is fired
    // before the active page changes.
    void FireEngineEvent(VQShellEvent e) override { Log(std::string("engine:") + EventName(e) + ":active=" + Name(active)); }
    void FirePageEvent(VQCPage* page, VQShellEvent e) override { Log(std::string(EventName(e)) + ":" + Name(page)); }

    void PrintPage(VQCPage* page) override { Log("print:" + Name(page)); }
    void PrinterSetup() override { Log("printersetup"); }
    void CopyPageToClipboard(VQCPage* page) override { Log("copy:" + Name(page)); }

    win::HWND PageGetHwnd(VQCPage* page) override { return F(page)->hwnd; }
    // Paints nothing, as a page without content: the window procedure validates the region.
    void PageRefresh(VQCPage* page) override { Log("refresh:" + Name(page)); }
    void PageOnMove(VQCPage* page, win::HWND) override { Log("move:" + Name(page)); }
    void PageOnMouseDown(VQCPage* page, const VQCPoint& p) override { Log("down:" + Name(page) + "@" + At(p)); }
    void PageOnMouseUp(VQCPage* page, const VQCPoint& p) override { Log("up:" + Name(page) + "@" + At(p)); }
    void PageOnDoubleClick(VQCPage* page, const VQCPoint& p) override { Log("dbl:" + Name(page) + "@" + At(p)); }
    void PageOnMouseMove(VQCPage* page, const VQCPoint& p) override { Log("mousemove:" + Name(page) + "@" + At(p)); }
    void PageOnMouseEnter(VQCPage* page) override { Log("enter:" + Name(page)); }
    void PageClearRollover(VQCPage* page) override { Log("rolloff:" + Name(page)); }
    std::int32_t PageHitTest(VQCPage* page, const VQCPoint&) override { return F(page)->hitTest; }
    std::int16_t PageCanActivate(VQCPage* page) override { return F(page)->canActivate; }
    std::int16_t PageHitActivates(VQCPage* page, const VQCPoint&) override { return F(page)->hitActivates; }
    // Goes to the list of keys and not to the log, since tests compare the fields of the record
    // one by one.
    void PageOnKey(VQCPage* page, VQCKeyMessage& key) override { keys.push_back(KeyCall{Name(page), key}); }
    void PageOpen(VQCPage* page) override { Log("open:" + Name(page)); }
    void PagePaintCaption(VQCPage* page) override { Log("caption:" + Name(page)); }
    void PageOnCaptionPress(VQCPage* page) override { Log("captionpress:" + Name(page)); }
    void PageClearPersistent(VQCPage* page) override { Log("clearpersistent:" + Name(page)); }
    // Logs the second argument, which tells the call made on closing the program (1) from the one
    // made on a caption press (0). No page is really closed; the result is whatever the test has
    // set.
    bool PageCloseChildPages(VQCPage* page, std::int16_t all, bool) override {
        Log("closechildren:" + Name(page) + ":" + std::to_string(all));
        return F(page)->closesChild;
    }
    void PageRemovePanelsAndClose(VQCPage* page) override {
        Log("closepage:" + Name(page));
        FakePage* p = F(page);
        // Marked closed before the window goes, because DestroyWindow sends messages to the window
        // procedure before it returns, and that procedure may ask this engine whether the page is
        // open.
        p->open = false;
        // The handle stays in the page after the window is gone, so it is checked here before it
        // is destroyed.
        if (p->hwnd != nullptr && win::IsWindow(p->hwnd)) win::DestroyWindow(p->hwnd);
    }
    std::int32_t PageTemplateEdgeWidth(VQCPage* page) override { return F(page)->edgeWidth; }

    // Points to pages owned by the fixture; the engine neither copies nor frees them.
    std::vector<FakePage*> pages;
    std::vector<std::string> log;
    std::vector<KeyCall> keys;
    bool busy = false;
    bool locked = false;
    win::DWORD busyStart = 0;
    win::DWORD busyEnd = 0;
    VQCPage* capture = nullptr;
    VQCPage* focus = nullptr;
    VQCPage* saved = nullptr;
    VQCPage* active = nullptr;
    VQCPage* previousActive = nullptr;
    VQCPoint lastClick;
    VQCPoint cursor;
    bool noTransitions = false;
    bool caret = false;
    win::HWND splash = nullptr;
    win::HPALETTE defaultPalette = nullptr;
    char queue = 0;
};

// Sets up the window classes, the engine and the media hook for each test and takes them down
// again in the reverse sense. Derived fixtures call its SetUp first and then create the windows
// they need.
class ShellWindowTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The window state is global, so it is cleared both before and after a test to keep one
        // test from affecting the next.
        VQResetMainWindowState();
        VQCStartupInfo info{};
        ASSERT_EQ(VQRegisterWindowClasses(info), 1);
        // The hook refers to this fixture and therefore must not outlive it; TearDown clears it.
        VQGetFoundationHooks().StopMedia = [this](std::int16_t rewind, std::int32_t kind) {
            engine.Log("stopmedia:" + std::to_string(rewind) + ":" + std::to_string(kind));
        };
        VQSetEngineServices(&engine);
    }

    void TearDown() override {
        // The popup goes first, because destroying the main window would take its owned popup
        // along. Windows that a test has already closed are skipped.
        for (win::HWND w : {popup, main})
            if (w != nullptr && win::IsWindow(w)) win::DestroyWindow(w);
        // Removed only after the windows are destroyed, since their procedures still call the
        // engine while they go. The classes follow later still, as Windows does not unregister a
        // class that has open windows.
        VQSetEngineServices(nullptr);
        VQGetFoundationHooks().StopMedia = nullptr;
        VQUnregisterWindowClasses();
        VQResetMainWindowState();
        HeadlessTest::TearDown();
    }

    // The main window, shown at (0, 0), with its base page.
    void MakeMain() {
        main = VQCreateMainWindow("Main", 640, 480);
        ASSERT_NE(main, nullptr);
        mainPage.name = "base";
        mainPage.hwnd = main;
        // The page is listed only after the window exists, because its handle comes from the
        // creation call. Messages sent during creation therefore find no page.
        engine.pages.push_back(&mainPage);
        win::ShowWindow(main, win::SW_SHOW);
        // The window was activated before it had a page; the user's switching away and back
        // activates it with its page.
        win::InputAppActivate(false);
        win::InputAppActivate(true);
        Pump();
        // Drops the entries made by showing and activating, so a test's log starts with its own
        // actions. The flags and pages those messages set are kept.
        engine.log.clear();
    }

    // A popup page window owned by the main window.
    void MakePopup(int x = 100, int y = 100, int width = 200, int height = 150) {
        VQCWindowCreateParams params;
        params.m_Title = "Popup";
        params.m_X = x;
        params.m_Y = y;
        params.m_Width = width;
        params.m_Height = height;
        params.m_Style = static_cast<std::int32_t>(win::WS_POPUP | win::WS_CAPTION);
        // The main window must exist by now, as it becomes the owner; closing it also destroys the
        // popup.
        params.m_Parent = main;
        popup = VQCreateWindowOfClass(kVQKestoClass, params);
        ASSERT_NE(popup, nullptr);
        popupPage.name = "popup";
        popupPage.hwnd = popup;
        // Added behind the base page. The popup is neither shown nor pumped here, and the log is
        // not cleared, so a test that needs this does it itself.
        engine.pages.push_back(&popupPage);
    }

    // Retrieves and dispatches everything waiting; notes a quit.
    void Pump() {
        win::MSG msg{};
        // Runs until the queue is empty, including messages that the handlers post along the way.
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            // A quit message belongs to no window and is not dispatched. The loop goes on after
            // it, so input that is still waiting gets handled.
            if (msg.message == win::WM_QUIT) {
                quit = true;
                continue;
            }
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }

    // A client point of the main window in screen coordinates.
    static win::POINT Screen(win::HWND window, int x, int y) {
        win::POINT p{x, y};
        win::ClientToScreen(window, &p);
        return p;
    }
    // Injects the input without handling it. It waits with the time at which it was made until
    // Pump is called, so a test can move the clock in between.
    void Click(win::HWND window, int x, int y, bool down) {
        const win::POINT p = Screen(window, x, y);
        win::InputMouseButton(win::MouseButton::Left, down, p.x, p.y);
    }

    FakeEngine engine;
    FakePage mainPage;
    FakePage popupPage;
    win::HWND main = nullptr;
    win::HWND popup = nullptr;
    // Set by Pump and never reset, so it tells whether a quit message has come at any time in the
    // test.
    bool quit = false;
};

}  // namespace shellwin
