// The routines nothing else calls: the MCI wave device, RIFF writing and reading, the tile
// cache and its index, the fade-out and the volume helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "MediaFixture.h"
#include "media/VQCTileCache.h"
#include "media/VQMciWave.h"
#include "media/VQMediaVolume.h"
#include "media/VQRiffChunks.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/sound/SoundMixer.h"

using namespace mediatest;

namespace {

class MediaExtrasTest : public MediaTest {
protected:
    // Lets `ms` of virtual time pass with the message loop running.
    void Run(std::uint32_t ms) {
        const win::DWORD end = win::GetTickCount() + ms;
        // The timer sends a message every 10 ms, so the loop keeps waking up and can test whether
        // the time has passed.
        win::SetTimer(m_Window, 5, 10, nullptr);
        // The signed difference still works when the tick count wraps: with end at 5 and the clock
        // at 0xFFFFFFF0 it is -21, so the wait goes on. The extra 50 ms bound the wait if the
        // condition is met a little late.
        Pump([end] { return static_cast<std::int32_t>(win::GetTickCount() - end) >= 0; }, ms + 50);
        win::KillTimer(m_Window, 5);
    }
};

TEST_F(MediaExtrasTest, MciPlaysSeeksAndReportsItsPosition) {
    const std::string path = WriteFile("tone.wav", PcmWave(1, 8000, 16, 4000));  // 500 ms
    std::int16_t status = -1;
    const win::MCIDEVICEID id = MciOpenWave(path.c_str(), &status, 1);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(MciLength(id), 500);
    EXPECT_EQ(MciPosition(id), 0);
    // A -1 leaves that bound open: the sound plays from the current position, here 0, to its end.
    ASSERT_EQ(MciPlay(id, -1, -1), 1);
    EXPECT_EQ(MciIsPlaying(id), 1);
    Run(250);
    EXPECT_EQ(MciIsPlaying(id), 1);
    // After 250 ms the position may be up to 50 ms off either way, so the test does not depend on
    // how finely playback is stepped.
    EXPECT_GE(MciPosition(id), 200);
    EXPECT_LE(MciPosition(id), 300);
    // 250 + 300 = 550 ms is more than the 500 ms of sound, so it must have ended by itself. The
    // position then stays at the end and does not go back to 0.
    Run(300);
    EXPECT_EQ(MciIsPlaying(id), 0);
    EXPECT_EQ(MciPosition(id), 500);
    EXPECT_EQ(MciSeek(id, 120), 1);
    EXPECT_EQ(MciPosition(id), 120);
    // For a seek, -1 means the start.
    EXPECT_EQ(MciSeek(id, -1), 1);
    EXPECT_EQ(MciPosition(id), 0);
    EXPECT_EQ(MciSeek(id, 900), 0) << "past the end";
    // Only the 200 ms from 100 to 300 are played, so 400 ms is ample and the position stops at
    // 300.
    ASSERT_EQ(MciPlay(id, 100, 300), 1);
    Run(400);
    EXPECT_EQ(MciPosition(id), 300);
    // A start after the end is refused.
    EXPECT_EQ(MciPlay(id, 400, 200), 0);
    // Stopping a device that has already finished still counts as success.
    EXPECT_EQ(MciStop(id), 1);
    EXPECT_EQ(MciClose(id), 1);
    EXPECT_EQ(MciLength(id), -1) << "closed";
}

TEST_F(MediaExtrasTest, MciOpenStatuses) {
    std::int16_t status = -1;
    EXPECT_EQ(MciOpenWave("C:\\absent.wav", &status, 0), 0u);
    EXPECT_EQ(status, kMciFileMissing);
    // The file exists, but its five bytes are too few even for the 12 byte RIFF header. The status
    // therefore differs from that of a missing file.
    const std::string junk = WriteFile("junk.wav", {1, 2, 3, 4, 5});
    EXPECT_EQ(MciOpenWave(junk.c_str(), &status, 0), 0u);
    EXPECT_EQ(status, kMciFailed);
    char text[128] = {};
    EXPECT_EQ(win::mciGetErrorStringA(win::MCIERR_INVALID_FILE, text, sizeof text), win::TRUE);
    EXPECT_GT(std::strlen(text), 0u);
}

TEST_F(MediaExtrasTest, CloseAllClosesEveryDevice) {
    const std::string path = WriteFile("tone.wav", PcmWave(1, 8000, 16, 800));
    // The status pointer is optional. Opening the same file twice gives two separate devices.
    const win::MCIDEVICEID a = MciOpenWave(path.c_str(), nullptr, 0);
    const win::MCIDEVICEID b = MciOpenWave(path.c_str(), nullptr, 0);
    ASSERT_NE(a, b);
    // One device plays and the other is idle, so closing all has to deal with both states.
    ASSERT_EQ(MciPlay(a, -1, -1), 1);
    EXPECT_EQ(MciCloseAll(), 1);
    EXPECT_EQ(MciLength(a), -1);
    EXPECT_EQ(MciLength(b), -1);
    EXPECT_EQ(win::mciSendStringA("play everything", nullptr, 0, nullptr), win::MCIERR_UNRECOGNIZED_COMMAND);
}

TEST_F(MediaExtrasTest, RiffFilesAreWrittenChunkByChunkAndReadBack) {
    win::MMCKINFO riff{}, first{};
    // The file comes back with two chunks still open, the RIFF chunk and the first one inside it.
    // They have to be closed from the inside out, because closing a chunk fills in its size.
    win::HMMIO out = RiffCreate("C:\\made.wav", win::mmioFOURCC('W', 'A', 'V', 'E'), win::mmioFOURCC('f', 'm', 't', ' '),
                                riff, first);
    ASSERT_NE(out, nullptr);
    const auto format = PcmFormatBytes(1, 8000, 8);
    // Only the first 16 bytes of the format go into the chunk, and the expected image below is cut
    // to the same 16.
    ASSERT_EQ(win::mmioWrite(out, reinterpret_cast<const char*>(format.data()), 16), 16);
    ASSERT_TRUE(RiffAscend(out, first));
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};  // odd: a pad byte follows
    ASSERT_TRUE(RiffWriteChunk(out, win::mmioFOURCC('d', 'a', 't', 'a'), data.data(), 5));
    ASSERT_TRUE(RiffAscend(out, riff));
    RiffClose(out);
    const std::vector<std::uint8_t> expected =
        RiffImage("WAVE", {{"fmt ", std::vector<std::uint8_t>(format.begin(), format.begin() + 16), {}},
                           {"data", data, {}}});
    // The file made as C:\made.wav is found in the home directory of the host. Comparing every
    // byte also covers the chunk sizes and the pad byte.
    EXPECT_EQ(ReadHostFile(HomeDir() + "/made.wav"), expected);

