// The panel's transition runner over every code, the slides and their measured cost, the barn
// door, the dissolve and its image, and page changes through slides.
#include <gtest/gtest.h>

#include <memory>

#include "PageFixture.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQTransitionTable.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "graphics/VQTransitionEffects.h"
#include "platform/core/Clock.h"
#include "platform/core/Window.h"
#include "platform/gdi/Display.h"

namespace pagetest {
namespace {

using titlewriter::PanelRecord;

// Yields 20 to 219, so a new pixel can never equal kOld or kOld + 1. Neighbours differ by 1 across
// and by 3 down, so a picture that lands one pixel off is counted as wrong.
std::uint8_t NewPixel(int x, int y) { return static_cast<std::uint8_t>(20 + (x + 3 * y) % 200); }
constexpr std::uint8_t kOld = 7;

// A base page with one panel at (0, 0), 64 by 40; the runner draws into the panel's surface.
class Transitions : public PageTest {
protected:
    // The surface is made once for each test, and the runner draws straight into it. The slide
    // cost outlives a single run, so it is put to 256 here and again in TearDown to keep one test
    // from influencing the next.
    void SetUp() override {
        PageTest::SetUp();
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, kW, kH)};
        AddPage(1, kw::BASE_PAGE, "start");
        ASSERT_EQ(Start(), 1);
        m_Panel = Engine()->GetFirstOpenPage()->FindPanel(1);
        ASSERT_NE(m_Panel, nullptr);
        m_Surface = m_Panel->CreateSurface();
        ASSERT_NE(m_Surface, nullptr);
        SetSlideCost(256);
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so the surface may be null. It is released
        // through the panel that made it, and thus before the base fixture takes the page down.
        if (m_Surface != nullptr) m_Panel->DeleteSurface(m_Surface);
        // The hooks hold references to locals of a test, so none may stay installed once the test
        // has ended.
        Host().SetPresentHook(nullptr);
        SetSlideCost(256);
        PageTest::TearDown();
    }
    // Builds the old picture in an offscreen port and copies it to the panel, so each run starts
    // from the same known pixels.
    void PaintOld() {
        VQCOffscreenPort old(kW, kH);
        const VQCRect all(0, 0, kW, kH);
        old.FillRect(all, VQCColour(0, 0, 0));
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) SetPixel(old, x, y, kOld);
        m_Surface->CopyFrom(&old, &all, &all, 0);
    }
    static void SetPixel(VQCOffscreenPort& port, int x, int y, std::uint8_t v) {
        const VQCDib dib = port.GetDib();
        // Rows are padded to a multiple of 4 bytes: a width of 19 would take 20, while 64 stays
        // 64.
        const int stride = (port.GetBounds().GetWidth() + 3) & ~3;
        // A bottom-up bitmap stores its last line first, so y 0 of a 40 line picture is row 39.
        // The point is not checked against the bounds.
        const int row = dib.IsTopDown() != 0 ? y : port.GetBounds().GetHeight() - 1 - y;
        dib.GetBitsPointer()[row * stride + x] = v;
    }
    // A slate of the panel's size with the new picture, or twice the size with the outgoing
    // picture (kOld + 1) beside it as the panel's redraw lays out a slide.
    std::unique_ptr<VQCOffscreenPort> Slate(std::int32_t code) {
        // Codes 6 and 7 slide vertically and need two pictures stacked; 8 and 9 slide horizontally
        // and need them side by side.
        const bool tall = code == 6 || code == 7;
        const bool wide = code == 8 || code == 9;
        auto slate = std::make_unique<VQCOffscreenPort>(wide ? 2 * kW : kW, tall ? 2 * kH : kH);
        // Where the new picture lies within the double slate depends on the slide's direction, so
        // it is asked of the code under test's own helper. Its pixels are computed relative to
        // that corner, and the other half is the outgoing picture.
        const VQCPoint fresh = SlideNewPictureOffset(code, VQCRect(0, 0, kW, kH));
        for (int y = 0; y < slate->GetBounds().GetHeight(); ++y)
            for (int x = 0; x < slate->GetBounds().GetWidth(); ++x) {
                const bool isNew = (tall || wide) ? (x >= fresh.x && x < fresh.x + kW && y >= fresh.y && y < fresh.y + kH)
                                                  : true;
                SetPixel(*slate, x, y, isNew ? NewPixel(x - fresh.x, y - fresh.y) : kOld + 1);
            }
        return slate;
    }
    // Compares the screen itself, not the slate. The panel lies at (0, 0), so panel and screen
    // test coordinates are the same.
    int WrongPixels() {
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (ScreenAt(x, y) != NewPixel(x, y)) ++wrong;
        return wrong;
    }
    // Answers how many times the screen was presented while the transition ran. A plain copy
    // counts 0, because the runner does not present it.
    int CountFrames(std::int32_t code, std::int32_t speed = 0) {
        int frames = 0;
        PaintOld();
        auto slate = Slate(code);
        // Shows the freshly painted old picture before the hook goes in, so that it is not counted
        // as a frame of the transition.
        win::PresentScreen();
        Host().SetPresentHook([&](const win::HeadlessHost::Frame&) { ++frames; });
        m_Panel->RunTransition(m_Surface, VQCRect(0, 0, kW, kH), slate.get(), code, speed);
        // The hook refers to the local counter and has to go before this returns.
        Host().SetPresentHook(nullptr);
        return frames;
    }
    static constexpr int kW = 64;
    static constexpr int kH = 40;
    VQCPanel* m_Panel = nullptr;
    VQCPort* m_Surface = nullptr;
};

