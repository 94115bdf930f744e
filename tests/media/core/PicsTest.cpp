// Animations made by our writer: the statuses of damaged files, frames paced by their sound
// blocks to the end, stop and resume, and the frame images decoded exactly (row padding,
// transparency, images that claim more than their rectangle).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MediaFixture.h"
#include "foundation/VQCRect.h"
#include "graphics/VQCOffscreenPort.h"
#include "media/VQCAniStage.h"
#include "media/VQCImageBuffer.h"
#include "media/VQCWaveQueue.h"
#include "media/VQPics.h"
#include "tools/aniwriter/AniWriter.h"

using namespace mediatest;

namespace {

constexpr std::uint32_t kRate = 11025;
// A tenth of 11025 one-byte samples is 1102.5, rounded up to a whole byte.
constexpr std::size_t kBlockBytes = 1103;  // 100 ms of 8-bit mono

std::vector<std::uint8_t> Block(std::uint8_t value) { return std::vector<std::uint8_t>(kBlockBytes, value); }

// A w x h image whose pixel (x, y) is base + x + 3 y (mod 200).
std::vector<std::uint8_t> Pattern(int w, int h, int base) {
    // The added 10 keeps the values within 10 to 209, so no pattern pixel equals 0, which is both
    // the fixture's transparent index and the value the tests expect where nothing was drawn. With
    // base 20, pixel (1, 2) is 20 + 1 + 6 + 10 = 37. The base must not be negative, or the
    // remainder could be negative too.
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>((base + x + 3 * y) % 200 + 10);
    return p;
}

// Right and bottom are exclusive: a width of 16 at left 4 gives right 20. The sound is one
// constant sample derived from the base, and the cast wraps it to a byte, so base 140 gives 268 -
// 256 = 12.
aniwriter::Frame FrameAt(int left, int top, int w, int h, int base, bool sound = true) {
    aniwriter::Frame f;
    f.left = static_cast<std::int16_t>(left);
    f.top = static_cast<std::int16_t>(top);
    f.right = static_cast<std::int16_t>(left + w);
    f.bottom = static_cast<std::int16_t>(top + h);
    f.pixels = Pattern(w, h, base);
    if (sound) f.sound = Block(static_cast<std::uint8_t>(0x80 + base));
    return f;
}

// n frames of 16 x 12 at (4, 2), a x b lead-in blocks.
aniwriter::AniFile Animation(int frames, std::uint16_t a, std::uint16_t b) {
    // The number of lead-in blocks is the product, so a = 0 with b = 7 gives none. Frame i has
    // pattern base i * 20, which lets a test tell from the surface which frame was drawn last:
    // base 40 is the third.
    aniwriter::AniFile ani;
    ani.a = a;
    ani.b = b;
    ani.format = aniwriter::PcmFormat(1, kRate, 8);
    for (int i = 0; i < a * b; ++i) ani.leadIn.push_back(Block(0x70));
    for (int i = 0; i < frames; ++i) ani.frames.push_back(FrameAt(4, 2, 16, 12, i * 20));
    return ani;
}

class PicsTest : public MediaTest {
protected:
    void TearDown() override {
        // The animation and the surface go before the base class shuts the device context pool
        // down and deletes the palette that PICS_Open was given. m_Pics is null here in tests
        // whose open was refused.
        PICS_Close(m_Pics);
        m_Pics = nullptr;
        m_Surface.reset();
        MediaTest::TearDown();
    }

    // Writes the file, opens it and checks that the status and the pointer agree: a handle comes
    // back exactly when kPicsOk is expected. It overwrites m_Pics without closing the former
    // animation, so a test that opens twice calls PICS_Close in between.
    PICS* Open(const aniwriter::AniFile& ani, std::int16_t preload = 0, std::int16_t expected = kPicsOk,
               int x = 0, int y = 0) {
        WriteFile("anim.ani", ani.Build());
        // Starts at a value that no case expects, so a status left unwritten fails the comparison.
        std::int16_t status = -1;
        m_Pics = PICS_Open("C:\\anim.ani", m_Window, m_Palette, &status, preload, kPicsFromFile, x, y);
        EXPECT_EQ(status, expected);
        EXPECT_EQ(m_Pics != nullptr, expected == kPicsOk);
        return m_Pics;
    }

