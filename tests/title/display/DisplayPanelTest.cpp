/*
 * Checks how a display panel treats clicks, keys, sounds and redraws, mostly with a popup lying
 * over a room. A test describes the two panels, starts the pages and then opens the popup, in that
 * order, since panels and boxes can be looked up only once their page exists. It then sends mouse
 * or key messages and reads the result from the probes' log, the action queue, the focus or the
 * fake sound's counter. Click tests clear the log just before the input, so that entries from
 * opening the pages do not count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ClickFixture.h"
#include "DisplayFixture.h"
#include "PageFixture.h"
#include "engine/VQCClosePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCEventBinding.h"
#include "engine/VQCPage.h"
#include "engine/VQCWaveActions.h"
#include "engine/VQMediaClasses.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCTransSpritePanel.h"
#include "title/VQCNavPanel.h"
#include "tools/titlewriter/SoundWriter.h"

namespace displaytest {
namespace {

using clicktest::FakeSound;

// Builds a binding with a single Wait action for the given event. A Wait that has run or is queued
// is then the sign that the event was raised.
const tw::BindingRecord kWaitOn(std::int16_t event) { return tw::BindingRecord{event, {tw::ActionRecord{kw::Wait, {}}}, {}}; }

// --- the popup rule -------------------------------------------------------------------------

struct PopupCase {
    const char* name;
    std::int16_t objectType;
    std::int16_t popupType;
    // What the postcard panel answers when asked whether it may be left. It has no effect with a
    // plain display popup, which is not that class.
    std::int16_t leave;
    bool clicked;
    // The ClosePage actions in the queue right after the click, before the queue runs.
    int closePages;
    // Whether the popup is still open at that same moment. A queued close leaves it open for now,
    // so one ClosePage goes together with true here.
    bool popupStays;
    int stops;  // -1: the clicked object's own business
};

class PopupRule : public DisplayTest, public ::testing::WithParamInterface<PopupCase> {};

// Each case clicks one object of the room while the popup is open, then checks the click, the
// queue, the popup and the sound separately, as the object types differ in each of these.
TEST_P(PopupRule, AReleaseOnTheRoomUnderAnOpenPopup) {
    const PopupCase& c = GetParam();
    PanelSpec room;
    room.objects = {Probe(c.objectType, 10, 10, 10, 60, 60)};
    PanelSpec popup;
    popup.type = c.popupType;
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    PostcardPanel::leave = c.leave;
    // A sound has to be playing for the stop counter to tell a stop from no action.
    FakeSound::playing = true;
    pagetest::Log().clear();
    ClickOn(Room(), 20, 20);
    EXPECT_EQ(Logged("o10:click"), c.clicked);
    EXPECT_EQ(CountQueued(VQAct::ClosePage), c.closePages);
    EXPECT_EQ(Popup() != nullptr, c.popupStays);
    if (c.stops >= 0) {
        EXPECT_EQ(FakeSound::stops, c.stops);
    }
    // Whatever became of the click, the press must not leave the object captured, or later mouse
    // messages would still go to it.
    EXPECT_EQ(RoomPanel()->GetCapturedObject(), nullptr);
    // Press and release together must ask the panel exactly once, whether it agrees or refuses.
    if (c.popupType == kw::FrontPostcardPanel) {
        EXPECT_EQ(PostcardPanel::asked, 1);
    }
    // The close is checked in two steps: first the queued action must name the popup and not the
    // room, then the pump runs it and the popup alone goes.
    if (c.closePages == 1) {
        for (VQCAction* a : QueuedActions())
            if (auto* close = dynamic_cast<VQCClosePageAction*>(a)) {
                EXPECT_EQ(close->GetPageRef(), static_cast<std::int32_t>(m_PopupRef));
            }
        Pump();
        EXPECT_EQ(Popup(), nullptr) << "the queued ClosePage closed the popup";
        EXPECT_NE(Room(), nullptr);
    }
}

// A plain hotspot gives up its click to queue the close. The navigation bar's hotspot closes the
// child pages at once, so the popup is gone with nothing queued, and it still gets its click. A
// postcard panel that refuses stops everything before the sound is touched, hence 0 stops where
// the same hotspot otherwise causes 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupRule,
    ::testing::Values(
        PopupCase{"PlainHotspotClosesThePopupWithoutAClick", kw::Hotspot, kw::Display, 1, false, 1, true, 1},
        PopupCase{"NoCloseHotspotClicksAndThePopupStays", kw::NoCloseHotspot, kw::Display, 1, true, 0, true, -1},
        PopupCase{"NavBarHotspotStopsMediaClosesTheChildPagesAndClicks", kw::NavBarHotspot, kw::Display, 1, true, 0,
                  false, 1},
        PopupCase{"PlacesSwitchActsLikeNoCloseHotspot", kw::PlacesSwitch, kw::Display, 1, true, 0, true, -1},
        PopupCase{"APostcardPanelThatRefusesToBeLeftKeepsEverything", kw::Hotspot, kw::FrontPostcardPanel, 0, false, 0,
                  true, 0},
        PopupCase{"APostcardPanelThatMayBeLeftIsClosed", kw::Hotspot, kw::FrontPostcardPanel, 1, false, 1, true, 1}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, UnsavedPostcardTextRefusesThePressOnTheRoom) {
    PanelSpec room;
    room.objects = {Probe(kw::Hotspot, 10, 10, 10, 60, 60)};
    PanelSpec popup;
    popup.type = kw::FrontPostcardPanel;
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    VQCDisplayPanel* postcard = PopupPanel();
    ASSERT_NE(postcard, nullptr);
    // Refusal needs both the warning and typed text, so each flag is also tried alone. In those
    // two cases the probe must receive the press.
    for (const auto& [warning, typed, refused] : {std::tuple{1, 1, true}, {1, 0, false}, {0, 1, false}}) {
        postcard->SetLeaveWarning(static_cast<std::int16_t>(warning));
        postcard->SetTyped(static_cast<std::int16_t>(typed));
        pagetest::Log().clear();
        // Only a press is sent. The refusal here comes from the panel's unsaved text, and a
        // release would bring in the separate question of whether the panel may be left.
        Room()->OnMouseDown(VQCPoint(20, 20));
        EXPECT_EQ(Logged("o10:down"), !refused) << warning << typed;
        EXPECT_EQ(postcard->HasUnsavedText(), refused ? 1 : 0);
        // An accepted press may leave a capture in the panel and in the engine. Both are cleared,
        // or the next round's press could go to the captured object without the check.
        RoomPanel()->ClearCapturedObject();
        Engine()->ReleaseCapture();
    }
}

// The popup rule concerns pages under a popup. A release on the popup itself must reach its object
// and must not queue a close of the page it belongs to.
TEST_F(DisplayTest, TheTopPagesOwnReleaseFollowsTheObjectAndPostsNoClose) {
    PanelSpec popup;
    popup.objects = {Probe(kw::Hotspot, 10, 10, 10, 60, 60)};
    ASSERT_EQ(StartPages({}, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    pagetest::Log().clear();
    ClickOn(Popup(), 20, 20);
    EXPECT_TRUE(Logged("o10:click"));
    EXPECT_EQ(CountQueued(VQAct::ClosePage), 0);
}

// --- click-through --------------------------------------------------------------------------

struct ThroughCase {
    const char* name;
    int x, y;              // popup client point of the press and release
    bool passes;           // the room's panel receives the release
    bool objectInTheWay;   // a probe (id 5) at 40,40 - 60,60 of the popup
    bool ownCapture;       // the probe captures itself and is captured when the release comes
};

class ClickThrough : public DisplayTest, public ::testing::WithParamInterface<ThroughCase> {};

// The popup's first object is a picture with a hole. A release over a transparent point goes on to
// the room, and the room's entry p1:up in the log tells that it arrived.
TEST_P(ClickThrough, AReleaseOnThePopup) {
    const ThroughCase& c = GetParam();
    PanelSpec room;
    room.type = kw::ScrollyPanel;
    PanelSpec popup;
    popup.objects = {HoleBackdrop()};
    if (c.objectInTheWay) popup.objects.push_back(Probe(kw::Hotspot, 5, 40, 40, 60, 60, c.ownCapture ? 0x2 : 0));
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    pagetest::Log().clear();
    Popup()->OnMouseDown(VQCPoint(c.x, c.y));
    // The capture is set by hand after the press, so the release certainly meets a captured
    // object. Its click must then win over the hole beneath it.
    if (c.ownCapture) PopupPanel()->CaptureObject(PopupPanel()->FindObject(5));
    Popup()->OnMouseUp(VQCPoint(c.x, c.y));
    EXPECT_EQ(Logged("p1:up"), c.passes);
    if (c.passes) {
        // The release is handed over in the room's coordinates: the popup's point (2, 2) arrives
        // as the popup's origin plus 2 in each direction.
        EXPECT_EQ(pagetest::LastPoint().x, kPopupX + c.x);
        EXPECT_EQ(pagetest::LastPoint().y, kPopupY + c.y);
    }
    if (c.objectInTheWay) {
        // Without its own capture the probe gets no click, although the point lies inside it,
        // because the release has already gone to the room.
        EXPECT_EQ(Logged("o5:click"), c.ownCapture);
    }
}

// Point (2, 2) is the hole and (1, 1) a solid pixel of the picture. Point (70, 30) lies outside
// the picture and counts as transparent.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickThrough,
    ::testing::Values(ThroughCase{"TransparentPixelPasses", 2, 2, true, false, false},
                      ThroughCase{"OpaquePixelStays", 1, 1, false, false, false},
                      ThroughCase{"OutsideThePicturePasses", 70, 30, true, false, false},
                      // Only the backdrop decides: a captured object there is released.
                      ThroughCase{"AnObjectInTheWayIsPassedOver", 50, 50, true, true, false},
                      ThroughCase{"AnOwnCaptureObjectCapturedTakesTheClick", 50, 50, false, true, true}),
    [](const ::testing::TestParamInfo<ThroughCase>& info) { return std::string(info.param.name); });

// Asks the two questions behind click-through one at a time: whether the point is transparent,
// which only a bitmap as first object can answer with yes, and which other page lies there.
TEST_F(DisplayTest, ClickThroughNeedsABitmapFirstAndAPageThere) {
    PanelSpec room;
    room.objects = {HoleBackdrop()};
    PanelSpec popup;
    popup.objects = {Probe(kw::Hotspot, 10, 0, 0, 4, 4)};
    ASSERT_EQ(StartPages(room, popup), 1);
    EXPECT_EQ(RoomPanel()->IsClickThroughAt(VQCPoint(2, 2)), 1);
    EXPECT_EQ(RoomPanel()->IsClickThroughAt(VQCPoint(1, 1)), 0);
    // No page below the room: the release is dropped.
    EXPECT_EQ(RoomPanel()->OnMouseUp(VQCPoint(2, 2)), 0);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(PopupPanel()->IsClickThroughAt(VQCPoint(2, 2)), 0) << "the first object is not a Bitmap";
    // Every other page is searched, the one above too, edges included.
    EXPECT_EQ(VQCDisplayPanel::FindPageAt(Room(), VQCPoint(kPopupX + kPopupW, kPopupY + kPopupH)), Popup());
    // The right and bottom edges still belong to the page, but one pixel further does not. The
    // room is where the search starts and is left out of it, so the answer is null and not the
    // room itself.
    EXPECT_EQ(VQCDisplayPanel::FindPageAt(Room(), VQCPoint(kPopupX + kPopupW + 1, kPopupY)), nullptr);
    EXPECT_EQ(VQCDisplayPanel::FindPageAt(Popup(), VQCPoint(0, 0)), Room());
}

// The page search also finds pages above, so the room would hand the release straight back to the
// popup. If the handing on did not stop, the two panels would call each other without end. The
// release must be answered with 1 and the popup must survive.
TEST_F(DisplayTest, TwoHolesOverEachOtherDoNotPassTheClickBackAndForth) {
    PanelSpec room;
    room.objects = {HoleBackdrop()};
    PanelSpec popup;
    popup.objects = {HoleBackdrop()};
    ASSERT_EQ(StartPages(room, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    // The room's point under the popup's hole is outside the room's picture: transparent too.
    EXPECT_EQ(PopupPanel()->OnMouseUp(VQCPoint(2, 2)), 1);
    EXPECT_NE(Popup(), nullptr);
}

// --- tab order and flow ---------------------------------------------------------------------

class TabOrder : public DisplayTest {
protected:
    // Boxes 20, 21, 22 in the tab order (flow as given), 23 outside it.
    void StartBoxes(std::int16_t flow20 = 0, int width = 40) {
        // The four boxes stand below each other with tops at 10, 30, 50 and 70. Stops are added
        // after the pages start, because the boxes must exist by then. Only the first stop gets
        // the flow flag, and box 23 stays without a stop as the counterexample.
        PanelSpec room;
        for (int i = 0; i < 4; ++i)
            room.objects.push_back(Box(20 + i, 10, 10 + 20 * i, 10 + width, 20 + 20 * i, {60, 61, 62}).Object());
        ASSERT_EQ(StartPages(room), 1);
        panel = RoomPanel();
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(panel->AddTabStop(BoxOf(20 + i), i == 0 ? flow20 : 0), 1);
    }
    VQCDisplayObject* Focus() { return Room()->GetFocusObject(); }
    VQCDisplayPanel* panel = nullptr;
};

TEST_F(TabOrder, TabAndEnterGoToTheNextActiveStop) {
    StartBoxes();
    struct Case {
        const char* name;
        int from;
        std::vector<int> inactive;
        int key;
        int expected;
    };
    const std::vector<Case> cases = {
        {"the last stop goes to the first", 22, {}, 9, 20},
        {"an inactive stop is skipped", 20, {21}, 9, 22},
        {"Enter acts as Tab", 20, {}, 13, 21},
        {"a box without a stop keeps the focus", 23, {}, 9, 23},
        {"no active stop keeps the focus", 20, {20, 21, 22}, 9, 20},
    };
    for (const Case& c : cases) {
        // All three stops are switched on again first, so that a case does not inherit the
        // inactive ones of the case before.
        for (int i = 0; i < 3; ++i) panel->SetTabStopActive(BoxOf(20 + i), 1, 0);
        for (int id : c.inactive) panel->SetTabStopActive(BoxOf(id), 0, 0);
        // Switching a stop off also disables its box. In the last case box 20 is both off and the
        // starting point, so it is enabled again before it takes the focus.
        BoxOf(c.from)->Enable(0);
        BoxOf(c.from)->GainFocus();
        ASSERT_EQ(Focus(), BoxOf(c.from)) << c.name;
        EXPECT_EQ(KeyTo(panel, edittest::kKeyDown, c.key), 1) << c.name;
        EXPECT_EQ(Focus(), BoxOf(c.expected)) << c.name;
        // The character message of the key changes nothing.
        EXPECT_EQ(KeyTo(panel, edittest::kChar, c.key), 1) << c.name;
        EXPECT_EQ(Focus(), BoxOf(c.expected)) << c.name;
    }
}

TEST_F(TabOrder, TabStopOperationsAnswerForBoxesWithoutAStop) {
    StartBoxes(1);
    // The order is a ring: the stop before 20, the first, is 22, the last. Box 23 is not in it and
    // gets null in both directions.
    EXPECT_EQ(panel->NextTabStop(BoxOf(20)), BoxOf(21));
    EXPECT_EQ(panel->PrevTabStop(BoxOf(20)), BoxOf(22));
    EXPECT_EQ(panel->NextTabStop(BoxOf(23)), nullptr);
    EXPECT_EQ(panel->PrevTabStop(BoxOf(23)), nullptr);
    EXPECT_EQ(panel->GetTabStopFlow(BoxOf(20)), 1);
    EXPECT_EQ(panel->GetTabStopFlow(BoxOf(23)), 0);
    EXPECT_EQ(panel->IsTabStopActive(BoxOf(23)), 0);
    // The stop's state and the box's disabled flag move together, off and on again.
    panel->SetTabStopActive(BoxOf(21), 0, 0);
    EXPECT_EQ(panel->IsTabStopActive(BoxOf(21)), 0);
    EXPECT_EQ(BoxOf(21)->TestStateFlags(kObjStateDisabled), 1);
    panel->SetTabStopActive(BoxOf(21), 1, 0);
    EXPECT_EQ(BoxOf(21)->TestStateFlags(kObjStateDisabled), 0);
    // The test never calls GainFocus, so the focus on box 21 comes from switching its stop on.
    // Callers that only want to enable a box must expect the focus to move.
    EXPECT_EQ(Focus(), BoxOf(21));
}

class Backspace : public TabOrder, public ::testing::WithParamInterface<std::int16_t> {};

// The flag that counts is that of the stop gone back to, here box 20, and not that of box 21,
// where the key is typed. The key-down is answered with 1 but moves nothing; the character message
// does the work.
TEST_P(Backspace, AtTheStartGoesBackOnlyIntoAFlowingStop) {
    const std::int16_t flow = GetParam();
    StartBoxes(flow);
    BoxOf(21)->GainFocus();
    EXPECT_EQ(KeyTo(panel, edittest::kKeyDown, 8), 1);
    EXPECT_EQ(Focus(), BoxOf(21)) << "the key-down is consumed";
    EXPECT_EQ(KeyTo(panel, edittest::kChar, 8), 1);
    EXPECT_EQ(Focus(), flow != 0 ? BoxOf(20) : BoxOf(21));
    // Going back also disables the box that was left. Without the flow flag the box keeps both the
    // focus and its enabled state.
    EXPECT_EQ(BoxOf(21)->TestStateFlags(kObjStateDisabled), flow != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(FlowFlag, Backspace, ::testing::Values(std::int16_t{1}, std::int16_t{0}));

struct FlowCase {
    const char* name;
    const char* text;
    char typed;
    const char* first;
    const char* second;
    int focus;
};

class Flow : public TabOrder, public ::testing::WithParamInterface<FlowCase> {};

// Box 20 is made narrow enough for five characters to fill it, and the overflow is asserted before
// typing. If the font's widths changed, the test would stop there and not pass without testing the
// flow.
TEST_P(Flow, TypingIntoAFullFlowingBox) {
    const FlowCase& c = GetParam();
    StartBoxes(1, 21);
    BoxOf(20)->SetText(c.text, 0);
    BoxOf(21)->SetText("zz", 0);
    BoxOf(20)->GainFocus();
    ASSERT_EQ(BoxOf(20)->WouldOverflow(c.typed), 1);
    EXPECT_EQ(KeyTo(panel, edittest::kChar, c.typed), 1);
    EXPECT_STREQ(BoxOf(20)->GetText()->GetText(), c.first);
    EXPECT_STREQ(BoxOf(21)->GetText()->GetText(), c.second);
    EXPECT_EQ(Focus(), BoxOf(c.focus));
    // The typed flag is set in all cases, even in the one where the character is dropped and no
    // text changes.
    EXPECT_EQ(panel->GetTyped(), 1);
}

// The text breaks at the space, which is dropped, and what follows it goes in front of the next
// box's text. From "ab cd" with e typed, "ab" stays and "cde" joins "zz" as "cdezz". With the
// space last, only the e moves. With no space there is nowhere to break, so the x is lost and the
// focus stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flow,
    ::testing::Values(FlowCase{"SpaceIsTheLastCharacter", "abcd ", 'e', "abcd", "ezz", 21},
                      FlowCase{"SpaceIsInside", "ab cd", 'e', "ab", "cdezz", 21},
                      FlowCase{"NoSpaceDropsTheCharacter", "abcde", 'x', "abcde", "zz", 20}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

// --- open sound, deferred update, phases, record ----------------------------------------------

class OpenSound : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        VQRegisterMediaClasses();
        // 2205 samples at 22050 a second make a tenth of a second, short enough to finish within
        // the wait below. The file's place under data/room matches the name room\hello that the
        // tests ask for.
        std::vector<double> samples(2205, 0.25);
        const auto wav = tw::WavBytes(samples, 22050);
        WriteHomeFile("data/room/hello.wav", std::string(wav.begin(), wav.end()));
    }
    // Returns the actions of the panel's first on_open binding, or null if it has none. The list
    // stays the panel's own and changes as the sound is added and removed.
    VQCActionList* OnOpenList(VQCDisplayPanel* panel) {
        for (VQCEventBinding* b = panel->GetBindings().First(); b != nullptr; b = panel->GetBindings().Next(b))
            if (b->GetEventType() == VQEvt::on_open) return b->GetActions();
        return nullptr;
    }
};

TEST_F(OpenSound, APendingGoToSoundLeadsTheOnOpenActionsAndIsSwappedWhenItFinishes) {
    PanelSpec popup;
    // The Wait gives the popup an on_open list to which the sound can be added. It also shows the
    // order, since the sound has to stand before it.
    popup.bindings = {kWaitOn(kw::on_open)};
    ASSERT_EQ(StartPages({}, popup), 1);
    *Title()->GetMapPageRef() = -1;
    // The map page was just set to -1, so the popup is not taken for the page that is only passed
    // through. Name and flag must be set before the popup opens, because opening uses up the flag.
    Title()->SetGoToName("room\\hello");
    Title()->SetGoToFlag(1);
    ASSERT_NE(OpenPopup(), nullptr);
    VQCDisplayPanel* panel = PopupPanel();
    EXPECT_EQ(Title()->GetGoToFlag(), 0);
    VQCActionList* list = OnOpenList(panel);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    VQCAction* head = list->First();
    EXPECT_EQ(head->GetType(), VQAct::PLAYWAVE);
    EXPECT_EQ(head, panel->GetOpenSound());
    EXPECT_EQ(head->IsOwnerRelative(), 0);
    Wait(1000);
    EXPECT_EQ(list->GetCount(), 1) << "the sound that played left the list";
    EXPECT_EQ(list->First()->GetType(), VQAct::Wait);
    // The panel now holds a sound action that is no longer in the list. The earlier head pointer
    // may be dead by now and must not be used, so type and owner flag are checked on the panel's
    // current action.
    ASSERT_NE(panel->GetOpenSound(), nullptr);
    EXPECT_EQ(panel->GetOpenSound()->GetType(), VQAct::PLAYWAVE);
    EXPECT_EQ(panel->GetOpenSound()->IsOwnerRelative(), 0);
}

// Two reasons to take no sound. As the map page, the popup leaves the flag at 1 for the page that
// follows. Asked directly, the panel still answers 0, since it has no on_open list to put the
// sound in, and it does not create one.
TEST_F(OpenSound, ThePassThroughPageAndAPanelWithoutOnOpenTakeNoSound) {
    PanelSpec popup;
    ASSERT_EQ(StartPages({}, popup), 1);
    *Title()->GetMapPageRef() = static_cast<std::int32_t>(m_PopupRef);
    Title()->SetGoToName("room\\hello");
    Title()->SetGoToFlag(1);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(Title()->GetGoToFlag(), 1) << "the pass-through page leaves the go-to sound pending";
    EXPECT_EQ(PopupPanel()->AddOpenSound("room\\hello"), 0) << "no on_open binding";
    EXPECT_EQ(OnOpenList(PopupPanel()), nullptr);
}

TEST_F(DisplayTest, DeferredUpdateHoldsTheSpriteRedrawAndClearingItRedraws) {
    ASSERT_EQ(StartPages({}), 1);
    VQCDisplayPanel* panel = RoomPanel();
    panel->SetDeferredUpdate(1);
    panel->AddDirtyRect(VQCRect(0, 0, 10, 10));
    // The answer is 1 although nothing was drawn, so a caller cannot tell from it that the redraw
    // was held back. The dirty rectangle stays until the flag is cleared.
    EXPECT_EQ(panel->RedrawSprites(), 1);
    EXPECT_EQ(panel->GetDirtyRects().size(), 1u) << "held back";
    panel->SetDeferredUpdate(0);
    EXPECT_TRUE(panel->GetDirtyRects().empty()) << "redrawn at once";
}

TEST_F(DisplayTest, RealizingMakesTheBackdropTransparentAndRaisesOnLoadAndClosingOnPanelClose) {
    PanelSpec popup;
    popup.objects = {HoleBackdrop()};
    popup.bindings = {kWaitOn(kw::on_load), kWaitOn(kw::on_panelclose)};
    ASSERT_EQ(StartPages({}, popup), 1);
    ASSERT_NE(OpenPopup(), nullptr);
    EXPECT_EQ(PopupPanel()->GetChildren().First()->GetTransparent(), 1);
    // The on_load action has already run by the time the popup is open, so it is counted by its
    // runs. The on_panelclose action below is only queued, so it is looked for in the queue.
    EXPECT_EQ(clicktest::SoundLikeAction::runs, 1) << "on_load";
    Room()->CloseChildPages(1);
    ASSERT_EQ(Popup(), nullptr);
    EXPECT_EQ(CountQueued(VQAct::Wait), 1) << "on_panelclose";
}

TEST_F(DisplayTest, TheRecordEndsWithTheTextCountAndItsBytes) {
    ASSERT_EQ(StartPages({}), 1);
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::uint32_t> count;
        const char* expected;
        bool continues;
    };
    const std::vector<Case> cases = {
        {"text", "Hello", {}, "Hello", true},
        {"a count of 0 leaves no text", "", {}, nullptr, true},
        {"a count one past the end reads no text", "Hello", 10u, nullptr, false},
    };
    for (const Case& c : cases) {
        tw::DisplayPanelRecord record;
        record.panel.panelId = 1;
        record.text = c.text;
        record.textCountOverride = c.count;
        std::vector<std::uint8_t> bytes = record.Bytes();
        const std::size_t end = bytes.size();
        // The marker stands for whatever follows the record. Reading it back as 0x12345678 shows
        // that the load stopped at the record's end, and that the stream takes the high byte
        // first.
        if (c.continues) bytes.insert(bytes.end(), {0x12, 0x34, 0x56, 0x78});
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCDisplayPanel panel;
        // The load answers 1 even for the count that is too large: the panel is kept and only its
        // text is missing, so callers have to expect a null text.
        EXPECT_EQ(panel.Load(s, Room()->GetPageDefinition()), 1) << c.name;
        if (c.expected == nullptr)
            EXPECT_EQ(panel.GetPanelText(), nullptr) << c.name;
        else
            EXPECT_STREQ(panel.GetPanelText(), c.expected) << c.name;
        if (c.continues) {
            EXPECT_EQ(s.Tell(), static_cast<std::int32_t>(end)) << c.name;
            std::int32_t marker = 0;
            s >> marker;
            EXPECT_EQ(marker, 0x12345678) << c.name;
        }
    }
}

}  // namespace
}  // namespace displaytest

namespace displaytest {
namespace {

TEST_F(DisplayTest, TheNavPanelIsADisplayPanelWithTheDisplayRecord) {
    PanelSpec room;
    room.type = kw::NavPanel;
    room.objects = {HoleBackdrop(), Probe(kw::NoCloseHotspot, 10, 10, 10, 60, 60)};
    ASSERT_EQ(StartPages(room), 1);
    auto* nav = dynamic_cast<VQCNavPanel*>(PanelOf(Room()));
    ASSERT_NE(nav, nullptr);
    // If the navigation panel read a shorter or longer record, the objects behind the backdrop
    // would be misread. Finding the probe by its id shows that the record was read at its right
    // length.
    EXPECT_NE(nav->FindObject(10), nullptr) << "the objects after the backdrop were read";
    EXPECT_EQ(nav->GetChildren().First()->GetTransparent(), 1);
    std::unique_ptr<VQCPanel> trans(VQCTypeRegistry::CreatePanel(VQPnl::TransSpritePanel));
    EXPECT_NE(dynamic_cast<VQCTransSpritePanel*>(trans.get()), nullptr);
}

}  // namespace
}  // namespace displaytest
