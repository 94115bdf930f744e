// A child process run as a user runs a program: its own environment and working folder, its
// standard output and error collected, a bound on its wall time, signals and its CPU time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace programrun {

using Environment = std::map<std::string, std::string>;

struct Launch {
    std::string program;
    std::vector<std::string> args;  // after the program's own name
    Environment env;                // the whole environment
    std::string cwd;                // empty: the caller's
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    // Kills a child that still runs.
    ~ChildProcess();

    // False with `error` when the child cannot be started.
    bool Start(const Launch& launch, std::string* error = nullptr);
    pid_t Pid() const { return m_pid; }

    // Collects output until the child ends or `limit` has passed; true when it ended.
    bool Wait(std::chrono::milliseconds limit);
    // Collects output until standard error holds `text`, the child ends or `limit` passes; true
    // when the text came.
    bool WaitForStderr(const std::string& text, std::chrono::milliseconds limit);

    void Signal(int sig) const;
    // SIGKILL and reap.
    void Kill();

    bool Ended() const { return m_ended; }
    bool Exited() const { return m_exited; }        // ended by exit (not by a signal)
    int ExitCode() const { return m_exitCode; }
    int KilledBy() const { return m_killedBy; }      // the signal that ended it, or 0
    const std::string& Stdout() const { return m_out; }
    const std::string& Stderr() const { return m_err; }
    double WallSeconds() const;
    // User and system CPU seconds used so far (while it runs: from /proc).
    double CpuSeconds() const;

private:
    bool Collect(std::chrono::steady_clock::time_point until, const std::string* text);
    void Reap(int status);

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    bool m_ended = false;
    bool m_exited = false;
    int m_exitCode = -1;
    int m_killedBy = 0;
    std::string m_out;
    std::string m_err;
    std::chrono::steady_clock::time_point m_started{};
    std::chrono::steady_clock::time_point m_endedAt{};
};

// Lines of `text` that contain `part`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& part);

}  // namespace programrun