    VQCOffscreenPort& Surface() {
        // Made on first use and then kept, so drawing and pixel checks share one surface. The
        // negative height asks for rows stored from the top down, which is what lets Pixel use y *
        // stride without flipping.
        if (!m_Surface) {
            m_Surface = std::make_unique<VQCOffscreenPort>(64, -48);
            m_Surface->FillRect(VQCRect(0, 0, 64, 48), VQCColour(0, 0, 0));
        }
        return *m_Surface;
    }
    std::uint8_t Pixel(int x, int y) {
        // Rows of a DIB are padded to four bytes; a width of 64 is already a multiple, so the
        // stride is 64 as well.
        const int stride = (64 + 3) & ~3;
        return Surface().GetDib().GetBitsPointer()[y * stride + x];
    }
    // The frame image as drawn at (left, top) on the surface.
    bool ShowsPattern(int left, int top, int w, int h, int base) {
        const auto p = Pattern(w, h, base);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (Pixel(left + x, top + y) != p[static_cast<std::size_t>(y * w + x)]) return false;
        return true;
    }
    // Plays to the end (state 4) and answers the number of completions it took.
    int PlayToEnd(int x = 0, int y = 0) {
        // The count is recorded before PICS_Advance runs, so entry k of m_Drawn is what was on the
        // surface while block k played. Reversing the two calls would shift the whole list by one
        // frame.
        m_OnDone = [this, x, y](win::LPARAM) {
            m_Drawn.push_back(PICS_GetFramesDrawn(m_Pics));
            PICS_Advance(m_Pics, &Surface(), x, y);
        };
        EXPECT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, x, y), kPicsOk);
        EXPECT_EQ(PICS_GetState(m_Pics), kPicsPlaying);
        EXPECT_TRUE(Pump([this] { return PICS_GetState(m_Pics) == kPicsDone; }, 20000));
        // This is the fixture's running total, not a count for this call; a test that plays twice
        // has to reset it first.
        return m_DoneCount;
    }

    PICS* m_Pics = nullptr;
    std::unique_ptr<VQCOffscreenPort> m_Surface;
    std::vector<std::uint32_t> m_Drawn;  // frames drawn before each completion
};

TEST_F(PicsTest, NFramesWithTwoLeadInBlocksEndAfterNPlusTwoCompletions) {
    constexpr int kFrames = 5;
    ASSERT_NE(Open(Animation(kFrames, 1, 2)), nullptr);
    // The ring has two buffers more than the lead-in: 1 * 2 + 2 = 4 here, and 0 + 2 = 2 in the
    // test without lead-in.
    EXPECT_EQ(m_Pics->pSoundQueue->GetCount(), 4u);
    EXPECT_EQ(PlayToEnd(), kFrames + 2);
    // Frame 1 is drawn at play; frame k + 1 at completion k; the last stays for three blocks.
    EXPECT_EQ(m_Drawn, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 5, 5}));
    EXPECT_EQ(PICS_GetFramesDrawn(m_Pics), 5u);
    EXPECT_TRUE(ShowsPattern(4, 2, 16, 12, (kFrames - 1) * 20));
    // Reaching the end closes the device without a call to PICS_Stop or PICS_Close.
    EXPECT_EQ(m_Pics->pSoundQueue->GetDevice(), nullptr);
}

TEST_F(PicsTest, WithoutLeadInOnlyTheFirstFramesBlockIsOnTheDevice) {
    ASSERT_NE(Open(Animation(3, 0, 7)), nullptr);
    ASSERT_EQ(m_Pics->pSoundQueue->GetCount(), 2u);
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    EXPECT_TRUE(m_Pics->pSoundQueue->GetBuffer(0)->IsPlaying());
    EXPECT_FALSE(m_Pics->pSoundQueue->GetBuffer(1)->IsPlaying()) << "frame 2's block is loaded, not written";
    // dwUser carries the sequence number of the load, counted from 1, so 2 proves that the second
    // block is already in its buffer although the device does not have it yet.
    EXPECT_EQ(m_Pics->pSoundQueue->GetBuffer(1)->GetHeader().dwUser, 2u);
    EXPECT_TRUE(ShowsPattern(4, 2, 16, 12, 0));
    // Setting the callback after PICS_Play loses nothing, since completions are delivered by Pump
    // alone.
    m_OnDone = [this](win::LPARAM) { PICS_Advance(m_Pics, &Surface(), 0, 0); };
    EXPECT_TRUE(Pump([this] { return PICS_GetState(m_Pics) == kPicsDone; }));
    EXPECT_EQ(m_DoneCount, 3);
}

