// Keyword type numbers: the small numbers the title data stores for the kind of every action,
// event, display object, panel and page, and the resource kinds of media actions. Each table's
// NULL_ entry is 0 and the numbers are table positions; VQCTypeRegistry::Init assigns them.
#pragma once

#include <cstdint>

class VQCTypeId {
public:
    constexpr VQCTypeId() = default;
    constexpr explicit VQCTypeId(std::int16_t value) : m_Value(value) {}
    constexpr std::int16_t GetValue() const { return m_Value; }
    constexpr bool operator==(const VQCTypeId& other) const { return m_Value == other.m_Value; }
    constexpr bool operator!=(const VQCTypeId& other) const { return m_Value != other.m_Value; }

private:
    std::int16_t m_Value = 0;
};

// The keyword kinds, one table each.
enum class VQKeywordKind { Action, Event, Object, Panel, Page, Resource };

// One keyword of a table and the constant that receives its number.
struct VQCKeyword {
    const char* m_Keyword;
    VQCTypeId* m_Constant;
};

// The table of a kind and its length (NULL_ through LAST_ inclusive).
const VQCKeyword* VQGetKeywordTable(VQKeywordKind kind, std::int32_t& count);

namespace VQAct {
extern VQCTypeId NULL_ACT, CHANGEPAGE, OPENPAGE, MOVIEPLAYPICS, STOPPICS, SEEKPICS, navcontrol, GoTo, Command,
    Stickerbook, Postcard, PLAYWAVE, PlayRandomWave, PlayRandomPics, Wait, ClosePage, SendMessage,
    SetAmbientVolume, SendMessageEx, SendMessageInt, FadeToPage, Option, PlayNavSound, Quit, PLAYPRELOADPICS,
    PlayRandomOffsetPics, CloseAllPopups, OpenAsChildOfPrev, DeferUpdate, PLAYPICS, BLEND, PlayStickerNarration,
    SetTrekSkill, OpenTrekPopup, CloseChildPages, CloseEnvelopeChildPages, GO_URL, ONLINE_SETUP, LAST_ACT;
}

namespace VQEvt {
extern VQCTypeId NULL_EVT, on_activateapp, on_deactivateapp, on_open, on_preopen, on_close, on_finish, on_click,
    on_load, on_panelclose, on_clickdown, on_rollon, on_rolloff, LAST_EVT;
}

namespace VQObj {
extern VQCTypeId NULL_OBJ, Bitmap, Hotspot, Dragger, ParaText, WordBox, EditBox, Locator, Sprite, ClipRect,
    LocatorHotspot, AnimHotspot, MovieControl, Noticeboard, Sticker, Button, AnimControl, FactFile, ToggleButton,
    ScrollBar, Collage, GroupCollage, CollageButton, AZBar, PlacesSwitch, StashedBitmap, TechHelp, NoCloseHotspot,
    NavBarHotspot, SetFirstGroupCollage, NonEditBox, FlyTheFlag, FlyTheFlag2, TrekClue, TrekAnswer, UserName,
    MiniPhoto, MiniPhotoText, TrekHotspot, Include, LAST_OBJ;
}

namespace VQPnl {
extern VQCTypeId NULL_PANEL, Display, WorldMap, Places, Locator, ScrollyPanel, SpritePanel, FrontPostcardPanel,
    RearPostcardPanel, NavPanel, LoginPanel, WILPanel, StickerPanel, BedroomPanel, TransparentPanel,
    CertificatePanel, OptionPanel, TransSpritePanel, LogBookMapPanel, WeatherPanel, LAST_PANEL;
}

namespace VQPg {
extern VQCTypeId NULL_PAGE, BASE_PAGE, CHILD_PAGE, PLACES_PAGE, POPUP_PAGE, TRANSPOPUP_PAGE, SPECIAL_POPUP_PAGE,
    LAST_PAGE;
}

// Resource kinds of media actions; never stored in the title data.
namespace VQRes {
extern VQCTypeId NONE, WAVE, ANIMATION;
// Passed where every queued media action is to be cancelled; never a real kind.
inline constexpr VQCTypeId ALL{701};
}
