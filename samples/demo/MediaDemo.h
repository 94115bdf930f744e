// The sound and animation demo of the title: a stage panel on the rooms' template, a landscape
// picture with a globe. When the panel opens it says a short phrase of tones (a narration made
// at build time), then the globe turns once (an animation of the title's own format, one tick
// of sound a frame, drawn transparently over the landscape); a paragraph plays a drum when
// clicked. The narration is the panel's own: every object's on_open is raised through the page,
// so a page or template binding would say it once for every panel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleContextRecords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The stage panel's place on the page, and the globe's frames: where they lie in the panel,
// how many there are and how long each one's sound block lasts.
constexpr std::int32_t kStagePanelId = 400;
constexpr int kStageWidth = 640, kStageHeight = 140;
constexpr int kGlobeX = 40, kGlobeY = 30, kGlobeSize = 80;
constexpr int kGlobeFrames = 12;
constexpr int kGlobeLeadIn = 2;  // silent blocks ahead of the first frame's
constexpr std::uint32_t kGlobeBlockMs = 100;
// The paragraph that plays the drum, in the panel, on a board of the stage's picture.
constexpr std::int32_t kParagraphId = 402;
constexpr int kParagraphLeft = 200, kParagraphTop = 56, kParagraphRight = 384, kParagraphBottom = 78;

// Where the panel's record goes in the page data, and its definition for a template.
struct MediaStage {
    std::uint32_t pageData = 0;
    titlewriter::PanelDefRecord definition;
};

// Appends the stage panel's record to the page data and writes its picture into `dir` and the
// globe's animation into the folder of each page that shows the panel (`pageFolders`, below
// `dir`), in the title's palette (`transparentIndex` is the title's transparent colour); false
// when a file cannot be written.
bool AddMediaStage(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<std::string>& pageFolders,
                   const std::vector<titlewriter::Rgb>& palette, std::uint8_t transparentIndex, MediaStage& out);

// The title context that carries the paragraph's styles and the program's glyph-strip fonts,
// whose table the build step wrote to `glyphTable`; false when that table cannot be read.
bool MediaTitleContext(const std::string& glyphTable, titlewriter::TitleContextRecord& out);

}  // namespace demo
