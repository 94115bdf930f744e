// CPU time of an idle program on the SDL host: one shown window, an open wave-out device (the
// audio callback keeps pulling silence), and the program's loop waiting in GetMessageA for
// five seconds. Reported as a share of one core. Run under xvfb-run for a real X display; SDL's
// dummy video driver (taken when there is no display) cannot sleep in its event wait.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/sound/WaveOut.h"

namespace {

using namespace win;

double Seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

LRESULT IdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void BM_SdlIdleProgram(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::string error;
    auto created = SdlHost::Create(SdlHost::Options{}, &error);
    if (!created) {
        state.SkipWithError(("no SDL host: " + error).c_str());
        return;
    }
    SetHost(std::move(created));
    WNDCLASSA wc{};
    wc.lpfnWndProc = IdleProc;
    wc.lpszClassName = "IdleBench";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, "IdleBench", "Idle", WS_OVERLAPPED | WS_CAPTION, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    HWAVEOUT device = nullptr;
    const bool sound = waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW) ==
                       MMSYSERR_NOERROR;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double cpu0 = Seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
        SetTimer(window, 1, 5000, nullptr);
        MSG msg{};
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        KillTimer(window, 1);
        cpu += Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        wall += Seconds(CLOCK_MONOTONIC) - wall0;
    }
    state.counters["cpu_percent_of_one_core"] = wall > 0 ? 100.0 * cpu / wall : 0;
    state.counters["cpu_ms"] = cpu * 1000;
    state.counters["wall_s"] = wall;
    const char* driver = SDL_GetCurrentVideoDriver();
    state.SetLabel(std::string(driver ? driver : "?") + (sound ? ", sound open" : ", no sound"));
    if (device) waveOutClose(device);
    DestroyWindow(window);
    SetHost(nullptr);
}
BENCHMARK(BM_SdlIdleProgram)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
