// Small RIFF WAVE images for the sound tests, and sox where it is installed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qz32test {

// RIFF images.
struct Chunk {
    std::string id;  // four characters
    std::vector<std::uint8_t> data;
    std::optional<std::uint32_t> sizeOverride;
};
std::vector<std::uint8_t> RiffImage(const std::string& form, const std::vector<Chunk>& chunks);
std::vector<std::uint8_t> FormatBytes(std::uint16_t tag, int channels, std::uint32_t rate, std::uint32_t avg,
                                      std::uint16_t align, std::uint16_t bits, std::uint16_t cbSize = 0);
std::vector<std::uint8_t> PcmFormatBytes(int channels, std::uint32_t rate, int bits);
// A PCM WAVE image of `frames` frames counting up from `first` (16-bit) or 0x10 (8-bit).
std::vector<std::uint8_t> PcmWave(int channels, std::uint32_t rate, int bits, std::uint32_t frames, int first = 100);

bool HaveSox();
// Runs sox with the arguments; true on success.
bool Sox(const std::string& arguments);
std::vector<std::uint8_t> ReadHostFile(const std::string& path);
// The samples of the data chunk of a 16-bit PCM WAVE image.
std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& image);

}  // namespace qz32test
