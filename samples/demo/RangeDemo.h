// The range-control part of the demo title: a help page whose text (two tall pictures) scrolls
// with a scroll bar drawn from part pictures, and a map page whose large picture scrolls in a
// scrolling panel under the frame of a locator on another panel. A "?" button on a strip of
// the first page opens the help page; the help page's pages button shows the text's second page
// (SendMessageInt 1), its globe button opens the map page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// Object ids of the part, for tests.
constexpr std::int32_t kHelpTextId = 40;
constexpr std::int32_t kHelpBarId = 30;
constexpr std::int32_t kLocatorId = 60;
constexpr std::int32_t kMapViewPanel = 2;

// Adds the part's two templates to `store`, its two pages to the title and its pictures below
// `dir` (the data folder); answers the help page's reference. The help page also holds `signs`,
// the other parts' ways in. `ok` becomes false when a picture cannot be written.
std::uint32_t AddRangeControls(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store,
                               const std::string& dir, const std::vector<titlewriter::Rgb>& palette, bool& ok,
                               const std::vector<titlewriter::ObjectRecord>& signs = {});
// The strip of the rooms' template (page rows 416 to 436) whose "?" button opens the help page,
// with its pictures in `dir`; its record follows in the page data.
titlewriter::PanelDefRecord RangeEntry(titlewriter::TitleWriter& title, std::uint32_t helpPage, const std::string& dir,
                                     const std::vector<titlewriter::Rgb>& palette, bool& ok);

}  // namespace demo
