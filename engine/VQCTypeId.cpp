/*
 * Defines the keyword constants and the tables that pair each keyword's text with the address of
 * its constant. Each list macro is expanded twice, once into definitions and once into table rows,
 * so text, constant and table position cannot drift apart. The constants defined here start at 0;
 * the type registry walks each table through VQGetKeywordTable and writes every row's position
 * into its constant. Until that has run, all of them compare equal.
 */
#include "engine/VQCTypeId.h"

// Each list names the keywords of one table in table order; the keyword text is the
// constant's own name.
#define VQ_ACTION_KEYWORDS(X)                                                                            \
    X(NULL_ACT) X(CHANGEPAGE) X(OPENPAGE) X(MOVIEPLAYPICS) X(STOPPICS) X(SEEKPICS) X(navcontrol) X(GoTo)   \
    X(Command) X(Stickerbook) X(Postcard) X(PLAYWAVE) X(PlayRandomWave) X(PlayRandomPics) X(Wait)          \
    X(ClosePage) X(SendMessage) X(SetAmbientVolume) X(SendMessageEx) X(SendMessageInt) X(FadeToPage)       \
    X(Option) X(PlayNavSound) X(Quit) X(PLAYPRELOADPICS) X(PlayRandomOffsetPics) X(CloseAllPopups)         \
    X(OpenAsChildOfPrev) X(DeferUpdate) X(PLAYPICS) X(BLEND) X(PlayStickerNarration) X(SetTrekSkill)       \
    X(OpenTrekPopup) X(CloseChildPages) X(CloseEnvelopeChildPages) X(GO_URL) X(ONLINE_SETUP) X(LAST_ACT)

// A name's place in its list is its number: on_open is the fourth entry and so becomes 3. Because
// the title data stores these numbers, a keyword inserted before others shifts theirs and changes
// what existing data means.
#define VQ_EVENT_KEYWORDS(X)                                                                             \
    X(NULL_EVT) X(on_activateapp) X(on_deactivateapp) X(on_open) X(on_preopen) X(on_close) X(on_finish)    \
    X(on_click) X(on_load) X(on_panelclose) X(on_clickdown) X(on_rollon) X(on_rolloff) X(LAST_EVT)

// LAST_OBJ has to stay the final entry, since type checks accept the numbers from 1 up to the one
// before it, here 1 to 39. A new name also needs its extern declaration in the header and a larger
// class array in the registry.
#define VQ_OBJECT_KEYWORDS(X)                                                                            \
    X(NULL_OBJ) X(Bitmap) X(Hotspot) X(Dragger) X(ParaText) X(WordBox) X(EditBox) X(Locator) X(Sprite)     \
    X(ClipRect) X(LocatorHotspot) X(AnimHotspot) X(MovieControl) X(Noticeboard) X(Sticker) X(Button)       \
    X(AnimControl) X(FactFile) X(ToggleButton) X(ScrollBar) X(Collage) X(GroupCollage) X(CollageButton)    \
    X(AZBar) X(PlacesSwitch) X(StashedBitmap) X(TechHelp) X(NoCloseHotspot) X(NavBarHotspot)               \
    X(SetFirstGroupCollage) X(NonEditBox) X(FlyTheFlag) X(FlyTheFlag2) X(TrekClue) X(TrekAnswer)           \
    X(UserName) X(MiniPhoto) X(MiniPhotoText) X(TrekHotspot) X(Include) X(LAST_OBJ)

// Locator is an object keyword too; the namespaces keep the two apart, 4 in this table and 7 in
// the object table.
#define VQ_PANEL_KEYWORDS(X)                                                                             \
    X(NULL_PANEL) X(Display) X(WorldMap) X(Places) X(Locator) X(ScrollyPanel) X(SpritePanel)              \
    X(FrontPostcardPanel) X(RearPostcardPanel) X(NavPanel) X(LoginPanel) X(WILPanel) X(StickerPanel)       \
    X(BedroomPanel) X(TransparentPanel) X(CertificatePanel) X(OptionPanel) X(TransSpritePanel)             \
    X(LogBookMapPanel) X(WeatherPanel) X(LAST_PANEL)