TEST_F(Transitions, EveryCodeEndsOnTheNewPicture) {
    // Whatever the effect on the way, the result must be the complete new picture, so codes are
    // run on both sides of 0 without expecting any to be refused.
    for (std::int32_t code = -1; code <= 22; ++code) {
        PaintOld();
        auto slate = Slate(code);
        // The difference is unsigned and stays right even if the tick count wraps during the run.
        const win::DWORD before = win::GetTickCount();
        EXPECT_EQ(m_Panel->RunTransition(m_Surface, VQCRect(0, 0, kW, kH), slate.get(), code, 0), 1) << code;
        EXPECT_EQ(WrongPixels(), 0) << "code " << code;
        // No dissolve image may be left behind, since a later redraw would copy from it.
        EXPECT_EQ(m_Panel->GetDissolveImageWord(), 0);
        EXPECT_LT(win::GetTickCount() - before, 10000u) << "code " << code;
    }
    for (std::int32_t code : {6, 7, 8, 9}) {
        PaintOld();
        // Code 0 gives a slate of the panel's own size, which leaves the slide codes without an
        // outgoing picture.
        auto single = Slate(0);
        EXPECT_EQ(m_Panel->RunTransition(m_Surface, VQCRect(0, 0, kW, kH), single.get(), code, 0), 1);
        EXPECT_EQ(WrongPixels(), 0) << "a slide without its second picture is a plain copy, code " << code;
    }
}

TEST_F(Transitions, EffectsShowTheirStepsAndTransitionsOffOnlyCopy) {
    EXPECT_EQ(CountFrames(0), 0) << "a plain copy shows when the program waits";
    EXPECT_EQ(CountFrames(1), 9) << "the zoom's rectangles, two of the eleven still empty at 64 x 40";
    // The division rounds up because the last band may be a partial one: bands of 6 would cover 40
    // lines in 7 frames, six full ones and one of 4.
    const int band = WipeStep(kW, kH, 64, true);
    EXPECT_EQ(CountFrames(2), (kH + band - 1) / band) << "bands of the wipe";
    Engine()->SetEffectsFlag();
    // One code of each family, all of which must present nothing while transitions are off.
    for (std::int32_t code : {1, 2, 6, 10, 19}) EXPECT_EQ(CountFrames(code), 0) << code;
    Engine()->ClearEffectsFlag();
}

