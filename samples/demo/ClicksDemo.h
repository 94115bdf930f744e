// The clicks demo of the title: a room (a popup over the rooms' page) whose window flashes and
// chimes when clicked, with a door sign that opens the hall and a disabled cupboard sign; a
// sign on the rooms' page opens the room (ClicksDemo.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

struct ClicksRoom {
    // Where the entry sign goes on the panel that carries it.
    int entryLeft = 0, entryTop = 0;
    // The sign that opens the room, for a panel of the rooms' page.
    titlewriter::ObjectRecord entry;
    // The templates of the room and the hall (ids `templateId` and the one after).
    std::vector<titlewriter::TemplateRecord> templates;
};

// Appends the room's and the hall's pages to the page data and writes their pictures and the
// chime below `dir`; false when a file cannot be written.
bool AddClicksRoom(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<titlewriter::Rgb>& palette,
                   std::uint8_t transparentIndex, std::uint32_t templateId, ClicksRoom& out);

}  // namespace demo
