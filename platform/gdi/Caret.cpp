/*
 * Keeps the state of a single caret and works out from the host clock whether it is lit and which
 * screen rectangles it covers. CreateCaret must come first, since the position, show and hide
 * calls fail without a caret, and a new one stays hidden until ShowCaret brings its count to 0.
 * From creation to destruction the state is registered as a deadline source, which reports when
 * the next blink change is due. Nothing is painted here; CaretOverlay only hands out the clipped
 * rectangles.
 */
#include "platform/gdi/Caret.h"

#include <algorithm>

#include "platform/core/Deadlines.h"
#include "platform/core/Host.h"
#include "platform/core/Window.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"

namespace win {

namespace {

constexpr UINT kDefaultBlinkMs = 530;

struct CaretState : DeadlineSource {
    bool exists = false;
    HWND window = nullptr;
    int width = 1;
    int height = 1;
    POINT pos{};
    int hideCount = 1;
    UINT blinkMs = kDefaultBlinkMs;
    std::uint32_t phaseStart = 0;
    bool registered = false;

    // Without a host the time stands at 0.
    std::uint32_t Now() const { return HasHost() ? GetHost().NowMs() : 0; }
    bool Visible() const { return exists && hideCount == 0; }
    bool BlinkOn(std::uint32_t now) const {
        if (!Visible()) return false;
        if (blinkMs == 0) return true;
        // Even half-periods since phaseStart are lit. With a start of 1000 and a blink time of
        // 530, the time 1600 falls in period 1 and is dark. Unsigned subtraction keeps this right
        // when the clock wraps.
        return ((now - phaseStart) / blinkMs) % 2 == 0;
    }
    void Restart() { phaseStart = Now(); }

    std::optional<std::uint32_t> NextDeadline(std::uint32_t now) override {
        if (!Visible() || blinkMs == 0) return std::nullopt;
        std::uint32_t k = (now - phaseStart) / blinkMs;
        // The end of the current half-period: in the same example, 1000 + 2 * 530 = 2060.
        return phaseStart + (k + 1) * blinkMs;
    }
    void Advance(std::uint32_t now) override { (void)now; }  // the next present shows the new phase

    void Register() {
        if (!registered) {
            AddDeadlineSource(this);
            registered = true;
        }
    }
    void Unregister() {
        if (registered) {
            RemoveDeadlineSource(this);
            registered = false;
        }
    }
};

CaretState& State() {
    static auto* state = new CaretState();
    return *state;
}

bool OwnedBy(const CaretState& c, HWND hwnd) { return c.exists && (!hwnd || hwnd == c.window); }

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
    (void)bitmap;
    if (!hwnd || !IsWindow(hwnd)) return FALSE;
    CaretState& c = State();
    // A program has one caret, so an existing one is dropped first, whichever window owns it.
    DestroyCaret();
    c.exists = true;
    c.window = hwnd;
    c.width = width > 0 ? width : 1;
    c.height = height > 0 ? height : 1;
    c.pos = POINT{};
    c.hideCount = 1;
    c.Restart();
    c.Register();
    return TRUE;
}

BOOL DestroyCaret() {
    CaretState& c = State();
    if (!c.exists) return FALSE;
    c.exists = false;
    c.window = nullptr;
    c.hideCount = 1;
    c.Unregister();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    CaretState& c = State();
    if (!c.exists) return FALSE;
    c.pos = POINT{x, y};
    // Restarting the phase keeps the caret lit while it is being moved.
    c.Restart();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    CaretState& c = State();
    if (!c.exists || !point) return FALSE;
    *point = c.pos;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    CaretState& c = State();
    if (!OwnedBy(c, hwnd)) return FALSE;
    // The phase restarts only on the step from 1 to 0, so further calls on a visible caret do not
    // disturb its blink.
    if (c.hideCount > 0 && --c.hideCount == 0) c.Restart();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    CaretState& c = State();
    if (!OwnedBy(c, hwnd)) return FALSE;
    ++c.hideCount;
    return TRUE;
}

UINT GetCaretBlinkTime() { return State().blinkMs; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
    State().blinkMs = milliseconds;
    State().Restart();
    return TRUE;
}

CaretInfo GetCaretInfo() {
    CaretState& c = State();
    CaretInfo info;
    info.exists = c.exists;
    info.window = c.window;
    info.hideCount = c.hideCount;
    info.blinkOn = c.BlinkOn(c.Now());
    POINT origin{};
    std::vector<RECT> visible;
    if (c.exists && gdi::WindowArea(c.window, &origin, &visible))
        info.screenRect = RECT{origin.x + c.pos.x, origin.y + c.pos.y, origin.x + c.pos.x + c.width, origin.y + c.pos.y + c.height};
    return info;
}

void CaretWindowDestroyed(HWND hwnd) {
    CaretState& c = State();
    if (c.exists && c.window == hwnd) DestroyCaret();
}

namespace gdi {

bool CaretOverlay(std::vector<RECT>* rects) {
    CaretState& c = State();
    rects->clear();
    if (!c.BlinkOn(c.Now())) return false;
    POINT origin{};
    std::vector<RECT> visible;
    if (!WindowArea(c.window, &origin, &visible)) return false;
    RECT caret{origin.x + c.pos.x, origin.y + c.pos.y, origin.x + c.pos.x + c.width, origin.y + c.pos.y + c.height};
    RECT screen = Display().screen.Bounds();
    for (const RECT& v : visible) {
        // One caret can yield several rectangles, one for each visible part of the window it
        // touches.
        RECT r{std::max({caret.left, v.left, screen.left}), std::max({caret.top, v.top, screen.top}),
               std::min({caret.right, v.right, screen.right}), std::min({caret.bottom, v.bottom, screen.bottom})};
        if (r.left < r.right && r.top < r.bottom) rects->push_back(r);
    }
    return !rects->empty();
}

void ResetCaret() {
    DestroyCaret();
    State().blinkMs = kDefaultBlinkMs;
}

}  // namespace gdi

}  // namespace win
