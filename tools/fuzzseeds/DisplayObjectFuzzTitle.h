// The title the display-object fuzz target runs on: one base page whose scrolling panel (id 1,
// 640 x 460) holds a backdrop Bitmap ("back"), and a pool whose first entries are the fixed
// strings below, so that seeds can name pictures and cursors by reference.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/titlewriter/ObjectRecords.h"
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

// An object's record after its type: the base block (when it has one) and its fields.
std::vector<std::uint8_t> ObjectBytes(const titlewriter::ObjectRecord& object);

// The list source the target registers: its record is a 16-bit item count (at most
// kFuzzListMaxItems are kept), a 16-bit row extent and a 16-bit row pattern (item i covers
// 1 + i % pattern rows when the pattern is 2 or more).
inline constexpr std::string_view kFuzzListSource = "FuzzList";
inline constexpr std::int16_t kFuzzListMaxItems = 400;
std::vector<std::uint8_t> FuzzListRecord(std::int16_t count, std::int16_t extent, std::int16_t pattern);

// The partners the target places on the panel before a group collage (or the title's
// variant) loads: a collage of the fuzz source, an edit box, a scroll bar and two collage
// buttons, with these ids.
inline constexpr std::int32_t kPartnerCollage = 201, kPartnerEditBox = 202, kPartnerScrollBar = 203,
                              kPartnerButton1 = 204, kPartnerButton2 = 205;
std::vector<titlewriter::ObjectRecord> GroupPartners();

}  // namespace fuzzseeds
