/*
 * Keeps window class records in a list with one entry per name, where priority settles duplicates.
 * Registration objects add their record on construction and take the name out again on
 * destruction, and start-up code can walk the list or look up a class by name.
 */
#include "shell/VQCWindowClass.h"

VQCWindowClass::VQCWindowClass(const char* name, VQWindowFactory factory, win::WNDPROC procedure,
                               win::HBRUSH background, const char* menuName, std::int16_t iconId,
                               std::int16_t noClose, win::HCURSOR cursor, std::int16_t doubleClicks)
    : m_Name(name),
      m_Factory(factory),
      m_WndProc(procedure),
      m_Background(background),
      m_MenuName(menuName),
      m_IconId(iconId),
      m_NoClose(noClose),
      m_Cursor(cursor),
      m_DoubleClicks(doubleClicks) {}

VQCWindowClassRegistry& VQCWindowClassRegistry::Get() {
    // Built on first use, so a static entry in any source file can register whatever the order of
    // static construction. It also outlives those entries, whose destructors still call it.
    static VQCWindowClassRegistry registry;
    return registry;
}

void VQCWindowClassRegistry::Add(const char* name, const VQCWindowClass& windowClass, std::int32_t priority) {
    for (auto it = m_Nodes.begin(); it != m_Nodes.end(); ++it) {
        if (it->m_Name != name) continue;
        // On equal priority the earlier entry stays: with 5 present, a new 5 is ignored and a 6
        // replaces it.
        if (it->m_Priority >= priority) return;
        m_Nodes.erase(it);
        break;
    }
    m_Nodes.push_front(Node{VQCString(name), windowClass, priority});
}

VQCWindowClassRegistry::Node* VQCWindowClassRegistry::Find(const char* name) {
    for (Node& node : m_Nodes)
        if (node.m_Name == name) return &node;
    return nullptr;
}

VQCWindowClass* VQCWindowClassRegistry::FindClass(const char* name) {
    Node* node = Find(name);
    return node != nullptr ? &node->m_Class : nullptr;
}

std::int16_t VQCWindowClassRegistry::Remove(const char* name) {
    for (auto it = m_Nodes.begin(); it != m_Nodes.end(); ++it) {
        if (it->m_Name == name) {
            m_Nodes.erase(it);
            return 1;
        }
    }
    return 0;
}

void VQCWindowClassRegistry::ForEach(const std::function<void(VQCWindowClass)>& function) const {
    // A copy of the list, so that the function may change the registry.
    const std::list<Node> nodes = m_Nodes;
    for (const Node& node : nodes) function(node.m_Class);
}

VQCWindowClassEntry::VQCWindowClassEntry(const char* name, const VQCWindowClass& windowClass,
                                         std::int32_t priority)
    : m_Name(name), m_Class(windowClass), m_Priority(priority) {
    VQCWindowClassRegistry::Get().Add(name, windowClass, priority);
}

VQCWindowClassEntry::~VQCWindowClassEntry() { VQCWindowClassRegistry::Get().Remove(m_Name); }
