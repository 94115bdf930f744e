// Completion messages through the real queue on the headless host's virtual clock: the queue
// waits for the mixer's deadlines, messages carry their times, and a stop can drain them.
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveOut.h"
#include "SoundFixture.h"
#include "support/HeadlessTest.h"

using namespace win;

namespace {

// Runs wave-out devices against a real window and message queue instead of a recording callback.
// SetUp creates the window, Open names it as the CALLBACK_WINDOW target, and Write prepares and
// queues a buffer that must outlive its playback. The tests read with GetMessageA where time has
// to pass and with PeekMessageA where the message should already be waiting. No test advances the
// mixer itself, so playback moves on only through waits inside the message and sleep calls.
class SoundQueueTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "SoundQueueTest";
        ASSERT_NE(RegisterClassA(&wc), 0);
        m_window = CreateWindowExA(0, "SoundQueueTest", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }

    HWAVEOUT Open() {
        const auto format = soundtest::PcmFormat(1, 22050, 16);
        HWAVEOUT device = nullptr;
        EXPECT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(m_window), 0, CALLBACK_WINDOW),
                  MMSYSERR_NOERROR);
        return device;
    }
    void Write(HWAVEOUT device, soundtest::Buffer& buffer) {
        ASSERT_EQ(waveOutPrepareHeader(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
        ASSERT_EQ(waveOutWrite(device, &buffer.header, sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    }

    HWND m_window = nullptr;
};

TEST_F(SoundQueueTest, CompletionsArriveThroughTheQueueAtTheirTimes) {
    const DWORD t0 = GetTickCount();
    HWAVEOUT device = Open();
    soundtest::Buffer a(soundtest::Constant16(2205, 1, 10));  // 100 ms
    soundtest::Buffer b(soundtest::Constant16(1103, 1, 10));  // 50 ms, to the frame
    Write(device, a);
    Write(device, b);

    // The filter from MM_WOM_OPEN to MM_WOM_DONE also spans MM_WOM_CLOSE, so the three wave-out
    // messages pass and other window traffic stays out of the count.
    std::vector<MSG> got;
    MSG msg{};
    while (got.size() < 3 && GetMessageA(&msg, m_window, MM_WOM_OPEN, MM_WOM_DONE) > 0) got.push_back(msg);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].message, MM_WOM_OPEN);
    EXPECT_EQ(got[0].wParam, reinterpret_cast<WPARAM>(device));
    EXPECT_EQ(got[1].message, MM_WOM_DONE);
    EXPECT_EQ(got[1].lParam, reinterpret_cast<LPARAM>(&a.header));
    EXPECT_EQ(got[1].time, t0 + 100);
    EXPECT_EQ(got[2].lParam, reinterpret_cast<LPARAM>(&b.header));
    // The second buffer follows the first without a gap: 2205 + 1103 = 3308 frames end at 150.02
    // ms, and a completion is stamped with the next whole millisecond, 151.
    EXPECT_EQ(got[2].time, t0 + 151);  // 1103 frames last 50.02 ms
    EXPECT_TRUE(b.header.dwFlags & WHDR_DONE);

    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    ASSERT_TRUE(PeekMessageA(&msg, m_window, MM_WOM_OPEN, MM_WOM_DONE, PM_REMOVE));
    EXPECT_EQ(msg.message, MM_WOM_CLOSE);
}

TEST_F(SoundQueueTest, AStopDrainsTheCompletionsOfItsReset) {
    HWAVEOUT device = Open();
    soundtest::Buffer a(soundtest::Constant16(2205, 1, 1)), b(soundtest::Constant16(2205, 1, 1));
    Write(device, a);
    Write(device, b);
    ASSERT_EQ(waveOutReset(device), MMSYSERR_NOERROR);
    MSG msg{};
    int drained = 0;
    while (PeekMessageA(&msg, nullptr, MM_WOM_OPEN, MM_WOM_DONE, PM_REMOVE)) ++drained;
    EXPECT_EQ(drained, 3);  // the open and one done for each buffer
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, MM_WOM_OPEN, MM_WOM_DONE, PM_REMOVE));
    EXPECT_EQ(msg.message, MM_WOM_CLOSE);
    // Both buffers together would have played for 200 ms, so a completion left scheduled after the
    // reset would turn up within this second.
    Sleep(1000);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, MM_WOM_OPEN, MM_WOM_DONE, PM_REMOVE));
}

TEST_F(SoundQueueTest, TheHeadlessHostKeepsWhatPlayed) {
    HWAVEOUT device = Open();
    soundtest::Buffer a(soundtest::Constant16(2205, 1, 1234));
    Write(device, a);
    MSG msg{};
    // The header flag ends the loop, not the message. The filter admits completions alone, so the
    // open message stays queued, and each blocking call lets the virtual clock run.
    while (!(a.header.dwFlags & WHDR_DONE) && GetMessageA(&msg, m_window, MM_WOM_DONE, MM_WOM_DONE) > 0) {
    }
    const auto captured = sound::CapturedAudio();
    ASSERT_GE(captured.size(), 2u * 2205);
    EXPECT_EQ(captured[0], 1234);
    // The mono source is captured as stereo, so the last frame, 2204, has its right sample at
    // index 4409.
    EXPECT_EQ(captured[2 * 2204 + 1], 1234);
    ASSERT_EQ(waveOutClose(device), MMSYSERR_NOERROR);
}

}  // namespace
