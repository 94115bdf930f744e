// Gives the SDL tests a display of their own: a private Xvfb server when one is installed, SDL's
// dummy video driver otherwise, and the dummy audio driver. The user's own display is never used.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SdlTestDisplay.h"
#include "tools/programrun/PrivateXvfb.h"

namespace sdltest {
namespace {

std::string g_mode = "none";

class TestDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No session bus: SDL's input-method and screen-saver calls fail at once instead of
        // starting a bus through the X server, which can take many seconds.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qz32-test-bus", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (m_xvfb.Start()) {
            setenv("DISPLAY", m_xvfb.Display().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            g_mode = "xvfb";
        } else {
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            g_mode = "dummy";
        }
        // SDL's video stays started for the whole run: the X and D-Bus libraries it loads keep
        // what they cache for the process, which SDL_Quit would unload as unnamed leaks.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) std::fprintf(stderr, "sdl tests: %s\n", SDL_GetError());
        std::fprintf(stderr, "sdl tests: display %s %s\n", g_mode.c_str(), std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    }

    void TearDown() override { m_xvfb.Stop(); }

private:
    programrun::PrivateXvfb m_xvfb;
};

[[maybe_unused]] ::testing::Environment* const g_display = ::testing::AddGlobalTestEnvironment(new TestDisplay);

}  // namespace

const std::string& DisplayMode() { return g_mode; }

}  // namespace sdltest

// libX11 keeps its text-conversion tables (made when a window title is set) until the process
// ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\n"; }