    win::HMMIO in = RiffOpenRead("C:\\made.wav");
    ASSERT_NE(in, nullptr);
    std::vector<std::uint8_t> got;
    win::MMCKINFO top{};
    // The form type must be set before the descend, since MMIO_FINDRIFF looks for a RIFF chunk of
    // just this type.
    top.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
    ASSERT_EQ(win::mmioDescend(in, &top, nullptr, win::MMIO_FINDRIFF), win::MMSYSERR_NOERROR);
    ASSERT_TRUE(RiffReadChunk(in, win::mmioFOURCC('d', 'a', 't', 'a'), &top, got));
    EXPECT_EQ(got, data);
    // "fmt " lies behind the position now: it is found from the start of the file.
    ASSERT_TRUE(RiffReadChunk(in, win::mmioFOURCC('f', 'm', 't', ' '), &top, got));
    EXPECT_EQ(got.size(), 16u);
    win::MMCKINFO none{};
    EXPECT_FALSE(RiffFindChunk(in, win::mmioFOURCC('n', 'o', 'n', 'e'), &top, none));
    RiffClose(in);
}

TEST_F(MediaExtrasTest, TheTileCacheReusesTheBlockOfTheLeastWantedSlot) {
    std::vector<Chunk> chunks;
    // Tile t is 32 bytes of the value t + 1, so any byte of a loaded slot tells which tile it
    // holds.
    for (std::uint8_t t = 0; t < 4; ++t) chunks.push_back({"tile", std::vector<std::uint8_t>(32, static_cast<std::uint8_t>(t + 1)), {}});
    WriteFile("tiles.bin", RiffImage("TILE", chunks));
    win::HMMIO file = RiffOpenRead("C:\\tiles.bin");
    ASSERT_NE(file, nullptr);
    // The chunks start after the 12 byte RIFF header, and each takes 8 + 32 = 40 bytes. Tile 3 is
    // therefore at 132.
    auto offset = [](int tile) { return static_cast<std::uint32_t>(12 + tile * 40); };
    // Three slots share two blocks of 32 bytes, so a third tile can only be loaded by taking a
    // block from another slot.
    VQCTileCache cache(3, 32, file, 2);
    EXPECT_EQ(cache.GetSlot(0).m_State, VQCTileCache::kEmpty);
    ASSERT_EQ(cache.Load(0, offset(0), 5), 1);
    ASSERT_EQ(cache.Load(1, offset(1), 9), 1);
    EXPECT_EQ(cache.GetBlocksLeft(), 0);
    // The last byte of the block shows that the tile was read to its end.
    EXPECT_EQ(cache.GetSlot(1).m_Data[31], 2);
    // No block left: slot 2 takes the one of slot 1 (priority 9, above 3).
    ASSERT_EQ(cache.Load(2, offset(3), 3), 1);
    EXPECT_EQ(cache.GetSlot(2).m_State, VQCTileCache::kLoaded);
    EXPECT_EQ(cache.GetSlot(2).m_Data[0], 4);
    EXPECT_EQ(cache.GetSlot(1).m_Data, nullptr);
    EXPECT_EQ(cache.GetSlot(1).m_State, VQCTileCache::kEmpty);
    EXPECT_EQ(cache.GetSlot(0).m_Data[0], 1) << "the wanted slot keeps its tile";
    // Offset 3 lies inside the RIFF header.
    EXPECT_EQ(cache.Load(0, 3, 1), 0) << "no chunk there";
    // There are only slots 0 to 2, so 7 is refused although its offset is good.
    EXPECT_EQ(cache.Load(7, offset(0), 1), 0);
    // Free gives up the tiles but does not close the file, which the test does itself.
    cache.Free();
    EXPECT_EQ(cache.GetSlot(0).m_Data, nullptr);
    RiffClose(file);
}

