// The streamed wave player on the headless device: sounds made by sox play to their end with
// the output equal to sox's own decoding, damaged files get their status, and the end of a
// sound is always reached (final pieces, short reads, empty data).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "MediaFixture.h"
#include "media/VQCResourceData.h"
#include "media/VQCWaveStream.h"
#include "platform/core/MessageQueue.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/sound/SoundMixer.h"

using namespace mediatest;

namespace {

class WaveStreamTest : public MediaTest {
protected:
    void TearDown() override {
        // The stream is closed while the window that receives its completions and the rest of the
        // fixture still stand. The pointer is null in tests that opened nothing.
        WaveStreamClose(m_Stream);
        m_Stream = nullptr;
        MediaTest::TearDown();
    }

    // Opens from a file, with no data object, and checks that a stream comes back exactly when
    // kWaveOk is expected.
    VQCWaveStream* Open(const std::string& path, std::int16_t expected = kWaveOk) {
        std::int16_t status = -1;
        m_Stream = WaveStreamOpen(path.c_str(), &status, 0, nullptr);
        EXPECT_EQ(status, expected) << path;
        EXPECT_EQ(m_Stream != nullptr, expected == kWaveOk);
        return m_Stream;
    }

    // Plays the open stream until the device is closed (state 4).
    bool PlayToEnd(std::uint32_t limitMs = 30000) {
        // Each finished buffer is handed back to the stream, which refills it or notices the end.
        // Without this callback the state would never change and Pump would run into its limit.
        m_OnDone = [this](win::LPARAM header) { WaveStreamOnBufferDone(m_Stream, header); };
        std::int16_t status = -1;
        // A refused start answers false at once, so that a test does not wait for completions that
        // cannot come.
        if (WaveStreamPlay(m_Stream, -1, -1, m_Window, &status) != 1 || status != kWaveOk) return false;
        return Pump([this] { return WaveStreamGetState(m_Stream) == kWaveStateStopped; }, limitMs);
    }

    VQCWaveStream* m_Stream = nullptr;
};

std::vector<std::int16_t> WithoutLeadingSilence(std::vector<std::int16_t> v) {
    // Zeros at the front are dropped and those further on are kept: 0, 0, 5, 0, 7 becomes 5, 0, 7.
    // A vector of zeros alone becomes empty.
    const auto first = std::find_if(v.begin(), v.end(), [](std::int16_t s) { return s != 0; });
    v.erase(v.begin(), first);
    return v;
}

// The captured output holds exactly `expected` (after any silence before it) and then silence.
void ExpectCapturedEquals(const std::vector<std::int16_t>& expected) {
    // Both sides lose their leading zeros, because a sine may itself begin with a zero sample that
    // cannot be told from the silence before the sound. The captured output may be longer than the
    // decoding, but what follows must be silent.
    const auto heard = WithoutLeadingSilence(win::sound::CapturedAudio());
    const auto wanted = WithoutLeadingSilence(expected);
    ASSERT_GE(heard.size(), wanted.size());
    EXPECT_TRUE(std::equal(wanted.begin(), wanted.end(), heard.begin())) << "the output differs from the decoding";
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(wanted.size()), heard.end(),
                            [](std::int16_t s) { return s == 0; }))
        << "sound after the end";
}

// ---- against sox ----

struct SoxCase {
    const char* name;
    int rate;
    int channels;
    const char* encoding;  // sox output options
};

class WaveStreamAgainstSox : public WaveStreamTest, public ::testing::WithParamInterface<SoxCase> {};

