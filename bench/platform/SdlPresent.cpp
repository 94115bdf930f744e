// The SDL host's present: a full 640x480 change converted through the palette into the
// texture and shown, the conversion alone, and memcpy of the 32-bit picture beside them.
// Needs a display: run under xvfb-run (SDL's dummy driver is taken when there is none).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Window.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/sdl/SdlHost.h"

namespace {

using namespace win;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Palette indices that change from pixel to pixel and, through the added row number, from row to
// row.
std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(kWidth) * kHeight);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 31 + i / kWidth);
    return p;
}

// Packs each colour as 0x00RRGGBB. Entry 200 has red 200, green 55 and blue 600 & 0xFF = 88,
// giving 0xC83758.
std::vector<std::uint32_t> Ramp() {
    std::vector<std::uint32_t> palette(256);
    for (std::uint32_t i = 0; i < 256; ++i) palette[i] = (i << 16) | ((255 - i) << 8) | (i * 3 & 0xFF);
    return palette;
}

// Creates the host and hands its ownership to SetHost. The returned pointer only borrows it and is
// good until the host is replaced; on failure the reason is printed and null comes back.
SdlHost* InstallHost(int scale) {
    // Must happen before SDL starts its video. The final 0 leaves a driver already chosen in the
    // environment as it is.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlHost::Options options;
    options.settings.scale = scale;
    std::string error;
    auto host = SdlHost::Create(options, &error);
    if (!host) {
        std::fprintf(stderr, "no SDL host: %s\n", error.c_str());
        return nullptr;
    }
    SdlHost* raw = host.get();
    SetHost(std::move(host));
    return raw;
}

void BM_SdlPresentFullChange(benchmark::State& state) {
    SdlHost* host = InstallHost(static_cast<int>(state.range(0)));
    if (!host) {
        state.SkipWithError("no SDL host");
        return;
    }
    const std::vector<std::uint8_t> picture = Picture();
    const std::vector<std::uint32_t> palette = Ramp();
    // The frame only points into picture and palette, so both must outlive the loop. Its last four
    // values mark the full 640x480 as changed, so no round can get by with a smaller update.
    ScreenFrame frame{picture.data(), kWidth, kHeight, kWidth, palette.data(), 0, 0, kWidth, kHeight};
    for (auto _ : state) {
        host->Present(frame);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
    // Asked while the host is still installed, because SDL names no driver once its video is shut
    // down.
    state.SetLabel(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?");
    // Takes the host away so that the run with the other scale installs its own.
    SetHost(nullptr);
}
BENCHMARK(BM_SdlPresentFullChange)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SdlConvertFullScreen(benchmark::State& state) {
    const std::vector<std::uint8_t> picture = Picture();
    const std::vector<std::uint32_t> palette = Ramp();
    ScreenFrame frame{picture.data(), kWidth, kHeight, kWidth, palette.data(), 0, 0, kWidth, kHeight};
    std::vector<std::uint32_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    for (auto _ : state) {
        // The last argument is the row length of the output in bytes: 640 pixels of 4 bytes, 2560.
        ConvertIndexedRect(frame, ViewRect{0, 0, kWidth, kHeight}, palette.data(), out.data(), kWidth * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_SdlConvertFullScreen)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFullScreen32(benchmark::State& state) {
    std::vector<std::uint32_t> in(static_cast<std::size_t>(kWidth) * kHeight, 0x123456u);
    std::vector<std::uint32_t> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * 4);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts one byte per pixel although four are copied, as the two benchmarks above do, so the
    // three rates compare as pixels per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_MemcpyFullScreen32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
