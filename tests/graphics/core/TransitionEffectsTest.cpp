// The step rules of the transitions, the dissolve register, and the port's transition effects
// over every code.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "GraphicsFixture.h"
#include "graphics/VQCWindowPort.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQTransitionEffects.h"
#include "platform/core/Clock.h"
#include "platform/host/headless/HeadlessHost.h"

namespace gfxtest {
namespace {

// Checks the arithmetic behind the screen transitions first, with plain calls, and then runs the
// transitions on a real port. The fixture paints the window one flat value, lets a transition
// bring in a patterned offscreen picture, and reads the screen back pixel by pixel. Inside the
// rectangle the pattern must have arrived and outside it the flat value must remain. The dissolve
// is also driven pass by pass, and presentation and busy hooks record what happens while a
// transition runs.
TEST(TransitionSteps, BitWidthsAndTheTapMaskOfEveryWidthIsMaximalLength) {
    EXPECT_EQ(BitWidth(0), 0);
    EXPECT_EQ(BitWidth(1), 1);
    EXPECT_EQ(BitWidth(2), 2);
    EXPECT_EQ(BitWidth(641), 10);
    EXPECT_EQ(BitWidth(0x80000000u), 32);
    EXPECT_EQ(DissolveTaps(0), 0u);
    EXPECT_EQ(DissolveTaps(1), 0u);
    EXPECT_EQ(DissolveTaps(29), 0u);
    EXPECT_EQ(DissolveTaps(-1), 0u);
    EXPECT_EQ(DissolveTaps(8), 0xB8u);
    EXPECT_EQ(DissolveTaps(4), 0xCu);
    EXPECT_EQ(DissolveTaps(3), 0x6u);
    // Every register of up to 20 bits returns to 1 after exactly 2^w - 1 steps.
    for (int w = 2; w <= 20; ++w) {
        // The loop steps the register as a dissolve would: shift right, and apply the mask when a
        // 1 falls out. Width 3 with mask 6 runs 1, 6, 3, 7, 5, 4, 2 and back to 1, which is 7
        // steps or 2^3 - 1.
        const std::uint32_t taps = DissolveTaps(w);
        // The shift clears the top bit, so only the mask can set it again. Without it the register
        // would shrink to a shorter one.
        ASSERT_NE(taps & (1u << (w - 1)), 0u) << "the top bit of width " << w;
        std::uint32_t state = 1;
        std::uint64_t steps = 0;
        do {
            const bool out = state & 1u;
            state >>= 1;
            if (out) state ^= taps;
            ++steps;
        } while (state != 1 && steps <= (1u << w));
        // A mask whose cycle misses 1 leaves the loop through the step limit and fails here
        // instead of hanging.
        EXPECT_EQ(steps, (1ull << w) - 1) << "width " << w;
    }
}

TEST(TransitionSteps, SlideStepsFollowTheMeasuredCostAndNeverReachZero) {
    struct Case {
        std::int32_t w, h, speed;
        std::uint32_t cost;
        bool vertical;
        std::int32_t step;
    };
    // With cost 256 a slide takes ten steps: 460 / 46 going vertically and 640 / 64 horizontally.
    // A tenth of 4 or of 0 pixels rounds to 0, and the expected step is then 1, since a step of 0
    // would never finish the slide.
    const Case cases[] = {
        {640, 460, 0, 256, true, 46},     // the first slide: 71 ms a step, ten steps
        {640, 460, 0, 256, false, 64},
        {640, 460, 0, 0, true, 1},        // copies under a millisecond: k taken as 1
        {640, 460, 0, 3, true, 1},
        {640, 460, 710, 256, true, 46},   // a duration: 710 / 71 steps
        {640, 460, 0, 100000, true, 460}, // ten steps would take far over two seconds: one step
        {4, 4, 0, 256, false, 1},
        {0, 0, 0, 256, true, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlideStep(c.w, c.h, c.speed, c.cost, c.vertical), c.step) << c.w << "x" << c.h << " cost " << c.cost;
}

TEST(TransitionSteps, StripBandsAreAtLeastOnePixel) {
    // The division rounds down: 460 / 64 gives 7 and 460 / 16 gives 28. An extent smaller than the
    // strip count would give 0, so 1 and 0 pixels both yield a band of 1.
    EXPECT_EQ(WipeStep(640, 460, 64, true), 7);
    EXPECT_EQ(WipeStep(640, 460, 64, false), 10);
    EXPECT_EQ(WipeStep(640, 460, 16, true), 28);
    EXPECT_EQ(StripStep(480, 64, 480), 7);
    EXPECT_EQ(StripStep(1, 64, 480), 1);
    EXPECT_EQ(StripStep(0, 64, 480), 1);
    EXPECT_EQ(StripStep(5000, 1, 480), 5000 / 1);
}

// Holds a screen port over a small window and an offscreen port with the new picture. Tests call
// PaintScreen to set the old picture, run a transition, and count the bad pixels with Wrong.
class TransitionEffects : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        m_Window = MakeWindow(0, 0, kW, kH);
        m_Screen = std::make_unique<VQCWindowPort>(m_Window, 0, 0);
        m_New = std::make_unique<VQCOffscreenPort>(kW, kH);
        FillPattern(*m_New);
    }
    void TearDown() override {
        // The ports are released before the base fixture is torn down, in the reverse order of
        // SetUp.
        m_Screen.reset();
        m_New.reset();
        GraphicsTest::TearDown();
    }
    // Gives the screen a flat old picture by copying through the port, so that an untouched pixel
    // can be told from a new one.
    void PaintScreen(std::uint8_t v) {
        VQCOffscreenPort old(kW, kH);
        Fill(old, v);
        const VQCRect all(0, 0, kW, kH);
        m_Screen->CopyFrom(&old, &all, &all, 0);
    }
    // Pixels of the window's client area that differ from the new picture inside `r`, or from
    // `outside` elsewhere.
    int Wrong(const VQCRect& r, std::uint8_t outside) {
        // Right and bottom are exclusive. With an empty rectangle no pixel is inside, so the whole
        // client area must hold `outside`.
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                // The window is made at 0, 0, so client positions can be used directly as screen
                // positions.
                if (win::ScreenPixel(x, y) != (in ? Pattern(x, y) : outside)) ++wrong;
            }
        return wrong;
    }
    static constexpr int kW = 37;
    static constexpr int kH = 23;
    win::HWND m_Window = nullptr;
    std::unique_ptr<VQCWindowPort> m_Screen;
    std::unique_ptr<VQCOffscreenPort> m_New;
};

