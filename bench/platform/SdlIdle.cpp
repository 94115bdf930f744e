// The program itself, qz32 on the generated demo title, as its user runs it:
// - idle in its SDL window for five seconds, as a share of one core, beside a process that only
//   sleeps as long (the goal: under 1% of a core);
// - a headless run from its start through its first presented frame to its end, beside a
//   process that only starts and exits.
// The window needs an X display: DISPLAY when set, else a private Xvfb.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/programrun/ChildProcess.h"
#include "tools/programrun/PrivateXvfb.h"
#include "tools/programrun/XWindows.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kIdle = 5s;

programrun::Environment BaseEnvironment(const fs::path& scratch) {
    programrun::Environment env;
    for (const char* keep : {"PATH", "DISPLAY", "XAUTHORITY", "SDL_AUDIODRIVER", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
        if (const char* value = std::getenv(keep)) env[keep] = value;
    }
    env["HOME"] = scratch.string();
    env["XDG_CONFIG_HOME"] = scratch.string();
    env["QZ32_HOME"] = QZ32_DEMO_DIR;
    env["QZ32_SYSTEM_INI"] = (scratch / "win.ini").string();
    return env;
}

fs::path Scratch() {
    std::string pattern = (fs::temp_directory_path() / "qz32-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
}

struct Idle {
    double percent = -1;  // of one core; -1 when the child ended first
    double cpuMs = 0;
};

// CPU share of one core over kIdle of a started child, once `ready` holds. The kernel counts CPU
// time in ticks of 10 ms: over five seconds, 0 ticks means under 0.2% of a core.
template <class Ready>
Idle IdleShare(programrun::ChildProcess& child, Ready ready) {
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!ready() && std::chrono::steady_clock::now() < until)
        if (child.Wait(100ms)) return {};
    child.Wait(3500ms);  // start-up settles, the demo's opening narration and animation end
    const double cpu0 = child.CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    if (child.Wait(kIdle)) return {};
    const double cpu = child.CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    return {wall > 0 ? 100.0 * cpu / wall : 0, cpu * 1000};
}

void BM_ProgramIdleInItsWindow(benchmark::State& state) {
    const fs::path scratch = Scratch();
    programrun::Environment env = BaseEnvironment(scratch);
    programrun::PrivateXvfb xvfb;
    if (env.count("DISPLAY") == 0) {
        if (!xvfb.Start()) {
            state.SkipWithError("no DISPLAY and no Xvfb");
            return;
        }
        env["DISPLAY"] = xvfb.Display();
    }
    env["QZ32_HOST"] = "sdl";
    if (env.count("SDL_AUDIODRIVER") == 0 && access("/dev/snd", F_OK) != 0) env["SDL_AUDIODRIVER"] = "dummy";
    Idle idle;
    for (auto _ : state) {
        programrun::ChildProcess child;
        if (!child.Start({QZ32_PROGRAM, {}, env, scratch.string()})) {
            state.SkipWithError("cannot start qz32");
            break;
        }
        idle = IdleShare(child, [&] { return programrun::HasViewableWindow(env["DISPLAY"], "Orvanta"); });
        child.Signal(SIGTERM);
        child.Wait(30s);
        if (idle.percent < 0) {
            state.SkipWithError(("qz32 ended before its idle time was over: " + child.Stderr()).c_str());
            break;
        }
    }
    state.counters["cpu_percent_of_one_core"] = idle.percent;
    state.counters["cpu_ms"] = idle.cpuMs;
    state.SetLabel(std::string("DISPLAY=") + env["DISPLAY"] + (env.count("SDL_AUDIODRIVER") ? ", audio " + env["SDL_AUDIODRIVER"] : ""));
    fs::remove_all(scratch);
}
BENCHMARK(BM_ProgramIdleInItsWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineProcessThatSleeps(benchmark::State& state) {
    Idle idle;
    for (auto _ : state) {
        programrun::ChildProcess child;
        child.Start({"/bin/sleep", {"600"}, {}, ""});
        idle = IdleShare(child, [] { return true; });
        child.Kill();
    }
    state.counters["cpu_percent_of_one_core"] = idle.percent;
    state.counters["cpu_ms"] = idle.cpuMs;
}
BENCHMARK(BM_BaselineProcessThatSleeps)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProgramHeadlessStartFirstFrameEnd(benchmark::State& state) {
    const fs::path scratch = Scratch();
    programrun::Environment env = BaseEnvironment(scratch);
    env["QZ32_HOST"] = "headless";
    // No script: the program starts, presents its first frame when it first waits, and is closed.
    for (auto _ : state) {
        programrun::ChildProcess child;
        if (!child.Start({QZ32_PROGRAM, {}, env, scratch.string()}) || !child.Wait(60s) || child.ExitCode() != 0) {
            state.SkipWithError(("the headless run failed: " + child.Stderr()).c_str());
            break;
        }
    }
    fs::remove_all(scratch);
}
BENCHMARK(BM_ProgramHeadlessStartFirstFrameEnd)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineProcessThatStartsAndExits(benchmark::State& state) {
    for (auto _ : state) {
        programrun::ChildProcess child;
        if (!child.Start({"/bin/true", {}, {}, ""}) || !child.Wait(10s)) {
            state.SkipWithError("/bin/true did not run");
            break;
        }
    }
}
BENCHMARK(BM_BaselineProcessThatStartsAndExits)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