#define VQ_PAGE_KEYWORDS(X)                                                                              \
    X(NULL_PAGE) X(BASE_PAGE) X(CHILD_PAGE) X(PLACES_PAGE) X(POPUP_PAGE) X(TRANSPOPUP_PAGE)               \
    X(SPECIAL_POPUP_PAGE) X(LAST_PAGE)

// There is no LAST_ entry here, so the registry checks resource kinds against the size of its
// array instead.
#define VQ_RESOURCE_KINDS(X) X(NONE) X(WAVE) X(ANIMATION)

#define VQ_DEFINE(name) VQCTypeId name;

namespace VQAct {
VQ_ACTION_KEYWORDS(VQ_DEFINE)
}
namespace VQEvt {
VQ_EVENT_KEYWORDS(VQ_DEFINE)
}
namespace VQObj {
VQ_OBJECT_KEYWORDS(VQ_DEFINE)
}
namespace VQPnl {
VQ_PANEL_KEYWORDS(VQ_DEFINE)
}
namespace VQPg {
VQ_PAGE_KEYWORDS(VQ_DEFINE)
}
namespace VQRes {
VQ_RESOURCE_KINDS(VQ_DEFINE)
}

namespace {
// The rows are const, but the constants they point to are not: numbering writes through these
// pointers.
const VQCKeyword kActionTable[] = {
#define VQ_ACT_ENTRY(name) {#name, &VQAct::name},
    VQ_ACTION_KEYWORDS(VQ_ACT_ENTRY)
#undef VQ_ACT_ENTRY
};
const VQCKeyword kEventTable[] = {
#define VQ_EVT_ENTRY(name) {#name, &VQEvt::name},
    VQ_EVENT_KEYWORDS(VQ_EVT_ENTRY)
#undef VQ_EVT_ENTRY
};
const VQCKeyword kObjectTable[] = {
#define VQ_OBJ_ENTRY(name) {#name, &VQObj::name},
    VQ_OBJECT_KEYWORDS(VQ_OBJ_ENTRY)
#undef VQ_OBJ_ENTRY
};
const VQCKeyword kPanelTable[] = {
#define VQ_PNL_ENTRY(name) {#name, &VQPnl::name},
    VQ_PANEL_KEYWORDS(VQ_PNL_ENTRY)
#undef VQ_PNL_ENTRY
};
const VQCKeyword kPageTable[] = {
#define VQ_PG_ENTRY(name) {#name, &VQPg::name},
    VQ_PAGE_KEYWORDS(VQ_PG_ENTRY)
#undef VQ_PG_ENTRY
};
const VQCKeyword kResourceTable[] = {
#define VQ_RES_ENTRY(name) {#name, &VQRes::name},
    VQ_RESOURCE_KINDS(VQ_RES_ENTRY)
#undef VQ_RES_ENTRY
};

// The length is deduced from the array, so the count follows the list when a keyword is added.
template <std::size_t N>
const VQCKeyword* Table(const VQCKeyword (&table)[N], std::int32_t& count) {
    count = static_cast<std::int32_t>(N);
    return table;
}

}  // namespace

const VQCKeyword* VQGetKeywordTable(VQKeywordKind kind, std::int32_t& count) {
    switch (kind) {
        case VQKeywordKind::Action: return Table(kActionTable, count);
        case VQKeywordKind::Event: return Table(kEventTable, count);
        case VQKeywordKind::Object: return Table(kObjectTable, count);
        case VQKeywordKind::Panel: return Table(kPanelTable, count);
        case VQKeywordKind::Page: return Table(kPageTable, count);
        case VQKeywordKind::Resource: return Table(kResourceTable, count);
    }
    // Reached only by a value outside the enumeration, such as one made by a cast. The zero count
    // lets a loop over the table run no turns.
    count = 0;
    return nullptr;
}