TEST_F(Transitions, TheFirstSlideUsesCost256AndMeasuresTheNext) {
    ASSERT_EQ(GetSlideCost(), 256u);
    // 64 x 40 at cost 256: k = 0, taken as 1 ms; 750 steps, so 1-pixel steps.
    const int frames = CountFrames(6);
    EXPECT_EQ(frames, 1 + kH) << "the starting picture, then one frame per line";
    EXPECT_EQ(WrongPixels(), 0);
    // Each paced step took 1 ms of virtual time: (1 << 20) / (64 * 40).
    EXPECT_EQ(GetSlideCost(), (1u << 20) / (kW * kH));
    // The time for one step is cost times area over 1 << 20: 30720 * 2560 / 1048576 = 75. The cost
    // is set before each count because the previous slide has overwritten it with its own
    // measurement. Code 8 runs across the 64 pixels: ten times 6 is 60, and 4 are left.
    SetSlideCost(30720);  // k = 75 ms: ten steps of 6 pixels and one of 4
    EXPECT_EQ(CountFrames(8), 1 + 11);
    SetSlideCost(102400);  // k = 250 ms: ten steps would take 2.5 s, so one
    EXPECT_EQ(CountFrames(9), 1 + 1);
    EXPECT_EQ(WrongPixels(), 0);
}

// Each step widens the opening by 10 on both sides, 20 in all, so 64 takes three strips and a last
// step for the remaining 4.
TEST_F(Transitions, TheBarnDoorOpensTenPixelsASideAndANarrowOneEndsAtOnce) {
    EXPECT_EQ(CountFrames(19), 4) << "64 wide: strips of 20, 40, 60, then the whole";
    EXPECT_EQ(WrongPixels(), 0);
    PaintOld();
    auto slate = Slate(0);
    // Counted by hand because CountFrames runs over the whole panel, while this needs a rectangle
    // 19 wide.
    win::PresentScreen();
    int frames = 0;
    Host().SetPresentHook([&](const win::HeadlessHost::Frame&) { ++frames; });
    m_Panel->RunTransition(m_Surface, VQCRect(0, 0, 19, kH), slate.get(), 19, 0);
    Host().SetPresentHook(nullptr);
    EXPECT_EQ(frames, 1) << "narrower than 20: the first step is the whole rectangle";
}

TEST_F(Transitions, DuringTheDissolveARedrawCopiesFromTheDissolveImage) {
    PaintOld();
    auto slate = Slate(10);
    int frames = 0;
    bool redrawn = false;
    Host().SetPresentHook([&](const win::HeadlessHost::Frame&) {
        // Acts on the third frame alone. If the redraw below presents a frame, the hook is entered
        // again with a count of 4 and leaves at once, so it cannot recurse.
        if (++frames != 3) return;
        // A redraw now must show what the dissolve has shown so far, not the panel's content.
        const std::uint8_t before = ScreenAt(0, 0);
        // Redraws the whole panel in the middle of the dissolve.
        m_Panel->Redraw(nullptr, nullptr, 1);
        redrawn = ScreenAt(0, 0) == before;
    });
    m_Panel->RunTransition(m_Surface, VQCRect(0, 0, kW, kH), slate.get(), 10, 0);
    Host().SetPresentHook(nullptr);
    EXPECT_GE(frames, 10);
    EXPECT_TRUE(redrawn);
    EXPECT_EQ(WrongPixels(), 0);
    EXPECT_EQ(Engine()->IsBusy(), 0) << "the dissolve ends its busy state";
}

