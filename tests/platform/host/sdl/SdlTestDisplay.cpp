// Gives the SDL tests a display of their own: a private Xvfb server when one is installed, SDL's
// dummy video driver otherwise, and the dummy audio driver. The user's own display is never used.
#include <SDL.h>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "SdlTestDisplay.h"

namespace sdltest {
namespace {

std::string g_mode = "none";

std::string FindProgram(const char* name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        const std::size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return {};
}

class TestDisplay : public ::testing::Environment {
public:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // No session bus: SDL's input-method and screen-saver calls fail at once instead of
        // starting a bus through the X server, which can take many seconds.
        setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/qz32-test-bus", 1);
        unsetenv("WAYLAND_DISPLAY");
        if (StartXvfb()) {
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

    void TearDown() override {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

private:
    bool StartXvfb() {
        const std::string xvfb = FindProgram("Xvfb");
        if (xvfb.empty()) return false;
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string fd = std::to_string(fds[1]);
        m_pid = fork();
        if (m_pid < 0) {
            close(fds[0]);
            close(fds[1]);
            return false;
        }
        if (m_pid == 0) {
            close(fds[0]);
            prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive the tests
            // Large enough for a 640x480 screen at three times its size.
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2048x1536x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            TearDown();
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

    pid_t m_pid = -1;
};

[[maybe_unused]] ::testing::Environment* const g_display = ::testing::AddGlobalTestEnvironment(new TestDisplay);

}  // namespace

const std::string& DisplayMode() { return g_mode; }

}  // namespace sdltest

// libX11 keeps its text-conversion tables (made when a window title is set) until the process
// ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libX11.so\n"; }
