/*
 * Turns environment variables and command-line arguments into one settings value shared by the
 * whole process. LoadHostSettings gathers the real environment, HostSettingsFromEnvironment works
 * out the values through the lookup it is given, and SetHostSettings stores them and raises the
 * generation. A read before any of this triggers the load itself. Nothing here locks.
 */
#include "platform/core/HostSettings.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/sound/SoundMixer.h"

namespace win {
namespace {

std::optional<HostSettings> g_settings;
std::uint32_t g_generation = 1;

// An unset variable, an empty one and a missing lookup all give an empty string, so callers treat
// them alike.
std::string Value(const EnvironmentLookup& lookup, const char* name) {
    const char* v = lookup ? lookup(name) : nullptr;
    return v ? std::string(v) : std::string();
}

// The length test keeps the root: "/a//" becomes "/a", but "/" stays.
std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    // The error-code form does not throw for a failed lookup; the path is then returned as it
    // came.
    const auto abs = std::filesystem::absolute(path, ec);
    return ec ? path : abs.lexically_normal().string();
}

std::string ExecutableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable link the current directory takes its place.
    if (ec) return Absolute(".");
    return exe.parent_path().string();
}

}  // namespace

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // Each number must fill its part exactly: "640x480x2" fails because the second parse stops at
    // the second x. The outputs are written only on success.
    auto r1 = std::from_chars(begin, begin + x, w);
    if (r1.ec != std::errc() || r1.ptr != begin + x) return false;
    auto r2 = std::from_chars(begin + x + 1, end, h);
    if (r2.ec != std::errc() || r2.ptr != end) return false;
    if (w < 1 || h < 1 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

HostSettings HostSettingsFromEnvironment(const EnvironmentLookup& lookup, const std::string& executableDir,
                                         std::vector<std::string> arguments) {
    HostSettings s;
    const bool display = !Value(lookup, "DISPLAY").empty() || !Value(lookup, "WAYLAND_DISPLAY").empty();
    s.host = display ? "sdl" : "headless";
    std::string host = Value(lookup, "QZ32_HOST");
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (host == "sdl" || host == "headless") {
        s.host = host;
    } else if (!host.empty()) {
        std::fprintf(stderr, "qz32: QZ32_HOST=%s is neither sdl nor headless; using %s\n", host.c_str(),
                     s.host.c_str());
    }

    const std::string home = Value(lookup, "QZ32_HOME");
    // The slash is stripped last because normalizing a path keeps a trailing one.
    s.home = WithoutTrailingSlash(Absolute(home.empty() ? executableDir : home));

    const std::string ini = Value(lookup, "QZ32_SYSTEM_INI");
    if (!ini.empty()) {
        s.systemIni = Absolute(ini);
    } else {
        const std::string xdg = Value(lookup, "XDG_CONFIG_HOME");
        const std::string userHome = Value(lookup, "HOME");
        // A relative XDG_CONFIG_HOME is passed over, and HOME is tried next.
        if (!xdg.empty() && xdg[0] == '/') {
            s.systemIni = WithoutTrailingSlash(xdg) + "/qz32/win.ini";
        } else if (!userHome.empty()) {
            s.systemIni = WithoutTrailingSlash(userHome) + "/.config/qz32/win.ini";
        } else {
            s.systemIni = s.home + "/win.ini";
        }
    }

    const std::string screen = Value(lookup, "QZ32_SCREEN");
    // A failed parse leaves the default size untouched, so the message prints the size really in
    // use.
    if (!screen.empty() && !ParseScreenSize(screen, s.screenWidth, s.screenHeight)) {
        std::fprintf(stderr, "qz32: QZ32_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", screen.c_str(),
                     s.screenWidth, s.screenHeight);
    }

    s.script = Value(lookup, "QZ32_SCRIPT");
    const std::string refuse = Value(lookup, "QZ32_WAVEOUT_REFUSE");
    if (!refuse.empty() && !ParseWaveOutRefusals(refuse, s.waveOutRefusals)) {
        std::fprintf(stderr, "qz32: QZ32_WAVEOUT_REFUSE=%s is not CODE or CODExCOUNT; ignored\n", refuse.c_str());
    }
    s.arguments = std::move(arguments);
    return s;
}

bool ParseWaveOutRefusals(const std::string& text, std::vector<unsigned>& results) {
    unsigned code = 0, count = 1;
    char x = 0, extra = 0;
    // The fourth field exists only to catch trailing text, which raises n to 4. "32" gives n = 1
    // and keeps the count of 1; "32x3" gives n = 3 and stores 32 three times; "32x" gives n = 2
    // and is refused.
    const int n = std::sscanf(text.c_str(), "%u%c%u%c", &code, &x, &count, &extra);
    const bool ok = (n == 1 || (n == 3 && (x == 'x' || x == 'X'))) && code >= 1 && code <= 255 && count >= 1 &&
                    count <= 100;
    if (!ok) return false;
    results.assign(count, code);
    return true;
}

void LoadHostSettings(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; argv && i < argc; ++i) {
        if (argv[i]) args.emplace_back(argv[i]);
    }
    SetHostSettings(HostSettingsFromEnvironment([](const char* n) { return std::getenv(n); }, ExecutableDir(),
                                                std::move(args)));
    // Only this path hands the refusals to the mixer; SetHostSettings merely stores them.
    if (!g_settings->waveOutRefusals.empty()) sound::ForceWaveOutOpenResults(g_settings->waveOutRefusals);
}

// The reference stays bound to the shared settings, so its contents change when they are replaced.
const HostSettings& GetHostSettings() {
    if (!g_settings) LoadHostSettings();
    return *g_settings;
}

void SetHostSettings(HostSettings settings) {
    g_settings = std::move(settings);
    ++g_generation;
}

std::uint32_t HostSettingsGeneration() { return g_generation; }

}  // namespace win
