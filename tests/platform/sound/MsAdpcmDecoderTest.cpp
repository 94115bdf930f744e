// MS-ADPCM decoding: bit-exact against files encoded and decoded by sox, and the damaged
// blocks (bad predictor, short block, no header) decoded without reading past the block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "WaveFileReader.h"
#include "platform/sound/MsAdpcmDecoder.h"
#include "platform/sound/WaveFormat.h"

using namespace win;
using namespace win::sound;

namespace {

// Copies the standard coefficient table into the vector that the decoder takes.
std::vector<AdpcmCoefPair> Standard() { return {kMsAdpcmStandardCoefs.begin(), kMsAdpcmStandardCoefs.end()}; }

// A mono block header: predictor, delta, newer sample, older sample.
std::vector<std::uint8_t> MonoHeader(std::uint8_t predictor, std::int16_t delta, std::int16_t sample1, std::int16_t sample2) {
    // 7 bytes in all: the predictor index and three 16-bit values, low byte first. A delta of 16
    // becomes 10 00 in hex and a sample of -1 becomes FF FF.
    std::vector<std::uint8_t> b{predictor};
    for (std::int16_t v : {delta, sample1, sample2}) {
        b.push_back(static_cast<std::uint8_t>(v & 0xFF));
        b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return b;
}

TEST(MsAdpcmDecoder, PredictionIsFlooredNotTruncated) {
    // Pair 3 is (192, 64): -1 * 192 / 256 = -0.75 floors to -1 (truncation would give 0).
    auto block = MonoHeader(3, 16, -1, 0);
    // Two codes of 0 add no step, so the outputs are the bare predictions. The header's two
    // samples and these two codes make the 4 frames.
    block.push_back(0x00);
    MsAdpcmDecoder decoder(1, 4, Standard());
    std::int16_t out[4] = {};
    AdpcmBlockStatus status{};
    ASSERT_EQ(decoder.DecodeBlock(block.data(), block.size(), out, 4, &status), 4u);
    EXPECT_EQ(status, AdpcmBlockStatus::Ok);
    EXPECT_EQ(out[0], 0);   // the older header sample first
    EXPECT_EQ(out[1], -1);  // then the newer
    EXPECT_EQ(out[2], -1);
    EXPECT_EQ(out[3], -1);  // (-192 - 64) / 256 = -1
}

TEST(MsAdpcmDecoder, CodesAddSignedStepsAndAdaptTheStep) {
    // Pair 0 (256, 0) repeats the last sample; code 7 adds 7 steps and scales the step by 614/256.
    auto block = MonoHeader(0, 16, 100, 50);
    // The high half of the byte is decoded first. The codes are signed 4-bit numbers, so F is -1.
    block.push_back(0x7F);  // +7 steps, then -1 step
    MsAdpcmDecoder decoder(1, 4, Standard());
    std::int16_t out[4] = {};
    ASSERT_EQ(decoder.DecodeBlock(block.data(), block.size(), out, 4), 4u);
    EXPECT_EQ(out[0], 50);
    EXPECT_EQ(out[1], 100);
    // 100 + 112 = 212, which pair 0 then repeats as the next prediction; taking off 38 gives 174.
    EXPECT_EQ(out[2], 100 + 7 * 16);
    EXPECT_EQ(out[3], 100 + 7 * 16 - 38);  // step 16 * 614 / 256 = 38
}

TEST(MsAdpcmDecoder, StereoCodesAlternateLeftThenRight) {
    // The stereo header is 14 bytes with the channels interleaved: two predictors, two deltas of
    // 16, two newer and two older samples, all samples 0. The one byte after it holds one code for
    // each channel, which makes the third frame.
    std::vector<std::uint8_t> block = {0, 0, 16, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1F};
    MsAdpcmDecoder decoder(2, 3, Standard());
    std::int16_t out[6] = {};
    ASSERT_EQ(decoder.DecodeBlock(block.data(), block.size(), out, 3), 3u);
    // Output is interleaved, so frame 2 is at indexes 4 and 5. Equal steps and opposite codes mean
    // that swapped channels would swap the signs.
    EXPECT_EQ(out[4], 16);   // left: code 1
    EXPECT_EQ(out[5], -16);  // right: code 15 is -1
}

TEST(MsAdpcmDecoder, SamplesSaturateAndHugeStepsStayDefined) {
    // Pair 1 (512, -256) doubles the last sample: far past 16 bits.
    auto block = MonoHeader(1, 32767, 32767, -32768);
    // 64 bytes hold 128 codes of 7. Each multiplies the step by 614/256, about 2.4, so an
    // unlimited step starting at 32767 would leave 32 bits after some 13 codes.
    block.insert(block.end(), 64, 0x77);
    MsAdpcmDecoder decoder(1, 2 + 128, Standard());
    std::vector<std::int16_t> out(130);
    ASSERT_EQ(decoder.DecodeBlock(block.data(), block.size(), out.data(), out.size()), 130u);
    // The prediction alone is (512 * 32767 + 256 * 32768) / 256 = 98302, so the result is held at
    // the 16-bit maximum.
    EXPECT_EQ(out[2], 32767);
    for (std::int16_t v : out) EXPECT_GE(v, -32768);
}

// A full block cut to a given length, or given a bad predictor, with the frames and the status it
// must yield.
struct DamagedCase {
    const char* name;
    std::size_t bytes;      // of a 512-byte mono block
    std::uint8_t predictor;
    std::size_t expectFrames;
    AdpcmBlockStatus expectStatus;
};

class MsAdpcmDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(MsAdpcmDamaged, DecodesWhatTheBlockHoldsAndNoMore) {
    const auto& c = GetParam();
    std::vector<std::uint8_t> full = MonoHeader(c.predictor, 16, 10, 20);
    // 512 bytes less the 7 of the header leave 505 bytes with two codes each; with the two header
    // samples that makes the 1012 frames used below.
    full.resize(512, 0x35);
    // An exact-size copy: reading a byte past it is caught by the address sanitizer.
    std::vector<std::uint8_t> block(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.bytes));
    MsAdpcmDecoder decoder(1, 1012, Standard());
    // One element more than the decoder may use, all set to a marker value, so there is an
    // untouched element to check even after a full block.
    std::vector<std::int16_t> out(1012 + 1, 0x1111);
    AdpcmBlockStatus status{};
    // The empty case passes a null pointer with size 0, which must be accepted.
    EXPECT_EQ(decoder.DecodeBlock(block.empty() ? nullptr : block.data(), block.size(), out.data(), 1012, &status),
              c.expectFrames);
    EXPECT_EQ(status, c.expectStatus);
    EXPECT_EQ(out[c.expectFrames], 0x1111);  // nothing written past the frames decoded
    // The count computed from the size alone must agree with the frames really decoded.
    EXPECT_EQ(decoder.FramesInBlock(c.bytes), c.expectFrames);
}

// The standard table has pairs 0 to 6, so 7 is the first bad index; such a block still gives all
// its frames and just the status differs. 8 bytes give 2 + 1 * 2 = 4 frames, 7 bytes give the 2
// samples of the header, and 6 bytes do not complete the header and give none.
INSTANTIATE_TEST_SUITE_P(Blocks, MsAdpcmDamaged,
                         ::testing::Values(DamagedCase{"full", 512, 0, 1012, AdpcmBlockStatus::Ok},
                                           DamagedCase{"bad predictor", 512, 7, 1012, AdpcmBlockStatus::BadPredictor},
                                           DamagedCase{"predictor 255", 512, 255, 1012, AdpcmBlockStatus::BadPredictor},
                                           DamagedCase{"header and one byte", 8, 0, 4, AdpcmBlockStatus::Truncated},
                                           DamagedCase{"header only", 7, 0, 2, AdpcmBlockStatus::Truncated},
                                           DamagedCase{"short header", 6, 0, 0, AdpcmBlockStatus::NoHeader},
                                           DamagedCase{"empty", 0, 0, 0, AdpcmBlockStatus::NoHeader}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so they become underscores.
                             std::string name = info.param.name;
                             for (char& ch : name) if (ch == ' ') ch = '_';
                             return name;
                         });

TEST(MsAdpcmDecoder, OutputRoomLimitsTheFramesWritten) {
    auto block = MonoHeader(0, 16, 1, 2);
    block.resize(512, 0x11);
    MsAdpcmDecoder decoder(1, 1012, Standard());
    std::vector<std::int16_t> out(10, 0x2222);
    // 9 frames are the 2 header samples and 7 codes, so decoding has to stop in the middle of a
    // byte.
    EXPECT_EQ(decoder.DecodeBlock(block.data(), block.size(), out.data(), 9), 9u);
    EXPECT_EQ(out[9], 0x2222);
}

TEST(MsAdpcmDecoder, StreamDecodesAShortLastBlockAndReportsIt) {
    auto block = MonoHeader(0, 16, 1, 2);
    block.resize(512, 0x12);
    std::vector<std::uint8_t> data = block;
    // The last block has 100 bytes: 93 after the header, which hold 186 codes.
    data.insert(data.end(), block.begin(), block.begin() + 100);
    MsAdpcmDecoder decoder(1, 1012, Standard());
    std::vector<std::int16_t> out;
    // False reports the short block, but the samples it held are kept: 1012 + 188 = 1200.
    EXPECT_FALSE(decoder.DecodeStream(data.data(), data.size(), 512, out));
    EXPECT_EQ(out.size(), 1012u + 2 + 93 * 2);
    std::vector<std::int16_t> none;
    // No data at all is a success with no output; a block size of 0 is refused before anything is
    // added.
    EXPECT_TRUE(decoder.DecodeStream(data.data(), 0, 512, none));
    EXPECT_FALSE(decoder.DecodeStream(data.data(), data.size(), 0, none));
    EXPECT_TRUE(none.empty());
}

// ---- against sox ----

bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

// Reads the raw bytes without skipping white space. A file that cannot be opened gives an empty
// vector.
std::vector<std::uint8_t> Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct SoxCase {
    const char* name;
    const char* input;   // sox options of the generated source
    const char* synth;   // its synth effect
};

class MsAdpcmAgainstSox : public ::testing::TestWithParam<SoxCase> {
protected:
    void SetUp() override {
        // Skipping here returns before m_dir is set, and the test body does not run.
        if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
        m_dir = std::filesystem::temp_directory_path() / ("qz32-adpcm-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // This also runs after a skip, when m_dir is empty and there is nothing to delete.
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir);
    }
    // The command goes through the shell with its output discarded, so callers put quotes round
    // the paths. Exit status 0 counts as success.
    bool Sox(const std::string& arguments) {
        const std::string command = "sox " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    std::filesystem::path m_dir;
};

TEST_P(MsAdpcmAgainstSox, DecodesBitExactly) {
    const auto& c = GetParam();
    const auto source = m_dir / "source.wav";
    const auto encoded = m_dir / "encoded.wav";
    const auto decoded = m_dir / "decoded.wav";
    // Three runs: generate a 16-bit source, encode it as MS-ADPCM, and let sox decode its own
    // encoding. That last file is the reference; the source would not do, because the encoding
    // loses detail.
    ASSERT_TRUE(Sox(std::string("-n ") + c.input + " -b 16 -e signed-integer '" + source.string() + "' " + c.synth));
    ASSERT_TRUE(Sox("'" + source.string() + "' -e ms-adpcm '" + encoded.string() + "'"));
    ASSERT_TRUE(Sox("'" + encoded.string() + "' -e signed-integer -b 16 '" + decoded.string() + "'"));

    auto encodedBytes = Slurp(encoded);
    auto decodedBytes = Slurp(decoded);
    const auto adpcm = soundtest::ReadWaveImage(encodedBytes);
    const auto pcm = soundtest::ReadWaveImage(decodedBytes);
    ASSERT_TRUE(adpcm && pcm);

    WaveFormatInfo format;
    ASSERT_EQ(WaveFormatInfo::Parse(adpcm->format.data(), adpcm->format.size(), format), MMSYSERR_NOERROR);
    // Makes sure the encoded file really takes the ADPCM path of Decode.
    ASSERT_EQ(format.tag, WAVE_FORMAT_ADPCM);
    std::vector<std::int16_t> ours;
    format.Decode(adpcm->data.data(), adpcm->data.size(), ours);

    ASSERT_EQ(pcm->data.size() % 2, 0u);
    std::vector<std::int16_t> theirs(pcm->data.size() / 2);
    for (std::size_t i = 0; i < theirs.size(); ++i) {
        // Joins two bytes, low one first, whatever the byte order of the machine. FF FF gives
        // 65535, which the cast turns into -1.
        theirs[i] = static_cast<std::int16_t>(pcm->data[2 * i] | (pcm->data[2 * i + 1] << 8));
    }
    // Fatal, because the loop below indexes both vectors by one length.
    ASSERT_EQ(ours.size(), theirs.size());
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        // The counter rises at every mismatch, but just the first five are printed, so a wrong
        // decoder does not flood the log.
        if (ours[i] != theirs[i] && mismatches++ < 5) ADD_FAILURE() << "sample " << i << ": " << ours[i] << " vs " << theirs[i];
    }
    EXPECT_EQ(mismatches, 0u);

