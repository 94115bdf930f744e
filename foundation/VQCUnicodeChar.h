// One 16-bit Unicode character with case conversion, composition with a combining accent,
// decomposition, a letter test and the script block it belongs to.
#pragma once

#include <cstdint>

class VQCUnicodeChar {
public:
    VQCUnicodeChar() = default;
    explicit VQCUnicodeChar(std::uint16_t code) : m_Code(code) {}

    std::uint16_t GetCode() const { return m_Code; }

    VQCUnicodeChar ToUpper() const;
    VQCUnicodeChar ToLower() const;
    // The composed letter of this base letter and a combining accent; this character when
    // there is none.
    VQCUnicodeChar Compose(std::uint16_t accent) const;
    // The base letter, with the accent in `accent`; this character and 0xFFFF when it is not a
    // composed letter.
    VQCUnicodeChar Decompose(std::uint16_t& accent) const;
    bool IsLetter() const;
    bool IsCombiningMark() const { return m_Code >= 0x300 && m_Code <= 0x341; }
    // A small number for the script block (0 for none known).
    int Script() const;

    bool operator==(const VQCUnicodeChar&) const = default;

private:
    std::uint16_t m_Code = 0;
};
