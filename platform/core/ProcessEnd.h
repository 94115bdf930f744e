// How the process ends: stop requests from outside (SIGTERM, SIGINT, SIGHUP) close the main
// window in order, as its close button does, and the exit code says what happened.
#pragma once

namespace win {

// Exit codes besides the program's own (0, and 1 for a start that failed).
constexpr int kExitHostGaveUp = 2;        // the host ended a run that could not go on by itself
constexpr int kExitAfterSignalBase = 128; // + the signal number, after the orderly close

// Called first thing in the process, before any thread starts: the stop signals are blocked in
// every thread and waited for by one watcher thread, which wakes the queue. A second stop signal
// ends the process at once.
void InstallStopSignals();

// The queue calls this on every look for messages: a stop signal that arrived becomes one close
// request for the main window (and one line on stderr).
void DeliverStopRequest();

// The first stop signal received, or 0.
int StopSignalReceived();

// The host's reason to end the run as a failure (it gave up on a program that could not go on).
void NoteHostGaveUp();

// The code the process ends with when the program asks for `programCode`: 128 + the signal
// after a stop signal, else kExitHostGaveUp when the host gave up on a run that would have
// reported success, else `programCode`.
int ProcessExitCode(int programCode);

}  // namespace win
