// The inner loops on a 640x480 picture: the transparent-key row copy and RLE8 and frame-RLE
// decoding, each beside memcpy of the same bytes; the copies' ratios to memcpy are printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/BenchPictures.h"
#include "graphics/VQPixelRoutines.h"

namespace {

// 640 divides by four, so DIB rows aligned to four bytes need no padding, and a decoded picture
// can be compared byte for byte with the packed one of 640 * 480 = 307200 bytes.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight;

std::vector<std::uint8_t> Picture() { return BenchPicture(kWidth, kHeight, 0); }
std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint8_t>& p) { return EncodeBenchRle8(p, kWidth, kHeight); }

// Frame RLE of the picture: repeats of 2 or more, literals of up to 127.
std::vector<std::uint8_t> EncodeFrame(const std::vector<std::uint8_t>& p) {
    // Output is a chain of packets: a count of 2 to 127 and the byte to repeat, or 0x80 plus a
    // count and that many literal bytes. The bytes 5 5 5 7 8 8 become 03 05, 81 07, 02 08. An
    // empty picture gives an empty stream.
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < p.size()) {
        // The cap of 127 keeps the top bit of the count clear, since that bit marks a literal
        // packet. A run of 300 equal bytes is split into 127, 127 and 46.
        std::size_t run = 1;
        while (i + run < p.size() && run < 127 && p[i + run] == p[i]) ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(p[i]);
            i += run;
            continue;
        }
        // Literals stop in front of a byte that equals its successor, so the pair opens the next
        // repeat packet. The picture's last byte has no successor and is taken as a literal.
        std::size_t lit = 0;
        while (i + lit < p.size() && lit < 127 && !(i + lit + 1 < p.size() && p[i + lit] == p[i + lit + 1])) ++lit;
        if (lit == 0) lit = 1;
        // The count is at most 127, so setting the top bit loses nothing; a full literal packet
        // starts with 0xFF.
        out.push_back(static_cast<std::uint8_t>(0x80 | lit));
        out.insert(out.end(), p.begin() + static_cast<std::ptrdiff_t>(i), p.begin() + static_cast<std::ptrdiff_t>(i + lit));
        i += lit;
    }
    return out;
}

void BM_Memcpy640x480(benchmark::State& state) {
    const auto src = Picture();
    std::vector<std::uint8_t> dst(kBytes);
    for (auto _ : state) {
        std::memcpy(dst.data(), src.data(), kBytes);
        // The pointer is made to escape and memory is declared observed, so the compiler has to
        // perform the copy although nothing here reads the result.
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_Memcpy640x480)->Apply(RepeatForRatios);

// The copies each run beside memcpy of the same bytes between the same buffers.
void BM_CopyRows640x480(benchmark::State& state) {
    const auto src = Picture();
    std::vector<std::uint8_t> dst(kBytes);
    // The first callable is the routine being measured and the second its reference. They share
    // both buffers, so neither gains from a different alignment or page layout.
    TimeBesideReference(
        state, [&] { CopyRows(dst.data(), kWidth, src.data(), kWidth, kWidth, kHeight, 1); },
        [&] { std::memcpy(dst.data(), src.data(), kBytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_CopyRows640x480)->UseManualTime();

void BM_CopyRowsTransparent640x480(benchmark::State& state) {
    const auto src = Picture();
    // The starting value of 1 lasts only until the memcpy reference has run once; after that the
    // destination already holds the picture's own bytes.
    std::vector<std::uint8_t> dst(kBytes, 1);
    TimeBesideReference(
        state, [&] { CopyRowsTransparent(dst.data(), kWidth, src.data(), kWidth, kWidth, kHeight, 0, 200); },
        [&] { std::memcpy(dst.data(), src.data(), kBytes); });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_CopyRowsTransparent640x480)->UseManualTime();

void BM_Rle8Expand640x480(benchmark::State& state) {
    const auto picture = Picture();
    const auto rle = EncodeRle8(picture);
    win::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = kWidth;
    h.biHeight = kHeight;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = win::BI_RLE8;
    std::vector<std::uint8_t> dst(kBytes);
    // One untimed decode is compared with the source picture first. A failed or differing decode
    // skips the benchmark before its loop, so no speed is reported for wrong output.
    if (!Rle8Expand(&h, dst.data(), rle.data(), static_cast<std::int32_t>(kBytes), 1,
                    static_cast<std::int32_t>(rle.size())) ||
        dst != picture) {
        state.SkipWithError("RLE8 round trip differs");
        return;
    }
    for (auto _ : state) {
        Rle8Expand(&h, dst.data(), rle.data(), static_cast<std::int32_t>(kBytes), 1, static_cast<std::int32_t>(rle.size()));
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    // Throughput counts decoded bytes, not the RLE bytes read, which makes it comparable with the
    // memcpy figure.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
    state.counters["compressed"] = static_cast<double>(rle.size());
}
BENCHMARK(BM_Rle8Expand640x480)->Apply(RepeatForRatios);

void BM_RleDecodeFrame640x480(benchmark::State& state) {
    const auto picture = Picture();
    const auto rle = EncodeFrame(picture);
    std::vector<std::uint8_t> dst(kBytes);
    // The encoder above and the decoder must agree on the packet layout; a change to one of them
    // alone ends here.
    if (!RleDecode(rle.data(), static_cast<std::int32_t>(rle.size()), static_cast<std::int32_t>(kBytes), dst.data()) ||
        dst != picture) {
        state.SkipWithError("frame RLE round trip differs");
        return;
    }
    for (auto _ : state) {
        RleDecode(rle.data(), static_cast<std::int32_t>(rle.size()), static_cast<std::int32_t>(kBytes), dst.data());
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_RleDecodeFrame640x480)->Apply(RepeatForRatios);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Results have to be collected before the ratios are printed. The printing calls find them by
    // name, so renaming a benchmark function means changing its string below as well.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("Row copy 640x480 (memcpy)", "BM_CopyRows640x480");
    reporter.PrintPairRatio("Transparent-key row copy 640x480 (memcpy)", "BM_CopyRowsTransparent640x480", 1.5);
    benchmark::Shutdown();
    return 0;
}
