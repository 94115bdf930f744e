// Constant code-page and character tables, generated once by tools/locale/gen_locale_tables.py
// and checked in: byte-to-Unicode tables of the single-byte Windows code pages, their case maps
// for the bytes 0x80-0xFF, the lead-byte flags of the double-byte code pages and the Unicode case
// and composition tables of the first 512 code points.
#pragma once

#include <cstdint>

// Upper and lower map for the bytes 0x80-0xFF; an entry of 0 keeps the byte's case.
struct VQCaseMaps {
    std::uint8_t upper[128];
    std::uint8_t lower[128];
};

// A composed letter as its base letter and combining accent; {0, 0} when it is none.
struct VQUnicodePair {
    std::uint16_t base;
    std::uint16_t accent;
};

// Unicode code point of every byte (0 where the code page defines none).
extern const std::uint16_t g_CodePage1250ToUnicode[256];
extern const std::uint16_t g_CodePage1251ToUnicode[256];
extern const std::uint16_t g_CodePage1252ToUnicode[256];
extern const std::uint16_t g_CodePage1253ToUnicode[256];
extern const std::uint16_t g_CodePage1254ToUnicode[256];

// The letter pairs of each code page (1252 without Z caron, 1253 without a capital for the
// micro sign and final sigma). Code page 1254 uses the 1252 maps.
extern const VQCaseMaps g_CaseMaps1250;
extern const VQCaseMaps g_CaseMaps1251;
extern const VQCaseMaps g_CaseMaps1252;
extern const VQCaseMaps g_CaseMaps1253;

// 1 for the bytes that start a two-byte character.
extern const std::uint8_t g_LeadBytes932[256];
extern const std::uint8_t g_LeadBytes949[256];
extern const std::uint8_t g_LeadBytes950[256];

// Simple case mappings of U+0000-U+01FF (a code point maps to itself when it has none).
extern const std::uint16_t g_UnicodeUpper[512];
extern const std::uint16_t g_UnicodeLower[512];
// U+00C0-U+01F0, indexed by code point - 0xC0.
extern const VQUnicodePair g_UnicodeComposed[305];

// The byte-to-Unicode table of a single-byte code page, or null for any other code page.
const std::uint16_t* VQCodePageTable(int codePage);
// The byte of `codePage` that stands for `code`, or 0 when the code page has none.
std::uint8_t VQCodePageByte(int codePage, std::uint16_t code);
// The lead-byte flags of a double-byte code page, or null.
const std::uint8_t* VQLeadByteTable(int codePage);
