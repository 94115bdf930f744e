/*
 * Starts host programs and finds out which program opens a file. A program name is first turned
 * into an executable host path and then spawned in its own process group. WinExecArgv lets the
 * child run on and records its pid for later collection, while RunAndCapture reads the child's
 * output and waits for it to end. FindExecutableA chains two captured xdg-mime queries with a
 * desktop entry lookup. Results follow the WinExec convention, where values above 32 mean success.
 */
#include "platform/files/Launch.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/IniDocument.h"
#include "platform/files/Volumes.h"

extern char** environ;

namespace win {

namespace {

// Holds the children WinExecArgv left running; RunAndCapture waits for its own child and does not
// add it here.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}
int g_lastPid = 0;

// Collects the programs started earlier that have ended, so none stays a zombie.
void ReapFinished() {
    auto& c = Children();
    for (std::size_t i = 0; i < c.size();) {
        int status;
        // waitpid with WNOHANG returns 0 while the child still runs. Both a collected pid and an
        // error drop the entry, since neither leaves anything to wait for. The index advances only
        // when nothing was erased.
        if (::waitpid(c[i], &status, WNOHANG) != 0) c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

bool IsExecutableFile(const std::string& p) {
    struct stat st {};
    // The regular-file test is needed because directories usually pass the X_OK check too.
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0;
}

// A program named by path (DOS or host) or by a bare name searched in PATH.
std::string FindProgram(const std::string& name, UINT& error) {
    error = 0;
    if (name.empty()) {
        error = SE_ERR_FNF;
        return {};
    }
    // A separator or a drive colon marks a path, which goes through the volume table and is not
    // searched in PATH.
    if (name.find_first_of("/\\:") != std::string::npos) {
        ResolvedPath r = VolumeTable::Get().Resolve(name);
        if (r.error) {
            error = r.error == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF;
            return {};
        }
        if (!IsExecutableFile(r.host)) {
            error = SE_ERR_ACCESSDENIED;
            return {};
        }
        return r.host;
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t pos = 0;
    while (pos <= dirs.size()) {
        std::size_t colon = dirs.find(':', pos);
        if (colon == std::string::npos) colon = dirs.size();
        std::string dir = dirs.substr(pos, colon - pos);
        // Empty and relative PATH entries are skipped, so a bare name is not looked up in the
        // current directory.
        if (!dir.empty() && dir[0] == '/') {
            std::string candidate = dir + "/" + name;
            if (IsExecutableFile(candidate)) return candidate;
        }
        // For the last entry colon equals dirs.size(), so pos moves one past it and ends the loop.
        pos = colon + 1;
    }
    error = SE_ERR_FNF;
    return {};
}

// The pointers refer to the strings in args, which must outlive them and stay unmodified. The
// closing null marks the end of the list for posix_spawn.
std::vector<char*> ArgvPointers(std::vector<std::string>& args) {
    std::vector<char*> p;
    for (std::string& a : args) p.push_back(a.data());
    p.push_back(nullptr);
    return p;
}

// Starts `program` with `args` (args[0] is its name); stdin from /dev/null, stdout to `outFd`
// when given. Returns the pid, or -1 with errno.
pid_t Spawn(const std::string& program, std::vector<std::string> args, int outFd, bool quietErrors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // dup2 clears close-on-exec on the copy, so descriptor 1 stays open in the child although the
    // pipe was created with O_CLOEXEC.
    if (outFd >= 0) posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    if (quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling and its own process group, so it lives on
    // independently of the program.
    sigset_t def;
    sigemptyset(&def);
    sigaddset(&def, SIGPIPE);
    sigaddset(&def, SIGCHLD);
    posix_spawnattr_setsigdefault(&attr, &def);
    posix_spawnattr_setpgroup(&attr, 0);
    // The signal set and process group above take effect only when their flags are set here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    std::vector<char*> argv = ArgvPointers(args);
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // posix_spawn returns its error code instead of setting errno. It is stored after the
        // cleanup calls so that they cannot overwrite it.
        errno = rc;
        return -1;
    }
    return pid;
}

UINT SpawnError(int err) {
    switch (err) {
        case ENOENT: return SE_ERR_FNF;
        case EACCES:
        case EPERM: return SE_ERR_ACCESSDENIED;
        default: return SE_ERR_OOM;
    }
}

std::string FirstLine(const std::string& s) {
    std::string line = s.substr(0, s.find('\n'));
    return std::string(IniDocument::Trim(line));
}

// The program of a desktop entry's Exec line (its first word, quotes removed).
std::string ExecProgram(const std::string& exec) {
    std::string word;
    std::size_t i = 0;
    while (i < exec.size() && exec[i] == ' ') ++i;
    if (i < exec.size() && exec[i] == '"') {
        // Inside quotes spaces belong to the word and a backslash takes the next character
        // literally, so "/opt/my app/run" %U gives /opt/my app/run.
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
            word += exec[i];
        }
    } else {
        while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') word += exec[i++];
    }
    return word;
}

bool ValidDesktopId(const std::string& id) {
    // ".desktop" has 8 characters, so 9 is the shortest length that leaves a name before it. The
    // character check below refuses '/', which keeps the id a single file name when DesktopFile
    // appends it to a directory.
    if (id.size() < 9 || id.compare(id.size() - 8, 8, ".desktop") != 0 || id[0] == '.') return false;
    for (char c : id)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-')) return false;
    return true;
}

std::string DesktopFile(const std::string& id) {
    std::vector<std::string> roots;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // The user's data directory goes in first, so an entry there wins over a system one with the
    // same id.
    if (dataHome && *dataHome == '/') roots.push_back(dataHome);
    else if (home) roots.push_back(std::string(home) + "/.local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string dirs = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    std::size_t pos = 0;
    while (pos <= dirs.size()) {
        std::size_t colon = dirs.find(':', pos);
        if (colon == std::string::npos) colon = dirs.size();
        std::string d = dirs.substr(pos, colon - pos);
        if (!d.empty() && d[0] == '/') roots.push_back(d);
        pos = colon + 1;
    }
    for (const std::string& r : roots) {
        std::string f = r + "/applications/" + id;
        if (::access(f.c_str(), R_OK) == 0) return f;
    }
    return {};
}

}  // namespace

int LastStartedProcessId() { return g_lastPid; }

UINT WinExecArgv(const std::vector<std::string>& argv, UINT) {
    ReapFinished();
    if (argv.empty()) return SE_ERR_FNF;
    UINT error = 0;
    std::string program = FindProgram(argv[0], error);
    if (program.empty()) return error;
    std::vector<std::string> args = argv;
    // The child sees the resolved host path as its own name, not the name the caller gave.
    args[0] = program;
    pid_t pid = Spawn(program, args, -1, false);
    if (pid < 0) return SpawnError(errno);
    Children().push_back(pid);
    g_lastPid = pid;
    // The smallest value above 32. It says that the program was started, not how it ended.
    return 33;
}

UINT OpenWithDesktop(const std::string& urlOrPath) {
    if (urlOrPath.empty()) return SE_ERR_FNF;
    std::string target = urlOrPath;
    // "mailto:" is tested separately because such addresses have no "://". Anything else is
    // treated as a file and resolved to its host path.
    bool isUrl = urlOrPath.find("://") != std::string::npos || urlOrPath.rfind("mailto:", 0) == 0;
    if (!isUrl) {
        ResolvedPath r = VolumeTable::Get().Resolve(urlOrPath);
        if (r.error) return SE_ERR_FNF;
        target = r.host;
    }
    // An argument that starts with '-' would be taken as an option.
    if (!target.empty() && target[0] == '-') target = "./" + target;
    return WinExecArgv({"xdg-open", target}, 1);
}

int RunAndCapture(const std::vector<std::string>& argv, std::string& output, std::size_t maxBytes, int timeoutMs) {
    output.clear();
    ReapFinished();
    if (argv.empty()) return -1;
    UINT error = 0;
    std::string program = FindProgram(argv[0], error);
    if (program.empty()) return -1;
    int fds[2];
    // O_CLOEXEC keeps both pipe ends from leaking into the child, which gets only the copy made
    // for its stdout.
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    std::vector<std::string> args = argv;
    args[0] = program;
    // The parent closes its write end right after this call, whether or not it succeeded. While
    // that end stayed open, the read below would not see end of file when the child finishes.
    pid_t pid = Spawn(program, args, fds[1], true);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool timedOut = false;
    char buf[4096];
    for (;;) {
        // The remaining time is computed anew on each round, so interrupted calls and a steady
        // trickle of output do not extend the deadline.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        int r = ::poll(&p, 1, static_cast<int>(left));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // Output beyond maxBytes is still read but dropped, so the child does not block on a full
        // pipe. With a limit of 5000 and two reads of 4096 bytes, the second adds 904.
        std::size_t room = maxBytes > output.size() ? maxBytes - output.size() : 0;
        output.append(buf, std::min(room, static_cast<std::size_t>(n)));
    }
    ::close(fds[0]);
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    // This also collects a child that was just killed, so it does not remain a zombie. The wait is
    // repeated when a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A timeout or death by signal gives -1, which cannot be confused with an exit status of 0 to
    // 255. Whatever was read stays in output.
    if (timedOut || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

HINSTANCE FindExecutableA(LPCSTR file, LPCSTR directory, LPSTR result) {
    auto answer = [](UINT code) { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(code)); };
    // Cleared before any check, so later failures leave an empty string rather than stale text.
    if (result) result[0] = '\0';
    if (!file || !*file || !result) return answer(SE_ERR_FNF);
    std::string name = file;
    bool absolute = name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':');
    // The directory applies only to relative names: "a.txt" with "C:\DOC" becomes "C:\DOC\a.txt".
    if (!absolute && directory && *directory) name = std::string(directory) + "\\" + name;
    ResolvedPath r = VolumeTable::Get().Resolve(name);
    if (r.error) return answer(r.error == ERROR_PATH_NOT_FOUND ? SE_ERR_PNF : SE_ERR_FNF);
    std::string out;
    if (RunAndCapture({"xdg-mime", "query", "filetype", r.host}, out) != 0) return answer(SE_ERR_NOASSOC);
    std::string mime = FirstLine(out);
    // A usable type looks like "text/plain". A leading '-' is refused because the next command
    // would take it as an option.
    if (mime.empty() || mime.find('/') == std::string::npos || mime[0] == '-') return answer(SE_ERR_NOASSOC);
    if (RunAndCapture({"xdg-mime", "query", "default", mime}, out) != 0) return answer(SE_ERR_NOASSOC);
    std::string id = FirstLine(out);
    if (!ValidDesktopId(id)) return answer(SE_ERR_NOASSOC);
    std::string desktop = DesktopFile(id);
    std::string text;
    if (desktop.empty() || !ReadWholeFile(desktop, text, 1u << 20)) return answer(SE_ERR_NOASSOC);
    IniDocument doc = IniDocument::Parse(text);
    auto exec = doc.Get("Desktop Entry", "Exec");
    if (!exec) return answer(SE_ERR_NOASSOC);
    UINT error = 0;
    std::string program = FindProgram(ExecProgram(*exec), error);
    if (program.empty()) return answer(SE_ERR_NOASSOC);
    // A program that has no DOS name is reported by its host path.
    std::string shown = VolumeTable::Get().HostToDos(program).value_or(program);
    // The text and its NUL must fit in MAX_PATH characters, the buffer size the caller has to
    // provide.
    if (shown.size() >= static_cast<std::size_t>(MAX_PATH)) return answer(SE_ERR_OOM);
    std::memcpy(result, shown.c_str(), shown.size() + 1);
    return answer(33);
}

}  // namespace win
