/*
 * Offers a window's system menu as a small keyboard mode. OnKeyDown opens it by taking a snapshot
 * of the items through ReadItems, and the next key that is not a modifier closes it, whether or
 * not it picks something. Hint formats the same snapshot for display.
 */
#include "platform/host/sdl/SdlSystemMenu.h"

#include <cctype>
#include <cstdio>

#include "platform/core/Menu.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

namespace win {
namespace {

constexpr UINT kSpace = 0x20;
constexpr UINT kEscape = 0x1B;
constexpr UINT kShift = 0x10;
constexpr UINT kControl = 0x11;
constexpr UINT kMenu = 0x12;

}  // namespace

std::vector<SdlSystemMenu::Item> SdlSystemMenu::ReadItems(HMENU menu) {
    std::vector<Item> items;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        const UINT pos = static_cast<UINT>(i);
        const UINT id = GetMenuItemID(menu, i);
        const UINT state = GetMenuState(menu, pos, MF_BYPOSITION);
        // Skipping by id also drops items for which GetMenuItemID has none to give.
        if (id == 0xFFFFFFFFu || (state & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_POPUP))) continue;
        char text[256] = {};
        GetMenuStringA(menu, pos, text, static_cast<int>(sizeof text), MF_BYPOSITION);
        Item item;
        item.id = id;
        // "&Close\tAlt+F4" becomes the label "[C]lose" with mnemonic 'C', and "&&" becomes a plain
        // '&'. Only the first marked letter or digit counts.
        for (const char* p = text; *p && *p != '\t'; ++p) {
            if (*p == '&' && p[1] == '&') {
                item.label += '&';
                ++p;
            } else if (*p == '&' && p[1] && p[1] != '\t') {
                ++p;
                if (!item.mnemonic && std::isalnum(static_cast<unsigned char>(*p))) {
                    item.mnemonic = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
                    item.label += '[';
                    item.label += *p;
                    item.label += ']';
                } else {
                    item.label += *p;
                }
            } else {
                item.label += *p;
            }
        }
        while (!item.label.empty() && item.label.back() == ' ') item.label.pop_back();
        items.push_back(std::move(item));
    }
    return items;
}

bool SdlSystemMenu::OnKeyDown(UINT vk, bool altDown, HWND mainWindow) {
    if (!m_open) {
        if (vk != kSpace || !altDown || !mainWindow || !IsWindow(mainWindow)) return false;
        HMENU menu = GetSystemMenu(mainWindow, FALSE);
        if (!menu) return false;
        m_items = ReadItems(menu);
        m_owner = mainWindow;
        m_open = true;
        return true;
    }
    if (vk == kShift || vk == kControl || vk == kMenu) return false;
    // Closed before the key is looked at, so an unknown key ends the mode too and is still
    // swallowed.
    m_open = false;
    if (vk == kEscape) return true;
    for (const Item& item : m_items) {
        // Upper-case letters and digits have the same values as their virtual-key codes, which
        // makes this direct comparison work. The first matching item wins.
        if (item.mnemonic && static_cast<UINT>(static_cast<unsigned char>(item.mnemonic)) == vk) {
            // The window may have been destroyed since the menu was opened.
            if (IsWindow(m_owner) && !PostMessageA(m_owner, WM_SYSCOMMAND, item.id, 0))
                std::fprintf(stderr, "sdl: the queue is full; the menu item %u is lost\n", item.id);
            break;
        }
    }
    return true;
}

std::string SdlSystemMenu::Hint() const {
    std::string hint = "Menu:";
    for (const Item& item : m_items) {
        hint += "  ";
        hint += item.label;
    }
    hint += "  [Esc]";
    return hint;
}

}  // namespace win