    // Cut inside the last block: the samples it still holds are the same ones.
    const std::size_t cut = adpcm->data.size() - format.blockAlign + format.blockAlign / 3;
    std::vector<std::int16_t> truncated;
    format.Decode(adpcm->data.data(), cut, truncated);
    MsAdpcmDecoder decoder(format.channels, format.samplesPerBlock, format.coefs);
    // In that example, for mono with 1012 frames a block, 3 * 1012 + 2 + 163 * 2 = 3364 frames.
    const std::size_t expectedFrames =
        (adpcm->data.size() / format.blockAlign - 1) * format.samplesPerBlock + decoder.FramesInBlock(format.blockAlign / 3);
    ASSERT_EQ(truncated.size(), expectedFrames * static_cast<std::size_t>(format.channels));
    // Compares with the start of the reference: the cut may shorten the output but not change a
    // sample.
    EXPECT_TRUE(std::equal(truncated.begin(), truncated.end(), theirs.begin()));
}

// Covers one and two channels at several rates, with silence and full-scale noise as the extremes
// of level. The names have no spaces and can be used as they are.
INSTANTIATE_TEST_SUITE_P(
    Sox, MsAdpcmAgainstSox,
    ::testing::Values(SoxCase{"mono_noise_22050", "-r 22050 -c 1", "synth 1.3 whitenoise vol 0.8"},
                      SoxCase{"stereo_sweeps_22050", "-r 22050 -c 2", "synth 0.7 sine 100-8000 sine 3000-50"},
                      SoxCase{"mono_square_11025", "-r 11025 -c 1", "synth 0.5 square 440 vol 0.9"},
                      SoxCase{"stereo_full_scale_noise_44100", "-r 44100 -c 2", "synth 0.4 whitenoise vol 1.0"},
                      SoxCase{"mono_silence_8000", "-r 8000 -c 1", "synth 0.3 sine 0 vol 0"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
