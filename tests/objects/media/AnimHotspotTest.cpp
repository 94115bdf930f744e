// The animated hotspot on real animations: clicks, loops, loading on demand, stopping another
// sound, the stage on a parent page's panel and the busy state on every path.
#include <gtest/gtest.h>

#include "MediaObjectFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "objects/VQCAnimHotspot.h"

using namespace mediaobjecttest;
namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

namespace {

constexpr std::int32_t kMessage = 77;

class AnimHotspotTest : public MediaObjectTest {
protected:
    // The clickable rectangle, (100, 100) to (200, 200), lies apart from the place of the
    // animation. The 16 x 12 frames are drawn at (10, 10) plus their own (4, 2), so from (14, 12)
    // on. Clicks go to (150, 150) and the screen is read at (20, 16).
    tw::ObjectRecord Hotspot(std::uint32_t flags = kObjResetResources, std::int32_t mode = 0, std::int16_t busy = 1) {
        tw::AnimHotspotRecord r;
        r.base = clicktest::BaseAt(2, 100, 100, 200, 200, flags);
        r.name = Str("spin");
        r.x = 10;
        r.y = 10;
        r.playMode = mode;
        r.busy = busy;
        r.messageValue = kMessage;
        return r.Object();
    }
    VQCAnimHotspot* Spot() { return ObjectAs<VQCAnimHotspot>(2); }
    // Asks the shared animation in the registry and not the hotspot, so it also works for a
    // hotspot on another page. An animation that is not registered counts as not playing.
    bool Playing() {
        VQCResource* r = Animation("spin");
        return r != nullptr && r->IsPlaying() != 0;
    }
    // Busy once the animation steps (the panel ends the click's own busy state).
    bool BusyWhileStepping() {
        VQCResource* r = Animation("spin");
        // Waiting for position 2 gets past the click's own busy state. The wait also ends if
        // playing stops, and the result is then false because IsPlaying is checked again below.
        if (r == nullptr || !PumpUntil([r] { return r->Position() >= 2 || r->IsPlaying() == 0; })) return false;
        return r->IsPlaying() != 0 && Engine()->IsBusy() != 0;
    }
    // True at once when nothing plays, so a test first checks that playing has begun. False means
    // that the pump's default limit of 10 seconds ran out.
    bool PlayToEnd() {
        return PumpUntil([this] { return !Playing(); });
    }
};

TEST_F(AnimHotspotTest, AClickPlaysTheAnimationToItsEndAndRaisesFinishOnce) {
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot()}), 1);
    ASSERT_NE(Spot(), nullptr);
    EXPECT_EQ(Spot()->GetAnimationLength(), 3);
    // Read before the click, so that the comparison after the end shows that a frame was drawn and
    // left standing.
    const std::uint8_t before = ScreenAt(20, 16);
    Click(150, 150);
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), Spot());
    EXPECT_TRUE(BusyWhileStepping());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Finishes(), 1);
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    // The last frame stands at the record's position, (4, 2) into the animation.
    EXPECT_NE(ScreenAt(20, 16), before);
    // A second play raises on_finish once more.
    Click(150, 150);
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Finishes(), 2);
}

TEST_F(AnimHotspotTest, LoopModeKeepsPlayingWithoutFinishAndAClickOnlyRaisesOnClick) {
    WriteAnimation("spin");
    // The auto-play flag starts the loop without a click, and the last argument turns the
    // hotspot's busy state off.
    ASSERT_EQ(Start({Backdrop(), Hotspot(kObjResetResources | kObjAutoPlay, VQCAnimHotspot::kLoopMode, 0)}), 1);
    EXPECT_TRUE(Playing());
    // Three frames of 100 ms each: a second of virtual time is several loops.
    EXPECT_FALSE(PumpUntil([this] { return !Playing(); }, 1000));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(Finishes(), 0);
    // A click on the looping hotspot runs its click action once and stops the loop. Stopping this
    // way is not an end, so the on_finish count stays 0.
    Click(150, 150);
    EXPECT_EQ(clicktest::SoundLikeAction::runs, 1);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Finishes(), 0);
}

