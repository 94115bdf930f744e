// One wave-out completion of a streamed MS-ADPCM sound (unprepare, read 400 ms, prepare,
// write) beside _lread of the same bytes plus memcpy; and one completion of a playing
// animation (queue Dump and Play, next block loaded, a 320x240 frame decoded and drawn) beside
// Rle8Expand plus CopyRows of the same picture. Only the completion is timed: the virtual clock
// and the mixer are moved between iterations. The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchPictures.h"
#include "bench/RatioReporter.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQPixelRoutines.h"
#include "media/VQCWaveQueue.h"
#include "media/VQCWaveStream.h"
#include "media/VQPics.h"
#include "platform/core/HostSettings.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Gdi.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"
#include "tools/aniwriter/AniWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The stored frames, the drawing surface and the reference picture share these dimensions, which
// keeps both sides of the animation ratio at 320 * 240 = 76800 pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// A headless layer with drive C: in a folder of its own, a callback window, a palette and DCs.
class Layer {
public:
    // Construction happens on first use and once per process, because the constructor replaces
    // process-wide state: the host, the settings, the drive table and the completion poster.
    static Layer& Get() {
        static Layer layer;
        return layer;
    }
    win::HeadlessHost& Host() { return *m_Host; }
    win::HWND Window() const { return m_Window; }
    win::HPALETTE Palette() const { return m_Palette; }
    // The temporary stream closes at the end of its statement, so the file is flushed before the
    // path is returned. The name long.wav is written into the layer's folder and comes back as
    // C:\long.wav, since that folder is the root of drive C:.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(m_Dir + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return "C:\\" + name;
    }
    // Moves the clock to the mixer's next deadline, which finishes the next buffer.
    void NextCompletion() {
        auto& mixer = win::sound::SoundMixer::Instance();
        const auto now = m_Host->NowMs();
        const auto deadline = mixer.NextDeadline(now);
        // With no deadline pending the clock stays where it is and no completion is produced.
        if (!deadline) return;
        // The host takes a step and the mixer an absolute time. At 1000 ms with a deadline of
        // 1400, the host advances by 400 and the mixer is then told 1400, so both agree on the
        // time when the buffer finishes.
        m_Host->Advance(*deadline - now);
        mixer.Advance(*deadline);
    }
    // The lParam of each finished buffer, oldest first. The completion poster appends; the
    // benchmarks take from the front and clear the list when they start or restart a sound.
    std::vector<win::LPARAM> done;

