// Decoding a 640x480 8-bit GIF with our reader beside giflib's DGifSlurp of the same file, and
// a 640x480 palette PNG with our loader beside a plain libpng read to indices. Both sides read
// the file from disk each time, ours and the reference in the same iterations; the ratios of the
// best times are printed at the end.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"

namespace {

// One generated picture is written as a GIF and as a PNG when the first benchmark asks for
// TheFiles, and both files are removed at exit. Each benchmark then gives TimeBesideReference two
// decoders of the same path, ours first, and each decoder opens, decodes and closes the file and
// reports whether it succeeded. The reporter later finds the pair ratios by benchmark function
// name, so the names in main must match.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// A picture-like image: smooth areas, edges and a noisy strip, in 256 indices.
std::vector<std::uint8_t> MakeIndices() {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(kWidth) * kHeight);
    // A fixed seed makes the noise, and so the files, the same in every run.
    std::uint32_t state = 7;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t v;
            if (y < kHeight / 3) {
                // Slow diagonal steps with values from 10 to 73; at x = 639, y = 159 the sum 79 +
                // 9 wraps to 24 and gives 34.
                v = static_cast<std::uint8_t>((x / 8 + y / 16) % 64 + 10);
            } else if (y < 2 * kHeight / 3) {
                // Rings around the centre, from 20 to 219. At x = 0, y = 240 the squared distance
                // 102400 gives 256, which wraps to 56 and becomes 76.
                v = static_cast<std::uint8_t>(((x - 320) * (x - 320) + (y - 240) * (y - 240)) / 400 % 200 + 20);
            } else {
                state = state * 1103515245u + 12345u;
                // A ramp in steps of four pixels plus noise of 0 to 7, from 10 to 245. None of the
                // three bands uses the ten indices at either end.
                v = static_cast<std::uint8_t>(((x / 4) * 3 + ((state >> 16) & 7)) % 236 + 10);
            }
            out[static_cast<std::size_t>(y) * kWidth + x] = v;
        }
    return out;
}

// The process id keeps two runs at the same time from overwriting each other's files.
std::string TempName(const char* ext) { return "/tmp/qz32-bench-" + std::to_string(::getpid()) + ext; }

void WriteGif(const std::string& path, const std::vector<std::uint8_t>& pixels) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    GifColorType colours[256];
    // The green value wraps at 256: entry 100 gets 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i * 3), static_cast<GifByteType>(255 - i)};
    // giflib copies the colours into the map and the map into the file's screen description, so
    // this map remains ours and is freed at the end.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
    // No colour map of its own, so the image uses the screen's map.
    EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
    for (int y = 0; y < kHeight; ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(&pixels[static_cast<std::size_t>(y) * kWidth]), kWidth);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
}

void WritePng(const std::string& path, const std::vector<std::uint8_t>& pixels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    // An 8-bit palette image without interlacing, so each row handed over below is simply kWidth
    // index bytes.
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i) colours[i] = {static_cast<png_byte>(i), static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i)};
    // The palette has to be set before png_write_info, which writes the chunks that come ahead of
    // the pixels.
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y) png_write_row(png, &pixels[static_cast<std::size_t>(y) * kWidth]);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
}

// The two names are set by the member initialisers, so they are ready when the constructor body
// writes the files. The host and the DC pool are set up here too, ahead of any decoding.
struct Files {
    std::string gif = TempName(".gif");
    std::string png = TempName(".png");
    Files() {
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        win::SetHost(std::make_unique<win::HeadlessHost>(options));
        VQCDCPool::Init(4);
        const std::vector<std::uint8_t> pixels = MakeIndices();
        WriteGif(gif, pixels);
        WritePng(png, pixels);
    }
    ~Files() {
        std::remove(gif.c_str());
        std::remove(png.c_str());
    }
};

// Both benchmarks call this before their timed loop, so making the files is not measured.
Files& TheFiles() {
    static Files files;
    return files;
}

bool DecodeGifOurs(const std::string& path) {
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
    std::int16_t status = 0;
    VQCDib dib = ReadGifFile(file, path.c_str(), &status, 0);
    win::_lclose(file);
    benchmark::DoNotOptimize(dib.GetBitsPointer());
    // Taken before the bitmap is deleted. Success is judged by the DIB alone; the status value is
    // not looked at.
    const bool ok = !dib.IsNull();
    // Deletes the bitmap on each pass, so its creation and its release both belong to our side's
    // time.
    win::DeleteObject(dib.GetHandle());
    return ok;
}

bool DecodeGifGiflib(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    // DGifSlurp decodes the whole file into SavedImages, which DGifCloseFile frees again. The null
    // test comes first because a failed open returns null.
    const bool ok = gif && DGifSlurp(gif) == GIF_OK;
    if (ok) benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
    if (gif) DGifCloseFile(gif, &error);
    return ok;
}

bool DecodePngOurs(const std::string& path) {
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
    VQCDib dib;
    // Here success is the return code 0, unlike the GIF side.
    const bool ok = ReadPngFile(file, path.c_str(), dib) == 0;
    win::_lclose(file);
    benchmark::DoNotOptimize(dib.GetBitsPointer());
    win::DeleteObject(dib.GetHandle());
    return ok;
}

// A plain libpng read of the indices into rows of the caller's.
bool DecodePngLibpng(const std::string& path, std::vector<png_bytep>& rows) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_read_info(png, info);
    // No transformations are requested, so the indices arrive as stored, one byte per pixel, and a
    // row of kWidth bytes is enough.
    png_read_update_info(png, info);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    benchmark::DoNotOptimize(rows[0]);
    return true;
}

void BM_GifBesideGiflib(benchmark::State& state) {
    const std::string& path = TheFiles().gif;
    TimeBesideReference(
        state, [&] { if (!DecodeGifOurs(path)) state.SkipWithError("GIF not decoded"); },
        [&] { if (!DecodeGifGiflib(path)) state.SkipWithError("giflib failed"); });
}
BENCHMARK(BM_GifBesideGiflib)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_PngBesideLibpng(benchmark::State& state) {
    const std::string& path = TheFiles().png;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    std::vector<png_bytep> rows(kHeight);
    // The row pointers lead into pixels, which must not be resized while they are in use. The
    // memory is allocated once, outside the timing, whereas our loader produces a new DIB on every
    // pass.
    for (int y = 0; y < kHeight; ++y) rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(y) * kWidth];
    TimeBesideReference(
        state, [&] { if (!DecodePngOurs(path)) state.SkipWithError("PNG not decoded"); },
        [&] { if (!DecodePngLibpng(path, rows)) state.SkipWithError("libpng failed"); });
}
BENCHMARK(BM_PngBesideLibpng)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("GIF 640x480 (giflib DGifSlurp)", "BM_GifBesideGiflib");
    // The goal of 1.05 allows our loader five percent more time than libpng. The GIF pair has no
    // goal, so just its ratio is printed.
    reporter.PrintPairRatio("PNG 640x480 palette (plain libpng read)", "BM_PngBesideLibpng", 1.05);
    benchmark::Shutdown();
    return 0;
}
