/*
 * Gives each test of the built program a temporary folder tree of its own and runs the program in
 * it as a child process. SetUp makes the tree and copies the demo title in, Environment points the
 * program at it, and Run starts the child through Start and bounds its time. MoveHome changes
 * `home`, so an environment built before the move still names the old folder.
 */
#include "ProgramFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace programtest {

// A file that cannot be opened reads as empty text, so a caller that must tell missing from empty
// checks that it exists first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

void ProgramTest::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "qz32-program-XXXXXX").string();
    // mkdtemp replaces the X's in place, so afterwards `pattern` holds the name of the folder it
    // made.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    home = root / "home";
    work = root / "work";
    fs::create_directories(home);
    fs::create_directories(work);
    fs::create_directories(root / "config");
    for (const char* name : {"qz32.png", "qz32.ini"}) {
        std::error_code ec;
        fs::copy_file(fs::path(QZ32_DEMO_DIR) / name, home / name, ec);
        ASSERT_FALSE(ec) << "the demo title is built into " << QZ32_DEMO_DIR << ": " << ec.message();
    }
}

void ProgramTest::TearDown() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

programrun::Environment ProgramTest::Environment(const std::string& host) const {
    programrun::Environment env;
    for (const char* keep : {"PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TMPDIR"}) {
        // A variable that is unset here stays out of the map instead of becoming empty text.
        if (const char* value = std::getenv(keep)) env[keep] = value;
    }
    env["HOME"] = (root / "config").string();
    env["XDG_CONFIG_HOME"] = (root / "config").string();
    env["QZ32_HOST"] = host;
    env["QZ32_HOME"] = home.string();
    env["QZ32_SYSTEM_INI"] = (root / "config" / "win.ini").string();
    // No session bus: SDL's calls to it fail at once instead of waiting.
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/qz32-test-bus";
    return env;
}

bool ProgramTest::Start(programrun::ChildProcess& child, const programrun::Environment& env, const std::string& cwd) {
    std::string error;
    const bool started = child.Start({QZ32_PROGRAM, {}, env, cwd.empty() ? work.string() : cwd}, &error);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function returning bool.
    EXPECT_TRUE(started) << error;
    return started;
}

void ProgramTest::Run(programrun::ChildProcess& child, const programrun::Environment& env, const std::string& cwd) {
    if (!Start(child, env, cwd)) return;
    if (!child.Wait(kRunLimit)) {
        child.Kill();
        ADD_FAILURE() << "the program did not end within " << kRunLimit.count() << " s\n" << Describe(child);
    }
}

void ProgramTest::MoveHome(const fs::path& to) {
    fs::create_directories(to.parent_path());
    // A rename does not cross file systems, so `to` has to lie on the one that holds `root`.
    fs::rename(home, to);
    home = to;
}

std::string Describe(const programrun::ChildProcess& child) {
    std::string text = child.Exited() ? "exit code " + std::to_string(child.ExitCode())
                                      : "ended by signal " + std::to_string(child.KilledBy());
    text += " after " + std::to_string(child.WallSeconds()) + " s; stderr:\n" + child.Stderr();
    return text;
}

}  // namespace programtest
