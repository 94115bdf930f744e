// What start-up is doing, so that a start that fails ends with one line on stderr saying in
// which step it failed and what that step looked for, and with a non-zero exit code.
#pragma once

#include <functional>
#include <string>

constexpr int kVQStartupFailedExitCode = 1;

// Starts a step: `step` names it ("locating the title's data"); `lookedFor`, asked only when
// the step fails, says what the step looked for.
void VQBeginStartupStep(const char* step, std::function<std::string()> lookedFor = {});
// Start-up is over: the program runs.
void VQEndStartup();
bool VQIsStartingUp();
// Writes, once, "qz32: start-up failed while <step>: <looked for>; last message: <text>" for
// the step in progress (the last message only when that step reported one).
void VQReportStartupFailure();
// Where the settings come from: the INI file found, or the places it was looked for.
std::string VQDescribeSettingsFile();
