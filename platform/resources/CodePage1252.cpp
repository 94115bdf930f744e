/*
 * Converts text between code page 1252 and UTF-8 one character at a time, with the Unicode code
 * point as the midpoint. A single table covers 0x80-0x9F in both directions, and the other byte
 * values equal their code points. Encoding to UTF-8 has a result for every byte, while the way
 * back gives up at the first sequence it cannot decode or map. Nothing is kept between calls.
 */
#include "platform/resources/CodePage1252.h"

#include <cstdint>

namespace win {
namespace {

// 0x80-0x9F; 0 marks the bytes the code page does not define.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Three bytes are enough here, because the largest code point the table yields is 0x2122. For
// example 0x20AC becomes E2 82 AC. A value above 0xFFFF would need a fourth byte.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 sequence at `i`; advances `i`. Nothing for a malformed sequence.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    // Smallest value that needs this sequence length. It rejects overlong forms: C0 80 decodes to
    // 0, which is below 0x80.
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1; c = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2; c = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3; c = b0 & 0x07; min = 0x10000;
    } else {
        return std::nullopt;
    }
    // A sequence cut off by the end of the text is refused before any byte past the end is read.
    if (s.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    // `i` moves only on success, so a caller has to stop on failure or it would decode the same
    // byte again.
    i += extra + 1;
    return c;
}

}  // namespace

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t u = kHigh[byte - 0x80];
        return u ? u : byte;
    }
    return byte;
}

std::optional<unsigned char> UnicodeToCp1252(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<unsigned char>(ch);
    for (int k = 0; k < 32; ++k) {
        if (kHigh[k] != 0 && kHigh[k] == ch) return static_cast<unsigned char>(0x80 + k);
    }
    // Mirrors the fallback in Cp1252ToUnicode: 0x81 has no table entry and maps to itself, but
    // U+0080 yields nothing because byte 0x80 already stands for 0x20AC.
    if (ch >= 0x80 && ch < 0xA0 && kHigh[ch - 0x80] == 0) return static_cast<unsigned char>(ch);
    return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::optional<std::string> Utf8ToCp1252(std::string_view text, std::size_t* badOffset) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Saved before decoding, since a valid character outside the code page has already moved
        // `i` past itself when the failure is noticed.
        const std::size_t at = i;
        const auto c = DecodeUtf8(text, i);
        const auto b = c ? UnicodeToCp1252(*c) : std::nullopt;
        if (!b) {
            if (badOffset) *badOffset = at;
            return std::nullopt;
        }
        out += static_cast<char>(*b);
    }
    return out;
}

}  // namespace win
