// The built program run as its user runs it: a program directory of its own holding a copy of
// the generated demo title, a private system profile and home, the host and script asked for,
// and a bound on the wall time of every run.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/programrun/ChildProcess.h"

namespace programtest {

namespace fs = std::filesystem;

// Generous for a sanitizer build on a loaded machine; a run that ends by itself takes well
// under a second.
constexpr std::chrono::seconds kRunLimit{60};

std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);

class ProgramTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The environment of a run on `host` ("headless" or "sdl"); no script unless set.
    programrun::Environment Environment(const std::string& host = "headless") const;
    // Starts the program; `cwd` defaults to the work folder.
    bool Start(programrun::ChildProcess& child, const programrun::Environment& env, const std::string& cwd = "");
    // Runs it to its end within kRunLimit; a run that does not end is killed and fails the test.
    void Run(programrun::ChildProcess& child, const programrun::Environment& env, const std::string& cwd = "");

public:
    // Moves the program directory to `to` (its parent folders are made).
    void MoveHome(const fs::path& to);

    fs::path root;  // removed afterwards
    fs::path home;  // the program directory: qz32.png and qz32.ini of the demo title
    fs::path work;  // working folder of the runs
};

// The result of a run, for failure messages.
std::string Describe(const programrun::ChildProcess& child);

}  // namespace programtest