TEST_F(MediaExtrasTest, TileNumbersInterleaveTheCoordinates) {
    EXPECT_EQ(VQTileNumber(0, 0), 0u);
    EXPECT_EQ(VQTileNumber(1, 0), 1u);
    EXPECT_EQ(VQTileNumber(0, 1), 2u);
    EXPECT_EQ(VQTileNumber(3, 3), 15u);
    // The bits of x go to the even places and those of y to the odd ones. With x = 101 and y = 010
    // this gives 011001, which is 25.
    EXPECT_EQ(VQTileNumber(5, 2), 0b011001u);
    win::MMCKINFO riff{}, first{};
    win::HMMIO out = RiffCreate("C:\\index.bin", win::mmioFOURCC('T', 'I', 'L', 'E'), win::mmioFOURCC('h', 'e', 'a', 'd'),
                                riff, first);
    ASSERT_NE(out, nullptr);
    // The "head" chunk is closed empty, so the index becomes a chunk of its own after it.
    RiffAscend(out, first);
    ASSERT_TRUE(VQWriteTileIndex(out, 1));
    RiffAscend(out, riff);
    RiffClose(out);
    const auto bytes = ReadHostFile(HomeDir() + "/index.bin");
    // The RIFF header takes 12 bytes, the empty "head" chunk 8 and the header of the index chunk
    // 8. Level 1 has 2 by 2 tiles at 12 bytes each, which makes 48.
    ASSERT_EQ(bytes.size(), 12u + 8u + 8u + 48u);
    const std::uint8_t* entries = bytes.data() + 12 + 8 + 8;
    EXPECT_EQ(entries[12], 1u) << "(1, 0)";
    EXPECT_EQ(entries[24], 2u) << "(0, 1)";
    EXPECT_EQ(entries[36], 3u) << "(1, 1)";
    // Bytes 16 and 20 are the second and third fields of entry 1, which starts at 12.
    EXPECT_EQ(entries[16], 0xFF);
    EXPECT_EQ(entries[20], 0);
}

