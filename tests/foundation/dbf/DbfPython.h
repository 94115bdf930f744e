// Runs the independent table tools (tools/dbf/dbf_check.py) by argument vector, no shell.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// Starts the outside table script and captures what it prints. RunTool puts the interpreter and
// the script path in front of the arguments and hands them to RunProgram, which collects standard
// output and the exit status. The interpreter is searched for once and then remembered, and
// DBF_REQUIRE_PYTHON uses the same result to skip tests.
extern char** environ;

namespace dbftest {

// Only standard output is collected. Error text goes wherever the test's own error stream goes.
struct ToolResult {
    int status = -1;  // exit status, -1 when it did not run or did not exit
    std::string output;
};

// Needs at least a program name in argv. A failed pipe or spawn gives status -1, not an exception.
inline ToolResult RunProgram(const std::vector<std::string>& argv) {
    ToolResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> args;
    // posix_spawnp wants non-const pointers but does not change the strings. They stay valid
    // because argv outlives the call.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    // A name without a slash is looked up in PATH, which is how plain "python3" is found.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write end before reading, or read would never report the end of
    // the output.
    close(pipeFds[1]);
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(n));
        int status = 0;
        // Waiting comes after all output is read: a child blocked on a full pipe would never exit.
        // A child ended by a signal leaves the status at -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.status = WEXITSTATUS(status);
    }
    close(pipeFds[0]);
    return result;
}

// The Python that has both table libraries, or nothing.
inline const std::optional<std::string>& PythonWithTableLibraries() {
    static const std::optional<std::string> python = []() -> std::optional<std::string> {
        // The system interpreter first: the Debian packages install for it.
        for (const char* candidate : {"/usr/bin/python3", "python3"}) {
            // The import fails with a nonzero status if either module is missing, so one run tests
            // for both.
            if (RunProgram({candidate, "-c", "import dbf, dbfread"}).status == 0) return std::string(candidate);
        }
        return std::nullopt;
    }();
    return python;
}

inline std::string ToolScript() { return std::string(QZ32_SOURCE_DIR) + "/tools/dbf/dbf_check.py"; }

// The list is taken by value so that the interpreter and script can be inserted in front.
inline ToolResult RunTool(std::vector<std::string> args) {
    const auto& python = PythonWithTableLibraries();
    if (!python) return {};
    args.insert(args.begin(), {*python, ToolScript()});
    return RunProgram(args);
}

// A final newline adds no empty entry: "a\nb\n" gives "a" and "b". Empty lines in between are
// kept.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace dbftest

// GTEST_SKIP returns from the function it stands in, so this must be used directly in the test
// body.
#define DBF_REQUIRE_PYTHON()                                                                       \
    do {                                                                                           \
        if (!dbftest::PythonWithTableLibraries())                                                  \
            GTEST_SKIP() << "python3 with the dbf and dbfread modules is not installed";           \
    } while (0)
