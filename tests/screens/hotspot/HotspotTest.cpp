/*
 * Checks VQCHotspot from its record to its reaction to the mouse. Page tests build records with
 * Spot, open them on a page behind Backdrop with Start, then fetch the live object by id and send
 * it cursor requests, presses and releases. Results show up in shared counters and fakes such as
 * SoundLikeAction::runs, FakeSound::stops and the engine's cursor. The last test opens no page and
 * feeds record bytes straight to Load.
 */
#include <gtest/gtest.h>

#include <new>

#include "ClickFixture.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "screens/VQCHotspot.h"
#include "screens/VQScreensRegistration.h"

namespace clicktest {
namespace {

// The title's hotspot on the click tests' page, registered as start-up registers it; the
// places switch keyword shares its class here to show the rule that names it.
class HotspotTest : public ClickTest {
protected:
    void SetUp() override {
        ClickTest::SetUp();
        VQRegisterScreenClasses();
        ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(
            VQObj::PlacesSwitch, []() -> VQCDisplayObject* { return new (std::nothrow) VQCHotspot; }));
    }
    // Builds a record 16 pixels wide from y 8 to 24. Callers step left by 20, so neighbours never
    // overlap: lefts 0 and 20 give 0-16 and 20-36. The one-argument Spot below finds the live
    // object instead and is valid only after Start.
    titlewriter::HotspotRecord Spot(std::int16_t type, std::int32_t id, int left, std::int16_t disabled = 0) {
        titlewriter::HotspotRecord h;
        h.type = type;
        h.base = BaseAt(id, left, 8, left + 16, 24, kObjResetResources);
        h.base.cursor = Str("Trumpet");
        h.highlightMode = 1;
        h.disabled = disabled;
        return h;
    }
    VQCHotspot* Spot(std::int32_t id) { return ObjectAs<VQCHotspot>(id); }
};

TEST_F(HotspotTest, StartUpRegistersOneClassForTheThreeKeywordsAndEachKeepsItsType) {
    for (VQCTypeId type : {VQObj::Hotspot, VQObj::NoCloseHotspot, VQObj::NavBarHotspot}) {
        VQCDisplayObject* object = VQCTypeRegistry::CreateDisplayObject(type);
        // The cast gives null both for a wrong class and for a null object, so one check covers
        // both, and deleting a null pointer is harmless. The caller owns what the registry
        // creates.
        EXPECT_NE(dynamic_cast<VQCHotspot*>(object), nullptr) << VQKeywordName(VQKeywordKind::Object, type);
        delete object;
    }
    ASSERT_EQ(Start({Backdrop(), Spot(kw::Hotspot, 10, 0).Object(), Spot(kw::NoCloseHotspot, 11, 20).Object(),
                     Spot(kw::NavBarHotspot, 12, 40).Object()}),
              1);
    // One class serves three keywords, so the type id taken from the record is what still tells
    // the objects apart.
    EXPECT_EQ(Spot(10)->GetTypeId(), VQObj::Hotspot);
    EXPECT_EQ(Spot(11)->GetTypeId(), VQObj::NoCloseHotspot);
    EXPECT_EQ(Spot(12)->GetTypeId(), VQObj::NavBarHotspot);
}

// One row sets the spot's visibility, the panel's close-if-clicked property and the sound state,
// and gives the cursor expected afterwards.
struct CursorCase {
    const char* name;
    std::int32_t id;  // 10 Hotspot, 11 NoCloseHotspot, 12 NavBarHotspot, 13 PlacesSwitch
    std::int16_t visible;
    std::int16_t closesPage;
    bool playing;
    const char* cursor;
};

TEST_F(HotspotTest, SpecialKeywordsKeepTheirCursorEverywhereAndHiddenHotspotsLeaveIt) {
    const CursorCase cases[] = {
        {"a hotspot", 10, 1, 0, false, "Trumpet"},
        {"a hotspot while media play", 10, 1, 0, true, "Trumpet"},
        {"a hotspot on a panel that closes its page", 10, 1, 1, false, "Arrow"},
        {"a hidden hotspot", 10, 0, 0, false, "Grab"},
        {"a no-close hotspot on a closing panel", 11, 1, 1, false, "Trumpet"},
        {"a hidden no-close hotspot", 11, 0, 1, false, "Grab"},
        {"a nav-bar hotspot on a closing panel", 12, 1, 1, true, "Trumpet"},
        {"a places switch on a closing panel", 13, 1, 1, false, "Trumpet"},
    };
    ASSERT_EQ(Start({Backdrop(), Spot(kw::Hotspot, 10, 0).Object(), Spot(kw::NoCloseHotspot, 11, 20).Object(),
                     Spot(kw::NavBarHotspot, 12, 40).Object(), Spot(kw::PlacesSwitch, 13, 60).Object()}),
              1);
    for (const CursorCase& c : cases) {
        SCOPED_TRACE(c.name);
        VQCHotspot* spot = Spot(c.id);
        ASSERT_NE(spot, nullptr);
        spot->SetVisible(c.visible);
        ASSERT_EQ(Panel()->SetBoolProperty(kPropPageCloseIfClicked, c.closesPage), kPropertyOk);
        FakeSound::playing = c.playing;
        // Grab is set first as a marker: reading it back means the spot left the cursor alone,
        // while Arrow or Trumpet means it chose one. SetObjectCursor returns 1 in each row, so
        // only the cursor tells the cases apart.
        Engine()->SetCursor("Grab");
        EXPECT_EQ(spot->SetObjectCursor(VQCPoint(spot->GetObjectRect().left + 2, 10)), 1);
        EXPECT_EQ(Cursor(), c.cursor);
        // The same objects serve several rows, so visibility is put back for the next one.
        spot->SetVisible(1);
    }
}

TEST_F(HotspotTest, AHiddenHotspotSwallowsThePressAndTheClick) {
    titlewriter::HotspotRecord hidden = Spot(kw::Hotspot, 10, 0);
    // Visibility is changed in the record, so the spot is already hidden when the page opens.
    hidden.base.visible = 0;
    ASSERT_EQ(Start({Backdrop(), hidden.Object()}), 1);
    Press(4, 12);
    Release(4, 12);
    EXPECT_EQ(SoundLikeAction::runs, 0);
    // No timer may be left running for the hidden spot. The same press and release after
    // SetVisible(1) then raise runs from 0 to 1, which shows that the point (4, 12) does hit the
    // spot.
    EXPECT_EQ(TimersOf(Spot(10)), 0);
    Spot(10)->SetVisible(1);
    Press(4, 12);
    Release(4, 12);
    EXPECT_EQ(SoundLikeAction::runs, 1);
}

TEST_F(HotspotTest, TheDisabledWordOfTheRecordKeepsTheMouseOffUntilDisabledIsCleared) {
    ASSERT_EQ(Start({Backdrop(), Spot(kw::Hotspot, 10, 0, 1).Object(), Spot(kw::Hotspot, 11, 20, 0).Object()}), 1);
    // The second spot, built with 0, shows that the property follows each record's own word and is
    // not a fixed answer.
    std::int16_t disabled = 0;
    ASSERT_EQ(Spot(10)->GetBoolProperty(kPropDisabled, &disabled), kPropertyOk);
    EXPECT_EQ(disabled, 1);
    ASSERT_EQ(Spot(11)->GetBoolProperty(kPropDisabled, &disabled), kPropertyOk);
    EXPECT_EQ(disabled, 0);
    Press(4, 12);
    Release(4, 12);
    EXPECT_EQ(SoundLikeAction::runs, 0);
    // Clearing the property on the live object is enough; the page is not opened again before the
    // click counts.
    ASSERT_EQ(Spot(10)->SetBoolProperty(kPropDisabled, 0), kPropertyOk);
    Press(4, 12);
    Release(4, 12);
    EXPECT_EQ(SoundLikeAction::runs, 1);
}

TEST_F(HotspotTest, RealizingMakesItAlwaysActiveSoAClickWhileASoundPlaysStopsItAndCounts) {
    ASSERT_EQ(Start({Backdrop(), Spot(kw::Hotspot, 10, 0).Object()}), 1);
    EXPECT_EQ(Spot(10)->TestFlags(kObjAlwaysActive), 1) << "the record had only ResetResources";
    FakeSound::playing = true;
    Press(4, 12);
    Release(4, 12);
    // The click both stops the playing sound and runs its action, so stopping the media does not
    // use up the click.
    EXPECT_EQ(FakeSound::stops, 1);
    EXPECT_EQ(SoundLikeAction::runs, 1);
}

TEST_F(HotspotTest, ARecordWithoutItsDisabledWordFailsToLoad) {
    const struct {
        const char* name;
        // An empty optional leaves the word out of the record, while 0 writes it with the value 0.
        // Only the first makes Load return 0.
        std::optional<std::int16_t> disabled;
        std::int16_t loads;
    } cases[] = {{"whole", 0, 1}, {"disabled word missing", std::nullopt, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        titlewriter::HotspotRecord h;
        h.disabled = c.disabled;
        const titlewriter::ObjectRecord record = h.Object();
        titlewriter::ByteWriter w;
        // The base part has to come before the hotspot's own fields, as Load reads them in that
        // order.
        record.base.WriteTo(w);
        w.Bytes(record.fields);
        const std::vector<std::uint8_t> bytes = w.Take();
        VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCHotspot spot;
        EXPECT_EQ(spot.Load(stream, nullptr, VQObj::Hotspot), c.loads);
    }
}

}  // namespace
}  // namespace clicktest
