// Wave-out devices on the virtual clock: completion order and timing, reset, close, pause,
// header states, mixing, volume, formats and the real-time pull path.
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SoundFixture.h"
#include "platform/sound/SoundMixer.h"

using namespace win;
using namespace soundtest;

namespace {

// Drives the wave-out calls directly, with the clock host and recording poster of SoundTest in
// place of a message queue. A typical test opens a device, writes buffers with Write, moves time
// with RunUntil, then compares Done() with the expected times or CapturedAt with the expected
// samples. Time stands still between RunUntil calls, so everything done in between happens at the
// same millisecond. Buffers have to stay alive while queued, because the device works on their
// headers. The last tests leave the virtual clock and pull the mixer as a real-time host would,
// once from a second thread.
class WaveOutTest : public SoundTest {
protected:
    HWAVEOUT Open(const WAVEFORMATEX& format, HWND window = FakeWindow()) {
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(window), 0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        return device;
    }
    // Preparing again is harmless for a header that has already played, so tests can pass the same
    // buffer twice. The ASSERTs only leave this helper; the calling test goes on after a failure.
    void Write(HWAVEOUT device, Buffer& buffer) {
        ASSERT_EQ(waveOutPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }
    // Captured stereo frame at `ms` after the capture began.
    std::pair<int, int> CapturedAt(double ms) {
        const auto captured = sound::CapturedAudio();
        // Holds only for a stereo capture at 22050 Hz, which is 22.05 frames per millisecond: 50
        // ms gives frame 1102 and samples 2204 and 2205.
        const auto frame = static_cast<std::size_t>(ms * 22.05);
        // The marker lies outside the 16-bit range, so a capture that is too short cannot match an
        // expected sample.
        if (frame * 2 + 1 >= captured.size()) return {-99999, -99999};
        return {captured[frame * 2], captured[frame * 2 + 1]};
    }
};

TEST_F(WaveOutTest, CompletionsComeInWriteOrderAtTheirVirtualTimes) {
    const auto format = PcmFormat(1, 22050, 16);
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(format);
    Buffer a(Constant16(2205, 1, 100));  // 100 ms
    Buffer b(Constant16(4410, 1, 100));  // 200 ms
    Buffer c(Constant16(441, 1, 100));   // 20 ms
    Write(device, a);
    Write(device, b);
    Write(device, c);
    ASSERT_FALSE(m_posted.empty());
    EXPECT_EQ(m_posted[0].message, MM_WOM_OPEN);
    EXPECT_EQ(m_posted[0].wParam, reinterpret_cast<WPARAM>(device));
    // Only the earliest completion is reported, although three buffers are queued.
    EXPECT_EQ(sound::SoundMixer::Instance().NextDeadline(t0), t0 + 100);

    // One millisecond before the first end, to show that a completion is not posted early and that
    // the header still counts as queued.
    RunUntil(t0 + 99);
    EXPECT_TRUE(Done().empty());
    EXPECT_EQ(a.header.dwFlags & (WHDR_DONE | WHDR_INQUEUE), WHDR_INQUEUE);

    RunUntil(t0 + 1000);
    const auto done = Done();
    ASSERT_EQ(done.size(), 3u);
    const WAVEHDR* order[] = {&a.header, &b.header, &c.header};
    // Buffers play back to back, so each end is the sum of the lengths so far: 100, 100 + 200, 100
    // + 200 + 20.
    const std::uint32_t times[] = {t0 + 100, t0 + 300, t0 + 320};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(done[i].lParam, reinterpret_cast<LPARAM>(order[i])) << i;
        EXPECT_EQ(done[i].wParam, reinterpret_cast<WPARAM>(device)) << i;
        EXPECT_EQ(done[i].window, FakeWindow()) << i;
        EXPECT_EQ(done[i].time, times[i]) << i;
        // Compares the whole flag word: finishing clears WHDR_INQUEUE and sets WHDR_DONE, while
        // the header stays prepared and can be written again.
        EXPECT_EQ(order[i]->dwFlags, WHDR_DONE | WHDR_PREPARED) << i;
    }
    EXPECT_FALSE(sound::SoundMixer::Instance().NextDeadline(m_host->now).has_value());
}

// Plays a known amount of data in several formats and checks that its duration follows from the
// source rate and frame size, not from the mixer's output rate.
TEST_F(WaveOutTest, EachFormatPlaysAtItsOwnRate) {
    struct Case {
        const char* name;
        WAVEFORMATEX format;
        std::size_t bytes;
        double ms;  // the data's duration
    };
    ADPCMWAVEFORMAT adpcm = ProbeAdpcmFormat();
    // A mono MS-ADPCM block has a 7-byte header that carries two samples, and each remaining byte
    // holds two more: 2 + (512 - 7) * 2 = 1012.
    adpcm.wSamplesPerBlock = 1012;  // what a 512-byte mono block holds
    const Case cases[] = {
        {"pcm8 mono 11025", PcmFormat(1, 11025, 8), 441, 40.0},
        {"pcm16 stereo 44100", PcmFormat(2, 44100, 16), 4410 * 4, 100.0},
        {"pcm8 stereo 8000", PcmFormat(2, 8000, 8), 800 * 2, 100.0},
        {"pcm16 mono 48000", PcmFormat(1, 48000, 16), 4800 * 2, 100.0},
        {"adpcm mono 22050", adpcm.wfx, 5 * 512, 5 * 1012 * 1000.0 / 22050},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts with a new mixer state. The poster is installed after the reset, in
        // the same order as in SetUp, and the old messages are dropped so that Done() counts this
        // case alone.
        sound::ResetSound();
        InstallPoster();
        m_posted.clear();
        const WAVEFORMATEX* format = &c.format;
        // The table keeps only the WAVEFORMATEX part, which lacks the block size in samples and
        // the coefficients behind it. For ADPCM the pointer must therefore lead to the complete
        // structure.
        if (c.format.wFormatTag == WAVE_FORMAT_ADPCM) format = &adpcm.wfx;
        HWAVEOUT device = nullptr;
        ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, format, reinterpret_cast<DWORD_PTR>(FakeWindow()), 0,
                              CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        const std::uint32_t t0 = m_host->now;
        Buffer buffer(std::vector<char>(c.bytes, 0));
        Write(device, buffer);
        RunUntil(t0 + 1000);
        const auto done = Done();
        ASSERT_EQ(done.size(), 1u);
        EXPECT_NEAR(static_cast<double>(done[0].time - t0), c.ms, 1.0);
        // Together with the line above this allows rounding up only. The ADPCM case has 5060
        // frames, or 229.48 ms, and so may finish at 230 but not at 229.
        EXPECT_GE(static_cast<double>(done[0].time - t0), c.ms);
        EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    }
}

// Time that passes on an open device with nothing queued is not credited to a later buffer:
// written at 1234 ms, 100 ms of data end at 1334, not at once.
TEST_F(WaveOutTest, DataWrittenLaterStartsWhenItIsWritten) {
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    RunUntil(t0 + 1234);
    Buffer a(Constant16(2205, 1, 5));
    Write(device, a);
    RunUntil(t0 + 5000);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].time, t0 + 1334);
}

