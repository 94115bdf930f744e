/*
 * Keeps the edited text in one heap buffer and replaces that buffer whole on each change. SetText
 * and Replace build the new buffer first and hand it to Take, which swaps it in and pulls anchor
 * and caret back into range. A failed allocation is reported by a 0 result instead of an
 * exception, and a null buffer reads as empty text.
 */
#include "graphics/VQCEditText.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Adds room for the terminator but leaves the characters unset; null when memory runs out.
std::unique_ptr<char[]> Allocate(std::size_t length) {
    return std::unique_ptr<char[]>(new (std::nothrow) char[length + 1]);
}

}  // namespace

VQCEditText::VQCEditText() : m_Text(Allocate(0)) {
    if (m_Text) m_Text[0] = '\0';
}

// The length must be stored before the clamping, because Clamp measures against m_Length.
void VQCEditText::Take(std::unique_ptr<char[]> text, std::int32_t length) {
    m_Text = std::move(text);
    m_Length = m_TextLength = m_Text ? length : 0;
    m_Anchor = Clamp(m_Anchor);
    m_Caret = Clamp(m_Caret);
}

std::int16_t VQCEditText::SetText(const char* text) {
    const std::size_t length = text != nullptr ? std::strlen(text) : 0;
    std::unique_ptr<char[]> copy;
    if (text != nullptr && length <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        copy = Allocate(length);
    // Reached for a null text, an oversized one or a failed copy. Even the one-byte buffer may
    // fail to allocate, hence the test before the terminator is written.
    if (!copy) {
        Take(Allocate(0), 0);
        if (m_Text) m_Text[0] = '\0';
        return 0;
    }
    std::memcpy(copy.get(), text, length + 1);
    Take(std::move(copy), static_cast<std::int32_t>(length));
    return 1;
}

VQCStringObj VQCEditText::GetText() const { return VQCStringObj(m_Text ? m_Text.get() : ""); }

VQCStringObj VQCEditText::Assign(const char* text) {
    SetText(text);
    return GetText();
}

std::int16_t VQCEditText::SetLimit(std::int16_t flag) {
    const std::int16_t previous = m_Limit;
    m_Limit = flag;
    return previous;
}

std::int32_t VQCEditText::SetAnchor(std::int32_t n) { return m_Anchor = Clamp(n); }

std::int32_t VQCEditText::SetCaret(std::int32_t n) { return m_Caret = Clamp(n); }

// With "hello world", anchor 11 and caret 6, inserting "you" gives start 6, selected 5 and length
// 11 - 5 + 3 = 9: "hello you", both offsets at 9. With keepCaret the anchor is cut to 9 and the
// caret stays at 6, leaving "you" selected.
std::int16_t VQCEditText::Replace(const char* text, std::int16_t keepCaret) {
    const std::int32_t start = std::min(m_Anchor, m_Caret);
    const std::int32_t selected = std::max(m_Anchor, m_Caret) - start;
    const std::size_t n = text != nullptr ? std::strlen(text) : 0;
    if (selected == 0 && n == 0) return 0;
    // The limit is a flag, not a maximum length: text no longer than the selection still goes in.
    if (m_Limit != 0 && n > static_cast<std::size_t>(selected)) return 0;
    const std::size_t length = static_cast<std::size_t>(m_Length) - static_cast<std::size_t>(selected) + n;
    if (length > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    std::unique_ptr<char[]> merged = Allocate(length);
    if (!merged) return 0;
    const char* old = m_Text ? m_Text.get() : "";
    std::memcpy(merged.get(), old, static_cast<std::size_t>(start));
    if (n > 0) std::memcpy(merged.get() + start, text, n);
    // The extra byte carries the terminator across. The old buffer is still alive here, so `text`
    // may point into it.
    std::memcpy(merged.get() + start + n, old + start + selected,
                static_cast<std::size_t>(m_Length - start - selected) + 1);
    Take(std::move(merged), static_cast<std::int32_t>(length));
    if (keepCaret == 0) m_Anchor = m_Caret = Clamp(static_cast<std::int32_t>(start + n));
    return 1;
}

// Commands 1 and 2 start from the lower end of the selection, 3 and 4 from the caret. With anchor
// 2, caret 4 and length 9, command 2 puts both at 3, while 8 moves only the caret to 5 and widens
// the selection.
std::int16_t VQCEditText::MoveCaret(std::int32_t command) {
    const std::int32_t low = std::min(m_Anchor, m_Caret);
    const std::int32_t left = std::max(m_Caret - 1, 0);
    const std::int32_t right = std::min(m_Caret + 1, m_Length);
    switch (command) {
    case 0: return 0;
    case 1: m_Anchor = m_Caret = low; break;
    case 2: m_Anchor = m_Caret = std::min(low + 1, m_Length); break;
    case 3: m_Anchor = m_Caret = left; break;
    case 4: m_Anchor = m_Caret = right; break;
    case 5: m_Anchor = m_Caret = 0; break;
    case 6: m_Anchor = m_Caret = m_Length; break;
    case 7: m_Caret = left; break;
    case 8: m_Caret = right; break;
    case 9: m_Caret = 0; break;
    case 10: m_Caret = m_Length; break;
    default: break;
    }
    return 1;
}
