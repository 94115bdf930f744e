/*
 * Builds small titles in memory and reads the bytes back to check the file's layout. The tests
 * skip the version record, read the three header values after it and follow them to the pool,
 * definitions, offset table and pages.
 */
#include "tools/titlewriter/TitleWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using titlewriter::TitleWriter;

// Reads through at(), so a wrong offset throws and fails the test instead of reading past the end.
std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return (std::uint32_t(b.at(at)) << 24) | (std::uint32_t(b.at(at + 1)) << 16) |
           (std::uint32_t(b.at(at + 2)) << 8) | std::uint32_t(b.at(at + 3));
}
std::uint16_t Be16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>((b.at(at) << 8) | b.at(at + 1));
}

// Walks the seven length-prefixed strings of the version record; returns the offset after it.
std::size_t SkipVersion(const std::vector<std::uint8_t>& b) {
    std::size_t at = 0;
    // Each string takes 2 bytes of length plus its text, so an empty one still moves the offset by
    // 2.
    for (int i = 0; i < 7; ++i) at += 2 + Be16(b, at);
    return at;
}

TEST(TitleWriter, LayoutPlacesPoolDefinitionsTableAndPagesInOrder) {
    TitleWriter w;
    w.version.product = "QZ";
    w.version.country = "gb";
    // Index 0 stands for the empty text and takes no pool entry, which is why the pool's count
    // below is 2.
    EXPECT_EQ(w.Str(""), 0u);
    EXPECT_EQ(w.Str("home"), 1u);
    EXPECT_EQ(w.Str("map"), 2u);
    EXPECT_EQ(w.Str("home"), 1u) << "equal texts share an entry";
    w.Definitions().U32(0xA1B2C3D4);
    w.AddPage({1, 2, 3});
    w.AddPage({4, 5});

    const auto b = w.Build();
    const std::size_t head = SkipVersion(b);
    EXPECT_EQ(Be16(b, 0), 2);
    EXPECT_EQ(b[2], 'Q');
    const std::uint32_t d = Be32(b, head), s = Be32(b, head + 4), t = Be32(b, head + 8);
    const std::size_t p = head + 12;

    // Pool: count, then entries of 16-bit length + bytes.
    EXPECT_EQ(Be32(b, p), 2u);
    EXPECT_EQ(Be16(b, p + 4), 4);
    EXPECT_EQ(std::string(b.begin() + p + 6, b.begin() + p + 10), "home");
    // The offset is counted from the pool's start: 4 for the count, 6 for "home" and 5 for "map"
    // make 15.
    EXPECT_EQ(s, 4u + (2 + 4) + (2 + 3));
    // Definition block sits between the pool and the table.
    EXPECT_EQ(t - p - s, 4u);
    EXPECT_EQ(Be32(b, p + s), 0xA1B2C3D4u);
    // Offset table: count, then offsets relative to D.
    EXPECT_EQ(Be32(b, t), 2u);
    EXPECT_EQ(Be32(b, t + 4), 0u);
    // The first page has 3 bytes, so the second begins at 3.
    EXPECT_EQ(Be32(b, t + 8), 3u);
    // The count and two offsets of 4 bytes each make 12, and the pages follow directly.
    EXPECT_EQ(d, t + 12);
    ASSERT_EQ(b.size(), d + 5u);
    EXPECT_EQ(b[d], 1);
    EXPECT_EQ(b[d + 3], 4);
}

TEST(TitleWriter, OverridesCorruptOnlyTheNamedField) {
    TitleWriter w;
    w.Str("a");
    w.overrides.poolCount = 0xFFFFFFFFu;
    w.overrides.tableOffset = 7u;
    const auto b = w.Build();
    const std::size_t head = SkipVersion(b);
    EXPECT_EQ(Be32(b, head + 8), 7u);
    EXPECT_EQ(Be32(b, head + 12), 0xFFFFFFFFu);
    // 4 bytes for the count plus 3 for "a" make 7, whatever count the override writes.
    EXPECT_EQ(Be32(b, head + 4), 4u + 3u) << "the pool size still describes the real bytes";
}

TEST(TitleWriter, RejectsStringsTooLongForTheirLengthField) {
    titlewriter::ByteWriter bw;
    // The limit is 0x7FFF, half of what 16 bits could hold.
    EXPECT_THROW(bw.Str16(std::string(0x8000, 'x')), std::length_error);
    EXPECT_NO_THROW(bw.Str16(std::string(0x7FFF, 'x')));
}

}  // namespace
