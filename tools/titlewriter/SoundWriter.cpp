/*
 * Builds a whole WAVE file in memory: a 44-byte header, then one little-endian 16-bit value for
 * each sample.
 */
#include "tools/titlewriter/SoundWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace titlewriter {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Copies the characters without the terminating zero, as chunk tags have a fixed length.
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + std::strlen(tag)); }

}  // namespace

std::vector<std::uint8_t> WavBytes(const std::vector<double>& samples, int rate, double peak) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto sampleRate = static_cast<std::uint32_t>(rate);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVEfmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, sampleRate);
    // Bytes a second: one channel of 2 bytes a sample.
    Put32(out, sampleRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (double s : samples) {
        // Clipping comes before scaling, so 1.5 gives 26000 at the default peak and 0.5 gives
        // 13000, stored as the bytes C8 32. The scaled value must fit 16 signed bits, which limits
        // `peak`.
        const double clipped = std::max(-1.0, std::min(1.0, s));
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clipped * peak))));
    }
    return out;
}

}  // namespace titlewriter
