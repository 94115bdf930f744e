// The dialog controls as window classes of the platform: "Static", "Button", "Edit",
// "ListBox" and "ComboBox" (a drop-down list: a click or an arrow key moves the selection).
// List boxes and combo boxes keep their items (text and item data) and answer the LB_/CB_
// messages, including LB_DIR/CB_DIR listings of drives, folders and files; owner-drawn ones
// paint through WM_DRAWITEM to their parent.
#pragma once

#include <string>

#include "platform/core/WinTypes.h"

namespace win {

// Registers the classes when they are not (yet, or any more) known.
void EnsureDialogControlClasses();

// Fills a list with a DOS-style directory listing: drives as "[-x-]", folders as "[NAME]",
// files by name; `attributes` DDL_*; returns the index of the last item added or LB_ERR.
LRESULT ListDirectory(HWND list, UINT attributes, const std::string& pattern, bool combo);

}  // namespace win
