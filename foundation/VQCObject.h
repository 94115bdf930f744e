// Common object of actions and the engine's objects: hooks, timer ticks, idle time and
// messages, each with a harmless default.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCMessageRecord.h"

class VQCHook;

// The parameter a hook hands to its target: an object address or a plain number.
using VQHookParam = std::intptr_t;

class VQCObject : public VQCBase {
public:
    ~VQCObject() override = default;

    virtual void OnHookBefore(VQCHook* hook, VQHookParam param);
    virtual void OnHookAfter(VQCHook* hook, VQHookParam param);
    virtual std::int16_t Reserved(std::int32_t arg);
    virtual void OnTimer(const VQCMessageRecord& record);
    // Non-zero when the object wants more idle time.
    virtual std::int16_t OnIdle(std::int32_t count);
    virtual std::int16_t OnMessage(std::int32_t* value);
    virtual std::int16_t OnMessageInt(std::int32_t value);
};
