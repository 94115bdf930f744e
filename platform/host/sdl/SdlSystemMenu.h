// The main window's system menu from the keyboard. Alt+Space opens it (the window title then
// lists the items with their underlined letters in brackets); the letter of an item picks it,
// which posts WM_SYSCOMMAND with the item's id to the window; Escape or any other key closes
// it. Shift, Control and Alt pass through to the program and leave it open.
#pragma once

#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

class SdlSystemMenu {
public:
    struct Item {
        std::string label;  // code page 1252, the underlined letter in brackets, no accelerator text
        UINT id = 0;
        char mnemonic = 0;  // upper case, 0 when the item has none
    };

    // A key going down; true when the menu took it (the program must not see it, nor its
    // release, nor the text it types).
    bool OnKeyDown(UINT vk, bool altDown, HWND mainWindow);
    void Close() { m_open = false; }

    bool IsOpen() const { return m_open; }
    const std::vector<Item>& Items() const { return m_items; }
    // The items as one line for the window title.
    std::string Hint() const;

    // The enabled items of the menu, in order.
    static std::vector<Item> ReadItems(HMENU menu);

private:
    bool m_open = false;
    HWND m_owner = nullptr;
    std::vector<Item> m_items;
};

}  // namespace win
