// A private X server (Xvfb) for the run of a test or benchmark: its own display number, never
// the user's display, ended with its owner.
#pragma once

#include <sys/types.h>

#include <string>

namespace programrun {

class PrivateXvfb {
public:
    PrivateXvfb() = default;
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;
    ~PrivateXvfb() { Stop(); }

    // Starts Xvfb with one screen of `screen` ("WxHxD"); false when Xvfb is missing or does
    // not start.
    bool Start(const std::string& screen = "2048x1536x24");
    void Stop();
    // ":N" once started.
    const std::string& Display() const { return m_display; }

private:
    bool StartOn(const std::string& xvfb, int number, const std::string& screen);

    pid_t m_pid = -1;
    int m_lockFd = -1;
    std::string m_display;
};

// The path of an executable found on PATH, or "".
std::string FindOnPath(const char* name);

}  // namespace programrun
