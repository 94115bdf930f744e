// The ring of wave buffers: loads only fill, writes go in order, a buffer the device still owns
// is never reloaded, and a restart after a stop continues after the next-to-load slot.
#include <gtest/gtest.h>

#include <memory>

#include "MediaFixture.h"
#include "foundation/VQCDataSource.h"
#include "media/VQCBuffer.h"
#include "media/VQCWaveQueue.h"
#include "platform/core/MessageQueue.h"
#include "platform/files/GlobalMemory.h"
#include "platform/sound/WaveOut.h"

using namespace mediatest;

namespace {

class WaveQueueTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        const auto format = PcmFormatBytes(1, 22050, 16);
        // A movable block has to be locked to get an address for the copy, and is unlocked again
        // because the queue takes the handle and not the pointer.
        m_Format = win::GlobalAlloc(win::GMEM_MOVEABLE, format.size());
        std::copy(format.begin(), format.end(), static_cast<std::uint8_t*>(win::GlobalLock(m_Format)));
        win::GlobalUnlock(m_Format);
        // 200,000 bytes are enough for 45 loads of kBlock, and less than the 300,000 that
        // BufferReadRules asks for to force a short read.
        WriteFile("raw.pcm", std::vector<std::uint8_t>(200000, 7));
        m_Source = std::make_unique<VQCDataSource>("C:\\raw.pcm", VQCDataSource::kFile);
        ASSERT_EQ(m_Source->IsOpen(), 1);
    }
    void TearDown() override {
        m_Source.reset();
        win::GlobalFree(m_Format);
        MediaTest::TearDown();
    }
    // Which buffers the device holds.
    std::vector<int> Owned(VQCWaveQueue& q) {
        // The result is in the order of the slots, not in the order of writing.
        std::vector<int> out;
        for (std::uint32_t i = 0; i < q.GetCount(); ++i)
            if (q.GetBuffer(i)->IsPlaying()) out.push_back(static_cast<int>(i));
        return out;
    }

    win::HGLOBAL m_Format = nullptr;
    std::unique_ptr<VQCDataSource> m_Source;
};

// 2205 samples of two bytes, a tenth of a second at 22050 Hz.
constexpr std::int32_t kBlock = 2205 * 2;  // 100 ms