TEST_F(MediaExtrasTest, FadeOutEndsSilentAfterItsTime) {
    const auto format = PcmFormatBytes(1, 8000, 16);
    win::HWAVEOUT device = nullptr;
    ASSERT_EQ(win::waveOutOpen(&device, win::WAVE_MAPPER, reinterpret_cast<const win::WAVEFORMATEX*>(format.data()), 0,
                               0, win::CALLBACK_NULL),
              win::MMSYSERR_NOERROR);
    const win::DWORD t0 = win::GetTickCount();
    WaveFadeOut(device, 200);
    // WaveFadeOut returns only once the fade is over. The unsigned difference stays right even if
    // the tick count wraps meanwhile.
    EXPECT_GE(win::GetTickCount() - t0, 200u);
    // Starts at 1, so the 0 below must have come from the device.
    win::DWORD volume = 1;
    ASSERT_EQ(win::waveOutGetVolume(device, &volume), win::MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0u);
    win::waveOutClose(device);
}

TEST_F(MediaExtrasTest, TheMapperVolumeScalesWhatIsHeard) {
    // The mixer runs in the format of the sound file, so captured samples can be compared directly
    // with those written.
    ASSERT_TRUE(win::sound::SetMixerFormat({8000, 1}));
    // The low word is the left channel and the high word the right. 0x7FFF is about half of the
    // full 0xFFFF.
    EXPECT_TRUE(WaveSetMapperVolume(0x7FFF7FFF));
    win::DWORD volume = 0;
    ASSERT_TRUE(WaveGetMapperVolume(volume));
    EXPECT_EQ(volume, 0x7FFF7FFFu);
    EXPECT_EQ(WaveDeviceCanSetVolume(win::WAVE_MAPPER), 1);
    std::vector<std::uint8_t> loud;
    for (int i = 0; i < 800; ++i) loud.insert(loud.end(), {0x00, 0x40});  // 100 ms of 0x4000
    const std::string path =
        WriteFile("loud.wav", RiffImage("WAVE", {{"fmt ", PcmFormatBytes(1, 8000, 16), {}}, {"data", loud, {}}}));
    const win::MCIDEVICEID id = MciOpenWave(path.c_str(), nullptr, 0);
    ASSERT_NE(id, 0u);
    // Sound captured earlier must be dropped, or a louder sample from before could set the
    // maximum.
    win::sound::ClearCapturedAudio();
    MciPlay(id, -1, -1);
    Run(150);
    const auto heard = win::sound::CapturedAudio();
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(*std::max_element(heard.begin(), heard.end()), 0x2000) << "half of 0x4000";
    MciClose(id);
}

TEST(WaveBytesToMs, UsesTheByteRate) {
    win::WAVEFORMATEX f{};
    f.nAvgBytesPerSec = 11025;
    EXPECT_EQ(WaveBytesToMs(11025, f), 1000u);
    // The result is rounded down: 5512 * 1000 / 11025 is about 499.95, which gives 499.
    EXPECT_EQ(WaveBytesToMs(5512, f), 499u);
    // A byte rate of 0 gives 0 ms and is never divided by.
    f.nAvgBytesPerSec = 0;
    EXPECT_EQ(WaveBytesToMs(100, f), 0u);
}

}  // namespace
