// Records of the standard display objects and the title's variants of them, each a base block
// followed by the class's fields in the order the class reads them. `cut` keeps only that many
// bytes of the class's fields, for records that end too soon.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

// "Hotspot", "NoCloseHotspot" and "NavBarHotspot" (by `type`): the hotspot base's highlight
// mode and second value, then the title's int16 disabled word (left out without `disabled`,
// which is the hotspot base's own record).
struct HotspotRecord {
    std::int16_t type = 2;  // "Hotspot"
    ObjectBaseRecord base;
    std::int32_t highlightMode = 0;
    std::int32_t secondValue = 0;
    std::optional<std::int16_t> disabled = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "Button": up, down and disabled picture names (string references, 0 for none), the initial
// state (1: disabled) and the transparent word.
struct ButtonRecord {
    ObjectBaseRecord base;
    std::uint32_t up = 0;
    std::uint32_t down = 0;
    std::uint32_t disabled = 0;
    std::int16_t initialState = 0;
    std::int16_t transparent = 0;
    std::optional<std::size_t> cut;

    // The fields after the base block.
    void WriteFields(ByteWriter& w) const;
    ObjectRecord Object() const;
};

// "AnimHotspot": the animation name (string reference), the parent panel id, the position, the
// play mode (-2 loops), the transparent word, the busy flag and the message value.
struct AnimHotspotRecord {
    ObjectBaseRecord base;
    std::uint32_t name = 0;
    std::int32_t parentPanelId = 0;
    std::int16_t x = 0, y = 0;
    std::int32_t playMode = 0;
    std::int16_t transparent = 0;
    std::int16_t busy = 0;
    std::int32_t messageValue = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "AnimControl": flags and rectangle that replace the base block's, the animation name (16-bit
// length and bytes), the cursor (string reference), autoplay, auto rewind and the play, rewind
// and meter positions.
struct AnimControlRecord {
    ObjectBaseRecord base;
    std::uint32_t flags = 0;
    std::array<std::int16_t, 4> rect{};
    std::string name;
    std::uint32_t cursor = 0;
    std::int16_t autoPlay = 0;
    std::int16_t autoRewind = 0;
    std::array<std::int16_t, 6> points{};  // play x, y, rewind x, y, meter x, y
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "MovieControl": the animation name (16-bit length and bytes), the position, the message
// value, close page at end and clicks ignored.
struct MovieControlRecord {
    ObjectBaseRecord base;
    std::string name;
    std::int16_t x = 0, y = 0;
    std::int32_t messageValue = 0;
    std::int16_t closeAtEnd = 0;
    std::int16_t clicksIgnored = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// The record every range control (scroll bar, slider, technical-help text) starts with, in
// place of the display-object base block.
struct RangeControlRecord {
    std::int32_t id = 0;
    std::array<std::int16_t, 4> rect{};  // left, top, right, bottom
    std::uint32_t cursor = 0;            // string reference
    std::int16_t linkFlag = 0;
    std::int32_t partnerId = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t start = 0;

    void WriteTo(ByteWriter& w) const;
};

// "ScrollBar": the range record, eight part picture names (up, down, thumb, track, then their
// pressed variants), two timing values, the line step, the acceleration limit, live notify and
// the page step; then the title's press and release sound names (left out without `sounds`,
// which is the engine's own scroll-bar record).
struct ScrollBarRecord {
    RangeControlRecord range;
    std::array<std::uint32_t, 8> parts{};
    std::int32_t firstTiming = 1;
    std::int32_t secondTiming = 1;
    std::int32_t lineStep = 1;
    std::int32_t accelerationLimit = 4;
    std::int16_t liveNotify = 1;
    std::int32_t pageStep = 1;
    bool sounds = true;
    std::string pressSound;
    std::string releaseSound;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// A picture slider: the range record and the picture name (of a given object type: the slider
// has no keyword of its own).
struct SliderRecord {
    RangeControlRecord range;
    std::uint32_t picture = 0;

