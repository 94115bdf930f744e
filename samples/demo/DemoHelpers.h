// Helpers of the demo title's generator: palette lookups, object base blocks and files written
// whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"

namespace demo {

// The palette entry nearest to `want`; `avoid` (a palette index, or -1) is never chosen.
std::uint8_t Nearest(const std::vector<titlewriter::Rgb>& palette, titlewriter::Rgb want, int avoid = -1);

// The base block of a display object: its id, rectangle (left, top, right, bottom) and z order.
titlewriter::ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::int32_t zOrder);

// Writes `bytes` as the file `path`; false when it cannot be written whole.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace demo
