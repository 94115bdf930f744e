/*
 * Checks the conversions between text and numbers, points and rectangles, together with the random
 * generator and the rounding multiply-divide. The geometry parsers accept short or untidy input,
 * and their output is fed back through them to prove the round trip. The random tests set the seed
 * first because the generator keeps its state in one global seed, then compare its draws with a
 * separate calculation.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/VQMulDiv.h"
#include "foundation/VQRandom.h"
#include "foundation/VQTextConversions.h"

namespace {
// Constructing std::string from a null pointer is undefined, so a string without text is mapped to
// an empty one here.
std::string S(const VQCStringBase& s) { return s.GetText() ? std::string(s.GetText(), s.GetLength()) : std::string(); }
}  // namespace

TEST(ConversionTest, IntToTextTable) {
    // The smallest value is written as a subtraction because 2147483648 does not fit in an int
    // before the minus sign is applied.
    const std::pair<std::int32_t, const char*> cases[] = {
        {-305, "-305"}, {0, "0"}, {7, "7"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"}};
    for (auto [v, text] : cases) {
        // Eleven characters for -2147483648 plus the terminator fill the buffer exactly. IntToText
        // works backwards from the last position and returns where the text begins, which must not
        // lie before buf.
        char buf[12];
        char* first = IntToText(v, buf + 11);
        EXPECT_STREQ(first, text);
        EXPECT_GE(first, buf);
    }
}

TEST(ConversionTest, TextToIntAndIsIntegerText) {
    // Parsing takes an optional sign and then digits up to the first other character, so 12ab
    // gives 12. Text without leading digits gives 0.
    const std::pair<const char*, std::int32_t> values[] = {{"12ab", 12}, {"-7", -7}, {"+3", 3}, {"", 0},
                                                           {"abc", 0},   {"-", 0},   {"007", 7}};
    for (auto [text, v] : values) EXPECT_EQ(TextToInt(VQCStringObj(text)), v) << text;
    EXPECT_EQ(TextToInt(VQCStringObj()), 0);

    // Ten digits are accepted and eleven are refused. A sign does not count as a digit, but it
    // needs at least one digit after it.
    const std::pair<const char*, bool> ints[] = {{"1234567890", true}, {"-1234567890", true}, {"12345678901", false},
                                                 {"-", false},         {"12.5", false},       {"", false},
                                                 {"+0", true}};
    for (auto [text, ok] : ints) EXPECT_EQ(IsIntegerText(VQCStringObj(text)), ok) << text;
}

TEST(ConversionTest, TrimAndCharSets) {
    VQCStringObj a("\tab\n");
    TrimText(a);
    EXPECT_EQ(S(a), "ab");
    VQCStringObj b(",ab,");
    TrimText(b, ",");
    EXPECT_EQ(S(b), "ab");
    VQCStringObj c(" \r\n ");
    TrimText(c);
    EXPECT_EQ(c.GetLength(), 0);
    VQCStringObj d("a b");
    TrimText(d);
    EXPECT_EQ(S(d), "a b");
    EXPECT_TRUE(IsCharInSet(',', " ,"));
    // The set ends in a zero byte itself, so a plain strchr would report this character as found.
    EXPECT_FALSE(IsCharInSet('\0', " ,"));
    EXPECT_FALSE(IsCharInSet('a', nullptr));
}

TEST(ConversionTest, NextTokenWalksTheRest) {
    VQCStringObj rest(" 10, 20");
    VQCStringObj token;
    EXPECT_EQ(NextToken(token, rest), 1);
    EXPECT_EQ(S(token), "10");
    // The separator stays in the rest. The next call skips the comma and space before it reads 20,
    // just as this call skipped the leading space.
    EXPECT_EQ(S(rest), ", 20");
    EXPECT_EQ(NextToken(token, rest), 1);
    EXPECT_EQ(S(token), "20");
    EXPECT_EQ(rest.GetLength(), 0);
    EXPECT_EQ(NextToken(token, rest), 0);
    EXPECT_EQ(token.GetLength(), 0);
}

TEST(ConversionTest, GeometryTextsBothWays) {
    // Numbers that are absent become 0, and the case below shows that a fifth number is ignored.
    EXPECT_EQ(TextToRect(VQCStringObj("1,2,3")), VQCRect(1, 2, 3, 0));
    EXPECT_EQ(TextToRect(VQCStringObj("  -4, 5 ,6,7, 8")), VQCRect(-4, 5, 6, 7));
    EXPECT_EQ(TextToRect(VQCStringObj("")), VQCRect());
    EXPECT_EQ(TextToPoint(VQCStringObj("12, -3")), VQCPoint(12, -3));
    EXPECT_EQ(TextToPoint(VQCStringObj("9")), VQCPoint(9, 0));
    EXPECT_EQ(S(PointToText(VQCPoint(-1, 2))), "-1, 2");
    EXPECT_EQ(S(RectToText(VQCRect(1, 2, 3, 4))), "1, 2, 3, 4");
    EXPECT_EQ(TextToRect(RectToText(VQCRect(-10, 20, -30, 40))), VQCRect(-10, 20, -30, 40));
    VQCPointList pts;
    pts.Add(new VQCPoint(1, 2));
    pts.Add(new VQCPoint(3, 4));
    // The separator also follows the last point, so the text ends in a semicolon and a space.
    EXPECT_EQ(S(PointListToText(pts)), "1, 2; 3, 4; ");
    VQCPointList none;
    EXPECT_EQ(S(PointListToText(none)), "");
}

TEST(RandomTest, SequenceFromFixedSeed) {
    VQSetRandomSeed(1);
    // Reference sequence computed independently: seed *= 16807 (mod 2^32), then
    // ((n * ((seed >> 8) & 0xFFFF)) >> 16) + 1.
    std::uint32_t seed = 1;
    for (int i = 0; i < 200; ++i) {
        // The limit runs from 2 to 51, so the scaling is tested with many ranges.
        const std::uint32_t n = static_cast<std::uint32_t>(i % 50 + 2);
        seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 16807u) & 0xFFFFFFFFu);
        // The 16-bit part is at most 65535, so the shifted product is at most n - 1 and adding 1
        // keeps the result between 1 and n.
        const std::uint64_t expected = ((static_cast<std::uint64_t>(n) * ((seed >> 8) & 0xFFFF)) >> 16) + 1;
        const std::uint32_t got = VQRandom(n);
        ASSERT_EQ(got, expected) << i;
        ASSERT_GE(got, 1u);
        ASSERT_LE(got, n);
    }
    // The first draws from seed 1: seed 16807 gives (6 * 0x41) >> 16 = 0 -> 1;
    // the second, seed 282475249 (0x10D63AF1), gives (100 * 0xD63A) >> 16 = 83 -> 84.
    VQSetRandomSeed(1);
    EXPECT_EQ(VQRandom(6), 1u);
    EXPECT_EQ(VQRandom(100), 84u);
}

TEST(RandomTest, OneAndZeroStillAdvance) {
    VQSetRandomSeed(5);
    EXPECT_EQ(VQRandom(1), 1u);
    // The result is 1 whatever the seed, so only the seed itself can show that a step was taken.
    // Skipping it would shift all later draws.
    EXPECT_EQ(VQGetRandomSeed(), 5u * 16807u);
    EXPECT_EQ(VQRandom(0), 1u);
    EXPECT_EQ(VQGetRandomSeed(), 5u * 16807u * 16807u);
}

TEST(RandomTest, CoversTheWholeRange) {
    VQSetRandomSeed(12345);
    // Seven slots let the values 1 to 6 be used as indexes directly, and the range checks in the
    // loop stop a bad value before it is used as one.
    bool seen[7] = {};
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t v = VQRandom(6);
        ASSERT_GE(v, 1u);
        ASSERT_LE(v, 6u);
        seen[v] = true;
    }
    for (int v = 1; v <= 6; ++v) EXPECT_TRUE(seen[v]) << v;
}

TEST(MulDivTest, RoundsHalvesAwayFromZero) {
    // The halves are 10*72/1440 = 0.5, giving 1, and -3*3/-2 = 4.5, giving 5, while 0.45 drops to
    // 0. A zero divisor or a result beyond 32 bits gives -1. In 2147483647*2/2 only the product is
    // too large, so it must be held in a wider type.
    struct Case {
        std::int32_t a, b, c, expected;
    } cases[] = {
        {1440, 72, 1440, 72}, {1440, 144, 1440, 144}, {20, 72, 1440, 1}, {10, 72, 1440, 1},  // 0.5 rounds up
        {9, 72, 1440, 0},     {-10, 72, 1440, -1},    {7, 1, 0, -1},     {2147483647, 2, 1, -1},
        {2147483647, 2, 2, 2147483647}, {-3, 3, -2, 5},
    };
    for (const auto& c : cases) EXPECT_EQ(VQMulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}