    ObjectRecord Object(std::int16_t type) const;
};

// "TechHelp": the range record, the page count (the number of names unless `pageCount` says
// otherwise), the page picture names and the scroll bar's object id.
struct TechHelpRecord {
    RangeControlRecord range;
    std::vector<std::uint32_t> pages;
    std::optional<std::int32_t> pageCount;
    std::int32_t scrollBarId = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "Locator": the base block, the overview picture's name and the scrolling panel's id.
struct LocatorRecord {
    ObjectBaseRecord base;
    std::uint32_t picture = 0;
    std::int32_t panelId = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "Sprite": frame count, base name, load range, start position, Clip To, a spare rectangle,
// Boundary, the int32 words from start frame to placement, the hot point, an optional poly
// boundary (shape mask with its runs low byte first), path points and procedures.
struct SpriteRecord {
    ObjectBaseRecord base;
    std::int32_t frameCount = 0;
    std::string baseName;
    std::int16_t loadFirst = 0;
    std::int16_t loadLast = -1;
    std::array<std::int16_t, 2> startPosition{};
    std::array<std::int16_t, 4> clipTo{};
    std::array<std::int16_t, 4> spare{};
    std::array<std::int16_t, 4> boundary{};
    std::int32_t startFrame = 0;
    std::int32_t msPerFrame = 0;
    std::int32_t spriteFlags = 0x80;
    std::int32_t fileType = 0;
    std::int32_t pathType = 0;
    std::int32_t linkType = 0;
    std::int32_t atEnd = 4;
    std::int32_t atBoundary = 1;
    std::int32_t whenHit = 2;
    std::int32_t stateFlags = 0x52;
    std::int32_t anchor = 3;
    std::int32_t speedX = 0;
    std::int32_t speedY = 0;
    std::int32_t loops = 1;
    std::int32_t placement = 0;
    std::array<std::int16_t, 2> hotPoint{-1, -1};
    std::optional<ShapeMaskRecord> poly;
    std::vector<std::array<std::int16_t, 2>> pathPoints;
    std::vector<ScriptProcedureRecord> procedures;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "EditBox": focused, normal and disabled picture names (string references, 0 for none) and
// the character style id; "NonEditBox" (with `alignment`) adds the alignment.
struct EditBoxRecord {
    ObjectBaseRecord base;
    std::uint32_t focused = 0;
    std::uint32_t normal = 0;
    std::uint32_t disabled = 0;
    std::int32_t charStyle = 0;
    std::optional<std::int32_t> alignment;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "ClipRect": base seconds, random range, the sprite ids and their offsets.
struct ClipRectRecord {
    ObjectBaseRecord base;
    std::int32_t baseSeconds = 0;
    std::int32_t randomRange = 0;
    std::vector<std::int32_t> spriteIds;
    std::vector<std::array<std::int16_t, 2>> offsets;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "Collage": the background colour (red, green, blue bytes), the reserved word, the source's
// and the layout's names (16-bit length each), then the source's and the layout's own record
// bytes as given.
struct CollageRecord {
    ObjectBaseRecord base;
    std::array<std::uint8_t, 3> background{};
    std::int32_t reserved = 0;
    std::string source;
    std::string layout = "Linear";
    std::vector<std::uint8_t> sourceRecord;
    std::vector<std::uint8_t> layoutRecord;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "CollageButton": the "Button" record, then the shown word and the choose code.
struct CollageButtonRecord {
    ButtonRecord button;
    std::int16_t shown = 1;
    std::int32_t chooseCode = 0;
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// "GroupCollage" (or "SetFirstGroupCollage" by `type`): the partners' object ids, each of the
// collage, edit box and scroll bar behind a presence word (absent: none), the button count and
// ids, and the linked object behind a presence word.
struct GroupCollageRecord {
    std::int16_t type = 21;  // "GroupCollage"
    ObjectBaseRecord base;
    std::optional<std::int32_t> collage;
    std::optional<std::int32_t> editBox;
    std::optional<std::int32_t> scrollBar;
    std::vector<std::int32_t> buttons;
    std::optional<std::int32_t> link;
    std::optional<std::uint32_t> buttonCount;  // written in place of the number of ids
    std::optional<std::size_t> cut;

    ObjectRecord Object() const;
};

// The record of a "SpritePanel" is the plain panel record: its sprites, clip rects and backdrop
// are ordinary objects of it.
std::vector<std::uint8_t> SpritePanelRecord(const PanelRecord& panel);

// An object whose record is the base block alone ("WordBox", "StashedBitmap").
ObjectRecord BaseOnlyObject(std::int16_t type, const ObjectBaseRecord& base);

}  // namespace titlewriter
