// Live objects by handle, with a small cache of the ones found last: drawing looks up the same
// few handles again and again. A handle is valid only while the table holds it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

namespace win::gdi {

template <class Object>
class HandleTable {
public:
    void Add(const void* handle, std::unique_ptr<Object> object) {
        Slot(handle) = Recent{};
        m_Objects[handle] = std::move(object);
    }
    Object* Find(const void* handle) {
        if (!handle) return nullptr;
        Recent& recent = Slot(handle);
        if (recent.handle == handle) return recent.object;
        auto it = m_Objects.find(handle);
        if (it == m_Objects.end()) return nullptr;
        recent = Recent{handle, it->second.get()};
        return recent.object;
    }
    // The object goes once the table no longer holds it.
    void Remove(const void* handle) {
        if (Slot(handle).handle == handle) Slot(handle) = Recent{};
        auto it = m_Objects.find(handle);
        if (it == m_Objects.end()) return;
        std::unique_ptr<Object> gone = std::move(it->second);
        m_Objects.erase(it);
    }

private:
    struct Recent {
        const void* handle = nullptr;
        Object* object = nullptr;
    };
    Recent& Slot(const void* handle) { return m_Recent[(reinterpret_cast<std::uintptr_t>(handle) >> 4) % m_Recent.size()]; }

    std::unordered_map<const void*, std::unique_ptr<Object>> m_Objects;
    std::array<Recent, 64> m_Recent{};
};

}  // namespace win::gdi
