// The text demo of the title: a page of paragraphs in the program's glyph-strip fonts, set
// left, centred and right, with first-line and other indents, space before and after, a hyphen
// break and a first word wider than its box. A "Text page" tab, a popup over the rooms, opens
// it; a click on one of its paragraphs opens a note written in a second font. Below the
// paragraphs, a label (a non-edit box whose text is set when the panel opens) and an edit box
// with focused, normal and disabled pictures take a name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleContextRecords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The tab's place on the page (page coordinates, on the stage's hills) and panel ids.
constexpr int kTabLeft = 500, kTabTop = 96, kTabWidth = 120, kTabHeight = 36;
constexpr std::int32_t kTabPanelId = 330, kTextPanelId = 331, kNotePanelId = 332;
// The text page's panel in the main window's client area, and the name entry's label and box
// in the panel (left, top, right, bottom).
constexpr int kTextPanelLeft = 17, kTextPanelTop = 72;
constexpr std::int32_t kNameLabelId = 20, kNameBoxId = 21;
constexpr std::array<int, 4> kNameLabelRect = {360, 250, 580, 274}, kNameBoxRect = {360, 278, 580, 306};

// The text page and its note are popups whose templates are the store's; `opener` is a panel
// for the rooms' template that opens the tab when the page opens (it has no objects and takes
// no room). Adds the styles to `context`, whose fonts must already be read, and writes the name
// box's pictures (in `palette`) into the text page's folder below `dir`; false when a picture
// cannot be written.
struct TextPages {
    titlewriter::PanelDefRecord opener;
};
bool AddTextPages(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store,
                  titlewriter::TitleContextRecord& context, const std::string& dir,
                  const std::vector<titlewriter::Rgb>& palette, TextPages& out);

}  // namespace demo
