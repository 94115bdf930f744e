// The pages part of the demo title: a world map on a base page of its own, reached by a sign
// on the sprite page. The map's panel opens, over the map, a window frame on a child page whose
// see-through panel shows the map through its panes, a note in a popup with a caption bar and a
// drop shadow, centred in a rectangle of its template, and the places viewer, which shows the
// map magnified wherever it is dragged. A sign on the map leads back to the bedroom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// Where the pages lie on the map's page (client coordinates of the main window).
constexpr int kFrameLeft = 20, kFrameTop = 250, kFrameWidth = 200, kFrameHeight = 150;
constexpr int kNoteWidth = 200, kNoteHeight = 120, kNoteCaption = 20, kNoteShadow = 8;
constexpr std::int16_t kNoteArea[4] = {414, 270, 634, 454};  // the note is centred in it
constexpr int kViewerLeft = 300, kViewerTop = 60, kViewerWidth = 120, kViewerHeight = 100;
constexpr int kViewerScale = 2;  // the viewer's map to the page's map

struct PagesPart {
    // The sign to the map and its hotspot, for the sprite page's panel (the sign's picture is
    // written into the sprite page's folder).
    std::vector<titlewriter::ObjectRecord> sign;
    // The map's page.
    std::uint32_t map = 0;
};

// Adds the part's templates to `store` and its pages to the page data, and writes their
// pictures below `dir` in the title's palette; the map's sign back leads to `bedroomRef`.
// False when a picture cannot be written.
bool AddPagesPart(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store, std::uint32_t bedroomRef,
                  const std::string& dir, const std::vector<titlewriter::Rgb>& palette, PagesPart& out);

}  // namespace demo
