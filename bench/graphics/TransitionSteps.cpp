// The steps of the page transitions at 640x460, each beside memcpy in the same iterations: one
// slide step (the moving part of a double slate copied to a window) beside memcpy of those
// bytes, and a whole pixel dissolve (capture, every pass into the work image and each pass
// copied to the window) beside ten memcpys of the rectangle; the ratios of the best times are
// printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/graphics/BenchScreen.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCWindowPort.h"
#include "graphics/VQTransitionEffects.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 460;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight;

BenchScreen& TheScreen() {
    static BenchScreen screen(kWidth, kHeight, 0);
    return screen;
}

void Fill(VQCOffscreenPort& port, std::uint8_t base) {
    std::uint8_t* bits = VQCDib::GetBits(port.GetDib(), nullptr);
    const VQCRect b = port.GetBounds();
    const std::size_t stride = (static_cast<std::size_t>(b.GetWidth()) + 3) & ~static_cast<std::size_t>(3);
    for (int y = 0; y < b.GetHeight(); ++y)
        for (int x = 0; x < b.GetWidth(); ++x)
            bits[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)] =
                static_cast<std::uint8_t>(base + (x / 8 + y / 8) % 100);
}

void BM_SlideStep(benchmark::State& state) {
    BenchScreen& screen = TheScreen();
    VQCOffscreenPort slate(kWidth, 2 * kHeight);
    Fill(slate, 20);
    VQCWindowPort window(screen.window, 0, 0);
    std::vector<std::uint8_t> a(kBytes), b(kBytes, 3);
    VQEffectPorts p{&window, VQCRect(0, 0, kWidth, kHeight), &slate, VQCPoint(0, kHeight / 2)};
    TimeBesideReference(state, [&] { p.CopyPart(p.r); }, [&] { std::memcpy(a.data(), b.data(), kBytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_SlideStep)->UseManualTime();

void BM_Dissolve(benchmark::State& state) {
    BenchScreen& screen = TheScreen();
    VQCOffscreenPort fresh(kWidth, kHeight), old(kWidth, kHeight);
    Fill(fresh, 20);
    Fill(old, 130);
    VQCWindowPort window(screen.window, 0, 0);
    const VQCRect r(0, 0, kWidth, kHeight);
    std::vector<std::uint8_t> a(kBytes), b(kBytes, 3);
    TimeBesideReference(
        state,
        [&] {
            window.CopyFrom(&old, &r, &r, 0);
            VQCDissolver d;
            if (!d.Start(VQEffectPorts{&window, r, &fresh, VQCPoint(0, 0)})) state.SkipWithError("no dissolve");
            while (d.Pass()) d.CopyWorkTo(&window);
        },
        [&] {
            for (int i = 0; i < 10; ++i) std::memcpy(a.data(), b.data(), kBytes);
        });
}
BENCHMARK(BM_Dissolve)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("One slide step 640x460 (memcpy of its bytes)", "BM_SlideStep", 1.5);
    reporter.PrintPairRatio("A whole dissolve 640x460 (ten memcpys of the rectangle)", "BM_Dissolve", 3.0);
    benchmark::Shutdown();
    return 0;
}
