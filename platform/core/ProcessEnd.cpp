/*
 * Turns SIGTERM, SIGINT and SIGHUP into one orderly close request. A detached thread collects the
 * signals with sigwait and records the first in an atomic; the queue's calls later turn that
 * record into the request. ProcessExitCode reads the same atomic to pick the exit code.
 * Installation has to come before other threads start, because a thread inherits the signal mask
 * of its creator.
 */
#include "platform/core/ProcessEnd.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/core/Input.h"
#include "platform/core/MessageQueue.h"

namespace win {
namespace {

std::atomic<int> g_signal{0};
std::atomic<bool> g_delivered{false};
std::atomic<bool> g_hostGaveUp{false};

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGHUP);
    return set;
}

const char* SignalName(int sig) {
    switch (sig) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void Watch(sigset_t set) {
    for (;;) {
        int sig = 0;
        if (sigwait(&set, &sig) != 0) continue;
        int none = 0;
        // The exchange succeeds only while no signal is recorded, so the first one stays the
        // reported one. A second SIGINT fails here and ends the process with 128 + 2 = 130.
        if (g_signal.compare_exchange_strong(none, sig)) {
            WakeQueueFromAnyThread();
            continue;
        }
        std::fprintf(stderr, "qz32: %s again; ending at once\n", SignalName(sig));
        _exit(kExitAfterSignalBase + sig);
    }
}

}  // namespace

void InstallStopSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    sigset_t set = StopSet();
    if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return;
    std::thread(Watch, set).detach();
}

void DeliverStopRequest() {
    const int sig = g_signal.load();
    if (sig == 0 || g_delivered.load()) return;
    // Before the first window shows there is nothing to close yet: the request waits for it.
    if (!GetMainClientScreenRect(nullptr, nullptr)) return;
    // Set before the request goes out, so that later looks at the queue do not repeat it.
    g_delivered = true;
    std::fprintf(stderr, "qz32: %s: closing the main window\n", SignalName(sig));
    InputCloseRequest();
}

int StopSignalReceived() { return g_signal.load(); }

void NoteHostGaveUp() { g_hostGaveUp = true; }

int ProcessExitCode(int programCode) {
    if (const int sig = g_signal.load()) return kExitAfterSignalBase + sig;
    if (g_hostGaveUp && programCode == 0) return kExitHostGaveUp;
    return programCode;
}

}  // namespace win
