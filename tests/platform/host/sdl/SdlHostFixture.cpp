/*
 * Puts a window on the SDL host under a test's control and records the messages its procedure
 * gets. Setting up creates the host, hands it to the layer, opens the window and drains the
 * start-up messages; a test then pushes SDL events and runs the message loop until a condition
 * holds or time is up. The record is shared by the whole file, because a window procedure is a
 * plain function that knows nothing of the fixture, so it is cleared at both ends of a test.
 */
#include "SdlHostFixture.h"

#include <memory>

#include "platform/core/Input.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"

namespace sdltest {
namespace {

std::vector<Received> g_got;
// This timer keeps GetMessageA from blocking for good: its messages bring RunUntil back to check
// its condition and its deadline even when nothing else happens. They are kept out of the record.
constexpr win::UINT_PTR kTickTimer = 77;

win::LRESULT RecordingProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (!(msg == win::WM_TIMER && wp == kTickTimer)) g_got.push_back(Received{msg, wp, lp});
    // System commands are recorded, not carried out: a close would end the test's window.
    if (msg == win::WM_SYSCOMMAND) return 0;
    return win::DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void SdlHostFixture::SetUpWith(int scale, win::SdlBoxRunner boxRunner) {
    HeadlessTest::SetUp();
    win::SdlHost::Options options;
    options.settings.scale = scale;
    options.boxRunner = std::move(boxRunner);
    std::string error;
    auto host = win::SdlHost::Create(options, &error);
    ASSERT_TRUE(host) << error;
    // The plain pointer has to be taken before the move in the next step, which leaves host empty.
    m_sdl = host.get();
    win::SetHost(std::move(host));

    win::WNDCLASSA wc{};
    // Without this style a window class gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
    wc.style = win::CS_DBLCLKS;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "SdlProbe";
    ASSERT_NE(win::RegisterClassA(&wc), 0);
    m_main = win::CreateWindowExA(0, "SdlProbe", "Zo\xEB's atlas", win::WS_OVERLAPPED | win::WS_CAPTION | win::WS_SYSMENU,
                                  kLeft, kTop, kWidth, kHeight, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(m_main, nullptr);
    win::ShowWindow(m_main, win::SW_SHOWNORMAL);
    win::UpdateWindow(m_main);
    // Must be running before Settle, which relies on messages arriving to notice that its time is
    // over.
    win::SetTimer(m_main, kTickTimer, 10, nullptr);
    Settle();
    g_got.clear();
}

void SdlHostFixture::TearDown() {
    if (m_main && win::IsWindow(m_main)) win::DestroyWindow(m_main);
    // Destroying the window sends it further messages, so the record is cleared after that and not
    // before.
    g_got.clear();
    m_sdl = nullptr;
    HeadlessTest::TearDown();
}

const std::vector<Received>& SdlHostFixture::Got() const { return g_got; }
void SdlHostFixture::ClearGot() { g_got.clear(); }

std::vector<Received> SdlHostFixture::GotOf(win::UINT message) const {
    std::vector<Received> out;
    for (const Received& r : g_got)
        if (r.message == message) out.push_back(r);
    return out;
}

// The condition is checked before each fetch, so if it already holds no message is handled. The
// deadline is looked at only between messages. If the loop ends through WM_QUIT or an error, the
// condition has the last word.
bool SdlHostFixture::RunUntil(const std::function<bool()>& done, std::uint32_t ms) {
    const Uint32 end = SDL_GetTicks() + ms;
    win::MSG msg{};
    while (!done()) {
        // The macro compares by difference, so the deadline still works when the 32-bit tick
        // counter wraps around.
        if (SDL_TICKS_PASSED(SDL_GetTicks(), end)) return false;
        if (win::GetMessageA(&msg, nullptr, 0, 0) <= 0) return done();
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
    return true;
}

void SdlHostFixture::Settle(std::uint32_t ms) {
    // The condition never comes true, so the loop runs for the full time.
    RunUntil([] { return false; }, ms);
}

// Goes from client to screen to window and gives the first window pixel of the scaled block. With
// the client area at the source's left edge, scale 2 and the picture at window pixel 0, client 13
// gives 26.
int SdlHostFixture::WinX(int clientX) const {
    win::RECT client{};
    win::GetMainClientScreenRect(&client);
    return (client.left + clientX - m_sdl->Viewport().Source().x) * m_sdl->Viewport().Scale() + m_sdl->Viewport().Dest().x;
}

int SdlHostFixture::WinY(int clientY) const {
    win::RECT client{};
    win::GetMainClientScreenRect(&client);
    return (client.top + clientY - m_sdl->Viewport().Source().y) * m_sdl->Viewport().Scale() + m_sdl->Viewport().Dest().y;
}

void SdlHostFixture::Push(SDL_Event event) {
    event.common.timestamp = SDL_GetTicks();
    // SDL returns 0 when an event filter drops the event, so that fails here just as an error
    // does.
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void SdlHostFixture::PushMotion(int wx, int wy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(m_sdl->Window());
    e.motion.x = wx;
    e.motion.y = wy;
    Push(e);
}

void SdlHostFixture::PushButton(Uint8 button, bool down, int wx, int wy) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(m_sdl->Window());
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Stays 1 even for the second press of a double click, so the host gets no hint from SDL's own
    // click count.
    e.button.clicks = 1;
    e.button.x = wx;
    e.button.y = wy;
    Push(e);
}

void SdlHostFixture::PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(m_sdl->Window());
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    Push(e);
}

void SdlHostFixture::PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(m_sdl->Window());
    // The event holds a fixed buffer, so longer text is cut to fit with its terminator.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    Push(e);
}

void SdlHostFixture::PushEditing(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    e.edit.windowID = SDL_GetWindowID(m_sdl->Window());
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    Push(e);
}

void SdlHostFixture::PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(m_sdl->Window());
    e.window.event = event;
    Push(e);
}

}  // namespace sdltest
