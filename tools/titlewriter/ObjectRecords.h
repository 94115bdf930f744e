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

}  // namespace titlewriter
