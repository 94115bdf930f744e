// Menus: a window's system menu (made on first use) and items appended to it. Selecting an item
// is WM_SYSCOMMAND with its id to the owning window.
#include "platform/core/Menu.h"

#include <algorithm>
#include <cstring>

#include "platform/core/CoreState.h"
#include "platform/core/Messages.h"
#include "platform/core/WinErrors.h"

namespace win {

using namespace detail;

namespace {

// Failure value of GetMenuItemID and GetMenuState. Zero can't serve, since an enabled, unchecked
// string item has state 0.
constexpr UINT kNoItem = 0xFFFFFFFFu;

// Looks the handle up by its integer value, so a destroyed or foreign handle gives nullptr instead
// of being dereferenced. The map owns the Menu, and the pointer is good until that entry is
// erased.
Menu* GetMenu(HMENU menu) {
    auto& menus = S().menus;
    auto it = menus.find(reinterpret_cast<std::uintptr_t>(menu));
    return it == menus.end() ? nullptr : it->second.get();
}

HMENU NewMenu(HWND owner) {
    auto m = std::make_unique<Menu>();
    m->handle = reinterpret_cast<HMENU>(NewHandle());
    m->owner = owner;
    // The handle is copied out first because m is empty once it has been moved into the map.
    HMENU h = m->handle;
    S().menus[reinterpret_cast<std::uintptr_t>(h)] = std::move(m);
    return h;
}

// Positions depend on the style: with none of the three style bits there are 4 items, with all of
// them 7, so the first appended item lands at position 4 to 7.
void AddStandardItems(Menu& m, DWORD style) {
    m.items.push_back(MenuItem{MF_STRING | MF_GRAYED, SC_RESTORE, "&Restore"});
    m.items.push_back(MenuItem{MF_STRING, SC_MOVE, "&Move"});
    if (style & WS_THICKFRAME) m.items.push_back(MenuItem{MF_STRING, SC_SIZE, "&Size"});
    if (style & WS_MINIMIZEBOX) m.items.push_back(MenuItem{MF_STRING, SC_MINIMIZE, "Mi&nimize"});
    if (style & WS_MAXIMIZEBOX) m.items.push_back(MenuItem{MF_STRING, SC_MAXIMIZE, "Ma&ximize"});
    m.items.push_back(MenuItem{MF_SEPARATOR, 0, ""});
    m.items.push_back(MenuItem{MF_STRING, SC_CLOSE, "&Close\tAlt+F4"});
}

// By position, an index past the end gives nullptr. By command, the first item with a matching id
// wins; separators are passed over because their id of 0 would otherwise answer a search for 0.
// The result points into the items vector, so appending to the menu can invalidate it.
const MenuItem* FindItem(const Menu& m, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION) return item < m.items.size() ? &m.items[item] : nullptr;
    for (const MenuItem& i : m.items)
        if (!(i.flags & MF_SEPARATOR) && i.id == item) return &i;
    return nullptr;
}

}  // namespace

namespace detail {

void DestroyMenusOf(HWND hwnd) {
    auto& menus = S().menus;
    // erase returns the next iterator; advancing an erased one would be undefined.
    for (auto it = menus.begin(); it != menus.end();) {
        if (it->second->owner == hwnd) it = menus.erase(it);
        else ++it;
    }
}

void ResetMenus() { S().menus.clear(); }

}  // namespace detail

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Reverting throws the menu away with its appended items and returns null. The next call
    // without revert builds a fresh one under a new handle, so a caller must not keep the old
    // handle.
    if (revert) {
        if (w->sysMenu) S().menus.erase(reinterpret_cast<std::uintptr_t>(w->sysMenu));
        w->sysMenu = nullptr;
        return nullptr;
    }
    // The style is read only when the menu is built; a later style change shows up after a revert.
    if (!w->sysMenu) {
        w->sysMenu = NewMenu(hwnd);
        AddStandardItems(*GetMenu(w->sysMenu), w->style);
    }
    return w->sysMenu;
}

HMENU CreateMenu() { return NewMenu(nullptr); }

BOOL DestroyMenu(HMENU menu) {
    Menu* m = GetMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The window must forget the handle, or GetSystemMenu would go on returning a menu that is no
    // longer in the map.
    if (Window* w = Get(m->owner); w && w->sysMenu == menu) w->sysMenu = nullptr;
    S().menus.erase(reinterpret_cast<std::uintptr_t>(menu));
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return GetMenu(menu) ? TRUE : FALSE; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = GetMenu(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags;
    // For a separator the id and text arguments are ignored.
    if (!(flags & MF_SEPARATOR)) {
        // For bitmap and owner-drawn items the text argument need not be a string, so it is not
        // read and the item's text stays empty.
        if ((flags & (MF_BITMAP | MF_OWNERDRAW)) == 0) {
            // A small integer passed as a pointer would be read as a string address by the
            // assignment below.
            if (!text || IS_INTRESOURCE(text)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return FALSE;
            }
            item.text = text;
        }
        item.id = id;
    }
    m->items.push_back(std::move(item));
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = GetMenu(menu);
    // -1 sets a bad handle apart from a menu with no items.
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    Menu* m = GetMenu(menu);
    if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return kNoItem;
    const MenuItem& i = m->items[static_cast<std::size_t>(position)];
    if (i.flags & (MF_SEPARATOR | MF_POPUP)) return kNoItem;
    return static_cast<UINT>(i.id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    Menu* m = GetMenu(menu);
    if (!m) return kNoItem;
    const MenuItem* i = FindItem(*m, item, flags);
    // Only these five flags are reported: the standard Restore item gives 1 (MF_GRAYED), Move
    // gives 0.
    return i ? (i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP)) : kNoItem;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    Menu* m = GetMenu(menu);
    if (!m) return 0;
    const MenuItem* i = FindItem(*m, item, flags);
    if (!i) return 0;
    int len = static_cast<int>(i->text.size());
    // Without a usable buffer the full length is returned, so a caller can size one.
    if (!buffer || size <= 0) return len;
    // One byte is kept for the terminator: "&Move" (5 characters) with size 4 copies "&Mo" and
    // returns 3.
    int n = std::min(len, size - 1);
    std::memcpy(buffer, i->text.data(), static_cast<std::size_t>(n));
    buffer[n] = '\0';
    return n;
}

// Null for a bad handle, and also for a menu from CreateMenu, which has no owner.
HWND GetSystemMenuOwner(HMENU menu) {
    Menu* m = GetMenu(menu);
    return m ? m->owner : nullptr;
}

}  // namespace win
