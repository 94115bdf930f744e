/*
 * Opens and closes page windows, with an optional zoom drawn straight onto the screen.
 * VQOpenPageWindow zooms from the click point and then creates the window; VQClosePageWindow
 * destroys the window and then zooms from its old bounds. For each zoom SetFrames computes ten
 * rectangles and Run plays them, inverting pixels so that drawing an outline again erases it. Run
 * serves messages between frames, so other window code can run in the middle of an open or close,
 * which both functions mark as busy.
 */
#include "shell/VQCZoomBox.h"

#include <memory>
#include <new>

#include "foundation/VQCErrors.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCEngineServices.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQWindowClasses.h"

namespace {

// Ten frames plus the time the trail needs to run out: steps 0 to 9 draw frames 0 to 9, steps 3 to
// 11 erase frames 0 to 8, and Run erases frame 9 after the loop.
constexpr int kZoomSteps = 12;
constexpr win::DWORD kFrameMs = 50;
constexpr int kTrail = 3;  // outlines on the screen at once

// The engine's busy state for the length of an open or close, unless it was busy already.
class BusyScope {
public:
    BusyScope() : m_Engine(VQGetEngineServices()) {
        // A missing engine counts as busy already, so neither BeginBusy nor EndBusy is called on
        // null. In a nested scope only the outermost one ends the busy state.
        m_WasBusy = m_Engine == nullptr || m_Engine->IsBusy();
        if (!m_WasBusy) m_Engine->BeginBusy();
    }
    ~BusyScope() {
        if (!m_WasBusy) m_Engine->EndBusy();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    VQCEngineServices* m_Engine;
    bool m_WasBusy = true;
};

// The engine's last click point, in screen coordinates of the parent's client area.
VQCPoint ClickPointOnScreen(win::HWND parent) {
    VQCEngineServices* engine = VQGetEngineServices();
    const VQCPoint click = engine != nullptr ? engine->GetLastClickPoint() : VQCPoint();
    win::POINT origin{0, 0};
    if (parent != nullptr) win::ClientToScreen(parent, &origin);
    return VQCPoint(click.x + origin.x, click.y + origin.y);
}

// p is the share of b in percent: a = 100, b = 200, p = 25 gives 75 + 50 = 125. Both ends are
// exact, but each term is cut to a whole number by itself, so a = b = 10 with p = 33 gives 6 + 3 =
// 9.
std::int16_t Blend(int a, int b, int p) { return static_cast<std::int16_t>((100 - p) * a / 100 + p * b / 100); }

}  // namespace

VQCZoomBox::~VQCZoomBox() {
    if (m_DC != nullptr) win::ReleaseDC(nullptr, m_DC);
}

void VQCZoomBox::SetFrames(const VQCRect& from, const VQCRect& to, std::int16_t opening) {
    for (int k = 0; k < kFrames; ++k) {
        VQCRect& r = m_Rects[static_cast<std::size_t>(k)];
        if (opening != 0) {
            const int p = kPercent[static_cast<std::size_t>(k)];
            r.left = Blend(from.left, to.left, p);
            r.top = Blend(from.top, to.top, p);
            r.right = Blend(from.right, to.right, p);
            r.bottom = Blend(from.bottom, to.bottom, p);
        } else {
            // Closing reads the percentages backwards with the ends swapped, so it retraces the
            // opening. Frame 0 has p = 100 and equals `from`, frame 1 has p = 70 and is still 70
            // percent `from`, and frame 9 has p = 0 and equals `to`.
            const int p = kPercent[static_cast<std::size_t>(kFrames - 1 - k)];
            r.left = Blend(to.left, from.left, p);
            r.top = Blend(to.top, from.top, p);
            r.right = Blend(to.right, from.right, p);
            r.bottom = Blend(to.bottom, from.bottom, p);
        }
    }
}

void VQCZoomBox::DrawOutline(const VQCRect& rect) const {
    // Four lines, each leaving out its last point, so every pixel is inverted once.
    win::MoveToEx(m_DC, rect.left, rect.top, nullptr);
    win::LineTo(m_DC, rect.right, rect.top);
    win::LineTo(m_DC, rect.right, rect.bottom);
    win::LineTo(m_DC, rect.left, rect.bottom);
    win::LineTo(m_DC, rect.left, rect.top);
}

void VQCZoomBox::Run() {
    m_DC = win::GetDC(nullptr);
    if (m_DC == nullptr) return;
    // R2_NOT inverts what is on the screen, so a second pass over the same line restores it
    // without a saved copy.
    win::SetROP2(m_DC, win::R2_NOT);
    win::DWORD due = win::timeGetTime();
    bool quit = false;
    int quitCode = 0;
    win::MSG msg{};
    m_Frame = 0;
    while (m_Frame < kZoomSteps) {
        // Waiting messages are emptied before a frame is considered, so a busy queue delays the
        // zoom rather than the other windows.
        if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message >= win::WM_MOUSEFIRST && msg.message <= win::WM_MOUSELAST) continue;
            if (msg.message == win::WM_QUIT) {
                // Kept for the loop that owns it.
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
            continue;
        }
        const win::DWORD now = win::timeGetTime();
        // The signed difference stays right when the millisecond counter wraps: due = 0xFFFFFFF0
        // and now = 0x10 give 32, so the frame is due.
        if (static_cast<std::int32_t>(now - due) < 0) {
            win::Sleep(1);
            continue;
        }
        if (m_Frame < kFrames) DrawOutline(m_Rects[static_cast<std::size_t>(m_Frame)]);
        if (m_Frame >= kTrail) DrawOutline(m_Rects[static_cast<std::size_t>(m_Frame - kTrail)]);
        ++m_Frame;
        // Counted from the schedule and not from `now`, so frames delayed by a slow message
        // handler catch up without waiting.
        due += kFrameMs;
    }
    DrawOutline(m_Rects[kFrames - 1]);
    win::ReleaseDC(nullptr, m_DC);
    // Cleared so that the destructor does not release the context again.
    m_DC = nullptr;
    // Posted again only now, because a WM_QUIT put back inside the loop would be fetched again at
    // once.
    if (quit) win::PostQuitMessage(quitCode);
}