TEST_F(PicsTest, PreloadDecodesNothingUntilTheFirstDraw) {
    ASSERT_NE(Open(Animation(2, 0, 0), 1), nullptr);
    // With preload the first record is read at open, but its image stays in packed form: the cell
    // holds the bytes and no frame yet. Drawing turns them into an image and lets them go, which
    // the last check confirms.
    EXPECT_EQ(m_Pics->m_FramesRead, 1u);
    EXPECT_TRUE(m_Pics->m_Cell->HasFirstFrameBytes());
    EXPECT_TRUE(m_Pics->m_Cell->GetFrame().IsNull());
    EXPECT_EQ(PlayToEnd(), 2);
    EXPECT_FALSE(m_Pics->m_Cell->HasFirstFrameBytes());
}

TEST_F(PicsTest, OriginMovesEveryFrame) {
    ASSERT_NE(Open(Animation(2, 0, 0), 0, kPicsOk, 10, 20), nullptr);
    PlayToEnd(10, 20);
    // The origin is added to the frame's own place: 4 + 10 = 14 and 2 + 20 = 22. Base 20 is the
    // second and last frame.
    EXPECT_TRUE(ShowsPattern(14, 22, 16, 12, 20));
}

TEST_F(PicsTest, StopAndResumeContinueAfterTheInterruptedBlock) {
  for (auto [a, b] : {std::pair<std::uint16_t, std::uint16_t>{1, 2}, {0, 0}}) {
    SCOPED_TRACE(a * b);
    // Closes the animation of the previous round, as Open would overwrite the pointer. The
    // completion count restarts too, because the wait below is for exactly two.
    PICS_Close(m_Pics);
    m_DoneCount = 0;
    ASSERT_NE(Open(Animation(8, a, b)), nullptr);
    m_OnDone = [this](win::LPARAM) { PICS_Advance(m_Pics, &Surface(), 0, 0); };
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    ASSERT_TRUE(Pump([this] { return m_DoneCount == 2; }));
    // Finds the lowest sequence number among the buffers the device holds. Blocks are written in
    // order, so this is the one being heard; ~0u means that no buffer is held.
    std::uint32_t playing = ~0u;
    for (std::uint32_t i = 0; i < m_Pics->pSoundQueue->GetCount(); ++i)
        if (m_Pics->pSoundQueue->GetBuffer(i)->IsPlaying())
            playing = std::min<std::uint32_t>(playing, static_cast<std::uint32_t>(m_Pics->pSoundQueue->GetBuffer(i)->GetHeader().dwUser));
    ASSERT_NE(playing, ~0u);

    EXPECT_EQ(ResumePICS(m_Pics), kPicsWrongState);
    EXPECT_EQ(PICS_Stop(m_Pics), kPicsOk);
    EXPECT_EQ(PICS_GetState(m_Pics), kPicsStopped);
    EXPECT_EQ(PICS_Stop(m_Pics), kPicsWrongState);
    EXPECT_EQ(PICS_Advance(m_Pics, &Surface(), 0, 0), kPicsOk) << "a stopped animation does not advance";
    // 1500 ms would be enough for fifteen blocks of 100 ms, so silence over that time shows that
    // the stop took the queued blocks back from the device.
    EXPECT_FALSE(Pump([this] { return m_DoneCount > 2; }, 1500)) << "no completion while stopped";

    ASSERT_EQ(ResumePICS(m_Pics), kPicsOk);
    EXPECT_EQ(PICS_GetState(m_Pics), kPicsPlaying);
    std::uint32_t first = ~0u;
    for (std::uint32_t i = 0; i < m_Pics->pSoundQueue->GetCount(); ++i)
        if (m_Pics->pSoundQueue->GetBuffer(i)->IsPlaying())
            first = std::min<std::uint32_t>(first, static_cast<std::uint32_t>(m_Pics->pSoundQueue->GetBuffer(i)->GetHeader().dwUser));
    // The interrupted block is given up and not repeated: if block 3 was playing at the stop,
    // sound starts again with block 4.
    EXPECT_EQ(first, playing + 1);
    EXPECT_TRUE(Pump([this] { return PICS_GetState(m_Pics) == kPicsDone; }));
    EXPECT_EQ(PICS_GetFramesDrawn(m_Pics), 8u);
  }
}

