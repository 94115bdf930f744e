/*
 * Answers questions about one 16-bit code by table lookup and range tests, without changing the
 * object. Case conversion uses tables below 512 and a fixed distance of 32 for Greek and Cyrillic.
 * Compose and Decompose share g_UnicodeComposed, whose index is the composed code minus 0xC0:
 * Decompose indexes it directly, while Compose has to search it.
 */
#include "foundation/VQCUnicodeChar.h"

#include "foundation/VQLocaleTables.h"

namespace {
constexpr std::uint16_t kFirstComposed = 0xC0;
// The composition table is read for this whole range, so it needs 0x1F0 - 0xC0 + 1 = 305 entries.
constexpr std::uint16_t kLastComposed = 0x1F0;
}  // namespace

VQCUnicodeChar VQCUnicodeChar::ToUpper() const {
    const std::uint16_t c = m_Code;
    if (c < 512) return VQCUnicodeChar(g_UnicodeUpper[c]);
    // Final sigma needs its own case, since 0x3C2 - 32 is 0x3A2, which is no letter. It shares the
    // capital 0x3A3 with the ordinary sigma, so lowering that again gives 0x3C3.
    if (c == 0x3C2) return VQCUnicodeChar(0x3A3);
    if ((c >= 0x3B1 && c <= 0x3C9) || (c >= 0x430 && c <= 0x44F)) return VQCUnicodeChar(static_cast<std::uint16_t>(c - 32));
    return *this;
}

VQCUnicodeChar VQCUnicodeChar::ToLower() const {
    const std::uint16_t c = m_Code;
    if (c < 512) return VQCUnicodeChar(g_UnicodeLower[c]);
    // The gap at 0x3A2 is left out, as adding 32 would turn it into final sigma.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return VQCUnicodeChar(static_cast<std::uint16_t>(c + 32));
    }
    return *this;
}

VQCUnicodeChar VQCUnicodeChar::Compose(std::uint16_t accent) const {
    if (accent < 0x300 || accent > 0x341) return *this;
    for (std::uint16_t i = 0; i <= kLastComposed - kFirstComposed; ++i) {
        const VQUnicodePair& pair = g_UnicodeComposed[i];
        // The position gives the code: a match at index 0x29 yields 0xC0 + 0x29 = 0xE9.
        if (pair.base == m_Code && pair.accent == accent) return VQCUnicodeChar(static_cast<std::uint16_t>(kFirstComposed + i));
    }
    return *this;
}

VQCUnicodeChar VQCUnicodeChar::Decompose(std::uint16_t& accent) const {
    if (m_Code >= kFirstComposed && m_Code <= kLastComposed) {
        const VQUnicodePair& pair = g_UnicodeComposed[m_Code - kFirstComposed];
        // A zero base marks a code in the range that has no decomposition.
        if (pair.base != 0) {
            accent = pair.accent;
            return VQCUnicodeChar(pair.base);
        }
    }
    accent = 0xFFFF;
    return *this;
}

bool VQCUnicodeChar::IsLetter() const {
    const std::uint16_t c = m_Code;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The multiplication sign 0xD7 and division sign 0xF7 lie among the accented letters. Greek
    // and Cyrillic codes are beyond the range and give false, although the case methods convert
    // them.
    return c >= kFirstComposed && c <= kLastComposed && c != 0xD7 && c != 0xF7;
}

int VQCUnicodeChar::Script() const {
    const std::uint16_t c = m_Code;
    // The ranges tested here do not overlap, so their order does not affect the result; a code
    // between them falls through to 0.
    if (c <= 0x36F || (c >= 0x2000 && c <= 0x218F) || (c >= 0x2460 && c <= 0x24FF)) return 1;
    if (c >= 0x370 && c <= 0x3FF) return 2;
    if (c >= 0x400 && c <= 0x4FF) return 3;
    if (c >= 0x500 && c <= 0x58F) return 4;
    if (c >= 0x590 && c <= 0x5FF) return 5;
    if ((c >= 0x600 && c <= 0x6FF) || (c >= 0xFE70 && c <= 0xFEFE)) return 6;
    if (c >= 0x900 && c <= 0x97F) return 7;
    if (c >= 0x980 && c <= 0x9FF) return 8;
    if (c >= 0xA00 && c <= 0xD7F) {
        // Halves of 0x80 code points from U+0A00: 9 to 15, the second half of U+0D00 none.
        const int half = (c - 0xA00) / 0x80;
        // For example, U+0B85 lies 0x185 above U+0A00, which is half 3, giving 12.
        return half <= 6 ? 9 + half : 0;
    }
    if (c >= 0xE00 && c <= 0xE7F) return 16;
    if (c >= 0xE80 && c <= 0xEFF) return 17;
    if (c >= 0x1000 && c <= 0x105F) return 18;
    if (c >= 0x10A0 && c <= 0x10FF) return 19;
    if (c >= 0x3040 && c <= 0x309F) return 20;
    if (c >= 0x30A0 && c <= 0x30FF) return 21;
    if (c >= 0x3100 && c <= 0x312F) return 22;
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0x3190 && c <= 0x32FF) || (c >= 0x3300 && c <= 0x33FF)) return 23;
    if ((c >= 0x3130 && c <= 0x318F) || (c >= 0x3400 && c <= 0x3CFF)) return 24;
    if (c >= 0x4000 && c <= 0x8BFF) return 25;
    return 0;
}
