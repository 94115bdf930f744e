/*
 * Turns a raw keyboard message into a record and remembers whether the last character message was
 * interim. The constructor copies that flag before VQNoteCharMessage updates it; the reverse order
 * would make a record describe itself.
 */
#include "shell/VQCKeyMessage.h"

#include "platform/core/Messages.h"

namespace {

std::int16_t g_LastCharWasInterim = 0;

}  // namespace

VQCKeyMessage::VQCKeyMessage(std::int32_t message, win::WPARAM key, win::LPARAM keyData)
    : m_Key(static_cast<std::int16_t>(key)),
      m_KeyData(static_cast<std::int32_t>(keyData)),
      m_Message(message),
      m_PrevInterim(g_LastCharWasInterim) {
    const auto msg = static_cast<win::UINT>(message);
    m_KeyDown = (msg == win::WM_KEYDOWN || msg == win::WM_SYSKEYDOWN || msg == win::WM_INTERIM) ? 1 : 0;
}

std::int16_t VQGetLastCharWasInterim() { return g_LastCharWasInterim; }

void VQNoteCharMessage(std::int32_t message) {
    const auto msg = static_cast<win::UINT>(message);
    // Other messages leave the flag alone, so a WM_KEYUP between two characters does not clear it.
    if (msg == win::WM_CHAR || msg == win::WM_INTERIM) g_LastCharWasInterim = msg == win::WM_INTERIM ? 1 : 0;
}

void VQResetKeyState() { g_LastCharWasInterim = 0; }
