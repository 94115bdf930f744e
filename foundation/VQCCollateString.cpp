/*
 * Compares two texts by rewriting each into a working copy and walking both copies byte by byte
 * against a table of 256 sort weights. Normalise rebuilds the copy from the text with steps chosen
 * by language (folding accents, lowering case, expanding ligatures, dropping or replacing
 * punctuation), and WeightedCompare then returns 0 or a signed 1-based position in the copies, not
 * in the original texts. The weight table is one shared, mutable object: it gets the default
 * weights at start-up, and VQApplyLanguageWeights edits it in place. German runs the walk twice,
 * with digits counting only in the second pass.
 */
#include "foundation/VQCCollateString.h"

#include <array>
#include <cstring>

#include "foundation/VQCLanguage.h"
#include "foundation/VQLocaleTables.h"

namespace {

using FoldList = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

// A function-local static, so it exists as soon as an initialiser calls this, whatever the order
// of start-up. It holds zeros until VQResetWeightTable fills it.
std::array<std::uint8_t, 256>& Weights() {
    static std::array<std::uint8_t, 256> table{};
    return table;
}

void SetRange(std::array<std::uint8_t, 256>& t, int first, int last, std::uint8_t weight) {
    for (int b = first; b <= last; ++b) t[static_cast<std::size_t>(b)] = weight;
}

// Letters are spaced four apart (A 4, B 8, Z 104), both cases alike, which leaves three free
// weights after each letter for the language changes. Digits, spaces and punctuation stay at 0;
// WeightedCompare orders two such bytes by their values.
void FillDefaultWeights(std::array<std::uint8_t, 256>& t) {
    t.fill(0);
    for (int i = 0; i < 26; ++i) {
        t[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(4 * (i + 1));
        t[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(4 * (i + 1));
    }
    const std::uint8_t a = 4, c = 12, e = 20, i = 36, n = 56, o = 60, u = 84, y = 100;
    SetRange(t, 0xC0, 0xC5, a);
    SetRange(t, 0xE0, 0xE5, a);
    t[0xC7] = t[0xE7] = c;
    SetRange(t, 0xC8, 0xCB, e);
    SetRange(t, 0xE8, 0xEB, e);
    SetRange(t, 0xCC, 0xCF, i);
    SetRange(t, 0xEC, 0xEF, i);
    t[0xD1] = t[0xF1] = n;
    SetRange(t, 0xD2, 0xD6, o);
    SetRange(t, 0xF2, 0xF6, o);
    t[0xD8] = t[0xF8] = o;
    SetRange(t, 0xD9, 0xDC, u);
    SetRange(t, 0xF9, 0xFC, u);
    t[0xDD] = t[0xFD] = t[0xFF] = y;
    // These fall into the gaps: 0xC6 and 0xE6 between A (4) and B (8), 0x8C and 0x9C between O
    // (60) and P (64), 0xDF between S (76) and T (80).
    t[0xC6] = t[0xE6] = 6;
    t[0x8C] = t[0x9C] = 62;
    t[0xDF] = 77;
}

// A weight change: a letter by its Unicode code point (placed at its byte in the language's
// code page), or a byte of its own when `byte` is set.
struct WeightChange {
    std::uint16_t code;
    std::uint8_t weight;
    bool byte = false;
};

// A weight inside a gap makes a separate letter: 0x10C gets 14, between C (12) and D (16). A
// weight above 104 sorts after Z.
const WeightChange k1029[] = {
    {0xC1, 6}, {0xE1, 6}, {0x10C, 14}, {0x10D, 14}, {0x10E, 18}, {0x10F, 18}, {0xC9, 21}, {0xE9, 21},
    {0x11A, 22}, {0x11B, 22}, {0xCD, 38}, {0xED, 38}, {0x147, 58}, {0x148, 58}, {0xD3, 62}, {0xF3, 62},
    {0x158, 74}, {0x159, 74}, {0x160, 78}, {0x161, 78}, {0x164, 82}, {0x165, 82}, {0xDA, 86}, {0xFA, 86},
    {0x16E, 86}, {0x16F, 86}, {0xDD, 102}, {0xFD, 102}, {0x17D, 112}, {0x17E, 112}, {0x17B, 112},
    {0x17C, 112},
};
const WeightChange k1030[] = {
    {0xDC, 100}, {0xFC, 100}, {0xDF, 76}, {0xC6, 110}, {0xE6, 112}, {0xD8, 114}, {0xF8, 116},
    {0xC5, 118}, {0xE5, 120},
};
const WeightChange k1034[] = {{0xD1, 58}, {0xF1, 58}, {0xBF, 106}};
const WeightChange k1035[] = {{' ', 2}, {0x9A, 76, true}, {0x96, 110, true}, {0x97, 112, true}};
const WeightChange k1040[] = {{' ', 2}};
const WeightChange k1044[] = {
    {0xC6, 132}, {0xE6, 132}, {0xC4, 136}, {0xE4, 136}, {0xD8, 140}, {0xF8, 140}, {0xD6, 144},
    {0xF6, 144}, {0xC5, 148}, {0xE5, 148}, {0xDC, 103}, {0xFC, 101}, {0xFF, 102}, {0x9F, 102, true},
    {0xDF, 76},
};
const WeightChange k1045[] = {
    {0x104, 6}, {0x105, 6}, {0x106, 14}, {0x107, 14}, {0x118, 22}, {0x119, 22}, {0x141, 50}, {0x142, 50},
    {0x143, 58}, {0x144, 58}, {0xD3, 62}, {0xF3, 62}, {0x15A, 78}, {0x15B, 78}, {0x179, 108}, {0x17A, 108},
    {0x17B, 112}, {0x17C, 112},
};
const WeightChange k1046[] = {{' ', 2}, {'-', 2}, {0x96, 2, true}, {0x97, 2, true}, {'.', 3}};
// W gets 88, the weight of V, so the two sort together and differ only as a last tie-break. The
// weights from 128 to 136 put their letters after Z (104).
const WeightChange k1053[] = {
    {'W', 88}, {'w', 88}, {0xC5, 128}, {0xE5, 128}, {0xC4, 130}, {0xE4, 130}, {0xC6, 130}, {0xE6, 130},
    {0xD6, 136}, {0xF6, 136}, {0xD8, 136}, {0xF8, 136}, {0xDC, 100}, {0xFC, 100}, {0xDF, 76},
};
const WeightChange k1055[] = {
    {' ', 2}, {'-', 2}, {0x96, 2, true}, {0x97, 2, true}, {'.', 3}, {0xC7, 14}, {0xE7, 14}, {0x11E, 30},
    {0x11F, 30}, {0x130, 38}, {0x131, 38}, {0xD6, 62}, {0xF6, 62}, {0x15E, 78}, {0x15F, 78}, {0xDC, 86},
    {0xFC, 86},
};
const WeightChange k1060[] = {{0x10C, 14}, {0x10D, 14}, {0x160, 78}, {0x161, 78}, {0x17D, 106}, {0x17E, 106}};

template <std::size_t N>
void ApplyChanges(std::array<std::uint8_t, 256>& t, const WeightChange (&changes)[N], int codePage) {
    // With code page 1250, code 0x10D lands on byte 0xE8, replacing the weight that the default
    // table gave 0xE8 as an accented e. ASCII codes and entries marked `byte` are used as they
    // are.
    for (const WeightChange& c : changes) {
        std::uint8_t b = 0;
        if (c.byte || c.code < 0x80) {
            b = static_cast<std::uint8_t>(c.code);
        } else {
            b = VQCodePageByte(codePage, c.code);
        }
        if (b != 0) t[b] = c.weight;
    }
}

// Replaces the whole table instead of changing a few entries. The bands run digits 1 to 10,
// punctuation 12 to 45, Greek 50 to 96, Latin 104 to 204, so Greek words sort before Latin ones.
// Digits have weights here, unlike in the default table.
void FillGreekWeights(std::array<std::uint8_t, 256>& t) {
    t.fill(0);
    for (int d = 0; d < 10; ++d) t[static_cast<std::size_t>('0' + d)] = static_cast<std::uint8_t>(d + 1);
    for (int i = 0; i < 26; ++i) {
        t[static_cast<std::size_t>('A' + i)] = static_cast<std::uint8_t>(104 + 4 * i);
        t[static_cast<std::size_t>('a' + i)] = static_cast<std::uint8_t>(104 + 4 * i);
    }
    // alpha (0xE1) to omega (0xF9); final sigma (0xF2) weighs as sigma.
    int letter = 0;
    // Steps of two over 24 letters: alpha 50, omega 96. Skipping 0xF2 without advancing `letter`
    // gives sigma (0xF3) index 17 and so 84, the value set for 0xF2 below.
    for (int b = 0xE1; b <= 0xF9; ++b) {
        if (b == 0xF2) continue;
        t[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(50 + 2 * letter++);
    }
    t[0xF2] = 84;
    t[0xDC] = 50;                      // alpha tonos
    t[0xDD] = 58;                      // epsilon tonos
    t[0xDE] = 62;                      // eta tonos
    t[0xDF] = t[0xFA] = t[0xC0] = 66;  // iota tonos, dialytika, both
    t[0xFC] = 78;                      // omicron tonos
    t[0xFD] = t[0xFB] = t[0xE0] = 88;  // upsilon tonos, dialytika, both
    t[0xFE] = 96;                      // omega tonos
    // Capitals weigh as their lower-case forms.
    for (int b = 0x80; b < 0x100; ++b) {
        // Must run after the lower-case and accented weights are set, since it copies them:
        // capital alpha 0xC1 takes the 50 of 0xE1. A 0 in the case map means no lower-case form,
        // and the weight stays.
        const std::uint8_t lower = g_CaseMaps1253.lower[b - 0x80];
        if (lower != 0) t[static_cast<std::size_t>(b)] = t[lower];
    }
    const struct {
        unsigned char ch;
        std::uint8_t weight;
    } punctuation[] = {
        {' ', 12}, {'-', 13}, {',', 14}, {'.', 15}, {'!', 16}, {';', 17}, {':', 18}, {'{', 19}, {'}', 20},
        {'[', 21}, {']', 22}, {'(', 23}, {0xAB, 23}, {')', 24}, {0xBB, 24}, {'\'', 27}, {'`', 27},
        {'+', 28}, {'=', 29}, {'/', 30}, {'\\', 31}, {'|', 32}, {'~', 33}, {'<', 34}, {'>', 35},
        {'&', 36}, {'*', 37}, {'%', 38}, {'#', 39}, {'$', 40}, {'@', 41}, {'"', 42}, {'^', 43},
        {'_', 44}, {'?', 45},
    };
    for (const auto& p : punctuation) t[p.ch] = p.weight;
}

// ---- fold lists ----

void AddRange(FoldList& list, int first, int last, char to) {
    for (int b = first; b <= last; ++b) list.emplace_back(static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(to));
}

// Reads bytes as code page 1252 and keeps the case, so capitals fold to capitals. The sources are
// above 0x7F and the targets are ASCII letters, so no pair feeds a later one. 0xDF and 0xE6 are
// left out because Expand turns them into two letters.
FoldList DefaultFold() {
    FoldList l;
    AddRange(l, 0xC0, 0xC5, 'A');
    AddRange(l, 0xC7, 0xC7, 'C');
    AddRange(l, 0xC8, 0xCB, 'E');
    AddRange(l, 0xCC, 0xCF, 'I');
    AddRange(l, 0xD1, 0xD1, 'N');
    AddRange(l, 0xD2, 0xD6, 'O');
    AddRange(l, 0xD9, 0xDC, 'U');
    AddRange(l, 0xE0, 0xE5, 'a');
    AddRange(l, 0xE7, 0xE7, 'c');
    AddRange(l, 0xE8, 0xEB, 'e');
    AddRange(l, 0xEC, 0xEF, 'i');
    AddRange(l, 0xF1, 0xF1, 'n');
    AddRange(l, 0xF2, 0xF6, 'o');
    AddRange(l, 0xF9, 0xFC, 'u');
    AddRange(l, 0xFF, 0xFF, 'y');
    return l;
}

FoldList Without(FoldList list, std::initializer_list<int> bytes) {
    std::erase_if(list, [&](const auto& pair) {
        for (int b : bytes) {
            if (pair.first == b) return true;
        }
        return false;
    });
    return list;
}

FoldList With(FoldList list, std::initializer_list<std::pair<int, char>> extra) {
    for (const auto& [from, to] : extra) {
        list.emplace_back(static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to));
    }
    return list;
}

// Built from an empty list because the positions differ in code page 1250: DefaultFold would turn
// 0xC8, there a C with caron, into E.
FoldList Fold1029() {
    FoldList l;
    for (int b : {0xC1, 0xC2, 0xC4}) l.emplace_back(b, 'A');
    l.emplace_back(0xC7, 'C');
    for (int b : {0xC9, 0xCB}) l.emplace_back(b, 'E');
    for (int b : {0xCD, 0xCE}) l.emplace_back(b, 'I');
    for (int b : {0xD3, 0xD4, 0xD6}) l.emplace_back(b, 'O');
    for (int b : {0xDA, 0xDC}) l.emplace_back(b, 'U');
    for (int b : {0xE1, 0xE2, 0xE4}) l.emplace_back(b, 'a');
    l.emplace_back(0xE7, 'c');
    for (int b : {0xE9, 0xEB}) l.emplace_back(b, 'e');
    for (int b : {0xED, 0xEE}) l.emplace_back(b, 'i');
    for (int b : {0xF3, 0xF4, 0xF6}) l.emplace_back(b, 'o');
    for (int b : {0xFA, 0xFC}) l.emplace_back(b, 'u');
    return l;
}

// A byte taken out of the list stays a letter of its own, so its weight decides. For 1034, 0xF1
// stays and, once that language's weights are applied, weighs 58, after n (56) and before o (60);
// the default list would make it a plain n.
FoldList FoldFor(std::uint16_t language) {
    switch (language) {
    case 1034:
        return Without(DefaultFold(), {0xD1, 0xF1});
    case 1035:
    case 1053:
        return With(Without(DefaultFold(), {0xC4, 0xC5, 0xD6, 0xE4, 0xE5, 0xF6}),
                    {{0xD0, 'D'}, {0xF0, 'd'}, {0xD8, 'O'}, {0xF8, 'o'}, {0x8A, 'S'}, {0x9A, 's'},
                     {0xDD, 'Y'}, {0xFD, 'y'}, {0x9F, 'Y'}});
    case 1044:
        return Without(DefaultFold(), {0xC2, 0xC4, 0xD6, 0xDC, 0xE4, 0xE5, 0xF6, 0xFC, 0xFF});
    case 1030:
        return Without(DefaultFold(), {0xC3, 0xC5, 0xD5, 0xE3, 0xE5, 0xF5});
    case 1029:
        return Fold1029();
    case 1045:
        return Without(Fold1029(), {0xD3, 0xF3});
    case 1055:
        return With(Without(DefaultFold(), {0xC7, 0xD6, 0xDC, 0xE7, 0xF6, 0xFC}),
                    {{0x8A, 'S'}, {0x9A, 's'}, {0xD8, 'O'}, {0xF8, 'o'}, {0x9F, 'Y'}});
    case 1060: {
        FoldList l = Without(DefaultFold(), {0xC8, 0xE8});
        // Changed in place because Fold applies pairs in list order: a second pair for 0xC0 added
        // at the end would find the byte already turned into A.
        for (auto& pair : l) {
            if (pair.first == 0xC0) pair.second = 'R';
        }
        return With(l, {{0x8C, 'S'}, {0x8D, 'T'}, {0x8F, 'Z'}, {0x9C, 's'}, {0x9D, 't'}, {0x9F, 'z'},
                        {0xA0, 'L'}, {0xA5, 'A'}, {0xAA, 'S'}, {0xAF, 'Z'}, {0xB3, 'l'}, {0xB9, 'a'},
                        {0xBA, 's'}, {0xBC, 'L'}, {0xBE, 'l'}, {0xBF, 'z'}});
    }
    default:
        return DefaultFold();
    }
}

// Returns a reference to the shared list, so a call for another language rewrites what an earlier
// caller still holds. The key 0xFFFF marks that nothing has been built yet.
const FoldList& CachedFold(std::uint16_t language) {
    // Built on first use for the language in force; the language does not change after start-up
    // except in tests, so the cache is keyed by it.
    static std::uint16_t cachedLanguage = 0xFFFF;
    static FoldList cached;
    if (cachedLanguage != language) {
        cached = FoldFor(language);
        cachedLanguage = language;
    }
    return cached;
}

constexpr std::uint8_t kSharpS = 0xDF;
constexpr std::uint8_t kOeLigature = 0x9C;
constexpr std::uint8_t kAeLigature = 0xE6;

// The shared walk of the weighted comparison. `german`: equal weights with different bytes
// decide at once and only the length decides at the end.
int WeightedCompare(const std::vector<std::uint8_t>& p, const std::vector<std::uint8_t>& q, int limit,
                    bool german) {
    // `p` drives the loop and `q` is read alongside it. The sign tells which text sorts first, and
    // `n` is the 1-based position in the normalised bytes, which `limit` counts too.
    const auto& w = Weights();
    int remembered = 0;
    std::size_t i = 0;
    int compared = 0;
    for (; i < p.size() && (limit < 0 || compared < limit); ++i, ++compared) {
        const int n = static_cast<int>(i) + 1;
        const std::uint8_t x = p[i];
        // Past the end of `q` a 0 byte stands in. With default weights "ab" against "a" reaches
        // position 2, finds 8 against 0 and returns 2.
        const std::uint8_t y = i < q.size() ? q[i] : 0;
        const std::uint8_t wx = w[x];
        const std::uint8_t wy = w[y];
        if (wx < wy) return -n;
        if (wx > wy) return n;
        // Bytes without weight have nothing else to order them, so their values decide at once:
        // with default weights '1' (49) against '2' (50) returns -n.
        if (wx == 0 || german) {
            if (x < y) return -n;
            if (x > y) return n;
        } else if (x != y && remembered == 0) {
            // Only the first such difference is kept, and it counts only if the rest ties. With
            // default weights 'y' (121) and 0xFD (253) both weigh 100, so this stores -132, and
            // equal tails then give a negative result whose size is one past the last compared
            // byte.
            remembered = x - y;
        }
    }
    const int n = static_cast<int>(i) + 1;
    // A limit that ran out leaves the compared prefix to decide.
    const bool limited = i < p.size();
    // `p` ended first and so sorts first: "a" against "ab" leaves the loop with i = 1 and returns
    // -2.
    if (!limited && i < q.size()) return -n;
    if (german) return 0;
    if (remembered > 0) return n;
    if (remembered < 0) return -n;
    return 0;
}

}  // namespace

// ---- weight table ----

std::uint8_t VQGetCharWeight(unsigned char ch) { return Weights()[ch]; }

// Also the way back from a language's weights: the whole table is refilled, so earlier changes
// vanish.
void VQResetWeightTable() { FillDefaultWeights(Weights()); }

// Edits the table as it stands, so changes for two languages pile up unless VQResetWeightTable
// runs in between; 1032 alone clears it first. A language without a case here changes nothing, and
// one without a row is read as code page 1252.
void VQApplyLanguageWeights(std::uint16_t language) {
    auto& t = Weights();
    const VQLanguageRow* row = VQFindLanguageRowById(language);
    const int codePage = row != nullptr ? row->m_CodePage : 1252;
    switch (language) {
    case 1029: ApplyChanges(t, k1029, codePage); break;
    case 1030: ApplyChanges(t, k1030, codePage); break;
    case 1032: FillGreekWeights(t); break;
    case 1034: ApplyChanges(t, k1034, codePage); break;
    case 1035:
        ApplyChanges(t, k1035, codePage);
        ApplyChanges(t, k1053, codePage);
        break;
    case 1040: ApplyChanges(t, k1040, codePage); break;
    case 1044: ApplyChanges(t, k1044, codePage); break;
    case 1045: ApplyChanges(t, k1045, codePage); break;
    case 1046: ApplyChanges(t, k1046, codePage); break;
    case 1053: ApplyChanges(t, k1053, codePage); break;
    case 1055: ApplyChanges(t, k1055, codePage); break;
    case 1060: ApplyChanges(t, k1060, codePage); break;
    default: break;
    }
}

namespace {
// The weight table starts as the default before anything compares.
const bool g_WeightsReady = (VQResetWeightTable(), true);
}  // namespace

// ---- VQCCollateString ----

VQCCollateString::VQCCollateString(const char* text) : VQCStringObj(text != nullptr ? text : "") {
    ResetWork();
}

// Normalise and NormaliseGerman both start here, so repeated comparisons begin from the original
// text and never from an already folded copy. A null text leaves the copy empty.
void VQCCollateString::ResetWork() {
    const std::int32_t length = GetLength();
    // Every expansion turns one byte into two, so twice the text always holds the result.
    m_WorkSize = 2 * length + 10;
    m_Work.clear();
    m_Work.reserve(static_cast<std::size_t>(m_WorkSize));
    const char* text = GetText();
    if (text != nullptr) m_Work.assign(text, text + length);
}

void VQCCollateString::Fold(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& pairs) {
    for (const auto& [from, to] : pairs) {
        for (std::uint8_t& b : m_Work) {
            if (b == from) b = to;
        }
    }
}

void VQCCollateString::Lower() {
    for (std::uint8_t& b : m_Work) b = VQToLower(b);
}

// Builds a new vector in one pass, so the inserted letters are not examined again. `twoLetters`
// must hold at least two characters. "ss" for 0xDF makes a six-byte text with one such byte seven
// bytes long, well inside the reserved 2 * 6 + 10 = 22.
void VQCCollateString::Expand(std::uint8_t from, const char* twoLetters) {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(m_WorkSize));
    for (std::uint8_t b : m_Work) {
        if (b == from) {
            out.push_back(static_cast<std::uint8_t>(twoLetters[0]));
            out.push_back(static_cast<std::uint8_t>(twoLetters[1]));
        } else {
            out.push_back(b);
        }
    }
    m_Work.swap(out);
    if (static_cast<std::int32_t>(m_Work.size()) > m_WorkSize) m_WorkSize = static_cast<std::int32_t>(m_Work.size());
}

// The test for 0 is needed because strchr also finds the terminator of `bytes`, which would make a
// zero byte count as listed.
void VQCCollateString::Remove(const char* bytes) {
    std::erase_if(m_Work, [bytes](std::uint8_t b) { return b != 0 && std::strchr(bytes, b) != nullptr; });
}

// Pairs apply one after another, so a later pair can change what an earlier one wrote. "- " turns
// hyphens into spaces; an odd last byte is ignored.
void VQCCollateString::Replace(const char* pairs) {
    for (const char* p = pairs; p[0] != '\0' && p[1] != '\0'; p += 2) {
        const auto from = static_cast<std::uint8_t>(p[0]);
        const auto to = static_cast<std::uint8_t>(p[1]);
        for (std::uint8_t& b : m_Work) {
            if (b == from) b = to;
        }
    }
}

// Order matters within each case. Lower comes before Expand because the ligature constants are
// lower-case bytes, so a capital ligature is expanded only after it has been lowered. Remove
// shortens the copy and moves later positions, while Replace keeps them.
void VQCCollateString::Normalise(std::uint16_t language) {
    ResetWork();
    const FoldList& fold = CachedFold(language);
    auto expandAll = [this](bool sharpS) {
        if (sharpS) Expand(kSharpS, "ss");
        Expand(kOeLigature, "oe");
        Expand(kAeLigature, "ae");
    };
    switch (language) {
    case 1033:
    case 2057:
        Fold(fold);
        Lower();
        expandAll(true);
        Remove("\"");
        Remove("'");
        break;
    case 1036:
        Fold(fold);
        Lower();
        expandAll(true);
        Remove("\xAB\xBB\"");
        break;
    case 1034:
        Fold(fold);
        Lower();
        expandAll(true);
        Remove("\"");
        break;
    case 1035:
    case 1053:
        Fold(fold);
        Lower();
        // 0xDF stays a single byte here; the weights for both languages give it 76, the same as s.
        expandAll(false);
        Remove("\"!#$%^&*_+=[];:?<>.");
        Replace("*,");
        break;
    case 1040:
        Fold(fold);
        Lower();
        Remove("\"!#$%^&*_+-=[];:?<>.'");
        break;
    case 1043:
        Lower();
        Fold(fold);
        // Each mark is paired with a space, so punctuation still separates words instead of
        // joining them.
        Replace(", - ( ) : \" ; ' ? ");
        break;
    case 1044:
        Lower();
        Fold(fold);
        Expand(kSharpS, "ss");
        Expand(kOeLigature, "oe");
        break;
    case 1045:
        Lower();
        Fold(fold);
        Remove("\"");
        Replace("! # $ % ^ & * _ + = [ ] ; : ? < > . ");
        break;
    case 1046:
        Lower();
        Fold(fold);
        Remove("\"");
        Replace("- ");
        Expand(kOeLigature, "oe");
        Expand(kAeLigature, "ae");
        break;
    case 1029:
        Lower();
        Fold(fold);
        Remove("\"");
        break;
    case 1030:
        Fold(fold);
        Lower();
        Replace("*,");
        Expand(kSharpS, "ss");
        break;
    case 1032:
        // No Fold: the default list would turn 0xE1, alpha in code page 1253, into a Latin a.
        // Accented Greek letters are matched through their equal weights instead.
        Lower();
        break;
    case 1055:
        Lower();
        Fold(fold);
        break;
    case 1060:
        Fold(fold);
        Lower();
        Replace("*,");
        break;
    default:
        Fold(fold);
        Lower();
        break;
    }
}

int VQCCollateString::CompareNormalised(const VQCCollateString& other, int limit) const {
    return WeightedCompare(m_Work, other.m_Work, limit, false);
}

// Rewrites the working copies of both objects, which is why `other` is not const. The final step
// is virtual, so a German object reaching this still compares by the German rule.
int VQCCollateString::Compare(VQCCollateString& other, int limit) {
    const std::uint16_t language = VQGetLanguageId();
    Normalise(language);
    other.Normalise(language);
    return CompareNormalised(other, limit);
}

int VQCCollateString::CompareWith(const char* text, int limit) {
    VQCCollateString other(text);
    return Compare(other, limit);
}

// Unlike Compare, this does not normalise: both working copies must already be prepared, since a
// new object holds only the raw bytes.
int VQCCollateString::ComparePrimary(VQCCollateString& other, int limit) { return CompareNormalised(other, limit); }

// The new object's copy is still raw, so this goes through Compare, which normalises both sides.
int VQCCollateString::ComparePrimaryWith(const char* text, int limit) {
    VQCCollateString other(text);
    return Compare(other, limit);
}

// ---- VQCGermanCollateString ----

void VQCGermanCollateString::NormaliseGerman(bool keepDigits) {
    ResetWork();
    Remove(keepDigits ? " -!@#$%^&*()_+[]{};:'<>.?/\\" : " -0123456789!@#$%^&*()_+[]{};:'<>.?/\\");
    static const FoldList defaultFold = DefaultFold();
    Lower();
    Fold(defaultFold);
    Expand(kSharpS, "ss");
    Expand(kOeLigature, "oe");
    Expand(kAeLigature, "ae");
    Replace(", ");
}

// Reads the other copy through GetWork because C++ does not let a derived class reach a protected
// member through a reference to its base.
int VQCGermanCollateString::CompareNormalised(const VQCCollateString& other, int limit) const {
    return WeightedCompare(m_Work, other.GetWork(), limit, true);
}

// Digits only break ties. "Band 2" and "Band 10" both become "band" in the first pass; the second
// compares "band2" with "band10", where '2' is above '1' at position 5, so with default weights
// the result is 5 and "Band 10" sorts first.
int VQCGermanCollateString::ComparePrimary(VQCCollateString& other, int limit) {
    auto* german = dynamic_cast<VQCGermanCollateString*>(&other);
    // The two passes need NormaliseGerman on both sides; with a plain object the comparison falls
    // back to one pass through Normalise.
    if (german == nullptr) return VQCCollateString::Compare(other, limit);
    NormaliseGerman(false);
    german->NormaliseGerman(false);
    const int first = CompareNormalised(*german, limit);
    if (first != 0) return first;
    NormaliseGerman(true);
    german->NormaliseGerman(true);
    return CompareNormalised(*german, limit);
}

int VQCGermanCollateString::ComparePrimaryWith(const char* text, int limit) {
    VQCGermanCollateString other(text);
    return ComparePrimary(other, limit);
}

// ---- free functions ----

int CollateCompare(const char* a, const char* b, int limit) {
    // Both sides are German objects so that ComparePrimary finds the type it needs and runs its
    // two passes; the inherited Compare would run only one.
    if (VQGetLanguageId() == 1031) {
        VQCGermanCollateString left(a);
        VQCGermanCollateString right(b);
        return left.ComparePrimary(right, limit);
    }
    VQCCollateString left(a);
    VQCCollateString right(b);
    return left.Compare(right, limit);
}

int VQTextCompare(const char* a, const char* b) { return CollateCompare(a, b, -1); }

// `limit` counts bytes after normalisation, so removed punctuation does not use it up and an
// expanded ligature uses two.
int VQTextCompareN(const char* a, const char* b, int limit) { return CollateCompare(a, b, limit); }
