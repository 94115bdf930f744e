/*
 * Runs a program with its output captured through two pipes and measures its time. Start forks and
 * executes; Wait and WaitForStderr both go through Collect, which drains the pipes into m_out and
 * m_err and reaps the child once both have closed. Reap alone records how the child ended, and
 * m_ended then keeps Signal and Kill away from a pid the system may have reused. Start has to come
 * first: until it sets m_pid, the waits return false and signals do nothing.
 */
#include "tools/programrun/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace programrun {
namespace {

void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

ChildProcess::~ChildProcess() {
    // Kill also reaps, so no zombie stays behind.
    if (m_pid > 0 && !m_ended) Kill();
    CloseFd(m_outFd);
    CloseFd(m_errFd);
}

bool ChildProcess::Start(const Launch& launch, std::string* error) {
    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of the executed program; the dup2 copies on 1 and
    // 2 do not carry the flag and survive. A stray write end held elsewhere would delay the end of
    // file that Collect waits for.
    if (pipe2(out, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        return false;
    }
    if (pipe2(err, O_CLOEXEC) != 0) {
        if (error) *error = std::strerror(errno);
        close(out[0]);
        close(out[1]);
        return false;
    }
    // Everything the child needs is made before the fork: it only calls async-signal-safe
    // functions between fork and exec.
    std::vector<std::string> argStore{launch.program};
    argStore.insert(argStore.end(), launch.args.begin(), launch.args.end());
    std::vector<char*> argv;
    // These pointers lead into argStore's strings, so argStore must not change from here until
    // exec; the same holds for envStore below.
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (const auto& [key, value] : launch.env) envStore.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);

    m_started = std::chrono::steady_clock::now();
    m_pid = fork();
    if (m_pid < 0) {
        if (error) *error = std::strerror(errno);
        for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        return false;
    }
    if (m_pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        const int devnull = open("/dev/null", O_RDONLY);
        if (devnull >= 0) dup2(devnull, 0);
        // The child starts with no signal blocked or ignored, whatever the test runner had.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(sig, SIG_DFL);
        // The parent cannot see a failure from here on as a Start error, since Start returns true
        // once the fork succeeds. It shows as exit code 126 for the folder and 127 for the
        // program.
        if (!launch.cwd.empty() && chdir(launch.cwd.c_str()) != 0) _exit(126);
        execve(launch.program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // With its own write ends open, the parent would never read end of file.
    close(out[1]);
    close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
    return true;
}

// Only one of the two results is set: m_exitCode stays -1 after a signal, and m_killedBy stays 0
// after an exit.
void ChildProcess::Reap(int status) {
    m_ended = true;
    m_endedAt = std::chrono::steady_clock::now();
    if (WIFEXITED(status)) {
        m_exited = true;
        m_exitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_killedBy = WTERMSIG(status);
    }
}

// With a null `text` success means the child was reaped; otherwise it means the text is in m_err.
// The search runs before the end and time checks, so text collected earlier still counts.
bool ChildProcess::Collect(std::chrono::steady_clock::time_point until, const std::string* text) {
    while (true) {
        if (text && m_err.find(*text) != std::string::npos) return true;
        if (m_outFd < 0 && m_errFd < 0) {
            // Both pipes closed: the child is ending; reap it.
            while (!m_ended) {
                int status = 0;
                // The pipes can close before the process exits, so it is polled every 2 ms to keep
                // to `until`.
                if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                    Reap(status);
                } else if (std::chrono::steady_clock::now() >= until) {
                    return false;
                } else {
                    usleep(2000);
                }
            }
            return text == nullptr;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return false;
        pollfd fds[2];
        int n = 0;
        for (int fd : {m_outFd, m_errFd})
            if (fd >= 0) fds[n++] = pollfd{fd, POLLIN, 0};
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        // Capping each wait at a second keeps the cast to int in range: with 5000 ms left, poll
        // gets 1000 and the loop comes round again.
        const int ready = poll(fds, static_cast<nfds_t>(n), static_cast<int>(std::min<long long>(ms, 1000)));
        if (ready < 0 && errno != EINTR) return false;
        for (int i = 0; i < n; ++i) {
            // A hang-up can arrive with data still in the pipe, so reading goes on until it
            // returns 0.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == m_outFd;
            if (got > 0) {
                (isOut ? m_out : m_err).append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                CloseFd(isOut ? m_outFd : m_errFd);
            }
        }
    }
}

bool ChildProcess::Wait(std::chrono::milliseconds limit) {
    if (m_pid <= 0) return false;
    if (m_ended) return true;
    return Collect(std::chrono::steady_clock::now() + limit, nullptr) && m_ended;
}

bool ChildProcess::WaitForStderr(const std::string& text, std::chrono::milliseconds limit) {
    if (m_pid <= 0) return false;
    return Collect(std::chrono::steady_clock::now() + limit, &text);
}

void ChildProcess::Signal(int sig) const {
    if (m_pid > 0 && !m_ended) kill(m_pid, sig);
}

void ChildProcess::Kill() {
    if (m_pid <= 0 || m_ended) return;
    kill(m_pid, SIGKILL);
    int status = 0;
    if (waitpid(m_pid, &status, 0) == m_pid) Reap(status);
}

double ChildProcess::WallSeconds() const {
    const auto end = m_ended ? m_endedAt : std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - m_started).count();
}

double ChildProcess::CpuSeconds() const {
    if (m_pid <= 0 || m_ended) return 0;
    std::ifstream in("/proc/" + std::to_string(m_pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping ") " makes the first field read number 3. Fields 14 and 15 are clock ticks: at 100
    // ticks a second, 150 and 50 give 2.0 seconds.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<std::string> LinesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // An empty `part` matches every line.
    while (std::getline(in, line))
        if (line.find(part) != std::string::npos) lines.push_back(line);
    return lines;
}

}  // namespace programrun
