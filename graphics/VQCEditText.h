// The text model of an edit box: the text, the selection between an anchor and a caret
// offset, the caret moves, and replacing the selection (refused while the limit is set and
// the text would grow).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/VQCBase.h"
#include "foundation/VQCString.h"

class VQCEditText : public VQCBase {
public:
    VQCEditText();
    VQCEditText(const VQCEditText&) = delete;
    VQCEditText& operator=(const VQCEditText&) = delete;

    // Replaces the whole text; anchor and caret keep their offsets, cut to the new length.
    // 0 for a null text or when memory runs out (the text is then empty).
    std::int16_t SetText(const char* text);
    VQCStringObj GetText() const;
    const char* GetChars() const { return m_Text.get(); }
    std::int32_t GetLength() const { return m_Length; }
    // SetText, then the text.
    VQCStringObj Assign(const char* text);
    // The previous flag.
    std::int16_t SetLimit(std::int16_t flag);
    std::int16_t GetLimit() const { return m_Limit; }
    // Cut to 0 .. length and stored; the stored value.
    std::int32_t SetAnchor(std::int32_t n);
    std::int32_t SetCaret(std::int32_t n);
    std::int32_t GetAnchor() const { return m_Anchor; }
    std::int32_t GetCaret() const { return m_Caret; }
    std::int16_t IsSelectionEmpty() const { return m_Anchor == m_Caret ? 1 : 0; }
    // Replaces the selection by `text`; unless keepCaret, anchor and caret move after the
    // inserted text. 0 when nothing would change, when the limit refuses a longer text, or when
    // memory runs out (nothing changes then).
    std::int16_t Replace(const char* text, std::int16_t keepCaret);
    // 1 collapse to the selection start, 2 one past it, 3 left, 4 right, 5 home, 6 end; 7 to 10
    // the moves of 3 to 6 for the caret alone. 1 for a command other than 0.
    std::int16_t MoveCaret(std::int32_t command);

private:
    std::int32_t Clamp(std::int32_t n) const { return n < 0 ? 0 : (n > m_Length ? m_Length : n); }
    // Takes `text` of `length` characters as the new text.
    void Take(std::unique_ptr<char[]> text, std::int32_t length);

    std::int32_t m_Anchor = 0;
    std::int32_t m_Caret = 0;
    std::int32_t m_Length = 0;
    std::int32_t m_TextLength = 0;  // kept equal to m_Length
    std::unique_ptr<char[]> m_Text;
    std::int16_t m_Limit = 0;
};
