// The sprite demo of the title: a page of its own whose sprite panel has a sky backdrop, a
// bird of four frames flying along its path points (its frame procedure counts the wing beats
// in a global) and two balls in a fenced field: one the child can drag and throw, one that
// moves by itself; they bounce off the fence and off each other, and the dragged ball counts
// the bumps. A strip with a "Sprites" button on the rooms' template opens the page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

struct SpriteRoom {
    // The strip with the button, for the rooms' template.
    titlewriter::PanelDefRecord strip;
    // The sprite page's template.
    titlewriter::TemplateRecord page;
};

// Appends the sprite page and the records of both panels to the page data, adds the page's
// template (id `templateId`) and the globals the scripts count in, and writes the pictures
// below `dir` in the title's palette; false when a picture cannot be written. The sprite
// panel also holds `signs`, the other parts' ways in.
bool AddSpriteRoom(titlewriter::TitleWriter& title, titlewriter::ScriptGlobalsRecord& globals, const std::string& dir,
                   const std::vector<titlewriter::Rgb>& palette, std::uint32_t templateId,
                   const std::vector<titlewriter::ObjectRecord>& signs, SpriteRoom& out);

}  // namespace demo
