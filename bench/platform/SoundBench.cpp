// MS-ADPCM decoding throughput and the mixer's cost for four devices, each beside a memcpy of
// the same output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/Host.h"
#include "platform/sound/MsAdpcmDecoder.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"
#include "platform/sound/WaveOut.h"

using namespace win;

namespace {

// The fixed seed gives the same bytes in every run of the same benchmarks. The state carries on
// between calls, so two calls of AdpcmSecond return different codes.
std::uint32_t g_seed = 12345;
std::uint8_t NextByte() {
    g_seed = g_seed * 1103515245u + 12345u;
    // Taken from the middle of the state, since the low bits of such a generator repeat after
    // short periods.
    return static_cast<std::uint8_t>(g_seed >> 16);
}

// One second of 22050 Hz mono MS-ADPCM in 512-byte blocks with arbitrary codes.
std::vector<std::uint8_t> AdpcmSecond() {
    // 22 blocks of 1012 samples are 22264 samples, slightly more than one second at 22050 Hz.
    std::vector<std::uint8_t> data(22 * 512);
    for (std::size_t block = 0; block < 22; ++block) {
        std::uint8_t* b = data.data() + block * 512;
        // The first byte of a block picks its coefficient pair; the remainder by 7 stays within
        // the seven standard ones and uses them in turn.
        b[0] = static_cast<std::uint8_t>(block % 7);
        b[1] = 40;  // delta
        b[2] = 0;
        // Starts at 3, so the block's two opening samples are arbitrary too. They fill bytes 3 to
        // 6, and the other 505 bytes hold two codes each: 2 + 1010 = 1012 samples.
        for (std::size_t i = 3; i < 512; ++i) b[i] = NextByte();
    }
    return data;
}

sound::MsAdpcmDecoder StandardMonoDecoder() {
    return sound::MsAdpcmDecoder(1, 1012, {sound::kMsAdpcmStandardCoefs.begin(), sound::kMsAdpcmStandardCoefs.end()});
}

void BM_AdpcmDecode(benchmark::State& state) {
    const auto data = AdpcmSecond();
    const auto decoder = StandardMonoDecoder();
    std::vector<std::int16_t> out;
    // Reserved for the whole output, and clear keeps the capacity, so the loop times decoding and
    // not memory allocation.
    out.reserve(22 * 1012);
    for (auto _ : state) {
        out.clear();
        decoder.DecodeStream(data.data(), data.size(), 512, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 22 * 1012 * 2);
}
BENCHMARK(BM_AdpcmDecode);

void BM_MemcpyAdpcmOutput(benchmark::State& state) {
    std::vector<std::int16_t> from(22 * 1012, 7), to(22 * 1012);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * 22 * 1012 * 2);
}
BENCHMARK(BM_MemcpyAdpcmOutput);

// A host without a real clock or sound device: time stands at 0, waits return at once and
// StartAudio reports success without starting anything. The benchmark's own loop does the pulling.
class PullHost final : public Host {
public:
    const char* Name() const override { return "bench"; }
    std::uint32_t NowMs() override { return 0; }
    void Poll() override {}
    void WaitUntil(std::optional<std::uint32_t>) override {}
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override { return 1; }
    bool StartAudio(const AudioSpec&) override { return true; }
    bool PullsAudioInRealTime() const override { return true; }
};

WAVEFORMATEX Pcm(int channels, std::uint32_t rate, int bits) {
    WAVEFORMATEX f{};
    f.wFormatTag = WAVE_FORMAT_PCM;
    f.nChannels = static_cast<WORD>(channels);
    f.nSamplesPerSec = rate;
    f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    // Needs nBlockAlign from the line above: 44100 Hz, 2 channels and 16 bits give 4 bytes a frame
    // and 176400 a second.
    f.nAvgBytesPerSec = rate * f.nBlockAlign;
    f.wBitsPerSample = static_cast<WORD>(bits);
    return f;
}

// The device works on header and bytes in place after waveOutWrite, so a Feed must not move while
// it plays. That is why feeds holds pointers: growing the vector then leaves the Feed objects
// where they are.
struct Feed {
    HWAVEOUT device = nullptr;
    std::vector<char> bytes;
    WAVEHDR header{};
};

constexpr std::size_t kPullFrames = 1024;

void BM_Mixer4Devices(benchmark::State& state) {
    SetHost(std::make_unique<PullHost>());
    sound::ResetSound();
    // Completion messages are dropped; the loop below looks at WHDR_DONE itself.
    sound::SetCompletionPoster([](HWND, UINT, WPARAM, LPARAM) {});

    // The average rate follows from the block sizes: 22050 * 512 / 1012 is 11155 bytes a second,
    // rounded down.
    const ADPCMWAVEFORMAT adpcm = sound::MsAdpcmFormat(1, 22050, 11155, 512, 1012);
    const WAVEFORMATEX formats[3] = {Pcm(1, 22050, 16), Pcm(2, 11025, 8), Pcm(2, 44100, 16)};
    std::vector<std::unique_ptr<Feed>> feeds;
    for (int i = 0; i < 4; ++i) {
        auto feed = std::make_unique<Feed>();
        const WAVEFORMATEX* format = i < 3 ? &formats[i] : &adpcm.wfx;
        waveOutOpen(&feed->device, WAVE_MAPPER, format, 0, 0, CALLBACK_NULL);
        if (i < 3) {
            feed->bytes.resize(static_cast<std::size_t>(format->nAvgBytesPerSec) * 10);  // 10 s
            for (auto& b : feed->bytes) b = static_cast<char>(NextByte());
        } else {
            for (int s = 0; s < 10; ++s) {
                const auto second = AdpcmSecond();
                feed->bytes.insert(feed->bytes.end(), second.begin(), second.end());
            }
        }
        // Set only once bytes is complete, because the inserts above may move its storage.
        feed->header.lpData = feed->bytes.data();
        feed->header.dwBufferLength = static_cast<DWORD>(feed->bytes.size());
        waveOutPrepareHeader(feed->device, &feed->header, sizeof(WAVEHDR));
        waveOutWrite(feed->device, &feed->header, sizeof(WAVEHDR));
        feeds.push_back(std::move(feed));
    }
    std::vector<std::int16_t> out(kPullFrames * 2);
    for (auto _ : state) {
        sound::MixerPull(out.data(), kPullFrames);
        benchmark::DoNotOptimize(out.data());
        for (auto& feed : feeds) {
            // A finished buffer is queued again with the clock stopped, so all four devices keep
            // playing however many rounds are run.
            if (feed->header.dwFlags & WHDR_DONE) {
                state.PauseTiming();
                waveOutWrite(feed->device, &feed->header, sizeof(WAVEHDR));
                state.ResumeTiming();
            }
        }
    }
    // One pull yields 1024 frames of two 16-bit samples, 4096 bytes, the same amount
    // BM_MemcpyMixerOutput copies.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPullFrames * 2 * 2);
    // Comes before feeds goes out of scope, as the devices may still have the headers and bytes
    // queued.
    sound::ResetSound();
    SetHost(nullptr);
}
BENCHMARK(BM_Mixer4Devices);

void BM_MemcpyMixerOutput(benchmark::State& state) {
    std::vector<std::int16_t> from(kPullFrames * 2, 3), to(kPullFrames * 2);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 2);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kPullFrames * 2 * 2);
}
BENCHMARK(BM_MemcpyMixerOutput);

}  // namespace

BENCHMARK_MAIN();
