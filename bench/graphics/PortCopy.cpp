// Copies between ports at 640x480 as the engine makes them (WinG switch on): a window into an
// off-screen port (the capture behind transitions and see-through panels), an off-screen port
// onto a window with the transparent index left out, and a transparent copy between off-screen
// ports, each timed beside memcpy of the same number of bytes in the same iterations; the ratios
// of the best times are printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/graphics/BenchScreen.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCWindowPort.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight;
constexpr std::uint8_t kKey = 200;

BenchScreen& TheScreen() {
    static BenchScreen screen(kWidth, kHeight, kKey);
    return screen;
}

// The picture of the row-copy benchmark: long runs, a band a quarter of which is the key, noise.
void FillPicture(VQCOffscreenPort& port) {
    win::BITMAPINFOHEADER h;
    std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), &h);
    std::uint32_t seed = 7;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v;
            if (y < 160) v = static_cast<std::uint8_t>(20 + y / 16);
            else if (y < 320) v = (x / 24) % 4 == 0 ? kKey : static_cast<std::uint8_t>(40 + (x / 12) % 30);
            else {
                seed = seed * 1103515245u + 12345u;
                v = static_cast<std::uint8_t>(60 + ((seed >> 16) % 90));
            }
            bits[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = v;
        }
}

void Bytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}

std::uint8_t* Bits(const VQCOffscreenPort& port) { return VQCDib::GetBits(port.GetDib(), nullptr); }

// memcpy of the picture's bytes, run beside each copy: into the copy's own destination where it
// has bits, so that both work on the same memory.
struct Reference {
    std::uint8_t* dst;
    const std::uint8_t* src;
    void operator()() const { std::memcpy(dst, src, kBytes); }
};

void BM_WindowToOffscreen(benchmark::State& state) {
    BenchScreen& screen = TheScreen();
    VQCOffscreenPort picture(kWidth, kHeight), capture(kWidth, kHeight);
    FillPicture(picture);
    VQCWindowPort window(screen.window, 0, 0);
    window.CopyFrom(&picture, nullptr, nullptr, 0);
    TimeBesideReference(
        state, [&] { if (!capture.CopyFrom(&window, nullptr, nullptr, 0)) state.SkipWithError("copy failed"); },
        Reference{Bits(capture), Bits(picture)});
    Bytes(state);
}
BENCHMARK(BM_WindowToOffscreen)->UseManualTime();

void BM_TransparentOntoWindow(benchmark::State& state) {
    BenchScreen& screen = TheScreen();
    VQCOffscreenPort picture(kWidth, kHeight);
    FillPicture(picture);
    VQCWindowPort window(screen.window, 0, 0);
    std::vector<std::uint8_t> scratch(kBytes);
    TimeBesideReference(
        state, [&] { if (!window.CopyFrom(&picture, nullptr, nullptr, 1)) state.SkipWithError("copy failed"); },
        Reference{scratch.data(), Bits(picture)});
    Bytes(state);
}
BENCHMARK(BM_TransparentOntoWindow)->UseManualTime();

void BM_TransparentBetweenOffscreen(benchmark::State& state) {
    TheScreen();
    VQCOffscreenPort picture(kWidth, kHeight), target(kWidth, kHeight);
    FillPicture(picture);
    TimeBesideReference(
        state, [&] { if (!target.CopyFrom(&picture, nullptr, nullptr, 1)) state.SkipWithError("copy failed"); },
        Reference{Bits(target), Bits(picture)});
    Bytes(state);
}
BENCHMARK(BM_TransparentBetweenOffscreen)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("Window to off-screen 640x480 (memcpy)", "BM_WindowToOffscreen", 1.5);
    reporter.PrintPairRatio("Transparent onto a window 640x480 (memcpy)", "BM_TransparentOntoWindow");
    reporter.PrintPairRatio("Transparent between off-screen ports 640x480 (memcpy)", "BM_TransparentBetweenOffscreen",
                            1.5);
    benchmark::Shutdown();
    return 0;
}