TEST_F(PicsTest, RecordWithoutImageDrawsNothingAndReadsNoImageBytes) {
    aniwriter::AniFile ani = Animation(3, 0, 0);
    ani.frames[1].unpackedSize = 0;
    ani.frames[1].storedSize = 50;  // claimed, but no image bytes follow a record without image
    ASSERT_NE(Open(ani), nullptr);
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    // Play draws frame 1 and then reads the next record ahead, so the cell already describes the
    // imageless frame 2.
    EXPECT_EQ(m_Pics->m_Cell->GetImageLength(), 0u);
    m_OnDone = [this](win::LPARAM) {
        PICS_Advance(m_Pics, &Surface(), 0, 0);
        // The first completion is the moment when frame 2 falls due, and since it has no image the
        // pattern of frame 1 must still stand.
        if (m_DoneCount == 1) {
            EXPECT_TRUE(ShowsPattern(4, 2, 16, 12, 0)) << "the imageless frame left frame 1";
        }
    };
    EXPECT_TRUE(Pump([this] { return PICS_GetState(m_Pics) == kPicsDone; }));
    EXPECT_TRUE(ShowsPattern(4, 2, 16, 12, 40)) << "frame 3 was read where it starts";
}

// Frames of several widths decode exactly: even widths of 2 mod 4 get two filler bytes a row.
class PicsWidthTest : public PicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PicsWidthTest, DecodesTheImageExactly) {
    const int w = GetParam();
    // Starts from a file without lead-in or frames, so the one frame added below is all there is
    // to decode. Its seven rows matter: a wrong count of filler bytes leaves the first row right
    // and shifts the ones after it.
    aniwriter::AniFile ani = Animation(0, 0, 0);
    ani.frames.push_back(FrameAt(3, 5, w, 7, 33));
    ASSERT_NE(Open(ani), nullptr);
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    EXPECT_TRUE(ShowsPattern(3, 5, w, 7, 33));
    EXPECT_EQ(Pixel(3 + w, 5), 0) << "nothing right of the frame";
}

// The widths cover each remainder by 4: 4 and 8 leave 0; 1, 5 and 13 leave 1; 2, 6 and 10 leave 2;
// 7 leaves 3.
INSTANTIATE_TEST_SUITE_P(Widths, PicsWidthTest, ::testing::Values(1, 2, 4, 5, 6, 7, 8, 10, 13));

TEST_F(PicsTest, UnpackedSizePastTheRectangleStaysInsideIt) {
    aniwriter::AniFile ani = Animation(0, 0, 0);
    aniwriter::Frame f = FrameAt(0, 0, 8, 4, 5);
    // The code claims far more pixels than 8 x 4: only the rectangle is filled.
    f.unpackedSize = 1 << 20;
    // The stored bytes are given by hand here, 200 equal pairs, and the claimed size is 1,048,576
    // against the 32 pixels of the rectangle.
    f.storedBytes = std::vector<std::uint8_t>();
    for (int i = 0; i < 200; ++i) f.storedBytes->insert(f.storedBytes->end(), {0x7F, 0x33});
    ani.frames.push_back(f);
    ASSERT_NE(Open(ani), nullptr);
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    // (7, 3) is the last pixel inside the 8 x 4 rectangle; (8, 0) and (0, 4) are the first ones to
    // its right and below it, where an overrun would show.
    EXPECT_EQ(Pixel(7, 3), 0x33);
    EXPECT_EQ(Pixel(8, 0), 0);
    EXPECT_EQ(Pixel(0, 4), 0);
}

