// The {word parameter, long parameter} record handed to the engine and on to objects for
// timer and wave-out completion messages. Lives on the stack for one message.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

#include "foundation/VQCBase.h"

class VQCMessageRecord : public VQCBase {
public:
    VQCMessageRecord() = default;
    VQCMessageRecord(std::int16_t param, win::LPARAM lParam) : m_Param(param), m_LParam(lParam) {}

    std::int16_t m_Param = 0;   // low half of wParam
    win::LPARAM m_LParam = 0;  // pointer-sized: carries the wave header of a completion
};
