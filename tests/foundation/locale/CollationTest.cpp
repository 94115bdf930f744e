#include <gtest/gtest.h>

#include <string>

#include "LanguageFixture.h"
#include "foundation/VQCCollateString.h"

namespace {

struct PairCase {
    std::uint16_t language;
    std::uint16_t codePage;
    const char* a;
    const char* b;
    int sign;       // expected sign of VQTextCompare(a, b)
    int magnitude;  // expected position, 0 = not checked
};

class CollationTest : public LanguageFixture, public ::testing::WithParamInterface<PairCase> {};

TEST_P(CollationTest, OrdersWordPair) {
    const PairCase& c = GetParam();
    UseLanguage(c.language, c.codePage);
    const int forward = VQTextCompare(c.a, c.b);
    EXPECT_EQ(Sign(forward), c.sign) << c.a << " vs " << c.b << " gave " << forward;
    if (c.magnitude != 0) {
        EXPECT_EQ(forward < 0 ? -forward : forward, c.magnitude);
    }
    // The order is antisymmetric.
    EXPECT_EQ(Sign(VQTextCompare(c.b, c.a)), -c.sign);
}

const PairCase kPairs[] = {
    // English: accents fold, apostrophes and quotes go, ligatures and sharp s expand.
    {1033, 1252, "\xC9" "clair", "eclair", 0, 0},
    {1033, 1252, "cafe", "cafes", -1, 5},
    {1033, 1252, "O'Neil", "oneil", 0, 0},
    {1033, 1252, "\"Quote\"", "quote", 0, 0},
    {1033, 1252, "1abc", "abc", -1, 1},
    {1033, 1252, "hop", "h\xF8p", -1, 4},
    {1033, 1252, "h\xF8p", "hpp", -1, 2},
    {1033, 1252, "Stra\xDF" "e", "strasse", 0, 0},
    {1033, 1252, "\xE6" "ble", "aeble", 0, 0},
    {1033, 1252, "\x8C" "uvre", "oeuvre", 0, 0},
    {1033, 1252, "\xF1" "a", "na", 0, 0},
    {1033, 1252, "abcd", "abce", -1, 4},
    {1033, 1252, "", "", 0, 0},
    {1033, 1252, "", "a", -1, 1},
    {1033, 1252, "a1", "a b", 1, 2},
    {1033, 1252, "a-b", "a b", 1, 2},
    {1033, 1252, "\xE8" "a", "da", 1, 1},
    {2057, 1252, "\xC9" "clair", "eclair", 0, 0},
    // Swedish: A ring, A and O umlaut are letters after Z; V and W weigh alike.
    {1053, 1252, "\xC4" "pple", "zebra", 1, 1},
    {1053, 1252, "vaxa", "waxa", -1, 5},
    {1053, 1252, "a1", "a b", 1, 2},
    // Finnish: as Swedish, and the space weighs more than the digits.
    {1035, 1252, "a b", "a1", 1, 2},
    {1035, 1252, "\xE5", "z", 1, 1},
    // Spanish: n tilde between n and o.
    {1034, 1252, "\xF1" "a", "na", 1, 1},
    {1034, 1252, "\xF1" "a", "oa", -1, 1},
    // French drops the guillemets.
    {1036, 1252, "\xAB" "a\xBB", "a", 0, 0},
    // Italian: the space weighs 2, digits 0.
    {1040, 1252, "a1", "a b", -1, 2},
    // Dutch and Brazilian turn punctuation into spaces.
    {1043, 1252, "a,b", "a b", 0, 0},
    {1046, 1252, "a-b", "a b", 0, 0},
    // Norwegian and Danish letters of their own.
    {1044, 1252, "\xE6", "z", 1, 1},
    {1044, 1252, "\xFC", "y", 1, 1},
    {1044, 1252, "\xFC", "z", -1, 1},
    {1030, 1252, "\xE5", "z", 1, 1},
    {1033, 1252, "\xE5", "b", -1, 1},
    // Czech and Polish in code page 1250.
    {1029, 1250, "\xE8" "a", "da", -1, 1},
    {1029, 1250, "\xE8" "a", "cz", 1, 1},
    {1045, 1250, "\xB3", "l", 1, 1},
    {1045, 1250, "\xB3", "m", -1, 1},
    // Turkish dotless i between i and j.
    {1055, 1254, "\xFD", "i", 1, 1},
    {1055, 1254, "\xFD", "j", -1, 1},
    // Slovenian folds 0xC0 onto R.
    {1060, 1250, "\xC0" "a", "ra", 0, 0},
    // Greek: its own table; Latin letters after the Greek ones; capitals lowered.
    {1032, 1253, "\xE1", "\xE2", -1, 1},
    {1032, 1253, "a", "\xF9", 1, 1},
    {1032, 1253, "\xC1\xE2", "\xE1\xE2", 0, 0},
    {1032, 1253, "\xF3", "\xF2", 1, 2},
    {1032, 1253, " ", "9", 1, 1},
    {1032, 1253, "\xDC", "\xE1", -1, 2},
    // German: umlauts as base vowels, two passes for digits, equal weights decide at once.
    {1031, 1252, "M\xFCller", "Muller", 0, 0},
    {1031, 1252, "Abc 2", "Abc 10", 1, 4},
    {1031, 1252, "Stra\xDF" "e", "Strasse", 0, 0},
    {1031, 1252, "a-b", "ab", 0, 0},
    {1031, 1252, "\xF8" "a", "oz", 1, 1},
    {1033, 1252, "\xF8" "a", "oz", -1, 2},
    {1031, 1252, "", "a", -1, 1},
};

INSTANTIATE_TEST_SUITE_P(Languages, CollationTest, ::testing::ValuesIn(kPairs));

class CollationEdgeTest : public LanguageFixture {};

TEST_F(CollationEdgeTest, LongRunsOfExpandingLettersStayInsideTheCopy) {
    for (std::uint16_t language : {1033, 1031, 1044}) {
        UseLanguage(language, 1252);
        const std::string sharp(3000, '\xDF');
        std::string ss;
        for (int i = 0; i < 3000; ++i) ss += "ss";
        EXPECT_EQ(VQTextCompare(sharp.c_str(), ss.c_str()), 0) << language;
        EXPECT_LT(VQTextCompare(sharp.c_str(), (ss + "a").c_str()), 0) << language;
    }
    UseLanguage(1033, 1252);
    std::string mixed;
    std::string expanded;
    for (int i = 0; i < 500; ++i) {
        mixed += "\xE6\x9C\xDF";
        expanded += "aeoess";
    }
    EXPECT_EQ(VQTextCompare(mixed.c_str(), expanded.c_str()), 0);

    VQCCollateString s(mixed.c_str());
    s.Normalise(1033);
    EXPECT_EQ(s.GetWork().size(), expanded.size());
    EXPECT_LE(static_cast<std::int32_t>(s.GetWork().size()), s.GetWorkSize());
}

TEST_F(CollationEdgeTest, LimitCountsComparedPositions) {
    UseLanguage(1033, 1252);
    EXPECT_EQ(VQTextCompareN("abcx", "abcy", 3), 0);
    EXPECT_EQ(VQTextCompareN("abcx", "abcy", 4), -4);
    EXPECT_EQ(VQTextCompareN("abcx", "abcy", -1), -4);
}

TEST_F(CollationEdgeTest, DefaultWeightsAndLanguageChanges) {
    UseLanguage(1033, 1252);
    EXPECT_EQ(VQGetCharWeight('A'), 4);
    EXPECT_EQ(VQGetCharWeight('z'), 104);
    EXPECT_EQ(VQGetCharWeight(0xC6), 6);
    EXPECT_EQ(VQGetCharWeight(0x9C), 62);
    EXPECT_EQ(VQGetCharWeight(0xDF), 77);
    EXPECT_EQ(VQGetCharWeight('5'), 0);
    EXPECT_EQ(VQGetCharWeight(0xD7), 0);

    UseLanguage(1029, 1250);
    EXPECT_EQ(VQGetCharWeight(0xC8), 14);   // C caron in 1250
    EXPECT_EQ(VQGetCharWeight(0x8E), 112);  // Z caron
    EXPECT_EQ(VQGetCharWeight(0xAF), 112);  // Z dot

    UseLanguage(1035, 1252);
    EXPECT_EQ(VQGetCharWeight(' '), 2);
    EXPECT_EQ(VQGetCharWeight(0x9A), 76);
    EXPECT_EQ(VQGetCharWeight('W'), 88);  // the Swedish changes follow

    UseLanguage(1032, 1253);
    EXPECT_EQ(VQGetCharWeight('0'), 1);
    EXPECT_EQ(VQGetCharWeight(0xF9), 96);
    EXPECT_EQ(VQGetCharWeight(0xF2), 84);
    EXPECT_EQ(VQGetCharWeight('?'), 45);
    EXPECT_EQ(VQGetCharWeight('A'), 104);

    // Setting up another language starts from the defaults again.
    UseLanguage(1033, 1252);
    EXPECT_EQ(VQGetCharWeight('0'), 0);
    EXPECT_EQ(VQGetCharWeight(' '), 0);
}

}  // namespace
