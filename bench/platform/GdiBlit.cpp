// Copying a 640x480 8-bit picture: BitBlt and WinGBitBlt between DIB sections and onto the
// screen, each beside memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/WinG.h"

namespace {

using namespace win;

// At one byte per pixel the picture is 307200 bytes. A width of 640 is a multiple of 4, so the DIB
// rows need no padding and memcpy moves exactly as many bytes as a full blit.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A memory DC with an 8-bit DIB section selected into it, both released on destruction. The pixels
// at bits belong to the bitmap and live as long as it does.
struct Section {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint8_t* bits = nullptr;

    Section() {
        // BITMAPINFO declares room for a single colour, so the block is sized by hand for the
        // header and all 256 entries.
        std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = kWidth;
        // A negative height makes the DIB top-down: bits[0] is the top left pixel and row y starts
        // at y * 640.
        info->bmiHeader.biHeight = -kHeight;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 8;
        auto* colours = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
        // Every Section gets this same table, so an index means the same colour in source and
        // destination.
        for (int i = 0; i < 256; ++i) colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0};
        dc = CreateCompatibleDC(nullptr);
        void* b = nullptr;
        bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &b, nullptr, 0);
        bits = static_cast<std::uint8_t*>(b);
        // The DC's former bitmap is kept because the destructor must select it back before the
        // section can be deleted.
        previous = SelectObject(dc, bitmap);
        // Adding the row number makes neighbouring rows differ: pixel 0 is 0, and pixel 640, just
        // below it, is 19841, which wraps to 129.
        for (int i = 0; i < kWidth * kHeight; ++i) bits[i] = static_cast<std::uint8_t>(i * 31 + i / kWidth);
    }
    ~Section() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

void BM_Memcpy(benchmark::State& state) {
    std::vector<std::uint8_t> a(kWidth * kHeight, 1), b(kWidth * kHeight);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_Memcpy)->Apply(RepeatForRatios);

void BM_BitBltBetweenSections(benchmark::State& state) {
    Section src, dst;
    for (auto _ : state) {
        BitBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_BitBltBetweenSections)->Apply(RepeatForRatios);

// A rectangle inside the picture: one row copy per line.
void BM_BitBltInnerRectangle(benchmark::State& state) {
    // Leaving 20 pixels on each side gives 600x440, or 264000 bytes a round. These rows do not
    // adjoin in memory, so they cannot move as one block.
    Section src, dst;
    for (auto _ : state) {
        BitBlt(dst.dc, 20, 20, kWidth - 40, kHeight - 40, src.dc, 20, 20, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (kWidth - 40) * (kHeight - 40));
}
BENCHMARK(BM_BitBltInnerRectangle)->Apply(RepeatForRatios);

void BM_WinGBitBltToScreen(benchmark::State& state) {
    Section src;
    // The DC of the whole screen, fetched once so that getting and releasing it stay outside the
    // timing.
    HDC screen = GetDC(nullptr);
    for (auto _ : state) {
        WinGBitBlt(screen, 0, 0, kWidth, kHeight, src.dc, 0, 0);
        benchmark::ClobberMemory();
    }
    ReleaseDC(nullptr, screen);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_WinGBitBltToScreen)->Apply(RepeatForRatios);

}  // namespace

// The ratios can only be printed after the run has filled the reporter. The inner rectangle gets
// none, as BM_Memcpy moves the full picture.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BitBlt between sections 640x480 (memcpy)", "BM_BitBltBetweenSections", "BM_Memcpy");
    reporter.PrintRatio("WinGBitBlt onto the screen 640x480 (memcpy)", "BM_WinGBitBltToScreen", "BM_Memcpy");
    benchmark::Shutdown();
    return 0;
}
