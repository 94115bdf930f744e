/*
 * Exercises the version resource along the path a program takes: module file name, block size,
 * block copy, then lookups by path inside the copy. The fixture reads the block of whichever
 * bundle is installed, either the built-in one or one built from version text. The later suites
 * leave the bundle out and call BuildVersionBlock and QueryVersionBlock directly, to check
 * rejected source texts and blocks whose bytes have been altered.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "platform/core/HostSettings.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/ResourceSources.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Version.h"
#include "platform/resources/VersionBlock.h"

namespace {

using qz32test::HeadlessTest;

class VersionInfo : public HeadlessTest {
protected:
    // The block the way the program reads it: size, then the whole block into its own memory.
    std::vector<std::uint8_t> ReadOwnBlock() {
        char file[260];
        // The checks in this helper are EXPECT rather than ASSERT because a fatal check can only
        // be used in a function returning void.
        EXPECT_GT(win::GetModuleFileNameA(nullptr, file, sizeof file), 0u);
        // Starts at a non-zero value so that the 0 checked below must come from the call.
        win::DWORD handle = 123;
        const win::DWORD size = win::GetFileVersionInfoSizeA(file, &handle);
        EXPECT_EQ(handle, 0u);
        std::vector<std::uint8_t> block(size);
        // A size of 0 means there is no block; the caller then gets an empty vector.
        if (size) {
            EXPECT_TRUE(win::GetFileVersionInfoA(file, handle, size, block.data()));
        }
        return block;
    }

    static std::string Text(const std::vector<std::uint8_t>& block, const char* path) {
        win::LPVOID value = nullptr;
        win::UINT len = 0;
        if (!win::VerQueryValueA(block.data(), path, &value, &len)) return "<none>";
        EXPECT_GT(len, 0u);
        EXPECT_EQ(static_cast<const char*>(value)[len - 1], '\0') << "the length counts the NUL";
        return static_cast<const char*>(value);
    }

    // Parses the version text, requires it to be free of errors and makes it the installed bundle,
    // which ReadOwnBlock then reads.
    void InstallVersion(const std::string& text) {
        win::ResourceSources sources;
        sources.AddVersionFile("version.txt", text);
        ASSERT_TRUE(sources.Errors().empty()) << sources.Errors().front().ToString();
        auto bundle = std::make_shared<win::ResourceBundle>();
        sources.InstallInto(*bundle);
        win::InstallResourceBundle(bundle);
    }
};

TEST_F(VersionInfo, BuiltInBlockGivesTheTranslationAndTheStrings) {
    const auto block = ReadOwnBlock();
    ASSERT_FALSE(block.empty());
    win::LPVOID value = nullptr;
    win::UINT len = 0;
    ASSERT_TRUE(win::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &len));
    ASSERT_GE(len, 4u);
    const auto* words = static_cast<const win::WORD*>(value);
    // The value is a pair of 16-bit words, language then code page; 0x04E4 is 1252 in decimal. The
    // same two numbers in hex form the block name 080904e4 used below.
    EXPECT_EQ(words[0], 0x0809);
    EXPECT_EQ(words[1], 0x04E4);
    // The program formats the block name with "%04x%04x": lower-case hex digits.
    EXPECT_EQ(Text(block, "\\StringFileInfo\\080904e4\\ProductName"), "Orvanta");
    // Upper-case hex digits find the same block, so names are matched without regard to case.
    EXPECT_EQ(Text(block, "\\StringFileInfo\\080904E4\\FileVersion"), "1.0");
    const std::string legal = Text(block, "\\StringFileInfo\\080904e4\\LegalCopyright");
    EXPECT_NE(legal.find("\xA9"), std::string::npos) << "the copyright sign in code page 1252";
    EXPECT_NE(legal.find('&'), std::string::npos);
    // Neither another language nor an absent key falls back to something else; both count as not
    // found.
    EXPECT_EQ(Text(block, "\\StringFileInfo\\040904e4\\ProductName"), "<none>");
    EXPECT_EQ(Text(block, "\\StringFileInfo\\080904e4\\CompanyName"), "<none>");
    EXPECT_EQ(Text(block, "\\StringFileInfo\\080904e4"), "<none>") << "a block is no value";
}

TEST_F(VersionInfo, OnlyTheProgramFileHasABlock) {
    win::DWORD handle = 0;
    // The file is recognised by its name alone: case and directory make no difference. An empty or
    // null name gives size 0.
    EXPECT_GT(win::GetFileVersionInfoSizeA("QZ32.EXE", &handle), 0u);
    EXPECT_GT(win::GetFileVersionInfoSizeA("C:\\ORVANTA\\qz32.exe", &handle), 0u);
    EXPECT_EQ(win::GetFileVersionInfoSizeA("other.exe", &handle), 0u);
    EXPECT_EQ(win::GetFileVersionInfoSizeA("", &handle), 0u);
    EXPECT_EQ(win::GetFileVersionInfoSizeA(nullptr, &handle), 0u);
}

TEST_F(VersionInfo, ShortBufferCopiesNothing) {
    // The handle pointer is optional.
    const win::DWORD size = win::GetFileVersionInfoSizeA("qz32.exe", nullptr);
    ASSERT_GT(size, 8u);
    std::vector<std::uint8_t> buf(size, 0xEE);
    // One byte too few refuses the whole copy instead of giving a shortened block; the fill value
    // shows that the start of the buffer was left alone.
    EXPECT_FALSE(win::GetFileVersionInfoA("qz32.exe", 0, size - 1, buf.data()));
    EXPECT_EQ(buf[0], 0xEE);
}

TEST_F(VersionInfo, BundleWithoutABlockHasNone) {
    // An installed bundle without version data hides the built-in block as well; nothing is
    // merged.
    win::InstallResourceBundle(std::make_shared<win::ResourceBundle>());
    win::DWORD handle = 0;
    EXPECT_EQ(win::GetFileVersionInfoSizeA("qz32.exe", &handle), 0u);
    std::uint8_t buf[64] = {};
    EXPECT_FALSE(win::GetFileVersionInfoA("qz32.exe", 0, sizeof buf, buf));
}

TEST_F(VersionInfo, TestBundleWithAnotherLanguage) {
    // Two language and code page pairs make four words, hence the length of 8 bytes. Word 0 is the
    // first language and word 2 the second.
    InstallVersion("Translation = 0407 04E4 0409 04E4\nProductName = \"Orvanta\"\nFileVersion = 2.5\n");
    const auto block = ReadOwnBlock();
    win::LPVOID value = nullptr;
    win::UINT len = 0;
    ASSERT_TRUE(win::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &len));
    ASSERT_EQ(len, 8u);
    EXPECT_EQ(static_cast<const win::WORD*>(value)[0], 0x0407);
    EXPECT_EQ(static_cast<const win::WORD*>(value)[2], 0x0409);
    EXPECT_EQ(Text(block, "\\StringFileInfo\\040704e4\\ProductName"), "Orvanta") << "quotes are dropped";
    // The leading backslash may be missing, and the key is found in lower case too.
    EXPECT_EQ(Text(block, "StringFileInfo\\040704E4\\fileversion"), "2.5");
}

// A version text that must be refused, with the line its first error belongs to.
struct BadVersion {
    const char* name;
    const char* text;
    int line;
};

class BadVersionText : public ::testing::TestWithParam<BadVersion> {};

// Calls the builder without a bundle. Just the first error is compared, as one bad text may give
// several.
TEST_P(BadVersionText, IsRejectedWithTheLine) {
    std::vector<std::uint8_t> block;
    std::vector<win::VersionBlockError> errors;
    EXPECT_FALSE(win::BuildVersionBlock(GetParam().text, block, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0].line, GetParam().line) << errors[0].message;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BadVersionText,
    ::testing::Values(BadVersion{"NoTranslation", "ProductName = X\n", 1},
                      BadVersion{"OddTranslation", "Translation = 0809\n", 1},
                      BadVersion{"NotHex", "# c\nTranslation = 08G9 04E4\n", 2},
                      BadVersion{"TooLarge", "Translation = 10809 04E4\n", 1},
                      BadVersion{"NoEquals", "Translation = 0809 04E4\nProductName Orvanta\n", 2},
                      BadVersion{"Duplicate", "Translation = 0809 04E4\nA = 1\na = 2\n", 3},
                      BadVersion{"OutsideCodePage", "Translation = 0809 04E4\nA = \xE2\x84\xA6\n", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// VerQueryValueA must stay inside a block even when the block is damaged.
class DamagedBlock : public ::testing::Test {
protected:
    std::vector<std::uint8_t> block;
    // Builds a sound block before each test. A fatal failure here keeps the test body from running
    // on an empty block.
    void SetUp() override {
        std::vector<win::VersionBlockError> errors;
        ASSERT_TRUE(win::BuildVersionBlock("Translation = 0809 04E4\nProductName = Orvanta\n", block, errors));
    }
    // Tells whether the path is found; the value and its length are dropped.
    bool Query(const char* path) {
        const void* value = nullptr;
        std::uint32_t len = 0;
        return win::QueryVersionBlock(block, path, &value, &len);
    }
};

TEST_F(DamagedBlock, CutShortFindsNothingBeyondTheCut) {
    // Shows that the path is valid while the block is whole, so the failure after the cut is due
    // to the cut.
    ASSERT_TRUE(Query("\\StringFileInfo\\080904E4\\ProductName"));
    // The last 4 bytes go, but the sizes recorded inside the block stay as they were.
    block.resize(block.size() - 4);
    EXPECT_FALSE(Query("\\StringFileInfo\\080904E4\\ProductName")) << "the header claims more than there is";
}

TEST_F(DamagedBlock, HugePathLengthOrMissingNulIsRefused) {
    // Each kind of damage is done to a fresh copy, so one cannot hide another.
    auto damaged = block;
    // Both bytes at 0xFF make a length of 65535, far more than this small block holds.
    damaged[12] = 0xFF;  // first entry's path length
    damaged[13] = 0xFF;
    EXPECT_FALSE(win::QueryVersionBlock(damaged, "\\VarFileInfo\\Translation", nullptr, nullptr));
    damaged = block;
    // Several bytes are overwritten because any zero left at the end could still terminate the
    // text.
    damaged[damaged.size() - 1] = 'x';  // the text's NUL (and padding) replaced
    damaged[damaged.size() - 2] = 'x';
    damaged[damaged.size() - 3] = 'x';
    damaged[damaged.size() - 4] = 'x';
    EXPECT_FALSE(win::QueryVersionBlock(damaged, "\\StringFileInfo\\080904E4\\ProductName", nullptr, nullptr));
    damaged = block;
    // Flipping one bit changes the value whatever it was.
    damaged[0] ^= 1;  // magic
    EXPECT_FALSE(win::QueryVersionBlock(damaged, "\\VarFileInfo\\Translation", nullptr, nullptr));
}

}  // namespace
