/*
 * Turns a caller's wave format into a checked WaveFormatInfo, then uses it to count and convert
 * buffer data. Parse reads the fields from raw bytes and fills its output just on success;
 * FrameCount and Decode rely on the limits it enforces. PCM is converted here, while ADPCM goes to
 * MsAdpcmDecoder. Decoded samples are appended to the caller's vector as interleaved 16-bit
 * values.
 */
#include "platform/sound/WaveFormat.h"

#include <cstdint>

namespace win::sound {
namespace {

// Assembling the value from bytes needs no alignment and does not depend on the machine's byte
// order.
WORD ReadLe16(const std::uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
DWORD ReadLe32(const std::uint8_t* p) { return ReadLe16(p) | (static_cast<DWORD>(ReadLe16(p + 2)) << 16); }

}  // namespace

// Fills in a description without checking it; inconsistent block values are caught when Parse
// reads the result.
ADPCMWAVEFORMAT MsAdpcmFormat(int channels, DWORD rate, DWORD avgBytesPerSec, WORD blockAlign, WORD samplesPerBlock) {
    ADPCMWAVEFORMAT f{};
    f.wfx.wFormatTag = WAVE_FORMAT_ADPCM;
    f.wfx.nChannels = static_cast<WORD>(channels);
    f.wfx.nSamplesPerSec = rate;
    f.wfx.nAvgBytesPerSec = avgBytesPerSec;
    f.wfx.nBlockAlign = blockAlign;
    f.wfx.wBitsPerSample = 4;
    // The extra bytes after WAVEFORMATEX: two 2-byte counts plus seven 4-byte pairs, 4 + 28 = 32.
    f.wfx.cbSize = 32;
    f.wSamplesPerBlock = samplesPerBlock;
    f.wNumCoef = 7;
    for (std::size_t i = 0; i < kMsAdpcmStandardCoefs.size(); ++i) {
        f.aCoef[i].iCoef1 = kMsAdpcmStandardCoefs[i].coef1;
        f.aCoef[i].iCoef2 = kMsAdpcmStandardCoefs[i].coef2;
    }
    return f;
}

MMRESULT WaveFormatInfo::Parse(const WAVEFORMATEX* format, WaveFormatInfo& out) {
    // No length is known here, so the size checks cannot fail; the caller must supply as much
    // memory as the format's own fields claim.
    return Parse(format, SIZE_MAX, out);
}

MMRESULT WaveFormatInfo::Parse(const void* format, std::size_t available, WaveFormatInfo& out) {
    if (!format) return MMSYSERR_INVALPARAM;
    if (available < sizeof(PCMWAVEFORMAT)) return WAVERR_BADFORMAT;
    // Only the PCMWAVEFORMAT part is certain to exist; read it byte-wise.
    const auto* bytes = static_cast<const std::uint8_t*>(format);
    WaveFormatInfo info;
    info.tag = ReadLe16(bytes);
    info.channels = ReadLe16(bytes + 2);
    info.rate = ReadLe32(bytes + 4);
    info.avgBytesPerSec = ReadLe32(bytes + 8);
    info.blockAlign = ReadLe16(bytes + 12);
    info.bitsPerSample = ReadLe16(bytes + 14);
    if (info.channels < 1 || info.channels > 2) return WAVERR_BADFORMAT;
    if (info.rate == 0 || info.rate > kMaxRate) return WAVERR_BADFORMAT;
    if (info.avgBytesPerSec == 0 || info.blockAlign == 0) return WAVERR_BADFORMAT;

    if (info.tag == WAVE_FORMAT_PCM) {
        if (info.bitsPerSample != 8 && info.bitsPerSample != 16) return WAVERR_BADFORMAT;
        const std::uint32_t frameBytes = static_cast<std::uint32_t>(info.channels * info.bitsPerSample / 8);
        if (info.blockAlign != frameBytes) return WAVERR_BADFORMAT;
        // Multiplied in 64 bits so that a large rate cannot wrap around to a matching value.
        if (static_cast<std::uint64_t>(info.rate) * frameBytes != info.avgBytesPerSec) return WAVERR_BADFORMAT;
        out = std::move(info);
        return MMSYSERR_NOERROR;
    }
    if (info.tag != WAVE_FORMAT_ADPCM) return WAVERR_BADFORMAT;

    if (info.bitsPerSample != 4) return WAVERR_BADFORMAT;
    if (available < sizeof(WAVEFORMATEX)) return WAVERR_BADFORMAT;
    const std::size_t extra = ReadLe16(bytes + 16);
    // The size check above keeps this subtraction from wrapping.
    if (extra < 4 || extra > available - sizeof(WAVEFORMATEX)) return WAVERR_BADFORMAT;
    const std::uint8_t* ext = bytes + sizeof(WAVEFORMATEX);
    info.samplesPerBlock = ReadLe16(ext);
    const WORD numCoef = ReadLe16(ext + 2);
    if (numCoef == 0 || numCoef > kMaxCoefs) return WAVERR_BADFORMAT;
    // The coefficient table must lie wholly inside the extra bytes before the loop below reads it.
    if (extra < 4 + static_cast<std::size_t>(numCoef) * 4) return WAVERR_BADFORMAT;
    const std::size_t header = MsAdpcmDecoder::kHeaderBytesPerChannel * static_cast<std::size_t>(info.channels);
    if (info.blockAlign < header) return WAVERR_BADFORMAT;
    // A block's header holds two samples per channel and each later byte two codes. A mono block
    // of 512 bytes holds 2 + 505 * 2 = 1012.
    const std::size_t capacity = 2 + (info.blockAlign - header) * 2 / static_cast<std::size_t>(info.channels);
    if (info.samplesPerBlock < 2 || info.samplesPerBlock > capacity) return WAVERR_BADFORMAT;
    info.coefs.resize(numCoef);
    for (WORD i = 0; i < numCoef; ++i) {
        info.coefs[i].coef1 = static_cast<std::int16_t>(ReadLe16(ext + 4 + 4 * i));
        info.coefs[i].coef2 = static_cast<std::int16_t>(ReadLe16(ext + 6 + 4 * i));
    }
    out = std::move(info);
    return MMSYSERR_NOERROR;
}

std::uint32_t WaveFormatInfo::FrameCount(std::size_t bytes) const {
    if (blockAlign == 0) return 0;
    if (tag != WAVE_FORMAT_ADPCM) return static_cast<std::uint32_t>(bytes / blockAlign);
    const std::size_t blocks = bytes / blockAlign;
    const std::size_t full = MsAdpcmDecoder::FramesInBlock(channels, samplesPerBlock, blockAlign);
    // A short last block adds the frames it can hold, or none if it cannot hold its header.
    return static_cast<std::uint32_t>(blocks * full +
                                      MsAdpcmDecoder::FramesInBlock(channels, samplesPerBlock, bytes % blockAlign));
}

void WaveFormatInfo::Decode(const std::uint8_t* data, std::size_t bytes, std::vector<std::int16_t>& out) const {
    if (!data || bytes == 0 || blockAlign == 0) return;
    if (tag == WAVE_FORMAT_ADPCM) {
        MsAdpcmDecoder decoder(channels, samplesPerBlock, coefs);
        // The damage result is not passed on; callers see it as fewer samples than FrameCount
        // promised, and MixDevice pads them.
        decoder.DecodeStream(data, bytes, blockAlign, out);
        return;
    }
    // Bytes of an incomplete last frame are ignored, as in FrameCount.
    const std::size_t frames = bytes / blockAlign;
    const std::size_t samples = frames * static_cast<std::size_t>(channels);
    const std::size_t start = out.size();
    out.resize(start + samples);
    std::int16_t* dst = out.data() + start;
    if (bitsPerSample == 8) {
        for (std::size_t i = 0; i < samples; ++i) {
            // Eight-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            dst[i] = static_cast<std::int16_t>((static_cast<int>(data[i]) - 128) * 256);
        }
    } else {
        for (std::size_t i = 0; i < samples; ++i) {
            dst[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
        }
    }
}

}  // namespace win::sound