TEST_P(WaveStreamAgainstSox, PlaysToTheEndAsSoxDecodesIt) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    const SoxCase& c = GetParam();
    const std::string sound = HomeDir() + "/sound.wav";
    const std::string decoded = HomeDir() + "/decoded.wav";
    // 2.3 s: past the five preloaded buffers, so most of it streams.
    ASSERT_TRUE(Sox("-n -r " + std::to_string(c.rate) + " -c " + std::to_string(c.channels) + " " + c.encoding +
                    " '" + sound + "' synth 2.3 sine 300-900 sine 500 gain -3"));
    // Brings each format to 16-bit samples, the form in which the captured output is compared.
    ASSERT_TRUE(Sox("'" + sound + "' -e signed-integer -b 16 '" + decoded + "'"));
    // The mixer takes the sound's own rate and channels, so that no conversion changes the samples
    // and an exact comparison is possible.
    ASSERT_TRUE(win::sound::SetMixerFormat({c.rate, c.channels}));

    ASSERT_NE(Open("C:\\sound.wav"), nullptr);
    EXPECT_NE(m_Stream->m_File, nullptr) << "a long sound keeps its file for streaming";
    // Discards what was captured before, so the comparison begins with this sound.
    win::sound::ClearCapturedAudio();
    ASSERT_TRUE(PlayToEnd());
    // The position has to end at the full data size, in bytes of the stored format and not of the
    // decoded samples.
    EXPECT_EQ(WaveStreamGetBytesPlayed(m_Stream), WaveStreamGetDataSize(m_Stream));
    EXPECT_EQ(m_Stream->m_Device, nullptr);
    ExpectCapturedEquals(Samples16(ReadHostFile(decoded)));
}

INSTANTIATE_TEST_SUITE_P(Formats, WaveStreamAgainstSox,
                         ::testing::Values(SoxCase{"pcm8_mono_11025", 11025, 1, "-b 8 -e unsigned-integer"},
                                           SoxCase{"pcm8_stereo_22050", 22050, 2, "-b 8 -e unsigned-integer"},
                                           SoxCase{"pcm16_mono_22050", 22050, 1, "-b 16 -e signed-integer"},
                                           SoxCase{"pcm16_stereo_44100", 44100, 2, "-b 16 -e signed-integer"},
                                           SoxCase{"adpcm_mono_22050", 22050, 1, "-e ms-adpcm"},
                                           SoxCase{"adpcm_stereo_11025", 11025, 2, "-e ms-adpcm"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveStreamTest, WaveResourceOfABundlePlaysFromMemory) {
    if (!HaveSox()) GTEST_SKIP() << "sox is not installed";
    const std::string sound = HomeDir() + "/res.wav";
    const std::string decoded = HomeDir() + "/res16.wav";
    ASSERT_TRUE(Sox("-n -r 22050 -c 1 -e ms-adpcm '" + sound + "' synth 1.7 square 220 gain -6"));
    ASSERT_TRUE(Sox("'" + sound + "' -e signed-integer -b 16 '" + decoded + "'"));
    auto bundle = std::make_shared<win::ResourceBundle>();
    const auto bytes = ReadHostFile(sound);
    // The type and the name are both given as strings; VQCWaveData below finds the entry by the
    // name alone.
    bundle->AddResource(win::ResourceKey::Name("WAVE"), win::ResourceKey::Name("narration"), bytes);
    win::InstallResourceBundle(bundle);
    ASSERT_TRUE(win::sound::SetMixerFormat({22050, 1}));

    VQCWaveData data("narration");
    ASSERT_EQ(data.GetSize(), bytes.size());
    std::int16_t status = -1;
    // With a data object the stream reads the image from memory, and the first argument is a
    // resource name, not a path.
    m_Stream = WaveStreamOpen("narration", &status, 0, &data);
    ASSERT_EQ(status, kWaveOk);
    ASSERT_NE(m_Stream, nullptr);
    win::sound::ClearCapturedAudio();
    ASSERT_TRUE(PlayToEnd());
    ExpectCapturedEquals(Samples16(ReadHostFile(decoded)));
}

class BuiltInSound : public WaveStreamTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BuiltInSound, PlaysToItsEnd) {
    VQCWaveData data(GetParam());
    ASSERT_NE(data.GetData(), nullptr) << "the program carries " << GetParam();
    std::int16_t status = -1;
    m_Stream = WaveStreamOpen(GetParam(), &status, 0, &data);
    ASSERT_NE(m_Stream, nullptr);
    // 22050 samples of two bytes make 44,100 bytes a second, so the limit is 4410 bytes.
    EXPECT_GT(WaveStreamGetDataSize(m_Stream), 22050u * 2 / 10) << "at least a tenth of a second";
    win::sound::ClearCapturedAudio();
    ASSERT_TRUE(PlayToEnd());
    const auto heard = win::sound::CapturedAudio();
    // A peak above 2000 out of 32767 is enough; the exact samples are not compared for these
    // sounds.
    EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](std::int16_t v) { return v > 2000 || v < -2000; }))
        << "audible";
}

