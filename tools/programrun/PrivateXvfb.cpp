#include "tools/programrun/PrivateXvfb.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

namespace programrun {
namespace {

constexpr int kFirstDisplay = 200;
constexpr int kDisplays = 500;

}  // namespace

std::string FindOnPath(const char* name) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path ? path : "/usr/bin:/bin";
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

bool PrivateXvfb::Start(const std::string& screen) {
    if (m_pid > 0) return true;
    const std::string xvfb = FindOnPath("Xvfb");
    if (xvfb.empty()) return false;
    // Servers started at the same moment must not race for one display number: each takes a
    // number whose lock file it holds (released with the process), starting at a place of its
    // own, and moves on when the number is taken all the same by a server started otherwise.
    const int offset = static_cast<int>(getpid()) % kDisplays;
    for (int i = 0; i < kDisplays; ++i) {
        const int number = kFirstDisplay + (offset + i) % kDisplays;
        const std::string lock = "/tmp/qz32-xvfb-" + std::to_string(number) + ".lock";
        const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 || access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) {
            close(fd);
            continue;
        }
        if (StartOn(xvfb, number, screen)) {
            m_lockFd = fd;
            return true;
        }
        close(fd);
    }
    return false;
}

bool PrivateXvfb::StartOn(const std::string& xvfb, int number, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    const std::string display = ":" + std::to_string(number);
    m_pid = fork();
    if (m_pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (m_pid == 0) {
        close(fds[0]);
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlive its owner
        // -noreset: a server that resets when its last client leaves refuses the clients that
        // come meanwhile (a test that looks at the windows comes and goes).
        execl(xvfb.c_str(), "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
              "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // The server writes its display number, then a newline, once it accepts clients; it ends
    // without a word when the number is taken.
    std::string written;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c = 0;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        written += c;
    }
    close(fds[0]);
    if (written != std::to_string(number)) {
        Stop();
        return false;
    }
    m_display = display;
    return true;
}

void PrivateXvfb::Stop() {
    if (m_pid > 0) {
        // A server busy starting up can miss SIGTERM; after two seconds it is killed.
        kill(m_pid, SIGTERM);
        int status = 0;
        for (int i = 0; i < 200 && waitpid(m_pid, &status, WNOHANG) == 0; ++i) usleep(10000);
        if (waitpid(m_pid, &status, WNOHANG) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    m_display.clear();
    if (m_lockFd >= 0) close(m_lockFd);
    m_lockFd = -1;
}

}  // namespace programrun
