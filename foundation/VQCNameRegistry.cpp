/*
 * Keeps the registered names in a doubly linked list where each node owns the next one and points
 * back at the previous one without owning it. VQCRegisteredName adds its name to the one global
 * registry in each constructor and removes it in the destructor, so a node lives as long as some
 * object still carries its name.
 */
#include "foundation/VQCNameRegistry.h"

VQCNameRegistry::~VQCNameRegistry() {
    // Unlink iteratively so a long list does not recurse through the node destructors.
    while (m_First) m_First = std::move(m_First->m_Next);
}

VQCNameRegistry& VQCNameRegistry::Global() {
    // Built on first use, so a static VQCRegisteredName, whose constructor calls this, is
    // destroyed before the registry.
    static VQCNameRegistry registry;
    return registry;
}

VQCNameRegistry::Node* VQCNameRegistry::Find(const VQCStringBase& name) const {
    for (Node* node = m_First.get(); node != nullptr; node = node->m_Next.get()) {
        if (node->m_Name == name) return node;
    }
    return nullptr;
}

void VQCNameRegistry::Add(const VQCStringBase& name, std::int32_t value) {
    if (Node* node = Find(name)) {
        ++node->m_Count;
        return;
    }
    auto node = std::make_unique<Node>();
    node->m_Name = name;
    node->m_Value = value;
    node->m_Count = 1;
    // The back link is set while m_First still holds the old head; the move below empties it.
    if (m_First) m_First->m_Prev = node.get();
    node->m_Next = std::move(m_First);
    m_First = std::move(node);
}

std::int16_t VQCNameRegistry::Remove(const VQCStringBase& name) {
    Node* node = Find(name);
    if (node == nullptr) return 0;
    // A name added twice goes from 2 to 1 here and keeps its node; the second removal unlinks it.
    if (--node->m_Count > 0) return 1;
    std::unique_ptr<Node>& owner = node->m_Prev != nullptr ? node->m_Prev->m_Next : m_First;
    // The rest of the list is taken out first, or deleting the node would delete its successors
    // too.
    std::unique_ptr<Node> next = std::move(node->m_Next);
    if (next) next->m_Prev = node->m_Prev;
    owner = std::move(next);  // deletes the node
    return 1;
}

std::int32_t VQCNameRegistry::Lookup(const VQCStringBase& name) const {
    const Node* node = Find(name);
    return node != nullptr ? node->m_Value : 0;
}

VQCRegisteredName::VQCRegisteredName(const VQCStringBase& name, std::int32_t value)
    : VQCStringObj(name), m_Value(value) {
    VQCNameRegistry::Global().Add(*this, m_Value);
}

VQCRegisteredName::VQCRegisteredName(const char* name, std::int32_t value)
    : VQCStringObj(name != nullptr ? name : ""), m_Value(value) {
    VQCNameRegistry::Global().Add(*this, m_Value);
}

VQCRegisteredName::VQCRegisteredName(const VQCRegisteredName& other)
    : VQCStringObj(other), m_Value(other.m_Value) {
    VQCNameRegistry::Global().Add(*this, m_Value);
}

VQCRegisteredName::~VQCRegisteredName() { VQCNameRegistry::Global().Remove(*this); }
