// The keyword numbers the title data stores (positions in the engine's keyword tables) that
// the writer's users need by name.
#pragma once

#include <cstdint>

namespace titlewriter::keyword {

// Actions.
constexpr std::int16_t CHANGEPAGE = 1;
constexpr std::int16_t OPENPAGE = 2;
constexpr std::int16_t MOVIEPLAYPICS = 3;
constexpr std::int16_t STOPPICS = 4;
constexpr std::int16_t SEEKPICS = 5;
// The numbers have gaps, here from 5 to 8, so a value must be set explicitly and not counted on
// from its neighbour.
constexpr std::int16_t Command = 8;
constexpr std::int16_t PLAYWAVE = 11;
constexpr std::int16_t PlayRandomWave = 12;
constexpr std::int16_t PlayRandomPics = 13;
constexpr std::int16_t Wait = 14;
constexpr std::int16_t ClosePage = 15;
constexpr std::int16_t SendMessage = 16;
constexpr std::int16_t SetAmbientVolume = 17;
// This and SendMessageInt go in as the type argument of SendMessageIntAction; plain SendMessage
// has a shorter record and its own builder.
constexpr std::int16_t SendMessageEx = 18;
constexpr std::int16_t SendMessageInt = 19;
constexpr std::int16_t PlayNavSound = 22;
constexpr std::int16_t Quit = 23;
constexpr std::int16_t PLAYPRELOADPICS = 24;
constexpr std::int16_t PlayRandomOffsetPics = 25;
constexpr std::int16_t PLAYPICS = 29;
constexpr std::int16_t BLEND = 30;
constexpr std::int16_t PlayStickerNarration = 31;
// Listed out of numeric order: 27 falls between PlayRandomOffsetPics (25) and PLAYPICS (29).
constexpr std::int16_t OpenAsChildOfPrev = 27;
constexpr std::int16_t ONLINE_SETUP = 37;
constexpr std::int16_t LAST_ACT = 38;
// Events.
constexpr std::int16_t on_open = 3;
// Events number separately from actions, so 4 is on_preopen here and STOPPICS above. A bare number
// means nothing without knowing which group it belongs to.
constexpr std::int16_t on_preopen = 4;
constexpr std::int16_t on_close = 5;
constexpr std::int16_t on_finish = 6;
constexpr std::int16_t on_click = 7;
constexpr std::int16_t on_load = 8;
constexpr std::int16_t on_panelclose = 9;
constexpr std::int16_t on_rollon = 11;
constexpr std::int16_t on_rolloff = 12;
constexpr std::int16_t LAST_EVT = 13;
// Display objects.
constexpr std::int16_t Bitmap = 1;
// HotspotRecord::type defaults to a literal 2, not to this name, so the two must be kept equal.
constexpr std::int16_t Hotspot = 2;
constexpr std::int16_t WordBox = 5;
// EditBoxRecord picks between this and NonEditBox (30) by whether an alignment is set.
constexpr std::int16_t EditBox = 6;
constexpr std::int16_t Locator = 7;
constexpr std::int16_t Sprite = 8;
constexpr std::int16_t ClipRect = 9;
constexpr std::int16_t AnimHotspot = 11;
constexpr std::int16_t MovieControl = 12;
constexpr std::int16_t Button = 15;
constexpr std::int16_t AnimControl = 16;
constexpr std::int16_t ScrollBar = 19;
constexpr std::int16_t Collage = 20;
// GroupCollageRecord::type repeats this value as a literal 21; change both together.
constexpr std::int16_t GroupCollage = 21;
constexpr std::int16_t CollageButton = 22;
constexpr std::int16_t AZBar = 23;
constexpr std::int16_t PlacesSwitch = 24;
constexpr std::int16_t StashedBitmap = 25;
constexpr std::int16_t TechHelp = 26;
constexpr std::int16_t NoCloseHotspot = 27;
constexpr std::int16_t NavBarHotspot = 28;
constexpr std::int16_t SetFirstGroupCollage = 29;
constexpr std::int16_t NonEditBox = 30;
// Panels.
constexpr std::int16_t Display = 1;
constexpr std::int16_t ScrollyPanel = 5;
// Used by SpritePanelRecord as the type of an otherwise plain panel record. It shares the value 6
// with on_finish and EditBox, which belong to other groups.
constexpr std::int16_t SpritePanel = 6;
constexpr std::int16_t FrontPostcardPanel = 7;
constexpr std::int16_t RearPostcardPanel = 8;
constexpr std::int16_t NavPanel = 9;
constexpr std::int16_t TransparentPanel = 14;
constexpr std::int16_t TransSpritePanel = 17;
constexpr std::int16_t LAST_PANEL = 20;
// Pages.
constexpr std::int16_t BASE_PAGE = 1;
constexpr std::int16_t CHILD_PAGE = 2;
constexpr std::int16_t PLACES_PAGE = 3;
constexpr std::int16_t POPUP_PAGE = 4;
constexpr std::int16_t LAST_PAGE = 7;

}  // namespace titlewriter::keyword
