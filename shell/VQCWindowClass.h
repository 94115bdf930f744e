// Window class records and the process-wide class registry that static registration objects
// fill before start-up; start-up registers every class of the registry with the window layer.
#pragma once

#include <cstdint>
#include <functional>
#include <list>

#include "foundation/VQCBase.h"
#include "foundation/VQCString.h"
#include "platform/core/Window.h"

class VQCWindow;

// Makes the window object of a new window.
using VQWindowFactory = VQCWindow* (*)();

class VQCWindowClass : public VQCBase {
public:
    VQCWindowClass() = default;
    VQCWindowClass(const char* name, VQWindowFactory factory, win::WNDPROC procedure, win::HBRUSH background,
                   const char* menuName, std::int16_t iconId, std::int16_t noClose, win::HCURSOR cursor,
                   std::int16_t doubleClicks);

    VQCString m_Name;
    VQWindowFactory m_Factory = nullptr;
    win::WNDPROC m_WndProc = nullptr;
    win::HBRUSH m_Background = nullptr;
    const char* m_MenuName = nullptr;
    std::int16_t m_IconId = 0;
    std::int16_t m_NoClose = 0;
    win::HCURSOR m_Cursor = nullptr;
    std::int16_t m_DoubleClicks = 0;
    // Set by the static entries, which run before the window layer has handles: the stock brush
    // index and the system cursor id that registration turns into m_Background and m_Cursor
    // when those are null (-1 and null: none).
    int m_StockBackground = -1;
    const char* m_SystemCursor = nullptr;
};

class VQCWindowClassRegistry {
public:
    struct Node {
        VQCString m_Name;
        VQCWindowClass m_Class;
        std::int32_t m_Priority = 0;
    };

    static VQCWindowClassRegistry& Get();

    // Keeps an entry of the same name whose priority is at least as high; replaces a lower one.
    void Add(const char* name, const VQCWindowClass& windowClass, std::int32_t priority);
    Node* Find(const char* name);
    VQCWindowClass* FindClass(const char* name);
    std::int16_t Remove(const char* name);
    // Each class record, from the one added last.
    void ForEach(const std::function<void(VQCWindowClass)>& function) const;

private:
    std::list<Node> m_Nodes;  // head first
};

// A static registration object: adds its class to the registry when constructed and removes
// the entry of its name when destroyed.
class VQCWindowClassEntry : public VQCBase {
public:
    VQCWindowClassEntry(const char* name, const VQCWindowClass& windowClass, std::int32_t priority);
    ~VQCWindowClassEntry() override;
    VQCWindowClassEntry(const VQCWindowClassEntry&) = delete;
    VQCWindowClassEntry& operator=(const VQCWindowClassEntry&) = delete;

    VQCString m_Name;
    VQCWindowClass m_Class;
    std::int32_t m_Priority = 0;
};
