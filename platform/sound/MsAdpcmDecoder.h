// MS-ADPCM decoding, one block at a time (4-bit codes, two coefficients per predictor).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace win::sound {

struct AdpcmCoefPair {
    std::int16_t coef1 = 0;
    std::int16_t coef2 = 0;
};

// The seven predictor pairs every MS-ADPCM format starts with.
inline constexpr std::array<AdpcmCoefPair, 7> kMsAdpcmStandardCoefs = {{
    {256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232},
}};

enum class AdpcmBlockStatus {
    Ok,
    BadPredictor,  // a predictor index beyond the coefficient table: pair 0 was used
    Truncated,     // the block ended early: only the samples it holds were decoded
    NoHeader,      // too short for its header: nothing decoded
};

class MsAdpcmDecoder {
public:
    // channels 1 or 2; samplesPerBlock per channel, header samples included.
    MsAdpcmDecoder(int channels, std::uint32_t samplesPerBlock, std::vector<AdpcmCoefPair> coefs);

    int Channels() const { return m_channels; }
    std::uint32_t SamplesPerBlock() const { return m_samplesPerBlock; }

    // Samples per channel that a block of `bytes` bytes yields (0 when it cannot hold its
    // header), at most SamplesPerBlock.
    std::uint32_t FramesInBlock(std::size_t bytes) const { return FramesInBlock(m_channels, m_samplesPerBlock, bytes); }
    static std::uint32_t FramesInBlock(int channels, std::uint32_t samplesPerBlock, std::size_t bytes);

    // Decodes one block into interleaved 16-bit samples; `out` has room for `outFrames` frames.
    // Returns the frames written. Never reads past `bytes` nor writes past `outFrames`.
    std::size_t DecodeBlock(const std::uint8_t* block, std::size_t bytes, std::int16_t* out,
                            std::size_t outFrames, AdpcmBlockStatus* status = nullptr) const;

    // Decodes consecutive blocks of `blockAlign` bytes (the last one may be short) and appends
    // the samples. Returns false when any block was damaged (it still decodes what it can).
    bool DecodeStream(const std::uint8_t* data, std::size_t bytes, std::size_t blockAlign,
                      std::vector<std::int16_t>& out) const;

    static constexpr std::size_t kHeaderBytesPerChannel = 7;

private:
    int m_channels;
    std::uint32_t m_samplesPerBlock;
    std::vector<AdpcmCoefPair> m_coefs;
};

}  // namespace win::sound
