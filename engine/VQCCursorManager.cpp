/*
 * Keeps a list of cursor handles under names and shows one on request. LoadNamedCursors fills the
 * list, SetCursor looks a name up and remembers the entry as current, and ShowWait and Reapply
 * work as a pair that brings the earlier cursor back after a wait.
 */
#include "engine/VQCCursorManager.h"

#include <new>

#include "engine/VQCEngine.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"

namespace {

struct CursorEntry {
    const char* name;
    int resource;  // 0: the system wait cursor
};

constexpr CursorEntry kCursors[] = {
    {"Arrow", 4008}, {"Normal", 4008}, {"Wait", 0},       {"Up", 4000},         {"Down", 4001},
    {"Left", 4002},  {"Right", 4003},  {"Hand", 4004},    {"Watch", 4005},      {"Grab", 4006},
    {"Trumpet", 4007}, {"IBeam", 4009}, {"LeftPoint", 4010}, {"RightPoint", 4011}, {"DownHand", 4012},
    {"FlatHand", 4013},
};

void Show(win::HCURSOR cursor) {
    win::SetCursor(cursor);
    // Default WM_SETCURSOR handling puts the class cursor back when the mouse moves, so the class
    // gets the same handle; otherwise the change would not last.
    if (win::HWND main = VQGetMainWindow())
        win::SetClassLongPtrA(main, win::GCLP_HCURSOR, reinterpret_cast<win::LONG_PTR>(cursor));
}

}  // namespace

VQCNamedCursor* VQCCursorManager::Find(const char* name) {
    for (VQCNamedCursor* c = First(); c != nullptr; c = Next(c))
        if (c->m_Name == name) return c;
    return nullptr;
}

std::int16_t VQCCursorManager::SetCursor(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    if (m_Disabled != 0) return 1;
    if (VQCNamedCursor* entry = Find(name)) {
        m_Current = entry;
        Show(entry->m_Cursor);
    } else if (VQCStringBase(name) == "Watch") {
        Show(win::LoadCursorA(nullptr, win::IDC_WAIT));
    }
    return 1;
}

void VQCCursorManager::ShowWait() {
    // Saved before the call below, since SetCursor makes a found "Watch" entry the current one.
    m_Saved = m_Current;
    SetCursor("Watch");
}

void VQCCursorManager::Reapply() {
    if (m_Saved == nullptr) return;
    // Must come first, because SetCursor changes nothing while m_Disabled is set.
    m_Disabled = 0;
    SetCursor(m_Saved->m_Name);
}

void LoadNamedCursors(VQCCursorManager& manager) {
    for (const CursorEntry& e : kCursors) {
        win::HCURSOR cursor = e.resource == 0
                                  ? win::LoadCursorA(nullptr, win::IDC_WAIT)
                                  : win::LoadCursorA(VQGetInstance(), win::MAKEINTRESOURCEA(e.resource));
        auto* entry = new (std::nothrow) VQCNamedCursor(e.name, cursor);
        if (entry != nullptr && manager.AddItem(entry) == 0) delete entry;
    }
}
