/*
 * Works out host directories from settings, environment variables and the running executable, with
 * a fixed fallback where those give nothing usable. The Windows directory is derived from the
 * profile path, which in turn falls back to the user configuration folder, so a change to one
 * carries through to the others.
 */
#include "platform/files/HostPaths.h"

#include "platform/core/HostSettings.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace win {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string StripTrailingSlash(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::string HostUserConfigDir() {
    std::string base = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one; without HOME either, the result is
    // /tmp/.config/qz32.
    if (base.empty() || base.front() != '/') {
        std::string home = Env("HOME");
        base = (home.empty() ? std::string("/tmp") : home) + "/.config";
    }
    return StripTrailingSlash(base) + "/qz32";
}

std::string HostSystemProfilePath() {
    const std::string& p = GetHostSettings().systemIni;
    if (!p.empty()) return p;
    return HostUserConfigDir() + "/win.ini";
}

std::string HostWindowsDir() {
    std::string p = HostSystemProfilePath();
    std::size_t slash = p.rfind('/');
    // "/etc/win.ini" gives "/etc", "/win.ini" gives "/" and a bare "win.ini" gives the current
    // directory.
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return p.substr(0, slash);
}

std::string HostProgramDir() {
    const std::string& home = GetHostSettings().home;
    if (!home.empty()) return StripTrailingSlash(home);
    char buf[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        std::string exe(buf, static_cast<std::size_t>(n));
        std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) return slash == 0 ? std::string("/") : exe.substr(0, slash);
    }
    return "/";
}

std::string HostTempRoot() {
    std::string t = Env("TMPDIR");
    if (t.empty() || t.front() != '/') t = "/tmp";
    return StripTrailingSlash(t);
}

}  // namespace win
