// A nesting counter around the calls into a list plug-in's callbacks, and the scope that holds
// it for one call: the first entry and the last leave call the guard's hooks.
#pragma once

#include <cstdint>

class VQCCallbackGuard {
public:
    VQCCallbackGuard() = default;
    virtual ~VQCCallbackGuard() = default;
    VQCCallbackGuard(const VQCCallbackGuard&) = delete;
    VQCCallbackGuard& operator=(const VQCCallbackGuard&) = delete;

    void Enter() {
        if (++m_Count == 1) OnEnter();
    }
    void Leave() {
        if (--m_Count == 0) OnLeave();
    }
    std::int32_t GetCount() const { return m_Count; }

protected:
    virtual void OnEnter() {}
    virtual void OnLeave() {}

private:
    std::int32_t m_Count = 0;
};

class VQCCallbackScope {
public:
    explicit VQCCallbackScope(VQCCallbackGuard* guard) : m_Guard(guard) {
        if (m_Guard != nullptr) m_Guard->Enter();
    }
    ~VQCCallbackScope() {
        if (m_Guard != nullptr) m_Guard->Leave();
    }
    VQCCallbackScope(const VQCCallbackScope&) = delete;
    VQCCallbackScope& operator=(const VQCCallbackScope&) = delete;

private:
    VQCCallbackGuard* m_Guard;
};
