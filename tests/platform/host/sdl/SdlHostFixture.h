// A fresh layer with the SDL host installed and one main window (a captioned top-level window
// whose procedure records what it gets), plus SDL events as a user would make them.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"
#include "platform/host/sdl/SdlHost.h"
#include "support/HeadlessTest.h"

namespace sdltest {

struct Received {
    win::UINT message;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

class SdlHostFixture : public qz32test::HeadlessTest {
protected:
    // The main window: its window rectangle, so that the client area sits inside the screen
    // away from its corner.
    static constexpr int kLeft = 40, kTop = 30, kWidth = 420, kHeight = 320;

    void SetUp() override { SetUpWith(1); }
    void SetUpWith(int scale, win::SdlBoxRunner boxRunner = {});
    void TearDown() override;

    win::SdlHost& Sdl() { return *m_sdl; }
    win::HWND Main() const { return m_main; }
    const std::vector<Received>& Got() const;
    void ClearGot();
    std::vector<Received> GotOf(win::UINT message) const;

    // Runs the program's loop (GetMessageA, TranslateMessage, DispatchMessageA) until `done`
    // or `ms` milliseconds have gone by; true when `done` came true.
    bool RunUntil(const std::function<bool()>& done, std::uint32_t ms = 3000);
    // Runs the loop long enough for everything pending to be handled and presented.
    void Settle(std::uint32_t ms = 150);

    // Client coordinates of the main window to window pixels.
    int WinX(int clientX) const;
    int WinY(int clientY) const;

    void PushMotion(int wx, int wy);
    void PushButton(Uint8 button, bool down, int wx, int wy);
    void PushKey(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, bool down, bool repeat = false);
    void PushText(const char* utf8);
    void PushEditing(const char* utf8);
    void PushWindowEvent(Uint8 event);
    void Push(SDL_Event event);

private:
    win::SdlHost* m_sdl = nullptr;  // owned by the layer
    win::HWND m_main = nullptr;
};

}  // namespace sdltest
