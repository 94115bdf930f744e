// The page-transition demo of the title: a menu page with one paragraph per entry of the
// transition table; a click on one changes to a picture page through that entry, and a
// paragraph there goes back to the menu the same way. An arrow button on the counter's panel
// leads to the menu from the rooms, and a paragraph on the menu back to the bedroom; the one at
// the menu's bottom leads to the animations' page (AnimDemo.h).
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

// A menu entry: its transition table index, its label and where its paragraph lies on the menu
// page (page coordinates).
struct TransitionEntry {
    std::int32_t index = 0;
    const char* label = "";
    std::array<std::int16_t, 4> rect{};
};
constexpr std::array<TransitionEntry, 11> kTransitionEntries = {{
    TransitionEntry{1, "Zoom", {60, 80, 300, 108}},
    TransitionEntry{2, "Dissolve", {60, 124, 300, 152}},
    TransitionEntry{3, "Slide down", {60, 168, 300, 196}},
    TransitionEntry{4, "Slide up", {60, 212, 300, 240}},
    TransitionEntry{5, "Slide right", {60, 256, 300, 284}},
    TransitionEntry{7, "Slide left", {60, 300, 300, 328}},
    TransitionEntry{6, "Barn door", {340, 80, 580, 108}},
    TransitionEntry{8, "Sound: nswhsh1s", {340, 124, 580, 152}},
    TransitionEntry{9, "Sound: nswhsh2s", {340, 168, 580, 196}},
    TransitionEntry{10, "Sound: nsbdrm1s", {340, 212, 580, 240}},
    TransitionEntry{11, "Sound: nspgtn1s", {340, 256, 580, 284}},
}};
// The paragraph styles of the menu's heading and labels.
constexpr std::int32_t kTransitionHeadingStyle = 20, kTransitionEntryStyle = 21;
// The paragraphs that lead back: on the picture pages to the menu, on the menu to the bedroom.
constexpr std::array<std::int16_t, 4> kBackToMenuRect = {40, 412, 600, 440};
constexpr std::array<std::int16_t, 4> kBackToBedroomRect = {40, 380, 600, 408};
// The menu's entry to the animations' page.
constexpr std::array<std::int16_t, 4> kToAnimationsRect = {40, 420, 600, 448};
// The arrow button of the counter's panel that leads to the menu: in the panel, and on the page.
constexpr std::array<std::int16_t, 4> kToMenuInPanel = {460, 120, 520, 160};
constexpr std::array<std::int16_t, 4> kToMenuRect = {460, 260, 520, 300};

// The menu's pages and the link to them.
struct TransitionPages {
    std::uint32_t menu = 0;
    // The page the menu's last entry leads to: the one added next, after the picture pages.
    std::uint32_t animations = 0;
    // The button and hotspot that lead to the menu, for the counter's panel.
    std::vector<titlewriter::ObjectRecord> link;
};

// Adds the menu's template to `store`, the menu and picture pages to the page data (the
// bedroom is page `bedroom`), their pictures to the folder "scenes" below `dir` and the arrow
// button's picture to `dir`; false when a picture cannot be written.
bool AddTransitions(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store, std::uint32_t bedroom,
                    const std::string& dir, const std::vector<titlewriter::Rgb>& palette, TransitionPages& out);
// Adds the paragraph styles of the menu's labels to the title context's style table.
void AddTransitionStyles(titlewriter::TitleContextRecord& context);

}  // namespace demo
