/*
 * Checks a clickable hotspot inside a running engine: which clicks raise its on_click, how its
 * highlight is drawn and later removed by a timer, and which property values it accepts. Most
 * tests start a page with the 64 x 48 backdrop and a hotspot with id 10, drive it by mouse, direct
 * call or property, then compare the action's run count, the timer slots held and the screen
 * pixels. Expected highlight pixels are worked out from the backdrop's formula and the engine's
 * own table, while a second fixture checks those tables as palette colours.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "ClickFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCString.h"
#include "graphics/VQRemapTables.h"
#include "objects/VQCHotspotBase.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace clicktest {
namespace {

// The hotspot base on its own, built for the keyword "Hotspot".
class HotspotBaseTest : public ClickTest {
protected:
    void SetUp() override {
        ClickTest::SetUp();
        // Must follow ClickTest::SetUp, which registers the object classes, and precede Start,
        // which creates the page's objects from them.
        ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(
            VQObj::Hotspot, []() -> VQCDisplayObject* { return new VQCHotspotBase; }));
    }

    // A hotspot base (id 10) at (8, 8)-(24, 20) over the backdrop.
    titlewriter::ObjectRecord Spot(std::int32_t mode, std::uint32_t flags = kObjResetResources) {
        titlewriter::HotspotRecord h;
        h.base = BaseAt(10, 8, 8, 24, 20, flags);
        h.highlightMode = mode;
        // An arbitrary mark that the property test reads back through GetSecondValue.
        h.secondValue = 77;
        h.disabled.reset();
        return h.Object();
    }
    VQCHotspotBase* Hotspot() { return ObjectAs<VQCHotspotBase>(10); }

    // The 256 entries of engine highlight table `index`.
    std::vector<std::int16_t> Table(int index) {
        std::vector<std::int16_t> entries(256);
        win::HGLOBAL block = Engine()->GetHighlightTable(index);
        if (block == nullptr) return {};
        const auto* bytes = static_cast<const std::uint8_t*>(win::GlobalLock(block));
        // Copies 256 entries of two bytes each, 512 in all, so the block can be unlocked before
        // returning. A missing table gives an empty vector, which must not be indexed.
        std::memcpy(entries.data(), bytes + kRemapTableOffset, 512);
        win::GlobalUnlock(block);
        return entries;
    }
    // Repeats the formula that Backdrop paints with, so it holds just inside the 64 x 48 picture;
    // (10, 10) gives 36.
    static std::uint8_t Back(int x, int y) { return static_cast<std::uint8_t>(16 + x + y); }
    // Whether every pixel of the hotspot shows the background through `table` (none: plain).
    ::testing::AssertionResult ShowsBackground(const std::vector<std::int16_t>* table) {
        // Right and bottom are exclusive, so this visits 16 x 12 = 192 pixels and reports the
        // first that differs. With a table, the backdrop's index selects the entry, and the entry
        // is the index expected on screen.
        for (int y = 8; y < 20; ++y)
            for (int x = 8; x < 24; ++x) {
                const std::uint8_t want =
                    table != nullptr ? static_cast<std::uint8_t>((*table)[Back(x, y)]) : Back(x, y);
                if (ScreenAt(x, y) != want)
                    return ::testing::AssertionFailure() << "at " << x << "," << y << ": " << int(ScreenAt(x, y))
                                                         << " instead of " << int(want);
            }
        return ::testing::AssertionSuccess();
    }
};

// One click and its outcome: the first two booleans become hotspot flags, `flag` is passed to
// OnClick, `playing` is the sound's state beforehand, and `clicked` and `stopped` are the expected
// results.
struct ClickCase {
    const char* name;
    bool resetResources;
    bool alwaysActive;
    std::int16_t flag;
    bool playing;
    bool inside;
    bool clicked;
    bool stopped;
};

TEST_F(HotspotBaseTest, AClickIsTakenOrIgnoredByTheResetActiveFlagAndInsideRules) {
    // With the reset flag, a click that finds a sound playing stops it and goes no further, unless
    // the hotspot is always active. Always active also overrides the panel flag, but not the
    // rectangle. The last row shows that media are stopped even for a point outside, where
    // on_click is not raised.
    const ClickCase cases[] = {
        {"plain click", false, false, 0, false, true, true, false},
        {"outside the rectangle", false, false, 0, false, false, false, false},
        {"panel flag", false, false, 1, false, true, false, false},
        {"panel flag on an always-active hotspot", false, true, 1, false, true, true, false},
        {"a sound stopped by the click", true, false, 0, true, true, false, true},
        {"a sound stopped, always active", true, true, 0, true, true, true, true},
        {"a sound that is left playing", false, false, 0, true, true, true, false},
        {"nothing playing to stop", true, false, 0, false, true, true, false},
        {"always active does not reach outside", true, true, 1, true, false, false, true},
    };
    ASSERT_EQ(Start({Backdrop(), Spot(0)}), 1);
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        VQCHotspotBase* spot = Hotspot();
        ASSERT_NE(spot, nullptr);
        // One hotspot serves all cases, so both flags are cleared first or they would carry over
        // from the case before.
        spot->ClearFlags(kObjResetResources | kObjAlwaysActive);
        spot->SetFlags((c.resetResources ? kObjResetResources : 0) | (c.alwaysActive ? kObjAlwaysActive : 0));
        FakeSound::playing = c.playing;
        FakeSound::stops = 0;
        SoundLikeAction::runs = 0;
        // The right edge is 24, so x = 30 lies outside. OnClick returns 1 for ignored clicks too,
        // which is why the counters decide the outcome.
        EXPECT_EQ(spot->OnClick(c.inside ? VQCPoint(10, 10) : VQCPoint(30, 10), c.flag), 1);
        Pump();
        EXPECT_EQ(SoundLikeAction::runs, c.clicked ? 1 : 0);
        EXPECT_EQ(FakeSound::stops, c.stopped ? 1 : 0);
    }
}

TEST_F(HotspotBaseTest, APressThatLeavesTheHotspotBeforeTheReleaseDoesNothing) {
    ASSERT_EQ(Start({Backdrop(), Spot(1)}), 1);
    Press(10, 10);
    Move(40, 40);
    Release(40, 40);
    EXPECT_EQ(SoundLikeAction::runs, 0);
    // Mode 1 draws and takes a timer when a click is accepted, so a plain background and no timer
    // show that this one was dropped.
    EXPECT_TRUE(ShowsBackground(nullptr));
    EXPECT_EQ(TimersOf(Hotspot()), 0);
}

TEST_F(HotspotBaseTest, TheHighlightStaysWhileTheOnClickSoundRunsAndGoesWithinATickAfter) {
    ASSERT_EQ(Start({Backdrop(), Spot(1)}), 1);
    const std::vector<std::int16_t> table = Table(1);
    ASSERT_EQ(table.size(), 256u);
    ASSERT_TRUE(ShowsBackground(nullptr));
    Press(10, 10);
    Release(10, 10);
    ASSERT_EQ(SoundLikeAction::runs, 1);
    // Switched on after the release because Spot sets kObjResetResources by default: a sound
    // already playing would have been stopped and the click used up by that.
    FakeSound::playing = true;  // the sound the click started
    EXPECT_TRUE(ShowsBackground(&table));
    EXPECT_EQ(ScreenAt(30, 30), Back(30, 30)) << "nothing outside the hotspot changes";
    // The binding's own action reports itself running while the sound plays, so the ticks during
    // this second leave both the highlight and the timer in place.
    Wait(1000);
    EXPECT_TRUE(ShowsBackground(&table)) << "held while the sound plays";
    EXPECT_EQ(TimersOf(Hotspot()), 1);
    FakeSound::playing = false;
    Wait(100);
    EXPECT_TRUE(ShowsBackground(nullptr)) << "gone at the first tick after the sound";
    EXPECT_EQ(TimersOf(Hotspot()), 0);
}

TEST_F(HotspotBaseTest, ClicksDuringTheFlashShareOneTimer) {
    ASSERT_EQ(Start({Backdrop(), Spot(2)}), 1);
    FakeSound::playing = true;
    VQCHotspotBase* spot = Hotspot();
    // Each click finds the sound playing and stops it; without this flag the click would end there
    // and the action would not run.
    spot->SetFlags(kObjAlwaysActive);
    for (int i = 0; i < 20; ++i) {
        spot->OnClick(VQCPoint(12, 12), 0);  // stops the sound and starts it again
        Pump();
        FakeSound::playing = true;
    }
    EXPECT_EQ(SoundLikeAction::runs, 20);
    // The count is taken after 20 accepted clicks, so a new timer for each click would show up
    // here.
    EXPECT_EQ(TimersOf(spot), 1);
    FakeSound::playing = false;
    Wait(100);
    EXPECT_EQ(TimersOf(spot), 0);
    EXPECT_TRUE(ShowsBackground(nullptr));
}

TEST_F(HotspotBaseTest, ModeZeroRaisesOnClickWithoutDrawingOrATimer) {
    ASSERT_EQ(Start({Backdrop(), Spot(0)}), 1);
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(SoundLikeAction::runs, 1);
    // Mode 0 draws nothing, so there is no highlight for a timer to remove.
    EXPECT_EQ(TimersOf(Hotspot()), 0);
    EXPECT_TRUE(ShowsBackground(nullptr));
}

TEST_F(HotspotBaseTest, AModeOutsideTheTablesFromTheTitleDataReadsAsZeroAndDrawsNothing) {
    ASSERT_EQ(Start({Backdrop(), Spot(7)}), 1);
    VQCHotspotBase* spot = Hotspot();
    // Starts at a value the hotspot should not report, so the 0 below must come from the call.
    std::int32_t mode = -1;
    EXPECT_EQ(spot->GetIntProperty(kPropHighlight, &mode), kPropertyOk);
    EXPECT_EQ(mode, 0);
    // Tables exist for 0 to 4; an index on either side gives null. The bad mode costs only the
    // highlight, as the click below still runs the action.
    EXPECT_EQ(spot->GetHighlightTable(7), nullptr);
    EXPECT_EQ(spot->GetHighlightTable(-1), nullptr);
    EXPECT_NE(spot->GetHighlightTable(4), nullptr);
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(SoundLikeAction::runs, 1);
    EXPECT_EQ(TimersOf(spot), 0);
    EXPECT_TRUE(ShowsBackground(nullptr));
}

TEST_F(HotspotBaseTest, AMessageIsAClickThatPassedEveryCheck) {
    ASSERT_EQ(Start({Backdrop(), Spot(1, kObjResetResources)}), 1);
    FakeSound::playing = true;
    std::int32_t value = 0;
    // The sound is playing and the reset flag is set, a state in which OnClick would stop the
    // sound and not raise on_click. The message skips that step, so the action runs, and the sound
    // still playing keeps the highlight up.
    EXPECT_EQ(Hotspot()->OnMessage(&value), 1);
    Pump();
    EXPECT_EQ(SoundLikeAction::runs, 1);
    EXPECT_EQ(FakeSound::stops, 0) << "the message stops no media";
    EXPECT_EQ(TimersOf(Hotspot()), 1);
    const std::vector<std::int16_t> table = Table(1);
    EXPECT_TRUE(ShowsBackground(&table));
}

TEST_F(HotspotBaseTest, WithoutABitmapOnThePanelTheClickStillRaisesOnClickAndTimes) {
    ASSERT_EQ(Start({Spot(3)}), 1);
    // Without a backdrop there is no formula for the expected pixel, so the screen itself gives
    // the value to compare with.
    const std::uint8_t before = ScreenAt(10, 10);
    Press(10, 10);
    Release(10, 10);
    EXPECT_EQ(SoundLikeAction::runs, 1);
    EXPECT_EQ(TimersOf(Hotspot()), 1);
    EXPECT_EQ(ScreenAt(10, 10), before);
    // No sound plays, so the first tick ends the flash and frees the slot even though nothing was
    // drawn.
    Wait(100);
    EXPECT_EQ(TimersOf(Hotspot()), 0);
}

TEST_F(HotspotBaseTest, RemovingTheHighlightDrawsThePlainBackgroundOverWhatLayOnIt) {
    // Index 200 is above the backdrop's highest, 126, so a patch pixel cannot be mistaken for
    // background.
    FlatPicture("patch", 4, 4, 200);
    titlewriter::ObjectBaseRecord patch;
    patch.id = 2;
    patch.rect = {12, 12, 16, 16};
    patch.zOrder = 5;
    ASSERT_EQ(Start({Backdrop(), Spot(4), titlewriter::BitmapObject(patch, Str("patch"))}), 1);
    ASSERT_EQ(ScreenAt(13, 13), 200);
    Press(10, 10);
    Release(10, 10);
    Wait(100);
    EXPECT_TRUE(ShowsBackground(nullptr)) << "the patch stays covered until something redraws it";
}

TEST_F(HotspotBaseTest, AHotspotPastTheEdgeOfThePictureFlashesOnlyWhereThePictureIs) {
    titlewriter::HotspotRecord h;
    // The picture ends at (64, 48), so it shares just the 8 x 8 pixels from (56, 40) with this
    // rectangle. (60, 44) lies in that part, where the backdrop is 16 + 60 + 44 = 120; (70, 50)
    // lies in the hotspot but past the picture.
    h.base = BaseAt(10, 56, 40, 80, 60, 0);
    h.highlightMode = 1;
    h.disabled.reset();
    ASSERT_EQ(Start({Backdrop(), h.Object()}), 1);
    const std::uint8_t beyond = ScreenAt(70, 50);
    Press(60, 44);
    Release(60, 44);
    const std::vector<std::int16_t> table = Table(1);
    EXPECT_EQ(ScreenAt(60, 44), table[Back(60, 44)]);
    EXPECT_EQ(ScreenAt(70, 50), beyond);
}

// One property write, the code it must return and the rectangle it must leave behind.
struct PropertyCase {
    std::int32_t id;
    std::int32_t value;
    std::int16_t code;
    std::array<int, 4> rect;  // left, top, right, bottom afterwards
};

TEST_F(HotspotBaseTest, PositionAndSizeStayInsideThePanelAndHighlightInItsTables) {
    // The hotspot lies at (8, 8)-(24, 20) on a 640 x 460 panel.
    const PropertyCase cases[] = {
        {kPropLeft, 8, kPropertyOk, {8, 8, 24, 20}},
        {kPropLeft, -1, kPropertyOutside, {8, 8, 24, 20}},
        {kPropLeft, 624, kPropertyOk, {624, 8, 640, 20}},
        {kPropLeft, 625, kPropertyOutside, {8, 8, 24, 20}},
        {kPropLeft, 70000, kPropertyOutside, {8, 8, 24, 20}},
        {kPropTop, 448, kPropertyOk, {8, 448, 24, 460}},
        {kPropTop, 449, kPropertyOutside, {8, 8, 24, 20}},
        {kPropWidth, 632, kPropertyOk, {8, 8, 640, 20}},
        {kPropWidth, 633, kPropertyOutside, {8, 8, 24, 20}},
        {kPropWidth, -4, kPropertyOutside, {8, 8, 24, 20}},
        {kPropHeight, 452, kPropertyOk, {8, 8, 24, 460}},
        {kPropHeight, 453, kPropertyOutside, {8, 8, 24, 20}},
        {kPropHighlight, 4, kPropertyOk, {8, 8, 24, 20}},
        {kPropHighlight, 5, kPropertyBadValue, {8, 8, 24, 20}},
        {kPropHighlight, -1, kPropertyBadValue, {8, 8, 24, 20}},
        {kPropOnClick, 1, kPropertyWrongKind, {8, 8, 24, 20}},
        {99, 1, kPropertyMissing, {8, 8, 24, 20}},
    };
    ASSERT_EQ(Start({Backdrop(), Spot(2)}), 1);
    for (const PropertyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id " << c.id << " = " << c.value);
        VQCHotspotBase* spot = Hotspot();
        // Accepted cases change the hotspot, so each case starts again from the same rectangle and
        // mode.
        spot->GetObjectRect() = VQCRect(8, 8, 24, 20);
        spot->SetHighlightMode(2);
        EXPECT_EQ(spot->SetIntProperty(c.id, c.value), c.code);
        const VQCRect& r = spot->GetObjectRect();
        // The outer parentheses are needed: the preprocessor would otherwise split the macro
        // argument at the commas inside the braces.
        EXPECT_EQ((std::array<int, 4>{r.left, r.top, r.right, r.bottom}), c.rect);
        std::int32_t mode = 0;
        spot->GetIntProperty(kPropHighlight, &mode);
        // Just an accepted highlight write may change the mode; a refused one, or a write to
        // another property, leaves it at 2.
        EXPECT_EQ(mode, c.id == kPropHighlight && c.code == kPropertyOk ? c.value : 2);
    }
}

TEST_F(HotspotBaseTest, TheHotspotsOwnPropertiesAreDescribedAndRefusedAsOtherKinds) {
    ASSERT_EQ(Start({Backdrop(), Spot(3)}), 1);
    VQCHotspotBase* spot = Hotspot();
    std::int32_t nameId = 0;
    // The result is the property's kind, while its name comes back as a string id that LoadString
    // turns into text.
    EXPECT_EQ(spot->DescribeProperty(kPropHighlight, &nameId), kPropertyInt);
    VQCString name;
    ASSERT_NE(name.LoadString(static_cast<std::uint32_t>(nameId)), 0);
    EXPECT_STREQ(name.GetText(), "Highlight");
    EXPECT_EQ(spot->DescribeProperty(kPropOnClick, &nameId), kPropertyCallable);
    ASSERT_NE(name.LoadString(static_cast<std::uint32_t>(nameId)), 0);
    EXPECT_STREQ(name.GetText(), "OnClick()");
    std::int16_t flag = 0;
    VQCStringObj text;
    EXPECT_EQ(spot->GetBoolProperty(kPropHighlight, &flag), kPropertyWrongKind);
    // Values are not converted between kinds, so even a text that reads as a valid mode is
    // refused.
    EXPECT_EQ(spot->SetStringProperty(kPropHighlight, VQCStringBase("1")), kPropertyWrongKind);
    EXPECT_EQ(spot->GetStringProperty(kPropOnClick, &text), kPropertyWrongKind);
    EXPECT_EQ(spot->GetIntProperty(kPropHighlight, nullptr), kPropertyBadValue);
    EXPECT_EQ(spot->GetSecondValue(), 77);
}

TEST_F(HotspotBaseTest, DefaultsAreTheHandCursorAndResetResourcesUntilTheRecordReplacesThem) {
    VQCHotspotBase spot;
    // Called by hand on a hotspot that belongs to no page, which shows the defaults before a
    // record has been applied.
    ASSERT_EQ(spot.ResetFlags(), 1);
    EXPECT_STREQ(spot.GetCursorName().GetText(), "hand");
    EXPECT_EQ(spot.TestFlags(kObjResetResources), 1);
    EXPECT_EQ(spot.GetHighlightMode(), 0);
    ASSERT_EQ(Start({Backdrop(), Spot(1, kObjAlwaysActive)}), 1);
    EXPECT_EQ(Hotspot()->TestFlags(kObjResetResources), 0) << "the record's flags replace the defaults";
    EXPECT_EQ(Hotspot()->TestFlags(kObjAlwaysActive), 1);
}

TEST_F(HotspotBaseTest, RollingOnAndOffRaisesTheirEventsWithTheObjectsType) {
    titlewriter::HotspotRecord h;
    h.base = BaseAt(10, 8, 8, 24, 20);
    // Replaces the on_click binding from BaseAt, so a run can come only from rolling on or off.
    // The count adds up: 1 after entering, 2 after leaving.
    h.base.bindings = {titlewriter::BindingRecord{kw::on_rollon, {titlewriter::ActionRecord{kw::Wait, {}}}, {}},
                       titlewriter::BindingRecord{kw::on_rolloff, {titlewriter::ActionRecord{kw::Wait, {}}}, {}}};
    h.disabled.reset();
    ASSERT_EQ(Start({Backdrop(), h.Object()}), 1);
    Move(10, 10);
    EXPECT_EQ(SoundLikeAction::runs, 1);
    Move(40, 40);
    EXPECT_EQ(SoundLikeAction::runs, 2);
}

// The engine's tables, as palette colours.
class HighlightTableTest : public ClickTest {
protected:
    win::PALETTEENTRY Colour(int index) {
        win::PALETTEENTRY e{};
        win::GetPaletteEntries(VQGetPalette(), static_cast<win::UINT>(index), 1, &e);
        return e;
    }
    int Index(int r, int g, int b) {
        // Gives the closest entry, not necessarily an equal one, so exact comparisons need colours
        // that the palette really holds.
        return static_cast<int>(win::GetNearestPaletteIndex(VQGetPalette(), win::PALETTERGB(r, g, b)));
    }
    win::PALETTEENTRY Mapped(int table, int r, int g, int b) {
        win::HGLOBAL block = Engine()->GetHighlightTable(table);
        EXPECT_NE(block, nullptr);
        // EXPECT_NE records a failure but carries on, and ASSERT_NE cannot be used in a function
        // that returns a value, so null is handled here.
        if (block == nullptr) return {};
        const auto* bytes = static_cast<const std::uint8_t*>(win::GlobalLock(block));
        std::int16_t entry = 0;
        // Entries are two bytes wide: the one for palette index 10 starts 20 bytes into the table.
        std::memcpy(&entry, bytes + kRemapTableOffset + 2 * Index(r, g, b), 2);
        win::GlobalUnlock(block);
        return Colour(entry);
    }
};

bool Same(const win::PALETTEENTRY& e, int r, int g, int b) { return e.peRed == r && e.peGreen == g && e.peBlue == b; }
bool Grey(const win::PALETTEENTRY& e) { return e.peRed == e.peGreen && e.peGreen == e.peBlue; }

TEST_F(HighlightTableTest, TheFiveTablesAreUnchangedYellowAmberLightYellowAndGrey) {
    ASSERT_EQ(Start({}), 1);
    EXPECT_TRUE(Same(Mapped(0, 0, 0, 255), 0, 0, 255)) << "table 0 leaves colours alone";
    EXPECT_TRUE(Same(Mapped(0, 255, 102, 51), 255, 102, 51));
    EXPECT_TRUE(Same(Mapped(1, 0, 0, 255), 255, 255, 0)) << "table 1 turns colours yellow";
    EXPECT_TRUE(Same(Mapped(1, 51, 153, 102), 255, 255, 0));
    EXPECT_TRUE(Same(Mapped(1, 255, 255, 255), 255, 255, 255)) << "and keeps white";
    // Amber is checked by the order of its channels and grey by their equality, so neither depends
    // on the exact palette entry chosen.
    const win::PALETTEENTRY amber = Mapped(2, 255, 255, 255);
    EXPECT_TRUE(amber.peRed > amber.peGreen && amber.peGreen > amber.peBlue) << "table 2 multiplies by amber";
    EXPECT_TRUE(Same(Mapped(2, 0, 0, 0), 0, 0, 0));
    EXPECT_TRUE(Same(Mapped(3, 0, 0, 0), 255, 255, 0)) << "table 3 lightens from yellow";
    EXPECT_TRUE(Same(Mapped(3, 255, 255, 255), 255, 255, 255));
    EXPECT_TRUE(Grey(Mapped(4, 255, 0, 0))) << "table 4 greys";
    EXPECT_TRUE(Grey(Mapped(4, 0, 153, 255)));
    EXPECT_EQ(Engine()->GetHighlightTable(5), nullptr);
    EXPECT_EQ(Engine()->GetHighlightTable(1), Engine()->GetHighlightTable(1)) << "made once and kept";
}

}  // namespace
}  // namespace clicktest
