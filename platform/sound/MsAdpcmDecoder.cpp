/*
 * Decodes MS ADPCM data into interleaved 16-bit samples. Each block stands on its own: its header
 * gives each channel a predictor index, a step and two starting samples, and the 4-bit codes after
 * it are decoded from that state. DecodeStream cuts the data into blocks, sizes the output with
 * FramesInBlock and lets DecodeBlock fill it.
 */
#include "platform/sound/MsAdpcmDecoder.h"

#include <algorithm>
#include <limits>

namespace win::sound {
namespace {

// Step factors in 1/256ths, indexed by the raw code: 230 shrinks the step to about 0.9, 768
// triples it. Codes 8 to 15 stand for -8 to -1, which is why the largest factor is in the middle.
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};

std::int16_t ReadLe16(const std::uint8_t* p) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

struct ChannelState {
    std::int64_t coef1 = 0;
    std::int64_t coef2 = 0;
    std::int64_t delta = 0;
    std::int64_t sample1 = 0;
    std::int64_t sample2 = 0;

    // With samples 100 and 50, coefficients 256 and 0, and a step of 16, code 9 means -7: the
    // value is 100 - 112 = -12, and the step becomes 614 * 16 / 256, cut to 38.
    std::int16_t Decode(unsigned code) {
        // The prediction is floored (an arithmetic >> 8), as the reference codec does.
        const std::int64_t predicted = (sample1 * coef1 + sample2 * coef2) >> 8;
        const std::int64_t signedCode = code >= 8 ? static_cast<std::int64_t>(code) - 16 : code;
        const std::int64_t value = std::clamp<std::int64_t>(predicted + signedCode * delta, -32768, 32767);
        // Header deltas of damaged data can be anything: keep the step within 32 bits.
        delta = std::clamp<std::int64_t>((kAdaptation[code] * delta) >> 8, 16,
                                         std::numeric_limits<std::int32_t>::max());
        sample2 = sample1;
        sample1 = value;
        return static_cast<std::int16_t>(value);
    }
};

}  // namespace

MsAdpcmDecoder::MsAdpcmDecoder(int channels, std::uint32_t samplesPerBlock, std::vector<AdpcmCoefPair> coefs)
    : m_channels(std::clamp(channels, 1, 2)), m_samplesPerBlock(samplesPerBlock), m_coefs(std::move(coefs)) {
    if (m_coefs.empty()) m_coefs.assign(kMsAdpcmStandardCoefs.begin(), kMsAdpcmStandardCoefs.end());
}

std::uint32_t MsAdpcmDecoder::FramesInBlock(int channels, std::uint32_t samplesPerBlock, std::size_t bytes) {
    if (channels < 1) return 0;
    const std::size_t header = kHeaderBytesPerChannel * static_cast<std::size_t>(channels);
    if (bytes < header) return 0;
    // Each byte holds two codes and the header itself gives two frames: 100 bytes of codes make
    // 202 frames in mono and 102 in stereo, before the cap at samplesPerBlock.
    const std::size_t codes = (bytes - header) * 2;
    const std::size_t frames = 2 + codes / static_cast<std::size_t>(channels);
    return static_cast<std::uint32_t>(std::min<std::size_t>(frames, samplesPerBlock));
}

std::size_t MsAdpcmDecoder::DecodeBlock(const std::uint8_t* block, std::size_t bytes, std::int16_t* out,
                                        std::size_t outFrames, AdpcmBlockStatus* status) const {
    AdpcmBlockStatus result = AdpcmBlockStatus::Ok;
    const std::uint32_t available = block ? FramesInBlock(bytes) : 0;
    if (available == 0) {
        if (status) *status = AdpcmBlockStatus::NoHeader;
        return 0;
    }
    if (available < m_samplesPerBlock) result = AdpcmBlockStatus::Truncated;
    const std::size_t frames = std::min<std::size_t>(available, outFrames);
    const int ch = m_channels;

    ChannelState state[2];
    // Fields are grouped by kind, not by channel. In stereo the predictors are at bytes 0 and 1,
    // the steps at 2 and 4, the newer samples at 6 and 8, the older at 10 and 12.
    for (int c = 0; c < ch; ++c) {
        unsigned predictor = block[c];
        if (predictor >= m_coefs.size()) {
            predictor = 0;
            result = AdpcmBlockStatus::BadPredictor;
        }
        state[c].coef1 = m_coefs[predictor].coef1;
        state[c].coef2 = m_coefs[predictor].coef2;
        state[c].delta = ReadLe16(block + ch + 2 * c);
        state[c].sample1 = ReadLe16(block + 3 * ch + 2 * c);
        state[c].sample2 = ReadLe16(block + 5 * ch + 2 * c);
    }

    // The header's older sample comes first, then the newer one.
    std::size_t frame = 0;
    for (; frame < frames && frame < 2; ++frame) {
        for (int c = 0; c < ch; ++c) {
            out[frame * ch + c] = static_cast<std::int16_t>(frame == 0 ? state[c].sample2 : state[c].sample1);
        }
    }
    // Codes follow, high nibble first, channels interleaved.
    const std::uint8_t* codes = block + kHeaderBytesPerChannel * ch;
    // Runs on across channels and frames, so in stereo one byte holds a code for each channel, in
    // mono two successive frames.
    std::size_t nibble = 0;
    for (; frame < frames; ++frame) {
        for (int c = 0; c < ch; ++c, ++nibble) {
            const std::uint8_t byte = codes[nibble / 2];
            const unsigned code = (nibble % 2 == 0) ? (byte >> 4) : (byte & 0x0F);
            out[frame * ch + c] = state[c].Decode(code);
        }
    }
    if (status) *status = result;
    return frames;
}

bool MsAdpcmDecoder::DecodeStream(const std::uint8_t* data, std::size_t bytes, std::size_t blockAlign,
                                  std::vector<std::int16_t>& out) const {
    if (!data || blockAlign == 0) return bytes == 0;
    bool intact = true;
    for (std::size_t offset = 0; offset < bytes; offset += blockAlign) {
        const std::size_t length = std::min(blockAlign, bytes - offset);
        const std::uint32_t frames = FramesInBlock(length);
        // Too short for a header, which ends the stream; frames already appended stay in out.
        if (frames == 0) {
            intact = false;
            break;
        }
        const std::size_t start = out.size();
        out.resize(start + static_cast<std::size_t>(frames) * m_channels);
        AdpcmBlockStatus status = AdpcmBlockStatus::Ok;
        DecodeBlock(data + offset, length, out.data() + start, frames, &status);
        // Later blocks are still decoded, since none depends on this one's state.
        if (status != AdpcmBlockStatus::Ok) intact = false;
    }
    return intact;
}

}  // namespace win::sound
