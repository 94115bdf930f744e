/*
 * Holds the title's language in one shared state object and derives from it the code page, the
 * case maps and the about text. The setters store what the version block and the `Country` setting
 * give, VQSetupLanguage turns that into a language id and code page, and VQApplyLanguageTables
 * loads the matching case maps and weights. The order matters: setup puts maps and weights back to
 * their defaults, so the tables have to be applied after it. VQToUpper and VQToLower read the maps
 * on each call and so follow the latest change.
 */
#include "foundation/VQCLanguage.h"

#include <cstring>

#include "foundation/VQCCollateString.h"
#include "foundation/VQCVersionInfo.h"
#include "foundation/VQLocaleTables.h"
#include "platform/core/Window.h"

namespace {

// Ids are decimal Windows language identifiers. Only code pages 1250, 1251 and 1253 have case maps
// of their own in VQApplyLanguageTables; rows with another code page end up with the 1252 maps.
const VQLanguageRow kLanguages[] = {
    {"BP", "ptb", 1046, 1252}, {"DE", "dan", 1030, 1252}, {"FI", "fin", 1035, 1252},
    {"FR", "fra", 1036, 1252}, {"GE", "deu", 1031, 1252}, {"IT", "ita", 1040, 1252},
    {"JP", "jpn", 1041, 932},  {"TA", "tai", 1028, 950},  {"KO", "kor", 1042, 949},
    {"NO", "nor", 1044, 1252}, {"SP", "esp", 1034, 1252}, {"SW", "sve", 1053, 1252},
    {"UK", "eng", 2057, 1252}, {"US", "usa", 1033, 1252}, {"PG", "ptg", 2070, 1252},
    {"NL", "nld", 1043, 1252}, {"TK", "trk", 1055, 1254}, {"PO", "plk", 1045, 1250},
    {"CZ", "csy", 1029, 1250}, {"SL", "sky", 1051, 1250}, {"HU", "hun", 1038, 1250},
    {"RU", "rus", 1049, 1251}, {"GR", "ell", 1032, 1253}, {"SO", "sit", 1060, 1250},
};
constexpr int kLanguageCount = static_cast<int>(sizeof kLanguages / sizeof kLanguages[0]);

// The translation's language is kept apart from languageId so that a repeated setup starts from
// the version block's value again and not from an earlier `Country` override.
struct LanguageState {
    std::uint16_t languageId = 0;
    std::uint16_t codePage = 0;
    std::uint16_t translationLanguage = 0;
    std::uint16_t translationCodePage = 0;
    VQCStringObj productName;
    VQCStringObj fileVersion;
    VQCStringObj legalNotice;
    VQCStringObj country;
    VQCaseMaps maps = g_CaseMaps1252;
};

// Built on the first call, so a caller does not depend on the order in which static objects are
// initialised.
LanguageState& State() {
    static LanguageState state;
    return state;
}

// Folds ASCII letters only and leaves VQToLower alone, so a lookup gives the same answer whatever
// code page is current. A prefix is no match: "UK" against "UKX" compares 0 with 'x' and fails.
bool EqualNoCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
        if (x == 0) return true;
    }
}

}  // namespace

const VQLanguageRow* VQGetLanguageTable(int& count) {
    count = kLanguageCount;
    return kLanguages;
}

// Two full passes, so a two-letter match in a late row beats a three-letter match in an early one.
// "eng" matches no m_Code, then finds the "UK" row in the second pass.
const VQLanguageRow* VQFindLanguageRow(const char* text) {
    if (text == nullptr || *text == '\0') return nullptr;
    for (const VQLanguageRow& row : kLanguages) {
        if (EqualNoCase(row.m_Code, text)) return &row;
    }
    for (const VQLanguageRow& row : kLanguages) {
        if (EqualNoCase(row.m_Code3, text)) return &row;
    }
    return nullptr;
}

const VQLanguageRow* VQFindLanguageRowById(std::uint16_t languageId) {
    for (const VQLanguageRow& row : kLanguages) {
        if (row.m_LanguageId == languageId) return &row;
    }
    return nullptr;
}

void VQSetCountrySetting(const char* country) { State().country = country != nullptr ? country : ""; }
const VQCStringObj& VQGetCountrySetting() { return State().country; }

// Fills the current pair too, so the version block's code page stays in force when VQSetupLanguage
// finds no table row for the language.
void VQSetTranslation(std::uint16_t languageId, std::uint16_t codePage) {
    LanguageState& s = State();
    s.translationLanguage = languageId;
    s.translationCodePage = codePage;
    s.languageId = languageId;
    s.codePage = codePage;
}

void VQSetVersionStrings(const char* productName, const char* fileVersion, const char* legalNotice) {
    LanguageState& s = State();
    s.productName = productName != nullptr ? productName : "";
    s.fileVersion = fileVersion != nullptr ? fileVersion : "";
    s.legalNotice = legalNotice != nullptr ? legalNotice : "";
}

