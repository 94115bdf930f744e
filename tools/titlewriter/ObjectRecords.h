// Records of the standard display objects and the title's variants of them, each a base block
// followed by the class's fields in the order the class reads them. `cut` keeps only that many
// bytes of the class's fields, for records that end too soon.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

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

}  // namespace titlewriter
