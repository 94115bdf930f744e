// The animation demo of the title: a page reached from the transitions' menu with a windmill
// whose click turns its sails (an animated hotspot; at the end a script fills the sack beside
// it), a television control whose film a script loads, and a sign that opens a small cinema (a
// popup whose movie control plays at once and closes the popup at its end). The animations are
// drawn here frame by frame; their sound is a tone sox made at build time.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The page's panel and its objects (page coordinates: the panel covers the page).
constexpr std::int32_t kAnimPanelId = 600;
constexpr std::int32_t kMillId = 10, kSackId = 11, kTvId = 12;
constexpr std::array<std::int16_t, 4> kMillRect = {40, 80, 240, 330};
constexpr std::array<std::int16_t, 4> kSackRect = {250, 270, 310, 330};
// The television's screen, where the film plays, and its control below it (the control's
// picture is 120 x 44).
constexpr std::array<std::int16_t, 4> kScreenRect = {400, 90, 560, 210};
constexpr std::array<std::int16_t, 4> kTvRect = {420, 240, 540, 284};
// The paragraphs: the film's loader, the cinema's sign and the way back to the menu.
constexpr std::array<std::int16_t, 4> kLoadFilmRect = {380, 300, 600, 328};
constexpr std::array<std::int16_t, 4> kCinemaRect = {40, 350, 600, 378};
constexpr std::array<std::int16_t, 4> kBackToMenuFromAnimRect = {40, 400, 600, 428};
// The cinema popup's place on the page and its film's place in it.
constexpr std::array<std::int16_t, 4> kCinemaPopupRect = {160, 100, 480, 340};
constexpr int kMovieX = 40, kMovieY = 40, kMovieWidth = 240, kMovieHeight = 160;

// Frames of the three animations (100 ms of sound each, after two lead-in blocks).
constexpr int kMillFrames = 12, kFilmFrames = 30, kMovieFrames = 20;
constexpr int kAnimLeadIn = 2;
constexpr std::uint32_t kAnimBlockMs = 100;
// The film's name in the television's "File" property.
constexpr const char* kFilmName = "boat";

struct AnimPages {
    std::uint32_t page = 0;    // the animation page
    std::uint32_t cinema = 0;  // its popup
    std::vector<titlewriter::TemplateRecord> templates;
};

// Appends the animation page (its template `templateId`) and the cinema popup (the template
// after it) to the page data; `menu` is the page its last paragraph goes back to. The pictures and animations go into the pages' folders
// below `dir`; `toneFile` is the tone (8-bit unsigned mono samples at 22050 Hz) their sound is
// cut from. False when a file cannot be read or written.
bool AddAnimPages(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<titlewriter::Rgb>& palette,
                  std::uint8_t transparentIndex, const std::string& toneFile, std::uint32_t templateId,
                  std::uint32_t menu, AnimPages& out);

}  // namespace demo
