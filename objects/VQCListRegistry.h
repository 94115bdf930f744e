// The process-wide registries of list plug-ins by name: data sources and layouts. Each is a
// doubly linked list of counted nodes, newest first, whose head is a function-local static so
// that registrar objects constructed before the program's entry find it ready. Names compare
// without regard to letter case.
#pragma once

#include <cstdint>
#include <new>

#include "foundation/VQCString.h"

class VQCListData;
class VQCListLayout;

template <class Product>
struct VQCListRegistryNode {
    using Creator = Product* (*)();
    VQCStringObj name;
    Creator creator = nullptr;
    std::int32_t count = 0;
    VQCListRegistryNode* next = nullptr;
    VQCListRegistryNode* previous = nullptr;
};

template <class Product>
class VQCListRegistry {
public:
    using Node = VQCListRegistryNode<Product>;
    using Creator = typename Node::Creator;

    // A name registered already keeps its creator and counts one more registration. 0 when no
    // node can be made: the name stays unregistered.
    static std::int16_t Register(const VQCStringBase& name, Creator creator) {
        if (Node* node = Lookup(name)) {
            ++node->count;
            return 1;
        }
        Node* node = new (std::nothrow) Node;
        if (node == nullptr) return 0;
        node->name = name;
        node->creator = creator;
        node->count = 1;
        node->next = Head();
        if (node->next != nullptr) node->next->previous = node;
        Head() = node;
        return 1;
    }

    // The node goes with its last registration; 0 when the name is not registered.
    static std::int16_t Unregister(const VQCStringBase& name) {
        Node* node = Lookup(name);
        if (node == nullptr) return 0;
        if (--node->count > 0) return 1;
        if (node->previous != nullptr)
            node->previous->next = node->next;
        else
            Head() = node->next;
        if (node->next != nullptr) node->next->previous = node->previous;
        delete node;
        return 1;
    }

    // The creator registered under the name; null for none.
    static Creator Find(const VQCStringBase& name) {
        const Node* node = Lookup(name);
        return node != nullptr ? node->creator : nullptr;
    }

    // Registrations of the name (0 when absent).
    static std::int32_t GetCount(const VQCStringBase& name) {
        const Node* node = Lookup(name);
        return node != nullptr ? node->count : 0;
    }

private:
    static Node*& Head() {
        static Node* head = nullptr;
        return head;
    }
    static Node* Lookup(const VQCStringBase& name) {
        for (Node* node = Head(); node != nullptr; node = node->next)
            if (node->name == name) return node;
        return nullptr;
    }
};

using VQCListSourceRegistry = VQCListRegistry<VQCListData>;
using VQCListLayoutRegistry = VQCListRegistry<VQCListLayout>;

// Registers a name for its lifetime.
template <class Product>
class VQCListRegistrar {
public:
    using Creator = typename VQCListRegistry<Product>::Creator;
    VQCListRegistrar(const char* name, Creator creator) : m_Name(name), m_Creator(creator) {
        VQCListRegistry<Product>::Register(m_Name, m_Creator);
    }
    ~VQCListRegistrar() { VQCListRegistry<Product>::Unregister(m_Name); }
    VQCListRegistrar(const VQCListRegistrar&) = delete;
    VQCListRegistrar& operator=(const VQCListRegistrar&) = delete;

private:
    VQCStringObj m_Name;
    Creator m_Creator;
};

using VQCListSourceRegistrar = VQCListRegistrar<VQCListData>;
using VQCListLayoutRegistrar = VQCListRegistrar<VQCListLayout>;
