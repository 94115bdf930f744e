// The text demo of the title: a page of paragraphs in the program's glyph-strip fonts, set
// left, centred and right, with first-line and other indents, space before and after, a hyphen
// break and a first word wider than its box. A "Text page" tab, a popup over the rooms, opens
// it; a click on one of its paragraphs opens a note written in a second font.
#pragma once

#include <cstdint>

#include "tools/titlewriter/TitleContextRecords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The tab's place on the page (page coordinates, on the stage's hills) and panel ids.
constexpr int kTabLeft = 500, kTabTop = 96, kTabWidth = 120, kTabHeight = 36;
constexpr std::int32_t kTabPanelId = 330, kTextPanelId = 331, kNotePanelId = 332;

// The text page and its note are popups whose templates are the store's; `opener` is a panel
// for the rooms' template that opens the tab when the page opens (it has no objects and takes
// no room). Adds the styles to `context`, whose fonts must already be read.
struct TextPages {
    titlewriter::PanelDefRecord opener;
};
void AddTextPages(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store,
                  titlewriter::TitleContextRecord& context, TextPages& out);

}  // namespace demo
