/*
 * Checks the bytes of a WAV file made from five samples, header fields first and then the sample
 * values.
 */
#include "tools/titlewriter/SoundWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The top byte is widened before its shift, because as an int a byte of 128 or more would be moved
// into the sign bit.
std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::int16_t Le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

TEST(SoundWriter, WritesMonoSixteenBitPcmWithSamplesScaledAndClipped) {
    // 20000 is both the scale and the limit: 0.5 becomes 10000, while 2.0 is cut to 1 and becomes
    // 20000. Five samples of 2 bytes follow the 44-byte header.
    const std::vector<std::uint8_t> wav = titlewriter::WavBytes({0.0, 0.5, -0.5, 2.0, -3.0}, 11025, 20000);
    ASSERT_EQ(wav.size(), 44u + 10u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(Le32(wav, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le16(wav, 20), 1) << "PCM";
    EXPECT_EQ(Le16(wav, 22), 1) << "mono";
    EXPECT_EQ(Le32(wav, 24), 11025u);
    EXPECT_EQ(Le32(wav, 28), 22050u) << "bytes a second";
    EXPECT_EQ(Le16(wav, 32), 2);
    EXPECT_EQ(Le16(wav, 34), 16);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(Le32(wav, 40), 10u);
    const std::int16_t expected[] = {0, 10000, -10000, 20000, -20000};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(Le16(wav, 44 + 2 * i), expected[i]) << "sample " << i;
}

}  // namespace
