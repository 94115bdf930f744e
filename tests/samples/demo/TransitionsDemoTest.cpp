// The demo title's page transitions: from the rooms to the menu, and from the menu through
// every entry of the transition table to a picture page and back, with frames of the effects
// compared with goldens (the frames are exact on the virtual clock).
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "DemoEngineTest.h"
#include "samples/demo/TransitionsDemo.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQTransitionTable.h"
#include "platform/core/Window.h"
#include "platform/gdi/Screenshot.h"
#include "support/GoldenPicture.h"

namespace {

win::IndexedPicture FromFrame(const win::HeadlessHost::Frame& f) {
    win::IndexedPicture p;
    p.width = f.width;
    p.height = f.height;
    p.pixels = f.pixels;
    p.palette.resize(256);
    for (std::size_t i = 0; i < 256; ++i) {
        const std::uint32_t c = f.palette[i];  // 0x00RRGGBB
        p.palette[i] = win::PALETTEENTRY{static_cast<win::BYTE>((c >> 16) & 0xFF), static_cast<win::BYTE>((c >> 8) & 0xFF),
                                         static_cast<win::BYTE>(c & 0xFF), 0};
    }
    return p;
}

using demotest::Centre;

class TransitionsDemo : public demotest::DemoEngineTest {
protected:
    void SetUp() override {
        DemoEngineTest::SetUp();
        SetSlideCost(256);
        ASSERT_EQ(StartEngine(), 1);
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        win::UpdateWindow(VQGetMainWindow());
        // The rooms' narration and animation hold the actions behind them until they end.
        PlayScript("wait 3000\n");
    }
    void TearDown() override {
        Host().SetPresentHook(nullptr);
        SetSlideCost(256);
        EngineTest::TearDown();
    }
    std::string PageName() {
        VQCPage* page = Engine()->GetFirstOpenPage();
        return page != nullptr && page->GetPageName().GetText() != nullptr ? page->GetPageName().GetText() : "";
    }
    std::int32_t PageRef() { return Engine()->GetFirstOpenPage()->GetPageRef(); }
    // Clicks at a page point and lets the change run, keeping every frame shown meanwhile.
    std::vector<win::HeadlessHost::Frame> Click(const std::array<std::int16_t, 4>& rect) {
        std::vector<win::HeadlessHost::Frame> frames;
        Host().SetPresentHook([&](const win::HeadlessHost::Frame& f) { frames.push_back(f); });
        PlayScript("click " + Centre(rect) + "\nwait 2500\n");
        Host().SetPresentHook(nullptr);
        return frames;
    }
};

TEST_F(TransitionsDemo, EveryEntryChangesToItsPictureAndBackWithTheEffectsFramesExact) {
    ASSERT_EQ(PageName(), "\\bedroom\\");
    Click(demo::kToMenuRect);
    ASSERT_EQ(PageName(), "\\menu\\");
    const std::int32_t menu = PageRef();
    // Frames to compare: the entry's label and the frame index within its change.
    const std::map<std::string, std::size_t> goldens = {
        {"Zoom", 5}, {"Slide down", 0}, {"Dissolve", 3}, {"Barn door", 2}};
    const auto& entries = demo::kTransitionEntries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const demo::TransitionEntry& e = entries[i];
        const std::vector<win::HeadlessHost::Frame> frames = Click(e.rect);
        EXPECT_EQ(PageRef(), menu + 1 + static_cast<std::int32_t>(i)) << e.label;
        EXPECT_EQ(Engine()->GetFirstOpenPage()->GetPageDefinition()->GetPanels().GetCount(), 1) << e.label;
        EXPECT_EQ(Engine()->IsBusy(), 0) << e.label;
        const std::int32_t code = TransitionCode(e.index);
        if (code != VQTransition::SoundOnly) {
            EXPECT_GE(frames.size(), 3u) << e.label << " shows its steps";
        }
        auto golden = goldens.find(e.label);
        if (golden != goldens.end()) {
            std::size_t at = golden->second;
            if (code >= VQTransition::SlideDown && code <= VQTransition::SlideLeft) at = frames.size() / 2;
            ASSERT_LT(at, frames.size()) << e.label;
            std::string name = e.label;
            for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            qz32test::ExpectGoldenPicture("samples/transition-" + name, demotest::ClientOnScreen(FromFrame(frames[at])));
        }
        Click(demo::kBackToMenuRect);
        ASSERT_EQ(PageName(), "\\menu\\") << e.label;
    }
    Click(demo::kBackToBedroomRect);
    PlayScript("wait 3000\n");
    EXPECT_EQ(PageName(), "\\bedroom\\");
    EXPECT_NE(Engine()->GetFirstOpenPage()->FindPanel(300), nullptr) << "the counter is back";
}

}  // namespace