VQCStringObj VQGetProductName() { return State().productName; }
VQCStringObj VQGetFileVersion() { return State().fileVersion; }
VQCStringObj VQGetLegalNotice() { return State().legalNotice; }

// "4.5.1" gives "45" and "4" gives "4". The array starts zeroed, so the text is terminated however
// many characters are copied.
VQCStringObj VQGetVersionCode() {
    const VQCStringObj& version = State().fileVersion;
    char code[3] = {};
    int n = 0;
    if (version.GetLength() >= 1) code[n++] = version.GetText()[0];
    if (version.GetLength() >= 3) code[n++] = version.GetText()[2];
    return VQCStringObj(code);
}

// The override comes last so that it wins: translation 1033 with `Country` "RU" ends as language
// 1049, code page 1251. An unknown `Country` text leaves the translation's language in place.
void VQSetupLanguage() {
    LanguageState& s = State();
    s.languageId = s.translationLanguage;
    if (const VQLanguageRow* row = VQFindLanguageRowById(s.languageId)) s.codePage = row->m_CodePage;
    VQResetWeightTable();
    s.maps = g_CaseMaps1252;
    if (s.country.IsEmpty() == 0) {
        if (const VQLanguageRow* row = VQFindLanguageRow(s.country.GetText())) {
            s.languageId = row->m_LanguageId;
            s.codePage = row->m_CodePage;
        }
    }
}

// The object is created for its effect on the shared state, and this has to happen before
// VQSetupLanguage reads the translation.
void VQSetupLanguageFromVersionBlock() {
    VQCVersionInfo info;
    VQSetupLanguage();
}

void VQApplyLanguageTables() {
    LanguageState& s = State();
    switch (s.codePage) {
    case 1250: s.maps = g_CaseMaps1250; break;
    case 1251: s.maps = g_CaseMaps1251; break;
    case 1253: s.maps = g_CaseMaps1253; break;
    // 1254 keeps the 1252 maps: its letter pairs sit at the same byte values.
    default: s.maps = g_CaseMaps1252; break;
    }
    // Weights go by language and not by code page, because languages that share a code page can
    // sort differently.
    VQApplyLanguageWeights(s.languageId);
}

const char* VQGetLanguageCode() {
    const VQLanguageRow* row = VQFindLanguageRowById(State().languageId);
    return row != nullptr ? row->m_Code : nullptr;
}

std::uint16_t VQGetLanguageId() { return State().languageId; }
std::uint16_t GetLanguageId() { return State().languageId; }
std::uint16_t VQGetCodePage() { return State().codePage; }

// The maps cover 0x80-0xFF, hence the index shift by 0x80. A zero entry means the byte has no
// counterpart, and the byte itself is returned.
unsigned char VQToUpper(unsigned char ch) {
    if (ch >= 0x80) {
        const std::uint8_t mapped = State().maps.upper[ch - 0x80];
        return mapped != 0 ? mapped : ch;
    }
    return ch >= 'a' && ch <= 'z' ? static_cast<unsigned char>(ch - 32) : ch;
}

unsigned char VQToLower(unsigned char ch) {
    if (ch >= 0x80) {
        const std::uint8_t mapped = State().maps.lower[ch - 0x80];
        return mapped != 0 ? mapped : ch;
    }
    return ch >= 'A' && ch <= 'Z' ? static_cast<unsigned char>(ch + 32) : ch;
}

// A single "&" in a static control marks an access key, so it is doubled to be shown: "A&B"
// becomes "A", a new line, then "&&B".
VQCStringObj VQMakeAboutText() {
    const LanguageState& s = State();
    VQCString text = s.productName;
    text += "\nVersion  ";
    text += s.fileVersion;
    text += "\n(32 bit)\n\n";
    for (const char* p = s.legalNotice.GetText(); p != nullptr && *p != '\0'; ++p) {
        if (*p == '&') {
            text += "\n&&";
        } else {
            const char one[2] = {*p, '\0'};
            text += one;
        }
    }
    return VQCStringObj(text);
}

void SetAboutText(win::HWND dialog) {
    if (dialog == nullptr) return;
    win::SetWindowTextA(dialog, State().productName.GetText() != nullptr ? State().productName.GetText() : "");
    const VQCStringObj text = VQMakeAboutText();
    if (win::HWND item = win::GetDlgItem(dialog, 6001)) {
        win::SetWindowTextA(item, text.GetText() != nullptr ? text.GetText() : "");
    }
}

// The weight table lives outside LanguageState, so assigning a fresh state does not reach it and
// it is reset separately.
void VQResetLanguage() {
    LanguageState& s = State();
    s = LanguageState{};
    VQResetWeightTable();
}
