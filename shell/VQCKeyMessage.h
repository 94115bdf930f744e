// The keyboard record the main window procedure builds for key and character messages and
// hands to a page; it lives on the stack for one message.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

class VQCKeyMessage : public VQCBase {
public:
    VQCKeyMessage() = default;
    // Function-key number 0; the interim flag is the process-wide one (VQGetLastCharWasInterim).
    VQCKeyMessage(std::int32_t message, win::WPARAM key, win::LPARAM keyData);

    std::int16_t IsKeyDown() const { return m_KeyDown; }

    std::int16_t m_Key = 0;          // virtual-key or character code
    std::int32_t m_KeyData = 0;      // the message's lParam
    std::int32_t m_Message = 0;      // the message code
    std::int32_t m_FunctionKey = 0;  // 1 to 24 for F1 to F24 on a key-down
    std::int16_t m_KeyDown = 0;      // WM_KEYDOWN, WM_SYSKEYDOWN and the interim character
    std::int16_t m_PrevInterim = 0;  // the character message before this one was the interim one
};

// Whether the latest character message (WM_CHAR or the interim 0x10C) was the interim one.
std::int16_t VQGetLastCharWasInterim();
// Records a character message: call after its record was built.
void VQNoteCharMessage(std::int32_t message);
void VQResetKeyState();
