// The title's language: the language table, the language id and code page taken from the
// version block and the `Country` setting, the version strings, and the case maps for the
// bytes 0x80-0xFF. Set once at start-up, read everywhere afterwards.
#pragma once

#include <cstdint>

#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

// One row of the language table.
struct VQLanguageRow {
    const char* m_Code;       // two-letter code ("UK")
    const char* m_Code3;      // three-letter code ("eng")
    std::uint16_t m_LanguageId;
    std::uint16_t m_CodePage;
};

// The 24 rows, searched from the top.
const VQLanguageRow* VQGetLanguageTable(int& count);
// The first row whose two-letter code, or failing that three-letter code, equals `text`
// without regard to case; null when none does.
const VQLanguageRow* VQFindLanguageRow(const char* text);
// The first row with the language id; null when none has it.
const VQLanguageRow* VQFindLanguageRowById(std::uint16_t languageId);

// The `Country` setting of the INI file, stored by the start-up settings before the language
// is set up.
void VQSetCountrySetting(const char* country);
const VQCStringObj& VQGetCountrySetting();

// Values the version block gives (set by VQCVersionInfo).
void VQSetTranslation(std::uint16_t languageId, std::uint16_t codePage);
void VQSetVersionStrings(const char* productName, const char* fileVersion, const char* legalNotice);

VQCStringObj VQGetProductName();
VQCStringObj VQGetFileVersion();
VQCStringObj VQGetLegalNotice();
// The digits on both sides of the file version's first point: its first and third character;
// a character the version does not have is left out.
VQCStringObj VQGetVersionCode();

// Takes the translation's language, resets the weight table and case maps to their defaults
// and lets the `Country` setting override the language.
void VQSetupLanguage();
// Reads the executable's version block, then VQSetupLanguage: start-up's language step.
void VQSetupLanguageFromVersionBlock();
// The case maps for the current code page, then the weight table for the current language.
void VQApplyLanguageTables();

// The two-letter code of the current language, or null.
const char* VQGetLanguageCode();
std::uint16_t VQGetLanguageId();
std::uint16_t GetLanguageId();
std::uint16_t VQGetCodePage();

unsigned char VQToUpper(unsigned char ch);
unsigned char VQToLower(unsigned char ch);

// The about box's text: product name, version, the 32-bit note and the legal notice with each
// "&" starting a new line and doubled.
VQCStringObj VQMakeAboutText();
// Fills the about box (dialog 3011): the caption becomes the product name and the static text
// control 6001 receives the about text.
void SetAboutText(win::HWND dialog);

// Back to the state before start-up: no language, no code page, empty strings, default
// tables, no country. For tests, which set the language up several times.
void VQResetLanguage();
