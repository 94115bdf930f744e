// Picture kinds, the .bmp readers, packed DIBs made into sections, bitmap resources and
// pictures from the archive.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "PictureFixture.h"
#include "support/WinGSuites.h"
#include "foundation/VQCMungeArchive.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQPictureLoad.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/resources/ResourceBundle.h"

namespace pictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds picture data to the loaders from files, resources and an archive, and compares the
// resulting sections with the indices or colours that went in. Good files are built in memory or
// converted by ImageMagick, and bad ones are made by changing bytes of a good one. A file is first
// read into a packed DIB block, which is then converted into a section, and both stages are
// tested. Refusals are checked twice, by the null picture and by the messages that TakeReports
// returns and clears.
std::uint32_t Le32At(const Bytes& b, std::size_t p) {
    return b[p] | (b[p + 1] << 8) | (b[p + 2] << 16) | (static_cast<std::uint32_t>(b[p + 3]) << 24);
}
// Overwrites four bytes in place, lowest first, so they must already exist. 70000 is 0x11170 and
// is stored as 70 11 01 00 in hex. Negative numbers are passed as their two's complement.
void PutLe32(Bytes& b, std::size_t p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[p + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutLe16(Bytes& b, std::size_t p, std::uint16_t v) {
    b[p] = static_cast<std::uint8_t>(v);
    b[p + 1] = static_cast<std::uint8_t>(v >> 8);
}

// The colour of a .bmp file's own table entry.
std::uint32_t TableColour(const Bytes& bmp, int index) {
    // The table follows the 14-byte file header and the info header, whose size is its own first
    // field. With a 40-byte header, entry 2 starts at 14 + 40 + 8 = 62.
    const std::size_t p = 14 + Le32At(bmp, 14) + static_cast<std::size_t>(index) * 4;
    // Entries are stored blue, green, red and a spare byte. They are turned into 0xRRGGBB here.
    return (bmp[p + 2] << 16) | (bmp[p + 1] << 8) | bmp[p];
}

// Takes a .bmp through both loading stages, from a path or from bytes, and gives a null picture if
// either refuses it.
class BmpTest : public PictureTest {
protected:
    // ReadBmpFile and the conversion, as the display objects call them.
    VQCDib LoadBmp(const std::string& path, std::int16_t* status = nullptr) {
        const win::HFILE file = OpenForRead(path);
        EXPECT_NE(file, win::HFILE_ERROR);
        // Stands in when the caller does not ask for the status, as the reader is given a place to
        // store it in either case.
        std::int16_t local = -1;
        // The block begins at the info header, without the 14-byte file header.
        win::HGLOBAL block = ReadBmpFile(file, path.c_str(), status ? status : &local);
        win::_lclose(file);
        if (!block) return VQCDib();
        VQCDib dib = Keep(VQCDib::FromPackedDib(block, Palette()));
        // The block is freed before any test looks at the pixels, so the section must not depend
        // on its memory.
        win::GlobalFree(block);
        return dib;
    }
    VQCDib LoadBmpBytes(const Bytes& bytes, std::int16_t* status = nullptr) {
        // The same name is written each time, so a test can load several variants one after
        // another.
        WriteBytes(Path("picture.bmp"), bytes);
        return LoadBmp(Path("picture.bmp"), status);
    }
};

class BmpLoad : public qz32test::BothWinG<BmpTest> {};
QZ32_BOTH_WING(BmpLoad);

struct KindCase {
    const char* name;
    Bytes bytes;
    std::int16_t kind;
};
// Lets GoogleTest print the case by name instead of dumping its bytes.
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

// Runs without the WinG parameter, because finding the kind reads only bytes and makes no section.
class ImageKinds : public BmpTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ImageKinds, FromTheFirstBytes) {
    const std::string path = Path("kind.bin");
    WriteBytes(path, GetParam().bytes);
    // The call opens the file and passes the handle on, so the test has to close it.
    win::HFILE file = win::HFILE_ERROR;
    EXPECT_EQ(GetImageFileType(path.c_str(), &file), GetParam().kind);
    ASSERT_NE(file, win::HFILE_ERROR);
    // Left open at its start.
    std::uint8_t first = 0;
    // The empty file is opened like the others but has no first byte to compare.
    if (!GetParam().bytes.empty()) {
        EXPECT_EQ(win::_lread(file, &first, 1), 1u);
        EXPECT_EQ(first, GetParam().bytes[0]);
    }
    win::_lclose(file);
}

// Two bytes are enough for a BMP, while the PNG signature counts only with all eight: the case
// with seven is unknown. The match is also case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageKinds,
    ::testing::Values(KindCase{"BmAndAnything", {'B', 'M', 1, 2, 3}, kImageBmp},
                      KindCase{"BmAlone", {'B', 'M'}, kImageBmp},
                      KindCase{"Gif87a", {'G', 'I', 'F', '8', '7', 'a', 0, 0}, kImageGif},
                      KindCase{"Gif89a", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, kImageGif},
                      KindCase{"Png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0}, kImagePng},
                      KindCase{"PngCutShort", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, kImageUnknown},
                      KindCase{"LowerCaseBm", {'b', 'm', 0, 0}, kImageUnknown},
                      KindCase{"Empty", {}, kImageUnknown}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_P(BmpLoad, MissingFileHasNoKindAndNoHandle) {
    // Starts at 0 so that HFILE_ERROR afterwards can only have come from the call.
    win::HFILE file = 0;
    EXPECT_EQ(GetImageFileType(Path("missing.bmp").c_str(), &file), kImageUnknown);
    EXPECT_EQ(file, win::HFILE_ERROR);
}

TEST_P(BmpLoad, PixelsAreTheFilesIndicesEitherWayUp) {
    // Rows of 13 pixels are padded to 16 bytes in the file, so a reader that ignored the padding
    // or the row order would give other indices.
    const Bytes indices = MakeIndices(13, 9, 5);
    const VQCDib bottomUp = LoadBmpBytes(MakeBmp(13, 9, indices, false));
    const VQCDib topDown = LoadBmpBytes(MakeBmp(13, 9, indices, true));
    ASSERT_FALSE(bottomUp.IsNull());
    ASSERT_FALSE(topDown.IsNull());
    // WinG recommends top-down sections: only plain GDI keeps the file's orientation.
    EXPECT_EQ(bottomUp.IsTopDown(), GetParam());
    EXPECT_TRUE(topDown.IsTopDown());
    EXPECT_EQ(Pixels(bottomUp), indices);
    EXPECT_EQ(Pixels(topDown), indices);
    EXPECT_TRUE(TakeReports().empty());
}

// ImageMagick's plain and RLE8 files of the same picture, read through each file's own table.
TEST_P(BmpLoad, ImageMagickPlainAndRle8FilesGiveTheSamePicture) {
    // A picture of 61 x 37 with 40 colours, few enough for an 8-bit table.
    const RgbImage source = MakePattern(61, 37, 40, 11);
    WritePpm(Path("source.ppm"), source);
    // The BMP3 prefix asks ImageMagick for the plain version 3 layout, whose fields lie at the
    // offsets read below.
    ASSERT_TRUE(Convert(Path("source.ppm") + " -type Palette -compress None BMP3:" + Path("plain.bmp")));
    ASSERT_TRUE(Convert(Path("source.ppm") + " -type Palette -compress RLE BMP3:" + Path("rle.bmp")));
    const Bytes plain = ReadBytes(Path("plain.bmp"));
    const Bytes rle = ReadBytes(Path("rle.bmp"));
    ASSERT_EQ(Le32At(plain, 30), 0u);  // BI_RGB
    ASSERT_EQ(Le32At(rle, 30), 1u);    // BI_RLE8
    // The comparisons take one byte per pixel, so a file written with fewer bits would make them
    // meaningless.
    ASSERT_EQ(plain[28], 8);
    // Make a top-down copy of the plain file: rows reversed, height negated.
    Bytes topDown = plain;
    // Offset 10 of the file header says where the rows begin. 61 pixels are padded to 64 bytes.
    const std::size_t bitsAt = Le32At(plain, 10);
    const std::size_t stride = (61 + 3) & ~3u;
    // Row 0 of the copy takes row 36 of the plain file, which stores the bottom row first.
    for (int row = 0; row < 37; ++row)
        std::memcpy(&topDown[bitsAt + static_cast<std::size_t>(row) * stride],
                    &plain[bitsAt + static_cast<std::size_t>(36 - row) * stride], stride);
    PutLe32(topDown, 22, static_cast<std::uint32_t>(-37));

    for (const Bytes* file : std::vector<const Bytes*>{&plain, &rle, &topDown}) {
        const VQCDib dib = LoadBmpBytes(*file);
        ASSERT_FALSE(dib.IsNull());
        const Bytes ours = Pixels(dib);
        // Indices are compared through the table of the file they came from, so the result does
        // not depend on the order in which ImageMagick lists the colours.
        int wrong = 0;
        for (int y = 0; y < 37; ++y)
            for (int x = 0; x < 61; ++x)
                if (TableColour(*file, ours[static_cast<std::size_t>(y * 61 + x)]) != source.At(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0) << (file == &rle ? "RLE8" : file == &plain ? "plain" : "top-down");
    }
    // Both tables list the colours in the same order, so the indices agree as well.
    for (int i = 0; i < 40; ++i) ASSERT_EQ(TableColour(plain, i), TableColour(rle, i)) << i;
    EXPECT_EQ(Pixels(LoadBmpBytes(plain)), Pixels(LoadBmpBytes(rle)));
}

struct BadDibCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything. Each one spoils a
    // fresh copy of the same good 16 x 8 file.
    void (*damage)(Bytes&);
};
void PrintTo(const BadDibCase& c, std::ostream* os) { *os << c.name; }

class UntrustedBmp : public qz32test::BothWinGWith<BadDibCase, BmpTest> {};

TEST_P(UntrustedBmp, GivesNullAndReportsTheFile) {
    Bytes bytes = MakeBmp(16, 8, MakeIndices(16, 8));
    TheCase().damage(bytes);
    // Neither the start value nor an untouched status can pass for kImageUnreadable.
    std::int16_t status = -1;
    EXPECT_TRUE(LoadBmpBytes(bytes, &status).IsNull());
    EXPECT_EQ(status, kImageUnreadable);
    // The list must hold exactly one message. Reading it also empties it, so the second check
    // below starts afresh.
    EXPECT_EQ(TakeReports(), std::vector<int>{kMsgFileReadError});

    // With a good file header the fault is in the packed DIB, which the conversion refuses
    // on its own as well.
    if (bytes.size() > 14 && bytes[0] == 'B' && bytes[1] == 'M') {
        win::HGLOBAL block = win::GlobalAlloc(win::GHND, bytes.size() - 14);
        // GHND gives movable memory, so the block is locked for the copy and unlocked again before
        // the conversion.
        std::memcpy(win::GlobalLock(block), bytes.data() + 14, bytes.size() - 14);
        win::GlobalUnlock(block);
        EXPECT_TRUE(Keep(VQCDib::FromPackedDib(block, Palette())).IsNull());
        // The conversion leaves the block to its caller, even when it refuses it.
        win::GlobalFree(block);
        EXPECT_EQ(TakeReports(), std::vector<int>{kMsgFileReadError});
    }
}

// The offsets count from the start of the file: 18 width, 22 height, 26 planes, 28 bits per pixel,
// 30 compression and 46 colours used. 0x40000000 colours of four bytes make 2^32, which wraps to 0
// in 32-bit arithmetic. A height of 9 needs 144 bytes of rows where the file has only 128.
QZ32_BOTH_WING_WITH(
    Headers, UntrustedBmp,
    ::testing::Values(
        BadDibCase{"NotBm", [](Bytes& b) { b[0] = 'X'; }},
        BadDibCase{"FileHeaderOnly", [](Bytes& b) { b.resize(14); }},
        BadDibCase{"HeaderShorterThan40", [](Bytes& b) { PutLe32(b, 14, 12); }},
        BadDibCase{"HeaderLongerThanTheFile", [](Bytes& b) { PutLe32(b, 14, 0x7FFFFFF0); }},
        BadDibCase{"TwoPlanes", [](Bytes& b) { PutLe16(b, 26, 2); }},
        BadDibCase{"WidthZero", [](Bytes& b) { PutLe32(b, 18, 0); }},
        BadDibCase{"WidthNegative", [](Bytes& b) { PutLe32(b, 18, static_cast<std::uint32_t>(-16)); }},
        BadDibCase{"HeightZero", [](Bytes& b) { PutLe32(b, 22, 0); }},
        BadDibCase{"HeightBeyond16Bits", [](Bytes& b) { PutLe32(b, 22, 70000); }},
        BadDibCase{"FourBits", [](Bytes& b) { PutLe16(b, 28, 4); }},
        BadDibCase{"TwentyFourBits", [](Bytes& b) { PutLe16(b, 28, 24); }},
        BadDibCase{"Rle4", [](Bytes& b) { PutLe32(b, 30, 2); }},
        BadDibCase{"Rle8TopDown",
                   [](Bytes& b) {
                       // RLE data is defined for bottom-up pictures only, so compression together
                       // with a negative height is refused.
                       PutLe32(b, 30, 1);
                       PutLe32(b, 22, static_cast<std::uint32_t>(-8));
                   }},
        BadDibCase{"ColourTableBeyondTheFile", [](Bytes& b) { PutLe32(b, 46, 0x40000000); }},
        BadDibCase{"RowsCutShort", [](Bytes& b) { b.resize(b.size() - 3); }},
        BadDibCase{"TallerThanTheRows", [](Bytes& b) { PutLe32(b, 22, 9); }}),
    [](const BadDibCase& c) { return c.name; });

TEST_P(BmpLoad, Rle8DataThatRunsOffThePictureStaysInside) {
    // Header of an RLE8 picture 6 x 3, then codes: a run far too long, a delta past the
    // bottom, an absolute run past the end of the data.
    Bytes bytes = MakeBmp(6, 3, MakeIndices(6, 3));
    // Keeps the two headers and the 256 table entries, 14 + 40 + 1024 bytes, and drops the
    // uncompressed rows.
    bytes.resize(14 + 40 + 1024);
    PutLe32(bytes, 30, 1);
    // 200, 7 is a run of 200 sevens and 0, 0 ends the row. 3, 9 writes three nines, 0, 2, 1, 40
    // moves 1 across and 40 rows on, and 5, 5 is a run at that place. 0, 200 announces 200 literal
    // bytes, but only two follow.
    const Bytes codes = {200, 7, 0, 0, 3, 9, 0, 2, 1, 40, 5, 5, 0, 200, 1, 2};
    bytes.insert(bytes.end(), codes.begin(), codes.end());
    const VQCDib dib = LoadBmpBytes(bytes);
    ASSERT_FALSE(dib.IsNull());
    const Bytes ours = Pixels(dib);
    // The first run fills the bottom row and stops at its end.
    EXPECT_EQ(Bytes(ours.begin() + 12, ours.end()), Bytes(6, 7));
}

// ---- resources -----------------------------------------------------------------------------------

class ResourceTest : public qz32test::BothWinG<BmpTest> {
protected:
    void SetUp() override {
        BmpTest::SetUp();
        auto bundle = std::make_shared<win::ResourceBundle>();
        // The test bundle takes the place of the built-in one, so the texts needed here are copied
        // over where they exist.
        for (win::UINT id : {1002u, 1003u, 1045u, 1094u})
            if (const std::string* text = win::BuiltinResourceBundle().FindString(id)) bundle->AddString(id, *text);
        const Bytes bmp = MakeBmp(11, 5, MakeIndices(11, 5, 9));
        // A bitmap resource is a packed DIB, so the 14-byte file header is left off.
        const Bytes packed(bmp.begin() + 14, bmp.end());
        bundle->AddResource(win::ResourceKey::Number(2), win::ResourceKey::Number(300), packed);
        bundle->AddResource(win::ResourceKey::Number(2), win::ResourceKey::Name("TESTPIC"), packed);
        Bytes broken = packed;
        // Offset 14 here is offset 28 in a file. Four bits per pixel is a depth that the
        // conversion refuses.
        broken[14] = 4;  // biBitCount
        bundle->AddResource(win::ResourceKey::Number(2), win::ResourceKey::Number(301), broken);
        win::InstallResourceBundle(bundle);
    }
    void TearDown() override {
        // The bundle is installed globally, so it is removed before other tests look for
        // resources.
        win::InstallResourceBundle(nullptr);
        BmpTest::TearDown();
    }
};

QZ32_BOTH_WING(ResourceTest);

TEST_P(ResourceTest, BitmapResourcesByNumberAndName) {
    const Bytes expected = MakeIndices(11, 5, 9);
    EXPECT_EQ(Pixels(Keep(VQCDib::LoadResource(300))), expected);
    // The stored name is in capitals, so this also checks that case is ignored.
    EXPECT_EQ(Pixels(Keep(VQCDib::LoadResource("testpic"))), expected);
    // A string of # and digits names a numbered resource, so this finds the same picture as 300.
    EXPECT_EQ(Pixels(Keep(VQCDib::LoadResource("#300", 1))), expected);
    EXPECT_TRUE(TakeReports().empty());
}

TEST_P(ResourceTest, MissingResourcesReportTheRequestedId) {
    // The second argument 1 keeps a failure silent. The same request without it is reported below.
    EXPECT_TRUE(Keep(VQCDib::LoadResource(777, 1)).IsNull());
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(Keep(VQCDib::LoadResource(777)).IsNull());
    EXPECT_TRUE(Keep(VQCDib::LoadResource("nothing")).IsNull());
    EXPECT_EQ(TakeReports(), (std::vector<int>{kMsgResourceMissing, kMsgResourceMissing}));
    // The text carries the id asked for (0 for names).
    EXPECT_TRUE(Keep(VQCDib::LoadResource(778)).IsNull());
    // Only the first line is read, so this also needs the earlier reports to have been cleared
    // from the log by TakeReports.
    std::ifstream log(HomeDir() + "/reports.log");
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find("resource id 778"), std::string::npos) << line;
}

TEST_P(ResourceTest, BrokenResourceIsRefused) {
    EXPECT_TRUE(Keep(VQCDib::LoadResource(301, 1)).IsNull());
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(Keep(VQCDib::LoadResource(301)).IsNull());
    // One failure gives two messages in this order: the conversion refuses the data, then the
    // loader reports the resource as missing.
    EXPECT_EQ(TakeReports(), (std::vector<int>{kMsgFileReadError, kMsgResourceMissing}));
}

// ---- the archive ---------------------------------------------------------------------------------

class ArchivePictureTest : public qz32test::BothWinG<BmpTest> {
protected:
    void SetUp() override {
        BmpTest::SetUp();
        WritePpm(Path("source.ppm"), MakePattern(23, 14, 30, 2));
        ASSERT_TRUE(Convert(Path("source.ppm") + " " + Path("pic.gif")));
        ASSERT_TRUE(Convert(Path("source.ppm") + " PNG8:" + Path("pic.png")));
        m_Gif = ReadBytes(Path("pic.gif"));
        m_Bmp = MakeBmp(9, 7, MakeIndices(9, 7, 4));
        // The archive holds a good BMP, a GIF, a PNG, a member of only four bytes, and the BMP
        // without its last 20 bytes. Its seven rows of 12 bytes make 84, so 64 are left of them.
        WriteBytes(Path("qz.mng"), MakeArchive({{"PICS\\A.BMP", m_Bmp},
                                                {"PICS\\B.GIF", m_Gif},
                                                {"PICS\\C.PNG", ReadBytes(Path("pic.png"))},
                                                {"PICS\\D.BMP", Bytes{'B', 'M', 0, 0}},
                                                {"PICS\\E.BMP", Bytes(m_Bmp.begin(), m_Bmp.end() - 20)}}));
        m_Archive = std::make_unique<VQCMungeArchive>(Path("qz.mng").c_str());
        ASSERT_EQ(m_Archive->IsValid(), 1);
        // The loader asks for the archive through this callback, which hands out a pointer that
        // the fixture still owns.
        VQSetPictureArchive([this] { return m_Archive.get(); });
    }
    void TearDown() override {
        // The callback goes first, so that nobody can be given a pointer to the archive after it
        // is released.
        VQSetPictureArchive(nullptr);
        m_Archive.reset();
        BmpTest::TearDown();
    }

    std::unique_ptr<VQCMungeArchive> m_Archive;
    Bytes m_Gif, m_Bmp;
};

QZ32_BOTH_WING(ArchivePictureTest);

TEST_P(ArchivePictureTest, BmpAndGifMembersLoadLikeTheirFiles) {
    // The member is stored under a name in capitals, so lower case must find it too.
    EXPECT_EQ(Pixels(Keep(LoadImageFromData("pics\\a.bmp"))), MakeIndices(9, 7, 4));
    // Reads the same GIF directly from disk to get the pixels that the archive member must match.
    const VQCDib fromFile = [this] {
        const win::HFILE file = OpenForRead(Path("pic.gif"));
        std::int16_t status = 0;
        VQCDib dib = Keep(ReadGifFile(file, Path("pic.gif").c_str(), &status, 0));
        win::_lclose(file);
        return dib;
    }();
    const VQCDib member = Keep(LoadImageFromData("PICS\\B.GIF"));
    ASSERT_FALSE(member.IsNull());
    EXPECT_EQ(Pixels(member), Pixels(fromFile));
    EXPECT_EQ(m_Archive->GetOpenCount(), 0);  // every member was closed
}

TEST_P(ArchivePictureTest, OtherMembersGiveNoPicture) {
    // A PNG member is a known kind but gives no picture here, and like a missing member it is not
    // reported.
    EXPECT_TRUE(LoadImageFromData("PICS\\C.PNG").IsNull());
    EXPECT_TRUE(LoadImageFromData("PICS\\MISSING.BMP").IsNull());
    EXPECT_TRUE(TakeReports().empty());
    // A member shorter than 8 bytes has no kind; a cut one is refused and reported.
    EXPECT_TRUE(LoadImageFromData("PICS\\D.BMP").IsNull());
    EXPECT_TRUE(TakeReports().empty());
    EXPECT_TRUE(LoadImageFromData("PICS\\E.BMP").IsNull());
    EXPECT_EQ(TakeReports(), std::vector<int>{kMsgFileReadError});
    // With no archive set, a name that loaded before gives null.
    VQSetPictureArchive(nullptr);
    EXPECT_TRUE(LoadImageFromData("PICS\\A.BMP").IsNull());
}

TEST_P(ArchivePictureTest, StreamKindsAndStreamGifModes) {
    VQCMungeFileStream gif("PICS\\B.GIF", m_Archive.get());
    EXPECT_EQ(GetImageStreamType(&gif), kImageGif);
    // Finding the kind must leave the stream at its start, since the GIF reader is given the same
    // stream next.
    EXPECT_EQ(gif.GetPosition(), 0);
    const VQCDib memory = Keep(ReadGifStream(&gif, 0));
    // The second read uses the stream that the first has already gone through, so the picture must
    // still be found. Both modes must give the same pixels.
    const VQCDib streamed = Keep(ReadGifStream(&gif, 1));
    ASSERT_FALSE(memory.IsNull());
    EXPECT_EQ(Pixels(memory), Pixels(streamed));
    EXPECT_TRUE(ReadGifStream(nullptr, 0).IsNull());
    VQCMungeFileStream tiny("PICS\\D.BMP", m_Archive.get());
    EXPECT_EQ(GetImageStreamType(&tiny), kImageUnknown);
}

}  // namespace
}  // namespace pictest
