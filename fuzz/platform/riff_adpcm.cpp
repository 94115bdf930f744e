// RIFF WAVE reading and sound decoding over arbitrary bytes: the chunk walk a wave player does
// (form, then each sub-chunk), the format check, PCM and MS-ADPCM conversion, a device write,
// and the MS-ADPCM block decoder on raw blocks.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Host.h"
#include "platform/sound/Mmio.h"
#include "platform/sound/MsAdpcmDecoder.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveFormat.h"
#include "platform/sound/WaveOut.h"

using namespace win;

namespace {

// Bounds what a chunk header can make the walk allocate: cksize is 32 bits taken from the input,
// so without this cap of 1048576 bytes a short file could ask for almost 4 GB.
constexpr LONG kMaxChunk = 1 << 20;

// An output that the mixer feeds on a clock that never moves.
class SilentHost final : public Host {
public:
    const char* Name() const override { return "fuzz"; }
    std::uint32_t NowMs() override { return 0; }
    void Poll() override {}
    void WaitUntil(std::optional<std::uint32_t>) override {}
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override { return 1; }
    bool StartAudio(const AudioSpec&) override { return true; }
};

// The format bytes are parsed again so that the cast to WAVEFORMATEX is reached only with bytes
// Parse accepted. The wave header borrows the storage of data, which must stay unresized until the
// device is closed.
void PlayBriefly(const std::vector<std::uint8_t>& format, std::vector<std::uint8_t>& data) {
    sound::WaveFormatInfo info;
    if (sound::WaveFormatInfo::Parse(format.data(), format.size(), info) != MMSYSERR_NOERROR) return;
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, reinterpret_cast<const WAVEFORMATEX*>(format.data()), 0, 0,
                    CALLBACK_NULL) != MMSYSERR_NOERROR) {
        return;
    }
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(data.data());
    header.dwBufferLength = static_cast<DWORD>(data.size());
    waveOutPrepareHeader(device, &header, sizeof(header));
    waveOutWrite(device, &header, sizeof(header));
    std::vector<std::int16_t> out(2 * 512);
    // SilentHost starts no audio callback, so the mixer is pulled by hand. The buffer has two
    // samples for each of the 512 frames, 1024 in all.
    sound::MixerPull(out.data(), 512);
    // Reset hands back a buffer that is still queued; unpreparing or closing while it is queued
    // would fail with WAVERR_STILLPLAYING.
    waveOutReset(device);
    waveOutUnprepareHeader(device, &header, sizeof(header));
    waveOutClose(device);
}

void WalkRiff(std::vector<std::uint8_t>& bytes) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<HPSTR>(bytes.data());
    info.cchBuffer = static_cast<LONG>(bytes.size());
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
    if (!mmio) return;
    MMCKINFO riff{};
    // MMIO_FINDRIFF searches for a RIFF chunk of this form type, so it is set before the descent.
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> data;
    if (mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR) {
        MMCKINFO chunk{};
        for (int guard = 0; guard < 64 && mmioDescend(mmio, &chunk, &riff, 0) == MMSYSERR_NOERROR; ++guard) {
            // The minimum is taken while still unsigned: a cksize of 0xFFFFFFFF becomes 1048576,
            // where casting first would give -1.
            const LONG size = static_cast<LONG>(std::min<DWORD>(chunk.cksize, kMaxChunk));
            std::vector<std::uint8_t>* target = nullptr;
            if (chunk.ckid == mmioFOURCC('f', 'm', 't', ' ') && format.empty()) target = &format;
            if (chunk.ckid == mmioFOURCC('d', 'a', 't', 'a') && data.empty()) target = &data;
            if (target) {
                target->resize(static_cast<std::size_t>(size));
                const LONG got = mmioRead(mmio, reinterpret_cast<HPSTR>(target->data()), size);
                // A failed read returns -1 and a truncated chunk gives fewer bytes than it claims,
                // so the vector shrinks to what arrived: 100 claimed with 10 left ends as 10.
                target->resize(static_cast<std::size_t>(std::max<LONG>(got, 0)));
            }
            // Ascending seeks to the chunk's end however little was read, so skipped and capped
            // chunks still leave the next descent at a header.
            if (mmioAscend(mmio, &chunk, 0) != MMSYSERR_NOERROR) break;
        }
    }
    mmioClose(mmio, 0);

    sound::WaveFormatInfo parsed;
    if (sound::WaveFormatInfo::Parse(format.data(), format.size(), parsed) == MMSYSERR_NOERROR) {
        std::vector<std::int16_t> samples;
        parsed.Decode(data.data(), data.size(), samples);
        PlayBriefly(format, data);
    }
}

void DecodeRawBlocks(const std::uint8_t* input, std::size_t size) {
    if (size < 4) return;
    const int channels = 1 + (input[0] & 1);
    const std::uint32_t samplesPerBlock = 2 + static_cast<std::uint32_t>(input[1] | (input[2] << 8)) % 2048;
    // Ranges from 1 to 1021, so the block size is never zero but can be shorter than a block
    // header.
    const std::size_t blockAlign = 1 + input[3] * 4;
    std::vector<sound::AdpcmCoefPair> coefs(sound::kMsAdpcmStandardCoefs.begin(), sound::kMsAdpcmStandardCoefs.end());
    sound::MsAdpcmDecoder decoder(channels, samplesPerBlock, coefs);
    std::vector<std::uint8_t> body(input + 4, input + size);  // exact size
    std::vector<std::int16_t> out;
    decoder.DecodeStream(body.data(), body.size(), blockAlign, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!HasHost()) SetHost(std::make_unique<SilentHost>());
    std::vector<std::uint8_t> bytes(data, data + size);  // exact size, so overreads are caught
    WalkRiff(bytes);
    // The same bytes now serve as decoder settings: an input starting with RIFF gives one channel,
    // 1611 samples per block and a block size of 281.
    DecodeRawBlocks(data, size);
    return 0;
}
