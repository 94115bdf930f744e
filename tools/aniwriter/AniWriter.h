// Writes animation files: a header, the sound format, lead-in sound blocks and frame records,
// each frame's image run-length coded row by row. Every field can be overridden so that tests
// can build damaged files.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace aniwriter {

struct Frame {
    std::vector<std::uint8_t> sound;   // the block heard with it (empty: none)
    std::int16_t left = 0, top = 0, right = 0, bottom = 0;
    std::vector<std::uint8_t> pixels;  // (right - left) x (bottom - top), top-down; empty: no image

    std::optional<std::uint16_t> type;          // default 1
    std::optional<std::uint32_t> unpackedSize;  // default: even width x height, 0 without image
    std::optional<std::uint32_t> storedSize;    // default: the coded bytes' count
    std::optional<std::vector<std::uint8_t>> storedBytes;  // default: the coded image
};

struct AniFile {
    std::uint16_t version = 1;
    std::uint16_t a = 0, b = 0;  // a x b lead-in records
    std::vector<std::uint8_t> format;                 // WAVEFORMATEX bytes
    std::optional<std::uint32_t> formatSizeOverride;  // the n written before the format
    std::vector<std::vector<std::uint8_t>> leadIn;    // a x b sound blocks
    std::vector<Frame> frames;
    std::optional<std::uint32_t> frameCountOverride;

    std::vector<std::uint8_t> Build() const;
};

// The run-length code of a top-down image of w x h: each row widened to an even width (the
// last pixel repeated) and coded on its own; a byte with bit 7 set is followed by that many
// literal bytes, any other byte c repeats the next byte c times.
std::vector<std::uint8_t> EncodeImage(const std::uint8_t* pixels, int width, int height);
// The run-length code of a byte string.
std::vector<std::uint8_t> EncodeRun(const std::uint8_t* bytes, std::size_t count);

// `frames` frames of w x h at (left, top), frame i filled with index 40 + 20 i, each with 100 ms
// of 8-bit 11025 Hz mono sound, after two lead-in blocks (so that a pause can resume).
AniFile FlatAnimation(int frames, int left, int top, int width, int height);

// WAVEFORMATEX bytes of a PCM format (18 bytes, cbSize 0).
std::vector<std::uint8_t> PcmFormat(int channels, std::uint32_t rate, int bits);

}  // namespace aniwriter
