// Objects shared by value through counting handles. Objects on the stack or static are
// never counted or deleted: a handle to a shareable one holds a heap clone instead, and only
// such owned objects are deleted when their last handle lets them go.
#pragma once

#include <cstdint>

class VQCHandle;

class VQCRefCounted {
public:
    VQCRefCounted() = default;
    VQCRefCounted(const VQCRefCounted& other) : m_Shareable(1), m_Owned(other.m_Owned), m_RefCount(0) {}
    VQCRefCounted& operator=(const VQCRefCounted&) { return *this; }
    virtual ~VQCRefCounted() = default;

    // Typed-cast queries: a derived family answers itself to the one that names it.
    virtual VQCRefCounted* QueryUnused() { return nullptr; }
    virtual VQCRefCounted* QuerySortPart() { return nullptr; }
    virtual VQCRefCounted* QuerySortFunction() { return nullptr; }
    virtual VQCRefCounted* QueryCharSet() { return nullptr; }
    // A new heap copy (derived classes mark it owned); none in the base.
    virtual VQCRefCounted* Clone() const { return nullptr; }

    std::int32_t AddRef() { return ++m_RefCount; }
    std::int32_t Release() { return --m_RefCount; }
    // Owned objects: releases and tells whether the count reached 0. Others: false, uncounted.
    bool ReleaseAndTest();
    void SetOwned(std::int16_t flag) { m_Owned = flag; }
    void SetShareable(std::int16_t flag) { m_Shareable = flag; }
    std::int16_t IsShareable() const { return m_Shareable; }
    std::int16_t IsOwned() const { return m_Owned; }
    std::int32_t GetRefCount() const { return m_RefCount; }

    void MakeHandle(VQCHandle& out);

private:
    std::int16_t m_Shareable = 1;
    std::int16_t m_Owned = 0;
    std::int32_t m_RefCount = 0;
};

class VQCHandle {
public:
    VQCHandle() = default;
    explicit VQCHandle(VQCRefCounted* object);
    VQCHandle(const VQCHandle& other);
    VQCHandle& operator=(const VQCHandle& other);
    ~VQCHandle();

    VQCRefCounted* Get() const { return m_Object; }
    bool operator==(const VQCHandle& other) const { return m_Object == other.m_Object; }
    bool operator!=(const VQCHandle& other) const { return m_Object != other.m_Object; }

private:
    friend class VQCRefCounted;
    void Drop();
    VQCRefCounted* m_Object = nullptr;
};