// A stage that paints the asked rectangle in one grey and remembers it. A later request overwrites
// the earlier one, so the rectangle has to be checked before another frame asks.
class GreyStage : public VQCAniStage {
public:
    std::int16_t RedrawStage(VQCPort* surface, const VQCRect& rect, std::int16_t) override {
        asked = rect;
        surface->FillRect(rect, VQCColour(128, 128, 128));
        return 1;
    }
    VQCRect asked;
};

TEST_F(PicsTest, TransparentFramesShowTheStageOrTheSurfaceUnderTheKey) {
    aniwriter::AniFile ani = Animation(0, 0, 0);
    aniwriter::Frame f = FrameAt(2, 2, 4, 1, 0);
    f.pixels = {0, 21, 0, 22};  // 0: the transparent index while no title sets one
    f.sound = Block(0x80);
    ani.frames.push_back(f);
    ani.frames.push_back(f);
    ani.frames[1].left = 10;
    ani.frames[1].right = 14;
    ASSERT_NE(Open(ani), nullptr);
    Surface().FillRect(VQCRect(0, 0, 64, 48), VQCColour(255, 255, 255));
    // The index is read back from the surface because it depends on how the palette matches the
    // colour; the same is done for grey below.
    const std::uint8_t white = Pixel(0, 0);
    GreyStage stage;
    // The first frame shows the stage under its holes; the second, decoded without a stage
    // (no-stage set), what the surface holds there.
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), &stage, 0, 1, 1, 0, 0), kPicsOk);
    // The stage is asked for the frame's own rectangle, 2 to 6, not for the whole surface.
    EXPECT_EQ(stage.asked.left, 2);
    EXPECT_EQ(stage.asked.right, 6);
    const std::uint8_t grey = Pixel(2, 2);
    EXPECT_NE(grey, white);
    EXPECT_EQ(Pixel(3, 2), 21);
    EXPECT_EQ(Pixel(4, 2), grey);
    m_OnDone = [this](win::LPARAM) { PICS_Advance(m_Pics, &Surface(), 0, 0); };
    EXPECT_TRUE(Pump([this] { return PICS_GetState(m_Pics) == kPicsDone; }));
    EXPECT_EQ(Pixel(10, 2), white);
    EXPECT_EQ(Pixel(11, 2), 21);
    EXPECT_EQ(Pixel(13, 2), 22);
}

// ---- statuses ----

struct StatusCase {
    const char* name;
    // May be empty, in which case the file is left as Animation makes it, apart from the cut.
    std::function<void(aniwriter::AniFile&)> damage;
    std::int16_t preload;
    std::int16_t status;
    std::size_t cutTo = 0;  // keep only this many bytes of the file (0: all)
};

class PicsStatusTest : public PicsTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PicsStatusTest, OpenAnswers) {
    const auto& c = GetParam();
    // The file is built here and not through Open, because the cut has to be made on the finished
    // bytes.
    aniwriter::AniFile ani = Animation(3, 1, 2);
    if (c.damage) c.damage(ani);
    auto bytes = ani.Build();
    if (c.cutTo != 0) bytes.resize(c.cutTo);
    WriteFile("anim.ani", bytes);
    std::int16_t status = -1;
    m_Pics = PICS_Open("C:\\anim.ani", m_Window, m_Palette, &status, c.preload, kPicsFromFile, 0, 0);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(m_Pics != nullptr, c.status == kPicsOk);
}