TEST_F(TransitionEffects, EveryCodeEndsOnTheNewPictureAndLeavesTheRestAlone) {
    const VQCRect r(3, 2, 30, 21);
    for (int code = 0; code <= 20; ++code) {
        // The old picture is painted again for each code, or the result of the code before would
        // satisfy the check.
        PaintScreen(5);
        const win::DWORD before = win::GetTickCount();
        EXPECT_EQ(m_Screen->Transition(r, m_New.get(), code, 0), 1) << code;
        EXPECT_EQ(Wrong(r, 5), 0) << "code " << code;
        // The unsigned difference stays right even if the tick count wraps during the transition.
        EXPECT_LT(win::GetTickCount() - before, 20000u) << "code " << code << " ran for long";
    }
    PaintScreen(5);
    EXPECT_EQ(m_Screen->Transition(r, m_New.get(), 6, 40), 1) << "a scroll by time";
    EXPECT_EQ(Wrong(r, 5), 0);
    // The screen already shows the new picture here, so only the return value tells anything.
    EXPECT_EQ(m_Screen->Transition(r, m_New.get(), 13, -3), 1) << "a negative duration";
    // A missing source picture is the case that returns 0.
    EXPECT_EQ(m_Screen->Transition(r, nullptr, 1, 0), 0);
}

TEST_F(TransitionEffects, ARectangleOutsideThePortRunsNothingAndEmptyOnesAreFine) {
    PaintScreen(5);
    // The port is 37 x 23, so this rectangle lies wholly outside it, and the next has left equal
    // to right. Both return 1 and leave the screen as painted.
    EXPECT_EQ(m_Screen->Transition(VQCRect(100, 100, 140, 140), m_New.get(), 10, 0), 1);
    EXPECT_EQ(m_Screen->Transition(VQCRect(4, 4, 4, 9), m_New.get(), 2, 0), 1);
    EXPECT_EQ(Wrong(VQCRect(), 5), 0);
    // Only the 5 x 5 part within the port is drawn, and its pixels must be those the pattern has
    // at the same positions, not the pattern shifted by the clipped 10.
    EXPECT_EQ(m_Screen->Transition(VQCRect(-10, -10, 5, 5), m_New.get(), 1, 0), 1);
    EXPECT_EQ(Wrong(VQCRect(0, 0, 5, 5), 5), 0) << "clipped to the port";
}

TEST_F(TransitionEffects, FadesWithoutAPaletteDisplayOnlyCopy) {
    win::DisplaySettings settings;
    settings.width = 200;
    settings.height = 100;
    settings.bitsPerPixel = 24;
    // A 24-bit display has no hardware palette to fade, so the fade codes are left with the copy
    // alone.
    win::SetDisplaySettings(settings);
    for (int code : {15, 16}) {
        PaintScreen(5);
        const win::DWORD before = win::GetTickCount();
        EXPECT_EQ(m_Screen->Transition(VQCRect(0, 0, kW, kH), m_New.get(), code, 0), 1);
        EXPECT_EQ(Wrong(VQCRect(0, 0, kW, kH), 5), 0);
        EXPECT_EQ(win::GetTickCount(), before) << "no steps were waited for";
    }
}

