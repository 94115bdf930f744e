// Reads the format and data chunks of a WAVE image through the mmio calls (test helper).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sound/Mmio.h"

namespace soundtest {

// Holds the raw bytes of the two chunks that ReadWaveImage copies out of a WAVE file in memory;
// the reader opens the caller's buffer in place and yields either both chunks or nothing.
struct WaveImage {
    std::vector<std::uint8_t> format;
    std::vector<std::uint8_t> data;
};

inline std::optional<WaveImage> ReadWaveImage(std::vector<std::uint8_t>& file) {
    using namespace win;
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<HPSTR>(file.data());
    info.cchBuffer = static_cast<LONG>(file.size());
    HMMIO mmio = mmioOpen(nullptr, &info, MMIO_READ);
    if (!mmio) return std::nullopt;
    std::optional<WaveImage> result;
    MMCKINFO riff{};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk{};
    WaveImage image;
    auto readChunk = [&](FOURCC id, std::vector<std::uint8_t>& out) {
        // Each search restarts at the first subchunk, four bytes past the data offset to skip the
        // WAVE form type, so the two chunks may come in either order.
        mmioSeek(mmio, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET);
        chunk.ckid = id;
        if (mmioDescend(mmio, &chunk, &riff, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return false;
        out.resize(chunk.cksize);
        // A chunk whose declared size runs past the image gives a short read and fails.
        if (mmioRead(mmio, reinterpret_cast<HPSTR>(out.data()), static_cast<LONG>(chunk.cksize)) !=
            static_cast<LONG>(chunk.cksize)) {
            return false;
        }
        return mmioAscend(mmio, &chunk, 0) == MMSYSERR_NOERROR;
    };
    if (mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
        readChunk(mmioFOURCC('f', 'm', 't', ' '), image.format) &&
        readChunk(mmioFOURCC('d', 'a', 't', 'a'), image.data)) {
        // Set only after both chunks were read, so every failure after the open still reaches
        // mmioClose and returns nullopt.
        result = std::move(image);
    }
    mmioClose(mmio, 0);
    return result;
}

}  // namespace soundtest