// Two base pages whose panel 1 has the same rectangle, and a third of another template whose
// panel 1 is wider.
class SlideChanges : public PageTest {
protected:
    // Each page fills panel 1 with a single colour, 1, 2 or 3, so one pixel tells which page is
    // showing. Pages a and b share a template and thus a panel rectangle; c has one 120 wide.
    void SetUp() override {
        PageTest::SetUp();
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 80, 60)};
        Template(2, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 120, 60)};
        PanelRecord a, b, c;
        a.panelId = b.panelId = c.panelId = 1;
        a.objects = {ProbeAt(1, 0, 0, 80, 60, 1)};
        b.objects = {ProbeAt(2, 0, 0, 80, 60, 2)};
        c.objects = {ProbeAt(3, 0, 0, 120, 60, 3)};
        AddPage(1, kw::BASE_PAGE, "a", {{kw::Display, a}});
        m_B = AddPage(1, kw::BASE_PAGE, "b", {{kw::Display, b}});
        m_C = AddPage(2, kw::BASE_PAGE, "c", {{kw::Display, c}});
        ASSERT_EQ(Start(), 1);
        // Set after Start, so a test begins at exactly 256 and any other value later means that a
        // slide ran.
        SetSlideCost(256);
    }
    void TearDown() override {
        Host().SetPresentHook(nullptr);
        SetSlideCost(256);
        PageTest::TearDown();
    }
    // Changes page through `index` and answers the frames shown, each as its pixel (10, 10).
    std::vector<std::uint8_t> Change(std::uint32_t page, std::int32_t index) {
        std::vector<std::uint8_t> seen;
        Host().SetPresentHook([&](const win::HeadlessHost::Frame& f) {
            // The frame covers the whole screen, so the client point is converted first and then
            // turned into an index, row times width plus column. A point outside the frame would
            // throw rather than read astray.
            win::POINT pt{10, 10};
            win::ClientToScreen(VQGetMainWindow(), &pt);
            seen.push_back(f.pixels.at(static_cast<std::size_t>(pt.y * f.width + pt.x)));
        });
        VQCChangePageAction action;
        action.SetType(VQAct::CHANGEPAGE);
        action.Set(static_cast<std::int32_t>(page), index);
        EXPECT_EQ(action.Execute(), 1);
        // Messages are handled before the hook is removed, so frames shown while the change is
        // carried out are recorded as well.
        Pump();
        Host().SetPresentHook(nullptr);
        return seen;
    }
    std::uint32_t m_B = 0, m_C = 0;
};

TEST_F(SlideChanges, EqualRectanglesSlideTheOldPictureOut) {
    // At least three frames are needed to tell a slide from a plain copy; the first must still be
    // page a and the screen must end on page b.
    const std::vector<std::uint8_t> seen = Change(m_B, TransitionIndexFromName("slideright"));
    ASSERT_GT(seen.size(), 2u);
    EXPECT_EQ(seen.front(), 1) << "the slide starts on the outgoing picture";
    EXPECT_EQ(ScreenAt(10, 10), 2);
    EXPECT_NE(GetSlideCost(), 256u) << "the slide measured its cost";
}

TEST_F(SlideChanges, UnequalRectanglesDropTheOldPanelAndCopyTheNewOne) {
    const std::vector<std::uint8_t> seen = Change(m_C, TransitionIndexFromName("slidedown"));
    EXPECT_EQ(GetSlideCost(), 256u) << "no slide ran";
    EXPECT_LE(seen.size(), 1u);
    // x 100 lies beyond the old panel's width of 80, so only the new panel can have put colour 3
    // there.
    EXPECT_EQ(ScreenAt(100, 10), 3);
}

TEST_F(SlideChanges, WithTransitionsOffNoSlideRuns) {
    Engine()->SetEffectsFlag();
    // The page change itself must still succeed: no slide alters the cost, yet the screen shows
    // page b.
    Change(m_B, TransitionIndexFromName("slideup"));
    Engine()->ClearEffectsFlag();
    EXPECT_EQ(GetSlideCost(), 256u);
    EXPECT_EQ(ScreenAt(10, 10), 2);
}

}  // namespace
}  // namespace pagetest