TEST_F(AnimHotspotTest, LoadOnDemandOpensOnTheFirstClickAndClosesAfterPlaying) {
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot(kObjResetResources | kObjLoadOnDemand)}), 1);
    // With load on demand neither the play action nor the registered animation exists until the
    // first click.
    EXPECT_EQ(Spot()->GetPlayAction(), nullptr);
    EXPECT_EQ(Animation("spin"), nullptr);
    Click(150, 150);
    ASSERT_NE(Animation("spin"), nullptr);
    EXPECT_TRUE(Playing());
    ASSERT_TRUE(PlayToEnd());
    // After the end the animation is closed but still registered: Find returns it, while IsLoaded
    // is 0. The next click has to load it again.
    EXPECT_EQ(Animation("spin")->IsLoaded(), 0);
    EXPECT_EQ(Finishes(), 1);
    // Opened again for the next click.
    Click(150, 150);
    EXPECT_TRUE(Playing());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Finishes(), 2);
}

TEST_F(AnimHotspotTest, TheSendMessageValueClicksItAndOtherValuesDoNothing) {
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot()}), 1);
    // Tries 78, 0 and -77 against the hotspot's 77, so neither a neighbour nor the same number
    // with its sign changed may start it.
    for (std::int32_t value : {kMessage + 1, 0, -kMessage}) {
        std::int32_t v = value;
        // The result is 1 even for a value that does not match, so it cannot be used to tell
        // whether the hotspot was started.
        EXPECT_EQ(Spot()->OnMessage(&v), 1);
        EXPECT_FALSE(Playing()) << value;
    }
    std::int32_t v = kMessage;
    Spot()->OnMessage(&v);
    EXPECT_TRUE(Playing());
}

TEST_F(AnimHotspotTest, FixedPositionMovesTheAnimationWithTheRectangle) {
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot(kObjResetResources | kObjFixedPosition)}), 1);
    // Rectangle and animation shift by the same amount: the corner goes from (100, 100) to (95,
    // 107) and the animation's position from (10, 10) to (5, 17).
    Spot()->MoveBy(VQCPoint(-5, 7));
    EXPECT_EQ(Spot()->GetObjectRect().left, 95);
    EXPECT_EQ(Spot()->GetObjectRect().top, 107);
    EXPECT_EQ(Spot()->GetPosition().x, 5);
    EXPECT_EQ(Spot()->GetPosition().y, 17);
}

// Each path leaves the busy state as it found it once nothing plays.
struct BusyCase {
    const char* name;
    std::uint32_t flags;
    bool soundPlaying;   // another sound plays when the click comes
    int x, y;            // where the click lands
    bool clickTwice;     // a second click while the animation plays
    bool plays;          // the click starts the animation
};

class AnimHotspotBusyTest : public AnimHotspotTest, public ::testing::WithParamInterface<BusyCase> {};

// Runs one click path and compares playing, busy state, stopped sounds and finishes with what the
// case expects. The busy state has to be 0 again at the end, whether or not the animation played.
TEST_P(AnimHotspotBusyTest, BusyOnlyWhileItPlays) {
    const BusyCase& c = GetParam();
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot(c.flags)}), 1);
    // Set after the page has started, so that it is the click that meets the other sound.
    clicktest::FakeSound::playing = c.soundPlaying;
    Click(c.x, c.y);
    EXPECT_EQ(Playing(), c.plays);
    // The second click lands on the playing animation and must neither stop it nor add a second
    // on_finish.
    if (c.clickTwice) {
        Click(c.x, c.y);
        EXPECT_EQ(Playing(), c.plays);
    }
    if (c.plays) {
        EXPECT_TRUE(BusyWhileStepping());
    } else {
        // On a path that plays nothing the busy state has to be gone as soon as the click has been
        // handled, without pumping.
        EXPECT_EQ(Engine()->IsBusy(), 0);
    }
    if (c.soundPlaying) {
        EXPECT_EQ(clicktest::FakeSound::stops, 1);
    }
    // The result is not needed: it returns at once if nothing plays, and the on_finish count below
    // shows whether a started animation reached its end.
    PlayToEnd();
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Finishes(), c.plays ? 1 : 0);
}

