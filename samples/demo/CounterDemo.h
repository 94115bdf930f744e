// The counting demo of the title: a panel on the rooms' template with a big digit and a "+1"
// button. A click on the button runs a script (a Command action) that adds 1 to a global
// count, shows the count's last digit, writes the count to "demo.ini" in the program
// directory and plays a click; opening the panel reads the count back from there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// The click's sound file in the data folder, without its extension.
inline constexpr const char* kClickSound = "click";

// Where the panel's record goes in the page data, and its definition for a template.
struct CounterPanel {
    std::uint32_t pageData = 0;
    titlewriter::PanelDefRecord definition;
};

// Appends the panel's record to the page data, adds the count and the built-ins it uses to
// the script globals and writes the pictures (in the title's palette) and the click into `dir`;
// false when a file cannot be written. The panel carries `more` objects as well (other parts'
// entries).
bool AddCounter(titlewriter::TitleWriter& title, titlewriter::ScriptGlobalsRecord& globals, const std::string& dir,
                const std::vector<titlewriter::Rgb>& palette, CounterPanel& out,
                const std::vector<titlewriter::ObjectRecord>& more = {});

}  // namespace demo
