// The title the display-object fuzz target runs on: one base page whose scrolling panel (id 1,
// 640 x 460) holds a backdrop Bitmap ("back"), and a pool whose first entries are the fixed
// strings below, so that seeds can name pictures and cursors by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "tools/titlewriter/TitleWriter.h"

namespace fuzzseeds {

// The pool's first entries; a string's reference is its index + 1. The pictures "back"
// (64 x 48), "up4x4", "down4x4" and "off6x3" and the animation "spin" are made by the fuzz
// target; "missing" is not.
inline constexpr std::array<std::string_view, 10> kObjectStrings = {
    "hand", "Arrow", "back", "up4x4", "down4x4", "off6x3", "missing", "@nosuch", "~back", "spin"};

// The reference of one of kObjectStrings; 0 for any other text.
std::uint32_t ObjectStringRef(std::string_view text);

constexpr std::int16_t kFuzzPanelId = 1;

titlewriter::TitleWriter DisplayObjectFuzzTitle();

}  // namespace fuzzseeds