TEST_F(WaveQueueTest, AcceptsNLoadsThenRefusesABufferTheDeviceOwns) {
    VQCWaveQueue q(3);
    EXPECT_EQ(q.Start(m_Window, m_Format), 0) << "nothing loaded: the device opens and nothing is written";
    ASSERT_NE(q.GetDevice(), nullptr);
    EXPECT_EQ(q.IsPlaying(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q.Load(m_Source.get(), kBlock), 0);
    // Three loads into three slots bring the index back to 0.
    EXPECT_EQ(q.GetNextLoad(), 0u);
    // With every buffer loaded the ring sees nothing pending; write two and load the third.
    VQCWaveQueue r(3);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(r.Load(m_Source.get(), kBlock), 0);
    ASSERT_EQ(r.Start(m_Window, m_Format), 0);
    EXPECT_EQ(Owned(r), (std::vector<int>{0, 1}));
    // This load goes into slot 2 and leaves it waiting; the device gets it with the Play that
    // follows.
    EXPECT_EQ(r.Load(m_Source.get(), kBlock), 0);
    EXPECT_EQ(r.Play(), 0);
    EXPECT_EQ(Owned(r), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(r.Load(m_Source.get(), kBlock), 1) << "buffer 0 still belongs to the device";
    EXPECT_EQ(r.GetNextLoad(), 1u) << "the index moves on anyway";
    // The refused load left the buffer as it was, with the number of the very first load.
    EXPECT_EQ(r.GetBuffer(0)->GetHeader().dwUser, 1u);
    // Once the device is done with it, it loads again with the next sequence number.
    ASSERT_TRUE(Pump([&] { return !r.GetBuffer(0)->IsPlaying() && !r.GetBuffer(1)->IsPlaying(); }));
    EXPECT_EQ(r.Load(m_Source.get(), kBlock), 0);
    // The refused load used up number 4 although nothing was read. Slot 0 was passed over at that
    // time, so this load goes into slot 1 and is number 5.
    EXPECT_EQ(r.GetBuffer(1)->GetHeader().dwUser, 5u);
}

TEST_F(WaveQueueTest, PlayOnAClosedQueueWritesNothing) {
    VQCWaveQueue q(2);
    EXPECT_EQ(q.Load(m_Source.get(), kBlock), 0);
    // Without a device Play reports failure and leaves the index where it is, so a later Start
    // still begins with slot 0.
    EXPECT_EQ(q.Play(), 1);
    EXPECT_EQ(q.GetNextPlay(), 0u);
    VQCWaveQueue empty(0);
    EXPECT_EQ(empty.Load(m_Source.get(), kBlock), 1);
    // A ring of no buffers refuses loads, but starting it is no error: it answers 0 and opens no
    // device.
    EXPECT_EQ(empty.Start(m_Window, m_Format), 0);
    EXPECT_EQ(empty.GetDevice(), nullptr);
}

TEST_F(WaveQueueTest, RestartAfterStopWritesNMinusOneFromAfterTheNextToLoadSlot) {
    VQCWaveQueue q(4);
    for (int i = 0; i < 3; ++i) q.Load(m_Source.get(), kBlock);
    ASSERT_EQ(q.Start(m_Window, m_Format), 0);
    q.Load(m_Source.get(), kBlock);  // all four loaded; buffer 3 waits
    EXPECT_EQ(q.GetNextLoad(), 0u);
    EXPECT_EQ(q.Stop(), 1);
    EXPECT_EQ(q.GetDevice(), nullptr);
    // Stop sets the next slot to play to one after the next to load, 0 + 1 = 1. The restart then
    // writes N - 1 = 3 buffers, slots 1 to 3, and slot 0, the one that was being heard, is left
    // out. The animations rely on this to resume with the block after the interrupted one.
    EXPECT_EQ(q.GetNextPlay(), 1u);
    win::MSG msg{};
    // The message is looked at without being removed; a completion left over here would count as
    // one of the restarted sound.
    EXPECT_EQ(win::PeekMessageA(&msg, nullptr, win::MM_WOM_DONE, win::MM_WOM_DONE, win::PM_NOREMOVE), 0)
        << "no stale completion of the reset buffers";
    EXPECT_EQ(q.IsPlaying(), 0);
    ASSERT_EQ(q.Start(m_Window, m_Format), 0);
    EXPECT_EQ(Owned(q), (std::vector<int>{1, 2, 3}));
}

TEST_F(WaveQueueTest, StopOfAClosedQueueAnswersOne) {
    VQCWaveQueue q(2);
    EXPECT_EQ(q.Stop(), 1);
}

TEST_F(WaveQueueTest, StartWithAFormatTheDeviceRefusesIs13) {
    VQCWaveQueue q(2);
    // The fields agree with each other, 3 channels of 2 bytes making blocks of 6, so the refusal
    // concerns the format as such.
    const auto bad = FormatBytes(1, 3, 22050, 22050 * 6, 6, 16);
    win::HGLOBAL format = win::GlobalAlloc(win::GMEM_MOVEABLE, bad.size());
    std::copy(bad.begin(), bad.end(), static_cast<std::uint8_t*>(win::GlobalLock(format)));
    win::GlobalUnlock(format);
    EXPECT_EQ(q.Start(m_Window, format), kQueueOpenFailed);
    EXPECT_EQ(q.GetDevice(), nullptr);
    // A missing format is reported as a memory failure, a different answer from the one for a
    // refused device.
    EXPECT_EQ(q.Start(m_Window, nullptr), kBufferNoMemory);
    win::GlobalFree(format);
}

TEST_F(WaveQueueTest, BufferReadRules) {
    VQCBuffer b;
    EXPECT_EQ(b.Read(m_Source.get(), 0), kBufferFailed);
    ASSERT_EQ(b.Read(m_Source.get(), 1000), kBufferOk);
    const std::uint8_t* block = b.GetData();
    EXPECT_EQ(b.GetData()[999], 7);
    ASSERT_EQ(b.Read(m_Source.get(), 400), kBufferOk);
    // The block grows but does not shrink: after reads of 1000 and 400 bytes the size is 400 and
    // the capacity still 1000.
    EXPECT_EQ(b.GetData(), block) << "a smaller read reuses the block";
    EXPECT_EQ(b.GetSize(), 400u);
    EXPECT_EQ(b.GetCapacity(), 1000u);
    EXPECT_EQ(b.Read(m_Source.get(), 300000), kBufferShortRead);
    // The size limit is tested on the request, one byte past the maximum.
    EXPECT_EQ(b.Read(m_Source.get(), static_cast<std::int32_t>(VQCBuffer::kMaxBlock + 1)), kBufferNoMemory);
    EXPECT_EQ(b.Read(nullptr, 10), kBufferShortRead);
}

TEST_F(WaveQueueTest, WaveBufferLoadNeedsAnOpenSource) {
    VQCWaveBuffer b;
    // A missing source and one that failed to open get the same answer, so callers need not tell
    // them apart.
    EXPECT_EQ(b.Load(nullptr, nullptr, 10, 1), kBufferFailed);
    VQCDataSource closed("C:\\absent.pcm", VQCDataSource::kFile);
    EXPECT_EQ(b.Load(nullptr, &closed, 10, 1), kBufferFailed);
    EXPECT_EQ(b.Play(nullptr), kBufferFailed) << "no data";
    EXPECT_EQ(b.Stop(nullptr), kBufferFailed);
}

}  // namespace