TEST_F(WaveOutTest, ZeroLengthBufferIsDoneAtOnce) {
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer empty(std::vector<char>{});
    Write(device, empty);
    const std::uint32_t t0 = m_host->now;
    // An empty buffer is due at the current time, but it is still completed by advancing the mixer
    // and not inside the write.
    EXPECT_EQ(sound::SoundMixer::Instance().NextDeadline(t0), t0);
    // RunUntil advances the mixer twice at this same time, so the single message below also shows
    // that the buffer is not reported again.
    RunUntil(t0);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(Done()[0].time, t0);
    EXPECT_TRUE(empty.header.dwFlags & WHDR_DONE);
}

// A reset finishes what is queued without playing it: the completions come in write order and
// carry the time of the reset, not the times at which the buffers would have ended.
TEST_F(WaveOutTest, ResetMarksEveryPendingBufferDoneAndPostsOneDoneEach) {
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer a(Constant16(2205, 1, 1)), b(Constant16(2205, 1, 1)), c(Constant16(2205, 1, 1));
    Write(device, a);
    Write(device, b);
    Write(device, c);
    RunUntil(t0 + 150);  // a finished, b half played
    ASSERT_EQ(Done().size(), 1u);

    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    auto done = Done();
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[1].lParam, reinterpret_cast<LPARAM>(&b.header));
    EXPECT_EQ(done[2].lParam, reinterpret_cast<LPARAM>(&c.header));
    // Without the reset this buffer would have ended at 200 ms.
    EXPECT_EQ(done[1].time, t0 + 150);
    for (auto* h : {&b.header, &c.header}) EXPECT_EQ(h->dwFlags, WHDR_DONE | WHDR_PREPARED);
    EXPECT_FALSE(sound::SoundMixer::Instance().NextDeadline(m_host->now).has_value());

    // Nothing more comes later, and a new write plays from its start.
    RunUntil(t0 + 2000);
    // The two cancelled buffers would have ended at 200 and 300 ms, so a leftover deadline would
    // have raised the count by now.
    EXPECT_EQ(Done().size(), 3u);
    Write(device, a);
    RunUntil(t0 + 2100);
    ASSERT_EQ(Done().size(), 4u);
    // Written at 2000 ms and done at 2100: neither the earlier position nor the idle time shortens
    // the replay.
    EXPECT_EQ(Done()[3].time, t0 + 2100);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

