// The clicks demo of the title: a room whose window flashes and chimes when clicked, with a
// door sign to the hall, a disabled cupboard sign, a paragraph that greys a picture and a sign
// back; the hall with a sign back, a note closed after a wait, a slide that changes back by
// itself and "Quit"; a sign on the rooms' page changes to the room (ClicksDemo.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleContextRecords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

struct ClicksRoom {
    // Where the entry sign goes on the panel that carries it, and the page the room's back
    // sign changes to.
    int entryLeft = 0, entryTop = 0;
    std::uint32_t backRef = 0;
    // The sign that opens the room, for a panel of the rooms' page.
    titlewriter::ObjectRecord entry;
    // The templates of the room, the hall and the note (ids `templateId` and the two after).
    std::vector<titlewriter::TemplateRecord> templates;
};

// Appends the room's, the hall's, the note's and the slide's pages to the page data and writes their pictures and the
// chime below `dir`; false when a file cannot be written.
bool AddClicksRoom(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<titlewriter::Rgb>& palette,
                   std::uint8_t transparentIndex, std::uint32_t templateId, ClicksRoom& out);

// The paragraph styles of the room's and the hall's labels.
void AddClicksStyles(titlewriter::TitleContextRecord& context);

}  // namespace demo
