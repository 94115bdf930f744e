// A process-wide count of the live objects that carry each name, with one 32-bit value per
// name; VQCRegisteredName registers its name for as long as it lives.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/VQCString.h"

class VQCNameRegistry {
public:
    struct Node {
        VQCStringObj m_Name;
        std::int32_t m_Value = 0;
        std::int32_t m_Count = 0;
        std::unique_ptr<Node> m_Next;
        Node* m_Prev = nullptr;
    };

    VQCNameRegistry() = default;
    ~VQCNameRegistry();
    VQCNameRegistry(const VQCNameRegistry&) = delete;
    VQCNameRegistry& operator=(const VQCNameRegistry&) = delete;

    // A known name (compared without regard to case) gains a registration and keeps its
    // value; a new one goes to the front with a count of 1.
    void Add(const VQCStringBase& name, std::int32_t value);
    // One registration less; at 0 the node goes. 1 when the name was found.
    std::int16_t Remove(const VQCStringBase& name);
    // The name's value, or 0.
    std::int32_t Lookup(const VQCStringBase& name) const;
    Node* Find(const VQCStringBase& name) const;

    static VQCNameRegistry& Global();

private:
    std::unique_ptr<Node> m_First;  // newest first
};

class VQCRegisteredName : public VQCStringObj {
public:
    VQCRegisteredName(const VQCStringBase& name, std::int32_t value);
    explicit VQCRegisteredName(const char* name, std::int32_t value = 0);
    VQCRegisteredName(const VQCRegisteredName& other);
    VQCRegisteredName& operator=(const VQCRegisteredName&) = delete;
    ~VQCRegisteredName() override;

    std::int32_t GetValue() const { return m_Value; }

private:
    std::int32_t m_Value = 0;
};