// The click at x = 250 misses the rectangle, which ends at 200. The last two cases differ by
// kObjAlwaysActive alone: without it the click is used up by stopping the other sound, with it the
// same click also starts the animation.
INSTANTIATE_TEST_SUITE_P(
    Paths, AnimHotspotBusyTest,
    ::testing::Values(BusyCase{"plays", kObjResetResources, false, 150, 150, false, true},
                      BusyCase{"outside", kObjResetResources, false, 250, 150, false, false},
                      BusyCase{"while_playing", 0, false, 150, 150, true, true},
                      BusyCase{"stopped_another_sound", kObjResetResources, true, 150, 150, false, false},
                      BusyCase{"stopped_always_active", kObjResetResources | kObjAlwaysActive, true, 150, 150, false,
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimHotspotTest, AnAnimationThatCannotPlayLeavesTheEngineIdle) {
    // Not an animation: acquired, but it cannot be played.
    WriteHomeFile("data/room/spin.ani", "not an animation at all");
    // The result is left unchecked because the page may refuse the bad file at load or may open
    // with it; both are accepted.
    Start({Backdrop(), Hotspot()});
    if (Spot() == nullptr) return;  // a load that already failed plays nothing either
    Click(150, 150);
    EXPECT_FALSE(Playing());
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(AnimHotspotTest, DeletedWhilePlayingItEndsTheBusyStateAndLetsTheTargetGo) {
    WriteAnimation("spin");
    ASSERT_EQ(Start({Backdrop(), Hotspot()}), 1);
    Click(150, 150);
    ASSERT_TRUE(BusyWhileStepping());
    // Closing the page destroys the hotspot in the middle of playing. From here on the test asks
    // the engine and no longer calls Spot().
    Engine()->ClosePage(Engine()->GetFirstOpenPage());
    Pump();
    EXPECT_EQ(Engine()->IsBusy(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
}

}  // namespace

namespace {

TEST_F(AnimHotspotTest, OnAChildPageTheAnimationPlaysInTheParentsPanelAtTheRecordsPosition) {
    WriteAnimation("spin");
    Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 640, 460)};
    titlewriter::PanelRecord room;
    room.panelId = 1;
    room.objects = {Backdrop()};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::ScrollyPanel, room}});
    auto& childTemplate = Template(2, kw::CHILD_PAGE);
    childTemplate.width = childTemplate.height = 200;
    childTemplate.panels = {pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 200, 200)};
    titlewriter::PanelRecord kid;
    kid.panelId = 1;
    tw::AnimHotspotRecord r;
    r.base = clicktest::BaseAt(2, 0, 0, 100, 100, kObjResetResources);
    r.name = Str("spin");
    // Both pages have a panel with id 1. The owner check below compares with the first open page,
    // the room, and so shows that the id was looked up in the parent.
    r.parentPanelId = 1;
    r.x = 10;
    r.y = 10;
    kid.objects = {r.Object()};
    const std::uint32_t child = AddPage(2, kw::CHILD_PAGE, "room", {{kw::ScrollyPanel, kid}}, 300, 200);
    // The pages were built by hand above, so the page test's own Start is called instead of the
    // helper that takes a list of objects.
    ASSERT_EQ(PageTest::Start(), 1);
    VQCPage* page = Open(child);
    ASSERT_NE(page, nullptr);
    auto* spot = dynamic_cast<VQCAnimHotspot*>(page->GetPageDefinition()->GetPanels().First()->FindObject(2));
    ASSERT_NE(spot, nullptr);
    ASSERT_NE(spot->GetHost(), nullptr);
    EXPECT_EQ(spot->GetHost()->GetOwnerPanel(), Engine()->GetFirstOpenPage()->GetPageDefinition()->GetPanels().First());
    const std::uint8_t before = ScreenAt(20, 16);
    // Called directly with a point inside the 100 x 100 rectangle, so the test does not depend on
    // where the child page stands in the window.
    EXPECT_EQ(spot->OnClick(VQCPoint(50, 50), 0), 1);
    ASSERT_TRUE(Playing());
    ASSERT_TRUE(PlayToEnd());
    EXPECT_EQ(Finishes(), 1);
    // Drawn on the room's panel at (10, 10) + the frame's (4, 2), not in the child's panel.
    EXPECT_NE(ScreenAt(20, 16), before);
}

}  // namespace
