// Look-ups over the generated code-page tables.
#include "foundation/VQLocaleTables.h"

// The table has 256 entries indexed by the byte itself; callers must test for null before
// indexing.
const std::uint16_t* VQCodePageTable(int codePage) {
    switch (codePage) {
    case 1250: return g_CodePage1250ToUnicode;
    case 1251: return g_CodePage1251ToUnicode;
    case 1252: return g_CodePage1252ToUnicode;
    case 1253: return g_CodePage1253ToUnicode;
    case 1254: return g_CodePage1254ToUnicode;
    default: return nullptr;
    }
}

std::uint8_t VQCodePageByte(int codePage, std::uint16_t code) {
    const std::uint16_t* table = VQCodePageTable(codePage);
    // A table entry of 0 marks an undefined byte, so searching for code 0 could return one of
    // those.
    if (table == nullptr || code == 0) {
        return 0;
    }
    // Ascending search: if two bytes share a code point, the lower one is returned.
    for (int b = 1; b < 256; ++b) {
        if (table[b] == code) {
            return static_cast<std::uint8_t>(b);
        }
    }
    return 0;
}

const std::uint8_t* VQLeadByteTable(int codePage) {
    switch (codePage) {
    case 932: return g_LeadBytes932;
    case 949: return g_LeadBytes949;
    case 950: return g_LeadBytes950;
    default: return nullptr;
    }
}
