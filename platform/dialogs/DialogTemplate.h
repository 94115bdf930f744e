// Our dialog descriptions: a text resource, one item a line.
//   dialog "CAPTION" X Y W H [centre]
//   static|button|edit|listbox|combobox ID X Y W H ["TEXT"] [flags]
// Coordinates in dialog units (a quarter of the average character width, an eighth of its
// height); flags: default, ownerdraw, hasstrings, sort, notify, center, right, hidden,
// disabled, multiline. Texts take \n, \t, \" and \\; '#' starts a comment line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

struct DialogItem {
    enum class Kind { Static, Button, Edit, ListBox, ComboBox };
    Kind kind = Kind::Static;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string text;
    DWORD style = 0;  // control style bits (BS_, SS_, LBS_, CBS_, ES_, WS_)
    bool visible = true;
};

struct DialogTemplate {
    std::string caption;
    int x = 0, y = 0, cx = 0, cy = 0;
    bool centre = false;
    std::vector<DialogItem> items;
};

// Nothing, with `error` ("line N: ..."), for a description it cannot read.
std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error = nullptr);

// Pixels per dialog unit of the toolkit's font: x = units * 6 / 4, y = units * 13 / 8.
constexpr int kDialogBaseX = 6;
constexpr int kDialogBaseY = 13;

}  // namespace win