std::int32_t VQOpenEffectCode(std::int32_t effectIndex) { return effectIndex == 1 ? 1 : 0; }

void VQZoomBox(const VQCRect& from, const VQCRect& to, std::int16_t opening) {
    std::unique_ptr<VQCZoomBox> zoom(new (std::nothrow) VQCZoomBox());
    if (!zoom) {
        // Only the effect is lost; the callers go on to open or close the window.
        OhNoItsAnError(kMsgLowMemory, "ZoomBox memory allocation error");
        return;
    }
    zoom->SetFrames(from, to, opening);
    zoom->Run();
}

win::HWND VQOpenPageWindow(const char* title, std::int32_t x, std::int32_t y, std::int32_t width,
                           std::int32_t height, win::HWND parent, std::int32_t effectIndex, VQCPoint* origin,
                           std::int32_t style) {
    BusyScope busy;
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine != nullptr && engine->GetNoTransitions()) {
        // The caller still gets the click point when transitions are off. With transitions on and
        // an effect other than zoom, *origin is left as it was.
        if (origin != nullptr) *origin = ClickPointOnScreen(parent);
    } else if (VQOpenEffectCode(effectIndex) == 1) {
        VQCPoint local;
        VQCPoint& point = origin != nullptr ? *origin : local;
        point = ClickPointOnScreen(parent);
        // Starts as a rectangle of no size at the click point, whose outline draws nothing.
        VQZoomBox(VQCRect(point.x, point.y, point.x, point.y), VQCRect(x, y, x + width, y + height), 1);
    }
    VQCWindowCreateParams params;
    params.m_Title = title != nullptr ? title : "";
    params.m_X = x;
    params.m_Y = y;
    params.m_Width = width;
    params.m_Height = height;
    params.m_Style = style;
    params.m_Parent = parent;
    return VQCreateWindowOfClass(kVQKestoClass, params);
}

std::int16_t VQClosePageWindow(win::HWND window, std::int32_t effectIndex, const VQCPoint* target) {
    BusyScope busy;
    if (window == nullptr || !win::IsWindow(window)) return 0;
    win::RECT bounds{};
    // Read while the window exists, since the zoom that needs the bounds runs after it is
    // destroyed.
    win::GetWindowRect(window, &bounds);
    win::ShowWindow(window, win::SW_HIDE);
    if (VQCEngineServices* engine = VQGetEngineServices()) {
        // What the hidden window covered is drawn before the zoom runs over it.
        for (VQCPage* page : engine->GetOpenPages()) {
            const win::HWND own = engine->PageGetHwnd(page);
            if (own != nullptr && own != window && win::IsWindow(own)) win::UpdateWindow(own);
        }
    }
    win::DestroyWindow(window);
    VQCEngineServices* engine = VQGetEngineServices();
    if (engine != nullptr && engine->GetNoTransitions()) return 1;
    if (VQOpenEffectCode(effectIndex) == 1) {
        // The zoom ends in a rectangle of no size at this point.
        const VQCPoint to = target != nullptr ? *target : VQCPoint(bounds.right, bounds.bottom);
        VQZoomBox(VQCRect(bounds), VQCRect(to.x, to.y, to.x, to.y), 0);
    }
    return 1;
}

void VQGetPageScreenRect(VQCRect& out) {
    out.SetEmpty();
    VQCEngineServices* engine = VQGetEngineServices();
    win::HWND window = nullptr;
    if (engine != nullptr) {
        if (VQCPage* first = engine->GetFirstOpenPage()) window = engine->PageGetHwnd(first);
    }
    if (window == nullptr) window = VQGetShellMainWindow();
    if (window == nullptr) return;
    win::RECT client{};
    win::GetClientRect(window, &client);
    win::POINT origin{0, 0};
    win::ClientToScreen(window, &origin);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height. With no
    // window at all, `out` stays empty.
    out.Set(origin.x, origin.y, origin.x + client.right, origin.y + client.bottom);
}