// Shows both sides of closing: refusal while data is pending, and success once the clock has
// passed the end of the data.
TEST_F(WaveOutTest, CloseIsRefusedWhileBuffersAreQueued) {
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer a(Constant16(2205, 1, 1));
    Write(device, a);
    EXPECT_EQ(waveOutClose(device), static_cast<MMRESULT>(WAVERR_STILLPLAYING));
    EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);  // the device is still usable
    Write(device, a);
    // Sets the clock without advancing the mixer, so nothing has yet noticed that the buffer
    // ended. Close has to process the time up to now before it decides whether anything is still
    // playing.
    m_host->now = t0 + 100;  // played out by now: close catches up first
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    ASSERT_GE(m_posted.size(), 2u);
    EXPECT_EQ(m_posted.back().message, MM_WOM_CLOSE);
    EXPECT_EQ(m_posted.back().wParam, reinterpret_cast<WPARAM>(device));
    // The completion found during the close comes before the close message, so a window hears of
    // its buffer before it hears that the device is gone.
    EXPECT_EQ(m_posted[m_posted.size() - 2].message, MM_WOM_DONE);
    // The handle is gone.
    EXPECT_EQ(waveOutClose(device), MMSYSERR_INVALHANDLE);
    // The header is still prepared here, so the stale handle alone accounts for the refusal.
    EXPECT_EQ(waveOutWrite(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
}

// Follows one header through unprepared, prepared, queued and done, then tries bad arguments and
// handles.
TEST_F(WaveOutTest, HeaderStatesAreEnforced) {
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer a(Constant16(100, 1, 1));
    EXPECT_EQ(waveOutWrite(device, &a.header, sizeof(WAVEHDR)), static_cast<MMRESULT>(WAVERR_UNPREPARED));
    ASSERT_EQ(waveOutPrepareHeader(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(a.header.dwFlags, WHDR_PREPARED);
    ASSERT_EQ(waveOutWrite(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // A queued header can neither be queued a second time nor unprepared; both calls fail with the
    // same code and leave it playing.
    EXPECT_EQ(waveOutWrite(device, &a.header, sizeof(WAVEHDR)), static_cast<MMRESULT>(WAVERR_STILLPLAYING));
    EXPECT_EQ(waveOutUnprepareHeader(device, &a.header, sizeof(WAVEHDR)), static_cast<MMRESULT>(WAVERR_STILLPLAYING));
    // 100 frames last about 4.5 ms, so 50 ms is ample.
    RunUntil(m_host->now + 50);
    EXPECT_EQ(waveOutUnprepareHeader(device, &a.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Unpreparing removes only WHDR_PREPARED; the done mark survives it.
    EXPECT_EQ(a.header.dwFlags, WHDR_DONE);

    EXPECT_EQ(waveOutPrepareHeader(device, nullptr, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutPrepareHeader(device, &a.header, sizeof(WAVEHDR) - 1), MMSYSERR_INVALPARAM);
    Buffer noData(std::vector<char>{});
    // A null data pointer with a nonzero length passes preparation and is turned down at the
    // write, where the data would be needed.
    noData.header.lpData = nullptr;
    noData.header.dwBufferLength = 16;
    ASSERT_EQ(waveOutPrepareHeader(device, &noData.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutWrite(device, &noData.header, sizeof(WAVEHDR)), MMSYSERR_INVALPARAM);

    // A readable address that no open call returned. Handles must be recognised as issued ones,
    // not merely be non-null.
    const auto bogus = reinterpret_cast<HWAVEOUT>(&a);
    EXPECT_EQ(waveOutPrepareHeader(bogus, &a.header, sizeof(WAVEHDR)), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutPause(bogus), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutReset(nullptr), MMSYSERR_INVALHANDLE);
    DWORD volume = 0;
    EXPECT_EQ(waveOutGetVolume(bogus, &volume), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(waveOutGetVolume(device, nullptr), MMSYSERR_INVALPARAM);
}

TEST_F(WaveOutTest, WritesWhilePausedWaitForRestart) {
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    ASSERT_EQ(waveOutPause(device), MMSYSERR_NOERROR);
    Buffer a(Constant16(2205, 1, 1));
    Write(device, a);
    // A paused device makes no progress, so its buffer has no end time yet and the mixer asks for
    // no wake-up.
    EXPECT_FALSE(sound::SoundMixer::Instance().NextDeadline(t0).has_value());
    RunUntil(t0 + 500);
    EXPECT_TRUE(Done().empty());
    ASSERT_EQ(waveOutRestart(device), MMSYSERR_NOERROR);
    RunUntil(t0 + 1000);
    ASSERT_EQ(Done().size(), 1u);
    // The 100 ms start to count at the restart, at 500 ms, not at the write.
    EXPECT_EQ(Done()[0].time, t0 + 600);
}

TEST_F(WaveOutTest, PauseInTheMiddleOfABufferResumesWhereItStopped) {
    const std::uint32_t t0 = m_host->now;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer a(Constant16(2205, 1, 1));
    Write(device, a);
    // 40 ms are 882 of the 2205 frames, which leaves 1323 frames, exactly 60 ms, for after the
    // pause.
    RunUntil(t0 + 40);
    ASSERT_EQ(waveOutPause(device), MMSYSERR_NOERROR);
    RunUntil(t0 + 1040);
    EXPECT_TRUE(Done().empty());
    ASSERT_EQ(waveOutRestart(device), MMSYSERR_NOERROR);
    RunUntil(t0 + 2000);
    ASSERT_EQ(Done().size(), 1u);
    // Restarted at 1040 ms with 60 ms left. Starting the buffer over would give 1140, and counting
    // the paused time would finish it at the restart.
    EXPECT_EQ(Done()[0].time, t0 + 1100);
}

// Overlaps two devices that differ in rate, channel count and window. The second one starts later
// but ends first, so completions must be ordered by time and not by device or write order.
TEST_F(WaveOutTest, TwoDevicesAreMixedAndReportInTimeOrder) {
    const std::uint32_t t0 = m_host->now;
    const HWND windowA = FakeWindow();
    const HWND windowB = reinterpret_cast<HWND>(std::uintptr_t{0x6160});
    HWAVEOUT a = Open(PcmFormat(1, 22050, 16), windowA);
    Buffer bufferA(Constant16(4410, 1, 1000));  // 200 ms
    Write(a, bufferA);
    RunUntil(t0 + 100);
    HWAVEOUT b = Open(PcmFormat(2, 11025, 16), windowB);
    // 551 frames at 11025 Hz last 49.98 ms; started at 100 ms, they are reported at the next whole
    // millisecond, 150.
    Buffer bufferB(Constant16(551, 2, 2000));  // 50 ms (to the frame)
    Write(b, bufferB);
    RunUntil(t0 + 400);

    const auto done = Done();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[0].window, windowB);
    EXPECT_EQ(done[0].time, t0 + 150);
    EXPECT_EQ(done[1].window, windowA);
    EXPECT_EQ(done[1].time, t0 + 200);

    // The four probes fall before, during and after the overlap and after both ends: 1000 alone,
    // 1000 + 2000, 1000 alone, then silence. The mono source reaches both output channels.
    EXPECT_EQ(CapturedAt(50), std::make_pair(1000, 1000));
    EXPECT_EQ(CapturedAt(120), std::make_pair(3000, 3000));
    EXPECT_EQ(CapturedAt(180), std::make_pair(1000, 1000));
    // The capture goes on after the last buffer, so the gap is recorded as zeros and times in it
    // stay aligned with the clock.
    EXPECT_EQ(CapturedAt(300), std::make_pair(0, 0));
}

TEST_F(WaveOutTest, VolumeIsAppliedPerDeviceAndChannel) {
    HWAVEOUT a = Open(PcmFormat(1, 22050, 16));
    HWAVEOUT b = Open(PcmFormat(1, 22050, 16));
    DWORD volume = 0;
    ASSERT_EQ(waveOutGetVolume(a, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0xFFFFFFFFu);
    // The low word is the left level and the high word the right. 0x8000 out of 0xFFFF scales 1000
    // to 500, and the other device adds its 2000 unscaled to both sides.
    ASSERT_EQ(waveOutSetVolume(a, 0x00008000), MMSYSERR_NOERROR);  // left half, right off
    ASSERT_EQ(waveOutGetVolume(a, &volume), MMSYSERR_NOERROR);
    EXPECT_EQ(volume, 0x00008000u);
    Buffer bufferA(Constant16(2205, 1, 1000));
    Buffer bufferB(Constant16(2205, 1, 2000));
    Write(a, bufferA);
    Write(b, bufferB);
    RunUntil(m_host->now + 200);
    EXPECT_EQ(CapturedAt(50), std::make_pair(500 + 2000, 2000));

    // Full scale is exact, and silence is silence also for negative samples.
    sound::ClearCapturedAudio();
    ASSERT_EQ(waveOutSetVolume(a, 0xFFFF0000), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutSetVolume(b, 0), MMSYSERR_NOERROR);
    Buffer negA(Constant16(2205, 1, -1001));
    Buffer negB(Constant16(2205, 1, -7));
    Write(a, negA);
    Write(b, negB);
    RunUntil(m_host->now + 200);
    // Level 0xFFFF has to act as exactly one: scaling -1001 by 65535/65536 and dropping the
    // fraction would give -1000. Level zero has to give 0 for -7 as well, where a shift that
    // rounds down could leave -1.
    EXPECT_EQ(CapturedAt(50), std::make_pair(0, -1001));
}

TEST_F(WaveOutTest, MixedSamplesClipAtSixteenBits) {
    HWAVEOUT a = Open(PcmFormat(1, 22050, 16));
    HWAVEOUT b = Open(PcmFormat(2, 22050, 16));
    std::vector<char> high = Constant16(2205, 1, 30000);
    std::vector<char> stereo(2205 * 4);
    // The bytes are little-endian: 0x7530 is 30000 and 0x8AD0 is -30000 in two's complement.
    for (std::size_t i = 0; i < 2205; ++i) {  // left +30000, right -30000
        stereo[4 * i] = static_cast<char>(0x30);
        stereo[4 * i + 1] = static_cast<char>(0x75);
        stereo[4 * i + 2] = static_cast<char>(0xD0);
        stereo[4 * i + 3] = static_cast<char>(0x8A);
    }
    Buffer bufferA(high), bufferB(stereo);
    Write(a, bufferA);
    Write(b, bufferB);
    RunUntil(m_host->now + 200);
    // Left sums to 60000 and is held at 32767 instead of wrapping to a negative value. Right
    // cancels to 0, which needs the sum taken at full width.
    EXPECT_EQ(CapturedAt(50), std::make_pair(32767, 0));

    sound::ClearCapturedAudio();
    Buffer lowA(Constant16(2205, 1, -30000)), lowB(Constant16(2205, 2, -30000));
    Write(a, lowA);
    Write(b, lowB);
    RunUntil(m_host->now + 200);
    // The same limit at the other end: -60000 becomes -32768.
    EXPECT_EQ(CapturedAt(50), std::make_pair(-32768, -32768));
}

TEST_F(WaveOutTest, EightBitSamplesAreCenteredOn128) {
    HWAVEOUT device = Open(PcmFormat(1, 22050, 8));
    std::vector<char> bytes;
    const unsigned char values[] = {0x00, 0x80, 0xFF, 0x40};
    // Each level lasts 2205 frames, or 100 ms, so the probes at 50, 150, 250 and 350 ms hit the
    // middle of each and stay clear of interpolation at the edges.
    for (unsigned char v : values) bytes.insert(bytes.end(), 2205, static_cast<char>(v));
    Buffer buffer(bytes);
    Write(device, buffer);
    RunUntil(m_host->now + 500);
    // A byte v becomes (v - 128) * 256. The range is not symmetric: 0x00 reaches -32768, but 0xFF
    // only 32512.
    const int expected[] = {-32768, 0, 127 * 256, -64 * 256};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(CapturedAt(50 + 100 * i).first, expected[i]) << i;
}

TEST_F(WaveOutTest, SlowerSourcesAreInterpolated) {
    HWAVEOUT device = Open(PcmFormat(1, 11025, 16));
    std::vector<char> ramp;
    for (std::int16_t v : {0, 1000, 2000}) {
        ramp.push_back(static_cast<char>(v & 0xFF));
        ramp.push_back(static_cast<char>((v >> 8) & 0xFF));
    }
    Buffer buffer(ramp);
    Write(device, buffer);
    RunUntil(m_host->now + 10);
    const auto captured = sound::CapturedAudio();
    ASSERT_GE(captured.size(), 14u);
    // At half the output rate each source frame yields two output frames, the second midway to the
    // next source frame: 0, 500, 1000, 1500. The last source frame has no successor, so 2000 is
    // held once more before silence.
    const int expected[] = {0, 500, 1000, 1500, 2000, 2000, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(captured[2 * i], expected[i]) << i;
}

TEST_F(WaveOutTest, MonoOutputAveragesTheChannels) {
    // The output format has to be chosen before the first open, because an open device locks it.
    ASSERT_TRUE(sound::SetMixerFormat({22050, 1}));
    HWAVEOUT device = Open(PcmFormat(2, 22050, 16));
    EXPECT_FALSE(sound::SetMixerFormat({44100, 2}));  // refused while a device is open
    std::vector<char> stereo;
    for (int i = 0; i < 100; ++i) {
        for (std::int16_t v : {1000, 3000}) {
            stereo.push_back(static_cast<char>(v & 0xFF));
            stereo.push_back(static_cast<char>((v >> 8) & 0xFF));
        }
    }
    Buffer buffer(stereo);
    Write(device, buffer);
    RunUntil(m_host->now + 20);
    const auto captured = sound::CapturedAudio();
    ASSERT_GE(captured.size(), 50u);
    // With one output channel the index is the frame number, and each frame is (1000 + 3000) / 2 =
    // 2000.
    EXPECT_EQ(captured[10], 2000);
    EXPECT_EQ(sound::MixerFormat().channels, 1);
}

// Only a positive rate with one or two channels is accepted. A refused call does not keep a later
// valid one from taking effect.
TEST_F(WaveOutTest, MixerFormatRejectsUnusableSpecs) {
    EXPECT_FALSE(sound::SetMixerFormat({22050, 3}));
    EXPECT_FALSE(sound::SetMixerFormat({0, 2}));
    EXPECT_FALSE(sound::SetMixerFormat({-5, 1}));
    EXPECT_TRUE(sound::SetMixerFormat({44100, 2}));
    EXPECT_EQ(sound::MixerFormat().rate, 44100);
}

TEST_F(WaveOutTest, FormatsAreCheckedByQuery) {
    // Starts from the valid probe format and applies one change, so that each rejected row points
    // to the field it alters.
    auto adpcm = [](auto change) {
        ADPCMWAVEFORMAT f = ProbeAdpcmFormat();
        change(f);
        return f;
    };
    struct Case {
        const char* name;
        ADPCMWAVEFORMAT format;
        MMRESULT expected;
    };
    auto pcm = [](int channels, std::uint32_t rate, int bits, auto change) {
        // Stores PCM formats in the larger ADPCM structure so that one table can hold both kinds;
        // the fields behind the common part stay zero.
        ADPCMWAVEFORMAT f{};
        f.wfx = PcmFormat(channels, rate, bits);
        change(f.wfx);
        return f;
    };
    auto same = [](auto&) {};
    // The limits follow from the block layout. A mono block of 512 bytes holds 1012 samples, so
    // 1013 is one too many, while stereo needs 1024 bytes for the same count. For PCM the derived
    // fields must agree: 16-bit stereo needs a block of 4, and 16-bit mono at 22050 Hz needs 44100
    // bytes per second.
    const Case cases[] = {
        {"probe adpcm", ProbeAdpcmFormat(), MMSYSERR_NOERROR},
        {"adpcm stereo", adpcm([](auto& f) { f.wfx.nChannels = 2; f.wfx.nBlockAlign = 1024; f.wSamplesPerBlock = 1012; }), MMSYSERR_NOERROR},
        {"adpcm full block", adpcm([](auto& f) { f.wSamplesPerBlock = 1012; }), MMSYSERR_NOERROR},
        {"adpcm too many samples", adpcm([](auto& f) { f.wSamplesPerBlock = 1013; }), WAVERR_BADFORMAT},
        {"adpcm one sample", adpcm([](auto& f) { f.wSamplesPerBlock = 1; }), WAVERR_BADFORMAT},
        {"adpcm zero block", adpcm([](auto& f) { f.wfx.nBlockAlign = 0; }), WAVERR_BADFORMAT},
        {"adpcm block below header", adpcm([](auto& f) { f.wfx.nBlockAlign = 6; f.wSamplesPerBlock = 2; }), WAVERR_BADFORMAT},
        {"adpcm zero rate", adpcm([](auto& f) { f.wfx.nSamplesPerSec = 0; }), WAVERR_BADFORMAT},
        {"adpcm zero byte rate", adpcm([](auto& f) { f.wfx.nAvgBytesPerSec = 0; }), WAVERR_BADFORMAT},
        {"adpcm 8 bits", adpcm([](auto& f) { f.wfx.wBitsPerSample = 8; }), WAVERR_BADFORMAT},
        {"adpcm no coefficients", adpcm([](auto& f) { f.wNumCoef = 0; }), WAVERR_BADFORMAT},
        {"adpcm coefficients past cbSize", adpcm([](auto& f) { f.wfx.cbSize = 30; }), WAVERR_BADFORMAT},
        {"adpcm cbSize too small", adpcm([](auto& f) { f.wfx.cbSize = 2; }), WAVERR_BADFORMAT},
        {"adpcm three channels", adpcm([](auto& f) { f.wfx.nChannels = 3; }), WAVERR_BADFORMAT},
        {"pcm8 mono 11025", pcm(1, 11025, 8, same), MMSYSERR_NOERROR},
        {"pcm16 stereo 44100", pcm(2, 44100, 16, same), MMSYSERR_NOERROR},
        {"pcm odd rate", pcm(1, 12345, 16, same), MMSYSERR_NOERROR},
        {"pcm zero rate", pcm(1, 0, 16, same), WAVERR_BADFORMAT},
        {"pcm zero block", pcm(1, 22050, 16, [](auto& f) { f.nBlockAlign = 0; }), WAVERR_BADFORMAT},
        {"pcm wrong block", pcm(2, 22050, 16, [](auto& f) { f.nBlockAlign = 2; }), WAVERR_BADFORMAT},
        {"pcm wrong byte rate", pcm(1, 22050, 16, [](auto& f) { f.nAvgBytesPerSec = 22050; }), WAVERR_BADFORMAT},
        {"pcm 24 bits", pcm(1, 22050, 24, same), WAVERR_BADFORMAT},
        {"pcm no channels", pcm(1, 22050, 16, [](auto& f) { f.nChannels = 0; }), WAVERR_BADFORMAT},
        {"pcm huge rate", pcm(1, 4000000, 8, same), WAVERR_BADFORMAT},
        {"unknown tag", pcm(1, 22050, 16, [](auto& f) { f.wFormatTag = 0x55; }), WAVERR_BADFORMAT},
    };
    for (const auto& c : cases) {
        // A query has no device to return, so the null handle pointer is accepted here; without
        // WAVE_FORMAT_QUERY the same pointer is an error.
        EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &c.format.wfx, 0, 0, WAVE_FORMAT_QUERY), c.expected) << c.name;
    }
    EXPECT_TRUE(m_posted.empty());  // queries open nothing
}

TEST_F(WaveOutTest, OpenChecksItsArguments) {
    const auto format = PcmFormat(1, 22050, 16);
    HWAVEOUT device = nullptr;
    // Output is offered as device 0 and through WAVE_MAPPER, so 1 is already out of range.
    EXPECT_EQ(waveOutOpen(&device, 1, &format, 0, 0, CALLBACK_NULL), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutOpen(nullptr, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, nullptr, 0, 0, CALLBACK_NULL), MMSYSERR_INVALPARAM);
    // Unsupported flag values make the open fail instead of being ignored.
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, 0x00030000), MMSYSERR_INVALFLAG);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, 0x100), MMSYSERR_INVALFLAG);
    // None of the failed calls wrote to the caller's handle.
    EXPECT_EQ(device, nullptr);

    // Device 0, CALLBACK_NULL with WAVE_ALLOWSYNC: opens, and nothing is posted for it.
    ASSERT_EQ(waveOutOpen(&device, 0, &format, 0, 0, CALLBACK_NULL | WAVE_ALLOWSYNC), MMSYSERR_NOERROR);
    Buffer a(Constant16(10, 1, 1));
    Write(device, a);
    RunUntil(m_host->now + 10);
    // Without a callback the header flag is the only sign that the buffer has finished, so it must
    // be set even though no message goes out.
    EXPECT_TRUE(a.header.dwFlags & WHDR_DONE);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    EXPECT_TRUE(m_posted.empty());
}

// Fills every device slot, checks that one more open is refused, then shows that closing a device
// makes its slot usable again.
TEST_F(WaveOutTest, ManyDevicesOpenAtOnceUpToALimit) {
    const auto format = PcmFormat(1, 22050, 16);
    std::vector<HWAVEOUT> devices;
    for (std::size_t i = 0; i < sound::SoundMixer::kMaxDevices; ++i) {
        HWAVEOUT d = nullptr;
        ASSERT_EQ(waveOutOpen(&d, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
        devices.push_back(d);
    }
    HWAVEOUT extra = nullptr;
    EXPECT_EQ(waveOutOpen(&extra, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutClose(devices.back()), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutOpen(&extra, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, ForcedOpenResultsAnswerTheNextOpensInTurn) {
    // Each open takes one entry from the front. MMSYSERR_NOERROR lets that open proceed normally,
    // which is why its handle can be closed, and once the three entries are used up the fourth
    // open succeeds by itself.
    sound::ForceWaveOutOpenResults({WAVERR_BADFORMAT, MMSYSERR_NOERROR, MMSYSERR_ALLOCATED});
    const auto probe = ProbeAdpcmFormat();
    HWAVEOUT device = nullptr;
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &probe.wfx, 0, 0, CALLBACK_NULL), static_cast<MMRESULT>(WAVERR_BADFORMAT));
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &probe.wfx, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &probe.wfx, 0, 0, CALLBACK_NULL), MMSYSERR_ALLOCATED);
    EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &probe.wfx, 0, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

TEST_F(WaveOutTest, CapabilitiesOfferVolumeAndStereoVolume) {
    EXPECT_EQ(waveOutGetNumDevs(), 1u);
    WAVEOUTCAPSA caps{};
    ASSERT_EQ(waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof(caps)), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.dwSupport & (WAVECAPS_VOLUME | WAVECAPS_LRVOLUME), WAVECAPS_VOLUME | WAVECAPS_LRVOLUME);
    EXPECT_EQ(caps.wChannels, 2);
    EXPECT_GT(std::strlen(caps.szPname), 0u);
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    WAVEOUTCAPSA byHandle{};
    // The device argument also accepts an open handle in place of a number.
    EXPECT_EQ(waveOutGetDevCaps(reinterpret_cast<UINT_PTR>(device), &byHandle, sizeof(byHandle)), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutGetDevCaps(7, &caps, sizeof(caps)), MMSYSERR_BADDEVICEID);
    EXPECT_EQ(waveOutGetDevCaps(0, nullptr, sizeof(caps)), MMSYSERR_INVALPARAM);
    // A short structure gets only what fits.
    WAVEOUTCAPSA partial{};
    partial.dwSupport = 0xABCD;
    // The size stops just before dwFormats, and dwSupport lies behind that field, so the marker
    // value must survive the copy.
    ASSERT_EQ(waveOutGetDevCaps(0, &partial, offsetof(WAVEOUTCAPSA, dwFormats)), MMSYSERR_NOERROR);
    EXPECT_EQ(partial.dwSupport, 0xABCDu);
}

TEST_F(WaveOutTest, AHostWithoutOutputHasNoDevice) {
    for (bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "real time" : "virtual clock");
        // Makes the mixer forget the previous answer of the host, so that the second pass asks
        // again under the other kind of clock.
        sound::ResetSound();
        m_host->starts = 0;
        m_host->realTime = realTime;
        m_host->startSucceeds = false;
        EXPECT_EQ(waveOutGetNumDevs(), 0u);
        const auto format = PcmFormat(1, 22050, 16);
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL), MMSYSERR_NODRIVER);
        WAVEOUTCAPSA caps{};
        EXPECT_NE(waveOutGetDevCaps(WAVE_MAPPER, &caps, sizeof(caps)), MMSYSERR_NOERROR);
        // The device count, the open and the capability call all depend on the host's answer. The
        // first one asks and the later ones reuse the failure.
        EXPECT_EQ(m_host->starts, 1);  // asked once, not on every call
    }
}

TEST_F(WaveOutTest, TheHostIsToldTheOutputFormatOnceAndStoppedAtReset) {
    ASSERT_TRUE(sound::SetMixerFormat({44100, 1}));
    HWAVEOUT a = Open(PcmFormat(1, 22050, 16));
    HWAVEOUT b = Open(PcmFormat(1, 22050, 16));
    // The second open joins the output that the first one started.
    EXPECT_EQ(m_host->starts, 1);
    EXPECT_EQ(m_host->spec.rate, 44100);
    EXPECT_EQ(m_host->spec.channels, 1);
    EXPECT_EQ(waveOutClose(a), MMSYSERR_NOERROR);
    EXPECT_EQ(waveOutClose(b), MMSYSERR_NOERROR);
    // Allowed again because both devices are closed. The next open then starts the host a second
    // time, with the new format.
    ASSERT_TRUE(sound::SetMixerFormat({22050, 2}));
    Open(PcmFormat(1, 22050, 16));
    EXPECT_EQ(m_host->starts, 2);
    EXPECT_EQ(m_host->spec.rate, 22050);
    sound::ResetSound();
    // The new format alone caused no stop call: the host was started twice but is told to stop
    // once, at the reset.
    EXPECT_EQ(m_host->stops, 1);
}

TEST_F(WaveOutTest, RealTimeHostPullsTheMixer) {
    m_host->realTime = true;
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    EXPECT_EQ(m_host->starts, 1);
    EXPECT_EQ(m_host->spec.rate, sound::MixerFormat().rate);
    EXPECT_EQ(m_host->spec.channels, sound::MixerFormat().channels);
    Buffer a(Constant16(1000, 1, 1234));
    Write(device, a);
    // On a real-time host, buffers end when the host pulls their frames, so there is no clock time
    // for the queue to wait for.
    EXPECT_FALSE(sound::SoundMixer::Instance().NextDeadline(m_host->now).has_value());
    m_host->now += 10000;  // the clock does not play real-time output
    sound::SoundMixer::Instance().Advance(m_host->now);
    EXPECT_TRUE(Done().empty());

    // Two samples per output frame, for one frame less than the buffer holds; the completion must
    // not come while the last frame is still unplayed.
    std::vector<std::int16_t> out(2 * 999);
    ASSERT_EQ(sound::MixerPull(out.data(), 999), 999u);
    EXPECT_EQ(out[0], 1234);
    EXPECT_EQ(out[2 * 998 + 1], 1234);
    EXPECT_TRUE(Done().empty());
    // The first of these frames is the buffer's last and the second is silence. The pull still
    // returns the full count, because the mixer fills up what the sources lack.
    ASSERT_EQ(sound::MixerPull(out.data(), 2), 2u);
    ASSERT_EQ(Done().size(), 1u);
    EXPECT_EQ(out[0], 1234);
    EXPECT_EQ(out[2], 0);
    // Only output on the virtual clock is captured; pulled audio goes to the host alone.
    EXPECT_TRUE(sound::CapturedAudio().empty());

    EXPECT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    sound::ResetSound();
    EXPECT_EQ(m_host->stops, 1);
}

// Lets an audio thread pull while this thread writes and resets. Whichever side finishes a buffer,
// it must be reported exactly once and in write order.
TEST_F(WaveOutTest, PullingFromAnotherThreadReportsEachBufferOnce) {
    m_host->realTime = true;
    std::mutex postedLock;
    std::vector<LPARAM> done;
    // Completions can come from the pulling thread as well as from a reset on this one, so the
    // shared list needs a lock, which the fixture's own poster does not take.
    sound::SetCompletionPoster([&](HWND, UINT message, WPARAM, LPARAM header) {
        std::lock_guard lock(postedLock);
        if (message == MM_WOM_DONE) done.push_back(header);
    });
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        std::vector<std::int16_t> out(2 * 64);
        while (!stop) sound::MixerPull(out.data(), 64);
    });
    constexpr int kBuffers = 40;
    // Held by pointer so that each header keeps its address while the vector grows; the device
    // still refers to headers written earlier.
    std::vector<std::unique_ptr<Buffer>> buffers;
    for (int i = 0; i < kBuffers; ++i) {
        // Lengths from 50 to 89 frames against pulls of 64 put the buffer ends at changing places
        // within a pull.
        buffers.push_back(std::make_unique<Buffer>(Constant16(50 + i, 1, static_cast<std::int16_t>(i))));
        Write(device, *buffers.back());
        // Resets after the 10th, 20th, 30th and 40th write, each of which can meet a pull in
        // progress. The last one also covers the final buffer, so nothing stays queued after the
        // loop.
        if (i % 10 == 9) {
            EXPECT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
        }
    }
    // Retries with a bound, so that a close that keeps failing ends in the checks below and not in
    // a hang.
    for (int spin = 0; spin < 10000 && waveOutClose(device) != MMSYSERR_NOERROR; ++spin) std::this_thread::yield();
    stop = true;
    // The thread uses locals of this test, so it has to end before the results are read and the
    // buffers are destroyed.
    audio.join();
    std::lock_guard lock(postedLock);
    ASSERT_EQ(done.size(), static_cast<std::size_t>(kBuffers));
    for (int i = 0; i < kBuffers; ++i) {
        // The same size and the same header at each position rule out a lost, repeated or swapped
        // completion.
        EXPECT_EQ(done[i], reinterpret_cast<LPARAM>(&buffers[i]->header)) << i;
        EXPECT_EQ(buffers[i]->header.dwFlags, WHDR_DONE | WHDR_PREPARED) << i;
    }
}

TEST_F(WaveOutTest, CapturedOutputIsAValidWavFile) {
    HWAVEOUT device = Open(PcmFormat(1, 22050, 16));
    Buffer a(Constant16(22050, 1, 3000));
    Write(device, a);
    RunUntil(m_host->now + 1000);
    // The process id keeps test processes that run at the same time from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("qz32-sound-capture-" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(sound::WriteCapturedWav(path.string()));
    const auto frames = sound::CapturedAudio().size() / 2;
    // A 44-byte header, then four bytes for each frame of two 16-bit samples.
    EXPECT_EQ(std::filesystem::file_size(path), 44 + frames * 4);
    // The size check above needs no tool and has already run. Without soxi only the header checks
    // are skipped, after the temporary file is removed.
    if (std::system("command -v soxi >/dev/null 2>&1") != 0) {
        std::filesystem::remove(path);
        GTEST_SKIP() << "soxi is not installed";
    }
    auto soxi = [&](const char* option) {
        std::string output;
        // Error output is merged in, so a complaint from soxi shows up in the failed comparison.
        // If the pipe cannot be opened, the result is empty and fails the comparison too.
        const std::string command = std::string("soxi ") + option + " '" + path.string() + "' 2>&1";
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, pipe)) output += line;
            ::pclose(pipe);
        }
        return output;
    };
    EXPECT_EQ(soxi("-r"), "22050\n");
    EXPECT_EQ(soxi("-c"), "2\n");
    // The sample count is per channel, so it is compared with frames and not with the size of the
    // captured vector.
    EXPECT_EQ(soxi("-s"), std::to_string(frames) + "\n");
    EXPECT_EQ(soxi("-e"), "Signed Integer PCM\n");
    std::filesystem::remove(path);
    // A path that cannot be created is reported through the return value.
    EXPECT_FALSE(sound::WriteCapturedWav("/nonexistent-dir/x.wav"));
}

}  // namespace