TEST_F(TransitionEffects, AFadeOnAPaletteDisplayChangesTheHardwarePaletteAndComesBack) {
    const win::PALETTEENTRY before = win::HardwarePaletteEntry(100);
    std::vector<win::PALETTEENTRY> seen;
    win::HeadlessHost* host = &Host();
    // The palette is back to normal when Transition returns, so it is sampled at each presented
    // frame, with entry 100 standing for the rest.
    host->SetPresentHook([&](const win::HeadlessHost::Frame&) { seen.push_back(win::HardwarePaletteEntry(100)); });
    PaintScreen(5);
    EXPECT_EQ(m_Screen->Transition(VQCRect(0, 0, kW, kH), m_New.get(), 15, 0), 1);
    // The hook refers to a local vector, so it is removed before that goes out of scope.
    host->SetPresentHook(nullptr);
    EXPECT_EQ(Wrong(VQCRect(0, 0, kW, kH), 5), 0);
    bool white = false;
    for (const auto& e : seen) white = white || (e.peRed == 255 && e.peGreen == 255 && e.peBlue == 255);
    EXPECT_TRUE(white) << "the palette reached white";
    const win::PALETTEENTRY after = win::HardwarePaletteEntry(100);
    EXPECT_EQ(after.peRed, before.peRed);
    EXPECT_EQ(after.peGreen, before.peGreen);
    EXPECT_EQ(after.peBlue, before.peBlue);
}

TEST_F(TransitionEffects, TheDissolveOfOnePixelUsesAFourBitRegisterAndCopiesItOnce) {
    PaintScreen(5);
    VQCDissolver d;
    ASSERT_TRUE(d.Start(VQEffectPorts{m_Screen.get(), VQCRect(4, 4, 5, 5), m_New.get(), VQCPoint(0, 0)}));
    // One pixel gives BitWidth(2) + BitWidth(2) = 4 bits, whose mask is 0xC.
    EXPECT_EQ(d.GetTaps(), 0xCu);
    EXPECT_TRUE(d.Pass());
    EXPECT_FALSE(d.Pass()) << "one pass of one pixel brings the register back";
    EXPECT_EQ(d.GetPasses(), 1);
    d.CopyWorkTo(m_Screen.get());
    EXPECT_EQ(Wrong(VQCRect(4, 4, 5, 5), 5), 0);
}

TEST_F(TransitionEffects, TheDissolveRevealsATenthAPassAndEveryPixelOnce) {
    PaintScreen(5);
    const VQCRect r(0, 0, kW, kH);
    VQCDissolver d;
    ASSERT_TRUE(d.Start(VQEffectPorts{m_Screen.get(), r, m_New.get(), VQCPoint(0, 0)}));
    int previous = 0;
    std::vector<int> revealed;
    while (d.Pass()) {
        d.CopyWorkTo(m_Screen.get());
        // The rectangle covers the window, so the pixels that are not wrong are those revealed so
        // far. A pattern pixel of value 5 would count from the start.
        const int now = kW * kH - Wrong(r, 5);
        revealed.push_back(now - previous);
        previous = now;
    }
    EXPECT_EQ(previous, kW * kH) << "every pixel arrived";
    ASSERT_GE(revealed.size(), 10u);
    // There are 851 pixels and a tenth rounds down to 85. Ten such passes make 850, so the last
    // pass carries the remainder and is left out.
    for (std::size_t i = 0; i + 1 < revealed.size(); ++i) EXPECT_EQ(revealed[i], kW * kH / 10) << "pass " << i;
    // 38 needs 6 bits and 24 needs 5, so the register has 11 bits and 2047 states, enough for 851
    // pixels.
    EXPECT_EQ(d.GetTaps(), DissolveTaps(BitWidth(kW + 1) + BitWidth(kH + 1)));
}

TEST_F(TransitionEffects, TheDissolveIsBusyThroughTheHooks) {
    std::vector<std::string> calls;
    VQGetGraphicsHooks().BeginBusy = [&] { calls.push_back("begin"); };
    VQGetGraphicsHooks().EndBusy = [&] { calls.push_back("end"); };
    VQGetGraphicsHooks().MakeDefaultPalette = [&](win::HPALETTE) { calls.push_back("palette"); };
    PaintScreen(5);
    m_Screen->Transition(VQCRect(0, 0, kW, kH), m_New.get(), 10, 0);
    // The default palette is made only after the busy state has ended.
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end", "palette"}));
    calls.clear();
    m_Screen->Transition(VQCRect(0, 0, kW, kH), m_New.get(), 0, 0);
    EXPECT_TRUE(calls.empty()) << "code 0 leaves the palette alone";
}

}  // namespace
}  // namespace gfxtest
