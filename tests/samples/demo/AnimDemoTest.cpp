// The demo title's animations' page, reached from the transitions' menu: the windmill's sails
// turn on a click and a script fills the sack at their end; the television's film is given by a
// script, played, paused with its meter part-way and rewound; the cinema popup plays its film
// at once and closes itself at the end.
#include <array>
#include <string>

#include "DemoEngineTest.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "objects/VQCAnimControl.h"
#include "objects/VQCAnimHotspot.h"
#include "objects/VQCMovieControl.h"
#include "platform/core/Window.h"
#include "samples/demo/AnimDemo.h"
#include "samples/demo/TransitionsDemo.h"

namespace {

constexpr std::int32_t kFileProperty = 24;

using demotest::Centre;

class AnimDemo : public demotest::DemoEngineTest {
protected:
    // Starts the title, lets the rooms' narration and globe end, and goes through the menu to
    // the animations' page.
    void SetUp() override {
        DemoEngineTest::SetUp();
        OpenTitle();
        Click(demo::kToMenuRect, 2500);
        Click(demo::kToAnimationsRect, 2500);
        ASSERT_EQ(PageName(), "\\anim\\");
        ASSERT_NE(Panel(), nullptr);
    }
    void Click(const std::array<std::int16_t, 4>& rect, int waitMs) { ClickAt(Centre(rect), waitMs); }
    void ClickAt(const std::string& point, int waitMs) {
        PlayScript("click " + point + "\nwait " + std::to_string(waitMs) + "\n");
    }
    std::string PageName() {
        VQCPage* page = Engine()->GetFirstOpenPage();
        return page != nullptr && page->GetPageName().GetText() != nullptr ? page->GetPageName().GetText() : "";
    }
    VQCGraphic* Panel() {
        VQCPage* page = Engine()->FindOpenPage(static_cast<std::int32_t>(AnimPage()));
        return page != nullptr ? page->FindPanel(demo::kAnimPanelId) : nullptr;
    }
    std::uint32_t AnimPage() {
        VQCPage* page = Engine()->GetFirstOpenPage();
        return page != nullptr ? static_cast<std::uint32_t>(page->GetPageRef()) : 0;
    }
    std::string SackFile() {
        VQCStringObj file;
        Panel()->FindObject(demo::kSackId)->GetStringProperty(kFileProperty, &file);
        return file.GetText() != nullptr ? file.GetText() : "";
    }
    VQCAnimControl* Tv() { return dynamic_cast<VQCAnimControl*>(Panel()->FindObject(demo::kTvId)); }
    // The middle of one of the television's buttons (a rectangle in the control), on the page.
    std::string Button(const VQCRect& r) {
        const VQCRect& tv = Tv()->GetObjectRect();
        return std::to_string(tv.left + (r.left + r.right) / 2) + " " + std::to_string(tv.top + (r.top + r.bottom) / 2);
    }
};

TEST_F(AnimDemo, TheMillTurnsItsSailsOnAClickAndTheScriptFillsTheSackAtTheirEnd) {
    auto* mill = dynamic_cast<VQCAnimHotspot*>(Panel()->FindObject(demo::kMillId));
    ASSERT_NE(mill, nullptr);
    EXPECT_EQ(SackFile(), "sackempty");
    Click(demo::kMillRect, 600);
    EXPECT_EQ(Engine()->IsBusy(), 1) << "busy while the sails turn";
    EXPECT_EQ(SackFile(), "sackempty") << "not before the end";
    PlayScript("wait 1500\n");
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(SackFile(), "sackfull");
}

// Given its film the television plays it at once; a click on pause holds it with the meter
// part-way, a click on rewind takes it back to its start with an empty meter, and played to
// the end it stops with the meter full.
TEST_F(AnimDemo, TheTelevisionPlaysTheFilmItsScriptGivesPausesAndRewinds) {
    VQCAnimControl* tv = Tv();
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(tv->GetPlayAction(), nullptr) << "no film yet: the play button is grey";
    Click(demo::kLoadFilmRect, 1500);
    ASSERT_NE(tv->GetPlayAction(), nullptr);
    EXPECT_EQ(tv->IsPlaying(), 1);
    const int full = tv->GetPicture(VQCAnimControlBase::kMeter).Width();
    ClickAt(Button(tv->GetPlayRect()), 300);
    EXPECT_EQ(tv->IsPlaying(), 0) << "paused";
    const int paused = tv->MeterWidth();
    EXPECT_GT(paused, 0);
    EXPECT_LT(paused, full);
    PlayScript("wait 500\n");
    EXPECT_EQ(tv->MeterWidth(), paused) << "held while paused";
    ClickAt(Button(tv->GetRewindRect()), 300);
    EXPECT_EQ(tv->MeterWidth(), 0) << "back at the start";
    ClickAt(Button(tv->GetPlayRect()), 4000);
    EXPECT_EQ(tv->IsPlaying(), 0) << "ended";
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(AnimDemo, TheCinemaPlaysItsFilmAtOnceAndClosesAtTheEnd) {
    const std::uint32_t page = AnimPage();
    Click(demo::kCinemaRect, 1000);
    ASSERT_EQ(Engine()->GetOpenPageCount(), 2) << "the cinema is open over the page";
    VQCPage* cinema = Engine()->FindOpenPage(static_cast<std::int32_t>(page + 1));
    ASSERT_NE(cinema, nullptr);
    auto* movie = dynamic_cast<VQCMovieControl*>(cinema->FindPanel(1)->FindObject(2));
    ASSERT_NE(movie, nullptr);
    EXPECT_NE(movie->GetAnimation(), nullptr);
    PlayScript("wait 2500\n");
    EXPECT_EQ(Engine()->GetOpenPageCount(), 1) << "closed at the film's end";
    EXPECT_EQ(PageName(), "\\anim\\");
    Click(demo::kBackToMenuFromAnimRect, 2500);
    EXPECT_EQ(PageName(), "\\menu\\");
}

}  // namespace
