// Helpers of the demo title's generator: palette lookups, object base blocks, page changes,
// signs and links, and files written whole.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The palette entry nearest to `want`; `avoid` (a palette index, or -1) is never chosen.
std::uint8_t Nearest(const std::vector<titlewriter::Rgb>& palette, titlewriter::Rgb want, int avoid = -1);

// The base block of a display object: its id, rectangle (left, top, right, bottom) and z order.
titlewriter::ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::int32_t zOrder);

// A CHANGEPAGE action to `page` through `transition`.
titlewriter::ActionRecord ChangePage(std::uint32_t page, std::int32_t transition);

// A sign: a picture (ids `firstId` and `firstId` + 1) and over it a hotspot with the hand cursor
// whose click runs `action`.
std::vector<titlewriter::ObjectRecord> Sign(titlewriter::TitleWriter& title, std::int32_t firstId,
                                            std::array<std::int16_t, 4> rect, const std::string& picture,
                                            const titlewriter::ActionRecord& action);

// A paragraph of `text` in `style` at `rect` and, over it, a hotspot with the hand cursor whose
// click runs `action`; they take the ids from `nextId` on.
void AddLink(titlewriter::TitleWriter& title, titlewriter::PanelRecord& panel, std::int32_t& nextId,
             std::array<std::int16_t, 4> rect, std::int32_t style, const std::string& text,
             const titlewriter::ActionRecord& action);

// object.File = `name` (the picture or film it shows), as a script's command action.
titlewriter::ActionRecord SetFileAction(std::int32_t objectId, const std::string& name);

// Writes `bytes` as the file `path`; false when it cannot be written whole.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace demo
