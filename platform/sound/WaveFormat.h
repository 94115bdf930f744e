// A checked copy of a WAVEFORMATEX that the devices can play, and the conversion of a buffer of
// that format to 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sound/MsAdpcmDecoder.h"
#include "platform/sound/WaveOut.h"

namespace win::sound {

// An MS-ADPCM format with the seven standard coefficient pairs. The average byte rate is the
// caller's: formats in files and the start-up probe do not all compute it alike.
ADPCMWAVEFORMAT MsAdpcmFormat(int channels, DWORD rate, DWORD avgBytesPerSec, WORD blockAlign, WORD samplesPerBlock);

struct WaveFormatInfo {
    WORD tag = 0;
    int channels = 0;
    std::uint32_t rate = 0;           // frames per second
    int bitsPerSample = 0;
    std::uint32_t blockAlign = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint32_t samplesPerBlock = 0;  // MS-ADPCM only
    std::vector<AdpcmCoefPair> coefs;   // MS-ADPCM only

    static constexpr std::uint32_t kMaxRate = 384000;
    static constexpr WORD kMaxCoefs = 256;

    // PCM: 8 or 16 bits, 1 or 2 channels, a rate of 1..kMaxRate, nBlockAlign and
    // nAvgBytesPerSec consistent with them. MS-ADPCM: 4 bits, 1 or 2 channels, a block that
    // holds its header and wSamplesPerBlock (at least 2) samples, 1..kMaxCoefs coefficient
    // pairs inside cbSize, non-zero rates. Reads 16 bytes for PCM, 18 + cbSize otherwise, and
    // never more than `available`. WAVERR_BADFORMAT for anything else, MMSYSERR_INVALPARAM
    // for a null format.
    static MMRESULT Parse(const void* format, std::size_t available, WaveFormatInfo& out);
    // As the caller of waveOutOpen promises: the record holds its cbSize extra bytes.
    static MMRESULT Parse(const WAVEFORMATEX* format, WaveFormatInfo& out);

    // The frames a buffer of `bytes` bytes converts to.
    std::uint32_t FrameCount(std::size_t bytes) const;
    // Converts a buffer to interleaved 16-bit samples of `channels` channels (appended).
    // A trailing partial PCM frame is dropped; the last MS-ADPCM block may be short.
    void Decode(const std::uint8_t* data, std::size_t bytes, std::vector<std::int16_t>& out) const;
};

}  // namespace win::sound