private:
    Layer() {
        // The process id in the folder name keeps two simultaneous runs from overwriting each
        // other's files.
        m_Dir = (std::filesystem::temp_directory_path() / ("qz32-bench-media-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(m_Dir);
        win::HostSettings settings;
        settings.home = m_Dir;
        settings.systemIni = m_Dir + "/win.ini";
        win::SetHostSettings(settings);
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        auto host = std::make_unique<win::HeadlessHost>(options);
        // The plain pointer has to be taken before ownership moves to SetHost, because the
        // unique_ptr is null afterwards.
        m_Host = host.get();
        win::SetHost(std::move(host));
        win::Volume c;
        c.letter = 'C';
        c.type = 3;
        c.root = m_Dir;
        win::VolumeTable::Get().SetVolumes({c}, 'C');
        win::sound::SetCaptureLimit(0);
        // Completions go into the list instead of through a message loop, which lets a benchmark
        // call the completion handler itself inside its timed section. Wave messages other than
        // MM_WOM_DONE are dropped. Capturing this is valid because the layer is a static object.
        win::sound::SetCompletionPoster([this](win::HWND, win::UINT message, win::WPARAM, win::LPARAM lParam) {
            if (message == win::MM_WOM_DONE) done.push_back(lParam);
        });
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = win::DefWindowProcA;
        wc.lpszClassName = "MediaBench";
        win::RegisterClassA(&wc);
        // The window only supplies a handle to name as the callback target, so the default window
        // procedure is enough.
        m_Window = win::CreateWindowExA(0, "MediaBench", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // LOGPALETTE ends in a variable-length entry array, so the header and the 256 entries need
        // one contiguous block.
        std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + 256 * sizeof(win::PALETTEENTRY));
        auto* lp = reinterpret_cast<win::LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        // The entries are reached by byte offset, because indexing the declared array would run
        // past its nominal length.
        auto* entries = reinterpret_cast<win::PALETTEENTRY*>(block.data() + offsetof(win::LOGPALETTE, palPalEntry));
        // Entry i gets red i and green 255 - i, for example 10 and 245 for entry 10, so the 256
        // colours are distinct.
        for (int i = 0; i < 256; ++i)
            entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), static_cast<win::BYTE>(255 - i), 0, 0};
        m_Palette = win::CreatePalette(lp);
        // The hook holds its own copy of the handle and can be installed only once the palette
        // exists.
        VQGetFoundationHooks().CurrentPalette = [p = m_Palette] { return p; };
        VQCDCPool::Init(4);
    }

    std::string m_Dir;
    win::HeadlessHost* m_Host = nullptr;
    win::HWND m_Window = nullptr;
    win::HPALETTE m_Palette = nullptr;
};

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    // RIFF fields are little-endian, so the low byte goes first: 22050, which is 0x5622, is stored
    // as 22 56.
    v.push_back(static_cast<std::uint8_t>(x & 0xFF));
    v.push_back(static_cast<std::uint8_t>((x >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Ten minutes of MS-ADPCM noise at 22050 Hz mono in 512-byte blocks: every block has a valid
// header, the codes are arbitrary.
std::vector<std::uint8_t> AdpcmSound() {
    // A mono block of 512 bytes has a 7-byte header holding two samples and 505 bytes of two 4-bit
    // codes each: 2 + 1010 = 1012 samples. The byte rate follows as 22050 * 512 / 1012, rounded
    // down to 11155.
    const win::ADPCMWAVEFORMAT f = win::sound::MsAdpcmFormat(1, 22050, 11155, 512, 1012);
    // Integer division keeps whole blocks only: 13230000 / 1012 gives 13073 blocks, or 6693376
    // bytes of data.
    const std::uint32_t blocks = 22050 * 600 / 1012;
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(blocks) * 512);
    std::uint32_t seed = 1;
    for (std::uint32_t b = 0; b < blocks; ++b) {
        // The header starts with the predictor index, which must stay within the seven standard
        // coefficient pairs, 0 to 6. The step size and the two starting samples follow as 16-bit
        // values.
        data.push_back(static_cast<std::uint8_t>(b % 7));
        Put16(data, 16);
        Put16(data, 0);
        Put16(data, 0);
        for (int i = 7; i < 512; ++i) {
            // A fixed seed produces the same sound on every run. Unsigned arithmetic wraps by
            // definition, and the byte is taken from bit 16 upwards because the low bits of such a
            // generator repeat quickly.
            seed = seed * 1103515245u + 12345u;
            data.push_back(static_cast<std::uint8_t>(seed >> 16));
        }
    }
    // The four zero bytes after RIFF hold the place of the size, which is known only when the
    // chunks have been appended.
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    Put32(out, sizeof f);
    const auto* fb = reinterpret_cast<const std::uint8_t*>(&f);
    out.insert(out.end(), fb, fb + sizeof f);
    out.insert(out.end(), {'f', 'a', 'c', 't'});
    Put32(out, 4);
    // The fact chunk gives the length in samples, 13073 * 1012 = 13229876, which a reader cannot
    // take directly from the size of compressed data.
    Put32(out, blocks * 1012);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    // The data is a multiple of 512 bytes, so the chunk has an even length and needs no pad byte.
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    // The RIFF size leaves out the first eight bytes, the tag and the size field itself, and is
    // written low byte first at offsets 4 to 7.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
}

const std::string& AdpcmPath() {
    // The sound is generated and written on the first call only, and getting the layer first
    // ensures that drive C: exists. Both wave benchmarks then read the same file.
    static const std::string path = Layer::Get().Write("long.wav", AdpcmSound());
    return path;
}

void BM_WaveStreamCompletion(benchmark::State& state) {
    Layer& layer = Layer::Get();
    std::int16_t status = 0;
    VQCWaveStream* stream = WaveStreamOpen(AdpcmPath().c_str(), &status, 0, nullptr);
    if (stream == nullptr) {
        state.SkipWithError("cannot open the sound");
        return;
    }
    // Entries left by an earlier run would name buffers of a stream that is already closed, so
    // they are dropped before playing starts.
    layer.done.clear();
    WaveStreamPlay(stream, -1, -1, layer.Window(), &status);
    for (auto _ : state) {
        while (layer.done.empty()) layer.NextCompletion();
        const win::LPARAM header = layer.done.front();
        layer.done.erase(layer.done.begin());
        // Timing starts after the wait for a completion, so moving the virtual clock and mixing do
        // not count.
        const auto t0 = Clock::now();
        WaveStreamOnBufferDone(stream, header);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        // At the end of the data the sound is rewound and played again outside the timed part, so
        // the iteration count is not tied to its length. The list is cleared between the two, so
        // that old completions are not handed to the new playback.
        if (stream->m_BytesLeft == 0) {
            WaveStreamRewind(stream, 0);
            layer.done.clear();
            WaveStreamPlay(stream, -1, -1, layer.Window(), &status);
        }
    }
    WaveStreamClose(stream);
    layer.done.clear();
}
BENCHMARK(BM_WaveStreamCompletion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

void BM_LreadAndMemcpy(benchmark::State& state) {
    Layer::Get();
    win::OFSTRUCT of{};
    const win::HFILE file = win::OpenFile(AdpcmPath().c_str(), &of, win::OF_READ);
    std::vector<char> buffer(4096), copy(4096);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The 4096 bytes are eight ADPCM blocks. A short read at the end of the file sends the
        // next iteration back to the start; the iteration that meets the end still copies the full
        // buffer.
        if (win::_lread(file, buffer.data(), 4096) != 4096) win::_llseek(file, 0, SEEK_SET);
        std::memcpy(copy.data(), buffer.data(), buffer.size());
        benchmark::DoNotOptimize(copy.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    win::_lclose(file);
}
BENCHMARK(BM_LreadAndMemcpy)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

// ---- the animation ----

const std::string& AnimationPath() {
    static const std::string path = [] {
        aniwriter::AniFile ani;
        ani.a = 1;
        ani.b = 2;
        ani.format = aniwriter::PcmFormat(1, 11025, 8);
        // In unsigned 8-bit sound 0x80 is silence. At 11025 Hz a tenth of a second is 1102.5
        // samples, rounded up to 1103, so the two lead-in blocks last about 0.2 seconds.
        ani.leadIn = {std::vector<std::uint8_t>(1103, 0x80), std::vector<std::uint8_t>(1103, 0x80)};
        for (int i = 0; i < 400; ++i) {
            aniwriter::Frame f;
            f.right = kWidth;
            f.bottom = kHeight;
            // The picture argument runs through 16 values and changes from one frame to the next.
            // With about 0.1 seconds of sound each, the 400 frames play for some 40 seconds.
            f.pixels = BenchPicture(kWidth, kHeight, i % 16);
            f.sound = std::vector<std::uint8_t>(1103, static_cast<std::uint8_t>(0x80 + i % 8));
            ani.frames.push_back(std::move(f));
        }
        return Layer::Get().Write("anim.ani", ani.Build());
    }();
    return path;
}

void BM_AnimationCompletion(benchmark::State& state) {
    Layer& layer = Layer::Get();
    VQCOffscreenPort surface(kWidth, -kHeight);
    PICS* pics = nullptr;
    // Used both for the first start and for each restart. It captures pics by reference, so the
    // loop below sees the new animation, and it leaves pics null when opening fails.
    auto start = [&] {
        PICS_Close(pics);
        std::int16_t status = 0;
        pics = PICS_Open(AnimationPath().c_str(), layer.Window(), layer.Palette(), &status, 1, kPicsFromFile, 0, 0);
        if (pics != nullptr) PICS_Play(pics, &surface, nullptr, 0, 0, 0, 0, 0);
        // Completions posted while the old animation closes or the new one starts are discarded,
        // so the loop waits for one produced by moving the clock.
        layer.done.clear();
    };
    start();
    if (pics == nullptr) {
        state.SkipWithError("cannot open the animation");
        return;
    }
    for (auto _ : state) {
        while (layer.done.empty()) layer.NextCompletion();
        // The entry only signals that a buffer has finished; unlike the wave handler, PICS_Advance
        // is not given the header.
        layer.done.erase(layer.done.begin());
        const auto t0 = Clock::now();
        PICS_Advance(pics, &surface, 0, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        // Reopening after the last frame has been read happens once the iteration's time is
        // recorded, so its cost stays out of the result.
        if (pics->m_FramesRead >= pics->m_FrameCount) start();
    }
    PICS_Close(pics);
}
BENCHMARK(BM_AnimationCompletion)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

void BM_Rle8ExpandAndCopyRows(benchmark::State& state) {
    // Building and encoding the picture happen before the loop. One fixed picture is decoded over
    // and over here, while the animation moves through its variants.
    const auto picture = BenchPicture(kWidth, kHeight, 3);
    const auto rle = EncodeBenchRle8(picture, kWidth, kHeight);
    win::BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = kWidth;
    h.biHeight = kHeight;
    h.biPlanes = 1;
    h.biBitCount = 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(kWidth) * kHeight), target(bits.size());
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Rle8Expand(&h, bits.data(), rle.data(), static_cast<std::int32_t>(bits.size()), 0,
                   static_cast<std::int32_t>(rle.size()));
        // The copy reads what the line above decoded, so keeping the target alive keeps both steps
        // from being optimized away.
        CopyRows(target.data(), kWidth, bits.data(), kWidth, kWidth, kHeight, 1);
        benchmark::DoNotOptimize(target.data());
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
}
BENCHMARK(BM_Rle8ExpandAndCopyRows)->UseManualTime()->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These two names are separate benchmarks run one after the other, not a routine and its
    // reference inside the same iterations.
    reporter.PrintRatio("Wave stream completion (_lread + memcpy of 400 ms)", "BM_WaveStreamCompletion",
                        "BM_LreadAndMemcpy", 2.0);
    reporter.PrintRatio("Animation completion 320x240 (Rle8Expand + CopyRows)", "BM_AnimationCompletion",
                        "BM_Rle8ExpandAndCopyRows", 1.5);
    benchmark::Shutdown();
    return 0;
}