// The long cut adds up the file's parts: header 10, format size 4, format 18, a chunk header of 28
// with its whole block of 1103, then a second header of 28 and 5 bytes of its block, 1196 in all.
// So the first lead-in block is complete and the second is not. The two cases with a frame of type
// 2 differ in preload alone: without it the first frame is not read at open, and the status is
// good.
INSTANTIATE_TEST_SUITE_P(
    Files, PicsStatusTest,
    ::testing::Values(
        StatusCase{"good", nullptr, 1, kPicsOk},
        StatusCase{"version_2", [](auto& a) { a.version = 2; }, 0, kPicsBadVersion},
        StatusCase{"header_cut", nullptr, 0, kPicsCannotOpen, 6},
        StatusCase{"format_size_cut", nullptr, 0, kPicsShortRead, 12},
        StatusCase{"format_under_16", [](auto& a) { a.format.resize(14); }, 0, kPicsShortRead},
        StatusCase{"format_16_bytes_pcm", [](auto& a) { a.format.resize(16); }, 0, kPicsOk},
        StatusCase{"cbsize_past_n", [](auto& a) { a.format[16] = 40; }, 0, kPicsShortRead},
        StatusCase{"huge_format", [](auto& a) { a.formatSizeOverride = 0x7FFFFFF0u; }, 0, kPicsShortRead},
        StatusCase{"format_refused", [](auto& a) { a.format = FormatBytes(1, 3, 11025, 33075, 3, 8); }, 0,
                   kPicsDeviceRefused},
        StatusCase{"lead_in_short", [](auto& a) { a.b = 5; }, 0, kPicsShortRead},
        StatusCase{"lead_in_block_past_end", [](auto& a) { a.frames.clear(); a.frameCountOverride = 0; },
                   0, kPicsShortRead, 10 + 4 + 18 + 28 + kBlockBytes + 28 + 5},
        StatusCase{"first_frame_type_2", [](auto& a) { a.frames[0].type = 2; }, 1, kPicsBadChunk},
        StatusCase{"first_frame_without_area", [](auto& a) {
                       // No width, yet 64 bytes of image are claimed. The claim is needed, since a
                       // record with unpacked size 0 counts as a frame without an image and is
                       // accepted.
                       a.frames[0].right = a.frames[0].left;
                       a.frames[0].unpackedSize = 64;
                   }, 1, kPicsBadChunk},
        StatusCase{"frame_cut_in_its_header", [](auto& a) { a.frames.clear(); a.frameCountOverride = 1; }, 1,
                   kPicsShortRead},
        StatusCase{"frame_type_2_not_preloaded", [](auto& a) { a.frames[0].type = 2; }, 0, kPicsOk}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PicsTest, NameRulesComeBeforeAnyRead) {
    std::int16_t status = -1;
    // The file does not exist either, so this status shows that the extension is judged before the
    // file is looked for. The next name passes with its extension in capitals and fails at the
    // opening; a resource name needs no extension.
    EXPECT_EQ(PICS_Open("C:\\absent.txt", m_Window, m_Palette, &status, 0, kPicsFromFile, 0, 0), nullptr);
    EXPECT_EQ(status, kPicsNotAni);
    EXPECT_EQ(PICS_Open("C:\\absent.ANI", m_Window, m_Palette, &status, 0, kPicsFromFile, 0, 0), nullptr);
    EXPECT_EQ(status, kPicsCannotOpen);
    EXPECT_EQ(PICS_Open("no such animation", m_Window, m_Palette, &status, 0, kPicsFromResource, 0, 0), nullptr);
    EXPECT_EQ(status, kPicsCannotOpen);
}

TEST_F(PicsTest, LaterFrameErrorsComeFromPlayAndAdvance) {
    aniwriter::AniFile ani = Animation(3, 0, 0);
    ani.frames[1].type = 3;
    ASSERT_NE(Open(ani), nullptr);
    // Play reads the second record ahead, so its bad type is already reported here and not at the
    // first completion.
    EXPECT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsBadChunk);
    aniwriter::AniFile zero = Animation(3, 0, 0);
    zero.frames[2].bottom = zero.frames[2].top;
    zero.frames[2].unpackedSize = 64;
    PICS_Close(m_Pics);
    ASSERT_NE(Open(zero), nullptr);
    ASSERT_EQ(PICS_Play(m_Pics, &Surface(), nullptr, 0, 0, 0, 0, 0), kPicsOk);
    std::int16_t advanced = -1;
    m_OnDone = [&](win::LPARAM) { advanced = PICS_Advance(m_Pics, &Surface(), 0, 0); };
    // Frame 3 is read by the first PICS_Advance, so waiting for the first answer is enough to see
    // the error.
    ASSERT_TRUE(Pump([&] { return advanced != -1; }));
    EXPECT_EQ(advanced, kPicsBadChunk);
}

}  // namespace