INSTANTIATE_TEST_SUITE_P(Transitions, BuiltInSound, ::testing::Values("nswhsh1s", "nswhsh2s", "nsbdrm1s", "nspgtn1s"));

TEST_F(WaveStreamTest, MissingWaveResourceDoesNotOpen) {
    VQCWaveData data("no such sound");
    // The data object can be made for an unknown name and then holds null, which the open below
    // has to turn into a status.
    EXPECT_EQ(data.GetData(), nullptr);
    std::int16_t status = -1;
    EXPECT_EQ(WaveStreamOpen("no such sound", &status, 0, &data), nullptr);
    EXPECT_EQ(status, kWaveCannotOpen);
}

// ---- damaged and unusual files ----

struct OpenCase {
    const char* name;
    std::vector<std::uint8_t> image;
    std::int16_t status;
};

// Each chunk is given as its id, its bytes and an optional size to declare in place of the true
// one. Case data_past_end uses that: 4000 bytes are there and 90,000 are declared. The zero cases
// each spoil one field of an otherwise consistent format. A file without a format chunk has a
// status of its own, while the other refusals share kWaveCannotOpen.
std::vector<OpenCase> OpenCases() {
    const auto pcm = PcmFormatBytes(1, 22050, 16);
    const std::vector<std::uint8_t> data(4000, 1);
    return {
        {"not_riff", {'J', 'U', 'N', 'K', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, kWaveCannotOpen},
        {"other_form", RiffImage("AVI ", {{"fmt ", pcm, {}}, {"data", data, {}}}), kWaveCannotOpen},
        {"no_fmt", RiffImage("WAVE", {{"data", data, {}}}), kWaveNoFormat},
        {"fmt_under_16", RiffImage("WAVE", {{"fmt ", std::vector<std::uint8_t>(pcm.begin(), pcm.begin() + 14), {}},
                                            {"data", data, {}}}),
         kWaveCannotOpen},
        {"zero_rate", RiffImage("WAVE", {{"fmt ", FormatBytes(1, 1, 0, 44100, 2, 16), {}}, {"data", data, {}}}),
         kWaveCannotOpen},
        {"zero_average", RiffImage("WAVE", {{"fmt ", FormatBytes(1, 1, 22050, 0, 2, 16), {}}, {"data", data, {}}}),
         kWaveCannotOpen},
        {"zero_block", RiffImage("WAVE", {{"fmt ", FormatBytes(1, 1, 22050, 44100, 0, 16), {}}, {"data", data, {}}}),
         kWaveCannotOpen},
        {"adpcm_without_fact",
         RiffImage("WAVE", {{"fmt ", FormatBytes(2, 1, 22050, 11025, 512, 4, 0), {}}, {"data", data, {}}}),
         kWaveCannotOpen},
        {"extra_bytes_past_chunk",
         RiffImage("WAVE", {{"fmt ", FormatBytes(2, 1, 22050, 11025, 512, 4, 32), {}},
                            {"fact", {0, 1, 0, 0}, {}},
                            {"data", data, {}}}),
         kWaveCannotOpen},
        {"no_data", RiffImage("WAVE", {{"fmt ", pcm, {}}}), kWaveCannotOpen},
        {"data_past_end", RiffImage("WAVE", {{"fmt ", pcm, {}}, {"data", data, 90000u}}), kWaveCannotOpen},
        {"cut_short", [] {
             auto image = PcmWave(1, 22050, 16, 30000);
             // Half of the image still contains the headers, so the data chunk is found, but its
             // declared 60,000 bytes run past the end of the file.
             image.resize(image.size() / 2);
             return image;
         }(),
         kWaveCannotOpen},
        {"pcm_16_byte_fmt", RiffImage("WAVE", {{"fmt ", std::vector<std::uint8_t>(pcm.begin(), pcm.begin() + 16), {}},
                                               {"data", data, {}}}),
         kWaveOk},
    };
}

class WaveStreamOpenTest : public WaveStreamTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(WaveStreamOpenTest, AnswersItsStatus) {
    // The checks are inside Open, which compares the status and whether a stream came back.
    Open(WriteFile("case.wav", GetParam().image), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Files, WaveStreamOpenTest, ::testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveStreamTest, MissingFileIs106) { Open("C:\\absent.wav", kWaveCannotOpen); }

TEST_F(WaveStreamTest, PcmWithoutFactComputesItsSampleCount) {
    ASSERT_NE(Open(WriteFile("pcm.wav", PcmWave(2, 11025, 16, 5000))), nullptr);
    // A frame of two 16-bit channels takes 4 bytes, so 20,000 bytes of data give 5000 samples for
    // each channel.
    EXPECT_EQ(m_Stream->m_SampleCount, 5000u);
    EXPECT_EQ(m_Stream->m_DataSize, 20000u);
}

struct SizeCase {
    const char* name;
    std::uint32_t rate, avg;
    std::uint16_t align;
    std::uint32_t bytes;
};

class BufferSizeTest : public ::testing::TestWithParam<SizeCase> {};

// The expected size is 400 ms of the average byte rate, cut down to whole blocks. For the ADPCM
// case 11025 * 0.4 = 4410 bytes, which holds eight blocks of 512, so 4096. The result also has to
// fit in 16 bits.
TEST_P(BufferSizeTest, Is400MsInWholeBlocksWithin16Bits) {
    const SizeCase& c = GetParam();
    win::WAVEFORMATEX f{};
    f.nSamplesPerSec = c.rate;
    f.nAvgBytesPerSec = c.avg;
    f.nBlockAlign = c.align;
    EXPECT_EQ(WaveStreamBufferSize(f), c.bytes);
}

// 176,400 * 0.4 = 70,560 is too much for 16 bits, so the size becomes 65,532, the largest multiple
// of 4 that fits. 163,840 * 0.4 is exactly 65,536 and ends at the same limit. At 8000 bytes a
// second 400 ms are 3200 bytes, less than one block of 40,000; one whole block is used then, as a
// size of 0 could carry no sound. A rate of zero does give 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, BufferSizeTest,
    ::testing::Values(SizeCase{"pcm8_mono_22050", 22050, 22050, 1, 8820},
                      SizeCase{"pcm16_mono_11025", 11025, 22050, 2, 8820},
                      // 70,560 bytes would wrap to 5,024 in 16 bits.
                      SizeCase{"pcm16_stereo_44100", 44100, 176400, 4, 65532},
                      SizeCase{"adpcm_mono_22050", 22050, 11025, 512, 4096},
                      SizeCase{"wraps_to_zero_in_16_bits", 40960, 163840, 4, 65532},
                      SizeCase{"block_larger_than_400ms", 8000, 8000, 40000, 40000},
                      SizeCase{"zero_rate", 0, 100, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveStreamTest, ShortSoundPlaysFromMemoryWithItsFileClosed) {
    ASSERT_NE(Open(WriteFile("short.wav", PcmWave(1, 22050, 16, 10000))), nullptr);
    // 20,000 bytes need two buffers of 17,640, fewer than the five that are preloaded, so nothing
    // is left to stream and the file is closed at open.
    EXPECT_EQ(m_Stream->m_File, nullptr);
    EXPECT_EQ(m_Stream->m_BytesPreloaded, 20000u);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(WaveStreamGetBytesPlayed(m_Stream), 20000u);
}

// A final piece of exactly one block is not played; the sound must still end.
struct FinalPieceCase {
    const char* name;
    int channels, bits;
    // The number of full buffers before the single extra frame. With 2 or 3 the extra frame falls
    // within the five preloaded buffers; with 6 or 7 it is met while streaming, which is a
    // different path to the end.
    std::uint32_t wholeBuffers;
};

class FinalPieceTest : public WaveStreamTest, public ::testing::WithParamInterface<FinalPieceCase> {};

TEST_P(FinalPieceTest, IsDroppedAndTheSoundEnds) {
    const auto& c = GetParam();
    const std::uint32_t bufferFrames = 8820;  // 400 ms at 22050 Hz
    ASSERT_NE(Open(WriteFile("piece.wav", PcmWave(c.channels, 22050, c.bits, bufferFrames * c.wholeBuffers + 1))),
              nullptr);
    const std::uint32_t block = static_cast<std::uint32_t>(c.channels * c.bits / 8);
    ASSERT_TRUE(PlayToEnd(20000)) << "the sound never ended";
    // The data size itself shrinks by the dropped piece. For three buffers of 16-bit stereo the
    // file holds 105,844 bytes and the stream ends with 3 * 8820 * 4 = 105,840. Since the size
    // follows, the bytes played can reach it and the sound ends.
    EXPECT_EQ(WaveStreamGetDataSize(m_Stream), bufferFrames * c.wholeBuffers * block);
    EXPECT_EQ(WaveStreamGetBytesPlayed(m_Stream), WaveStreamGetDataSize(m_Stream));
}

INSTANTIATE_TEST_SUITE_P(Pieces, FinalPieceTest,
                         ::testing::Values(FinalPieceCase{"preloaded_stereo16", 2, 16, 3},
                                           FinalPieceCase{"streamed_stereo16", 2, 16, 7},
                                           FinalPieceCase{"preloaded_mono8", 1, 8, 2},
                                           FinalPieceCase{"streamed_mono8", 1, 8, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveStreamTest, RewindReplaysThePreloadedStartWithoutReadingIt) {
    ASSERT_TRUE(win::sound::SetMixerFormat({22050, 1}));
    // Seven buffers: five are preloaded at open and two have to come from the file, so the replay
    // uses both sources.
    const auto image = PcmWave(1, 22050, 16, 8820 * 7);
    const std::string path = WriteFile("long.wav", image);
    ASSERT_NE(Open(path), nullptr);
    win::sound::ClearCapturedAudio();
    ASSERT_TRUE(PlayToEnd());
    const auto first = WithoutLeadingSilence(win::sound::CapturedAudio());

    // Overwrite the sound's first samples on disk: a replay that reads them again hears this.
    {
        // The inner scope closes the file and so writes the noise out before the replay starts. It
        // covers 2000 bytes from the first sample on, well inside the first buffer of 17,640, and
        // the streamed part stays unchanged.
        std::fstream f(HomeDir() + "/long.wav", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(44);
        const std::vector<char> noise(2000, 0x55);
        f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    ASSERT_EQ(WaveStreamRewind(m_Stream, 0), 1);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStateReady);
    EXPECT_EQ(WaveStreamGetBytesPlayed(m_Stream), 0u);
    // The five preloaded buffers count as read already, so two buffers of 8820 samples, 35,280
    // bytes, are left for the file.
    EXPECT_EQ(m_Stream->m_BytesLeft, 8820u * 2 * 2);
    win::sound::ClearCapturedAudio();
    ASSERT_TRUE(PlayToEnd());
    const auto second = WithoutLeadingSilence(win::sound::CapturedAudio());
    // The second run may carry more silence at its end, so it is compared over the length of the
    // first.
    ASSERT_GE(second.size(), first.size());
    EXPECT_TRUE(std::equal(first.begin(), first.end(), second.begin()));
}

TEST_F(WaveStreamTest, StopWhileQueuedLeavesNoStaleCompletionAndNoRefill) {
    // Nine buffers are more than the five preloaded, so bytes are still unread at the first
    // completion and an unwanted refill would show in m_BytesLeft.
    ASSERT_NE(Open(WriteFile("long.wav", PcmWave(2, 22050, 16, 8820 * 9))), nullptr);
    m_OnDone = [this](win::LPARAM header) { WaveStreamOnBufferDone(m_Stream, header); };
    std::int16_t status = -1;
    ASSERT_EQ(WaveStreamPlay(m_Stream, -1, -1, m_Window, &status), 1);
    ASSERT_TRUE(Pump([this] { return m_DoneCount == 1; }));
    const std::uint32_t left = m_Stream->m_BytesLeft;
    ASSERT_GT(left, 0u);

    EXPECT_EQ(WaveStreamStop(m_Stream), 1);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStateStopped);
    EXPECT_EQ(m_Stream->m_Device, nullptr);
    EXPECT_EQ(WaveStreamResetPending(), 1);
    win::MSG msg{};
    // The reset of the device hands the queued buffers back; their completions must not stay in
    // the message queue, where they would reach the callback after the stop.
    EXPECT_EQ(win::PeekMessageA(&msg, nullptr, win::MM_WOM_DONE, win::MM_WOM_DONE, win::PM_NOREMOVE), 0);
    // Each header has been unprepared, which has to happen before the device is closed.
    for (std::int16_t prepared : m_Stream->m_Prepared) EXPECT_EQ(prepared, 0);
    // Nothing more comes, and nothing was read.
    EXPECT_FALSE(Pump([this] { return m_DoneCount > 1; }, 2000));
    EXPECT_EQ(m_Stream->m_BytesLeft, left);
    EXPECT_EQ(WaveStreamStop(m_Stream), 1) << "a stopped sound stops again without harm";
}

TEST_F(WaveStreamTest, ShortReadWhileStreamingEndsTheSound) {
    const auto image = PcmWave(1, 22050, 16, 8820 * 10);
    ASSERT_NE(Open(WriteFile("cut.wav", image)), nullptr);
    // The file loses its last four buffers after it was opened.
    std::filesystem::resize_file(HomeDir() + "/cut.wav", image.size() - 4 * 8820 * 2 - 100);
    ASSERT_TRUE(PlayToEnd(20000)) << "a short read held the sound for ever";
    // The stream lowers its data size to what it could get, so the position still meets the size
    // and the end is recognised.
    EXPECT_EQ(WaveStreamGetBytesPlayed(m_Stream), WaveStreamGetDataSize(m_Stream));
    EXPECT_LT(WaveStreamGetDataSize(m_Stream), 8820u * 10 * 2);
}

TEST_F(WaveStreamTest, EmptyDataEndsAtOnce) {
    ASSERT_NE(Open(WriteFile("empty.wav", RiffImage("WAVE", {{"fmt ", PcmFormatBytes(1, 22050, 16), {}},
                                                            {"data", {}, {}}}))),
              nullptr);
    std::int16_t status = -1;
    // Play reports success although there is nothing to hear. No buffer is written, so no
    // completion would ever come; the stopped state has to be set within the call itself, and no
    // message loop runs here.
    EXPECT_EQ(WaveStreamPlay(m_Stream, -1, -1, m_Window, &status), 1);
    EXPECT_EQ(status, kWaveOk);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStateStopped);
    EXPECT_EQ(WaveStreamIsPlaying(m_Stream), 0);
}

struct DeviceCase {
    const char* name;
    // The answers the next attempts to open the device get, in order.
    std::vector<win::MMRESULT> results;
    std::int16_t played;
    std::int16_t status;
};

class WaveStreamDeviceTest : public WaveStreamTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(WaveStreamDeviceTest, MapsTheDeviceAnswer) {
    const auto& c = GetParam();
    ASSERT_NE(Open(WriteFile("s.wav", PcmWave(1, 22050, 16, 3000))), nullptr);
    win::sound::ForceWaveOutOpenResults(c.results);
    std::int16_t status = -1;
    EXPECT_EQ(WaveStreamPlay(m_Stream, -1, -1, m_Window, &status), c.played);
    EXPECT_EQ(status, c.status);
    // The device handle is kept exactly when the start succeeded; a refusal leaves it null.
    EXPECT_EQ(m_Stream->m_Device != nullptr, c.played == 1);
}

// A WAVERR_SYNC answer is followed by one more attempt: when that succeeds the sound plays, and a
// second WAVERR_SYNC ends the start. That case and MMSYSERR_NOMEM both end in kWaveNoFormat, the
// answer for codes without a status of their own.
INSTANTIATE_TEST_SUITE_P(
    Codes, WaveStreamDeviceTest,
    ::testing::Values(DeviceCase{"bad_device", {win::MMSYSERR_BADDEVICEID}, 0, kWaveBadDevice},
                      DeviceCase{"allocated", {win::MMSYSERR_ALLOCATED}, 0, kWaveAllocated},
                      DeviceCase{"no_driver", {win::MMSYSERR_NODRIVER}, 0, kWaveNoDriver},
                      DeviceCase{"not_supported", {win::MMSYSERR_NOTSUPPORTED}, 0, kWaveNotSupported},
                      DeviceCase{"other", {win::MMSYSERR_NOMEM}, 0, kWaveNoFormat},
                      DeviceCase{"sync_then_open", {win::WAVERR_SYNC, win::MMSYSERR_NOERROR}, 1, kWaveOk},
                      DeviceCase{"sync_twice", {win::WAVERR_SYNC, win::WAVERR_SYNC}, 0, kWaveNoFormat}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaveStreamTest, PauseResumeAndRewindRules) {
    // A null stream is answered with 0 and is not touched.
    EXPECT_EQ(WaveStreamRewind(nullptr, 0), 0);
    ASSERT_NE(Open(WriteFile("s.wav", PcmWave(1, 22050, 16, 30000))), nullptr);
    std::int16_t status = -1;
    ASSERT_EQ(WaveStreamPlay(m_Stream, -1, -1, m_Window, &status), 1);
    EXPECT_EQ(WaveStreamIsPlaying(m_Stream), 1);
    WaveStreamPause(m_Stream);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStatePaused);
    EXPECT_EQ(WaveStreamIsPlaying(m_Stream), 0);
    WaveStreamResume(m_Stream);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStatePlaying);
    // The second argument decides: 1 keeps the sound as it is and still answers 1, while 0 takes
    // it back to ready, even from the middle of playing.
    EXPECT_EQ(WaveStreamRewind(m_Stream, 1), 1);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStatePlaying) << "keep does nothing";
    EXPECT_EQ(WaveStreamRewind(m_Stream, 0), 1);
    EXPECT_EQ(WaveStreamGetState(m_Stream), kWaveStateReady);
}

TEST_F(WaveStreamTest, VolumeQueriesFollowTheDevice) {
    EXPECT_NE(WaveCanSetVolume(), 0u);
    EXPECT_NE(WaveCanSetStereoVolume(), 0u);
    ASSERT_NE(Open(WriteFile("s.wav", PcmWave(1, 22050, 16, 3000))), nullptr);
    std::int16_t status = -1;
    // The volume is set on an open device, so the sound has to be started to get a handle.
    ASSERT_EQ(WaveStreamPlay(m_Stream, -1, -1, m_Window, &status), 1);
    EXPECT_EQ(WaveSetVolume(m_Stream->m_Device, 0x1234, 0xABCD), 1);
    win::DWORD volume = 0;
    ASSERT_EQ(win::waveOutGetVolume(m_Stream->m_Device, &volume), win::MMSYSERR_NOERROR);
    // The left volume goes into the low word and the right one into the high word, so 0x1234 and
    // 0xABCD are read back as 0xABCD1234.
    EXPECT_EQ(volume, 0xABCD1234u);
    EXPECT_EQ(WaveSetVolume(nullptr, 1, 1), 0);
}

}  // namespace
