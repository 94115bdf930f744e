/*
 * Checks bitmap objects through a running engine, from picture file to screen pixel. A test writes
 * its pictures below the data folder, records a page whose panel 1 holds the objects, and then
 * calls Start(), which opens the page. After that it fetches the objects by id and compares their
 * rectangles, the palette indices on screen, the entries of the shared bitmap cache or the message
 * boxes shown. Files and page records have to be in place before Start(), because the page is
 * opened from them. Picture sizes differ within a test so that an object's width tells which file
 * it was loaded from.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "PageFixture.h"
#include "engine/VQCEngine.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCMemory.h"
#include "foundation/archive/ArchiveBuilder.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "objects/VQCBitmap.h"
#include "objects/VQCBitmapCache.h"
#include "objects/VQObjectsRegistration.h"
#include "shell/VQSettings.h"
#include "tools/titlewriter/PictureWriter.h"

namespace {

using pagetest::PanelDef;
using pagetest::PageTest;
using titlewriter::PanelRecord;
using titlewriter::Picture;
namespace kw = titlewriter::keyword;

// Palette indices, not colour values: pictures are filled with them and ScreenAt() results are
// compared with them. kNavy is the index that the {0, 0, 128} background of the base page's panel
// shows as, so it stands for "nothing drawn here".
constexpr std::uint8_t kRed = 249;
constexpr std::uint8_t kBlue = 252;
constexpr std::uint8_t kNavy = 4;

// The rectangle is 5 by 5 whatever the picture's size. No picture file in these tests is 5 wide,
// so a width of 8 or 20 read later proves that loading resized the object.
titlewriter::ObjectRecord BitmapAt(titlewriter::TitleWriter& title, std::int32_t id, int x, int y,
                                   const std::string& name, std::int32_t z = 0) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.rect = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + 5),
                 static_cast<std::int16_t>(y + 5)};
    base.zOrder = z;
    return titlewriter::BitmapObject(base, title.Str(name));
}

// Pages whose panels hold Bitmap objects, with their pictures written below the data path
// (C:\data = the test folder's "data").
class Bitmaps : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The Bitmap class has to be registered before a test calls Start(), which creates the
        // objects from their records.
        VQRegisterObjectClasses();
        m_Palette = titlewriter::ReadPaletteFile(std::string(QZ32_SOURCE_DIR) + "/resources/palette/1907.pal");
        ASSERT_EQ(m_Palette.size(), 256u);
        // Both templates number their panel 1, which is what BitmapOf() looks up and what the
        // tests put in PanelRecord::panelId.
        Template(1, kw::BASE_PAGE).panels = {PanelDef(kw::Display, 1, 0, 0, 640, 460, {0, 0, 128})};
        auto& child = Template(2, kw::CHILD_PAGE);
        child.width = child.height = 100;
        child.position = {{400, 300}};
        child.panels = {PanelDef(kw::Display, 1, 0, 0, 100, 100)};
    }
    // A picture of w by h in one colour with a 2 by 2 blue corner, in the given format.
    void WritePicture(const std::string& relative, int w, int h, std::uint8_t colour, const char* format = "bmp") {
        // The blue corner marks the picture's top left, so a pixel test can tell a picture drawn
        // in place from one shifted or upside down.
        Picture p(w, h, colour);
        p.Fill(0, 0, 2, 2, kBlue);
        const std::string f = format;
        // Any format other than "png" gives a BMP, and "rle" turns on its run-length form. The
        // file extension is not derived from the format: the caller puts a matching one in the
        // relative name.
        const auto bytes = f == "png" ? titlewriter::PngBytes(p, m_Palette)
                                      : titlewriter::BmpBytes(p, m_Palette, f == "rle");
        WriteHomeFile("data/" + relative, std::string(bytes.begin(), bytes.end()));
    }
    // Null when the panel has no object of that id or the object is of another class. The page
    // itself must be open and have a panel 1, as neither is checked.
    VQCBitmap* BitmapOf(VQCPage* page, std::int32_t id) {
        return dynamic_cast<VQCBitmap*>(page->FindPanel(1)->FindObject(id));
    }
    std::vector<titlewriter::Rgb> m_Palette;
};

TEST_F(Bitmaps, PicturesOfEveryFormatAreDrawnAtTheirObjectsAndSizeThem) {
    WritePicture("room/plain.dib", 20, 10, kRed);
    WritePicture("room/runs.dib", 20, 10, kRed, "rle");
    WritePicture("room/drawn.png", 20, 10, kRed, "png");
    PanelRecord panel;
    panel.panelId = 1;
    // The names carry no folder and no extension: the page's folder "room" and the extension are
    // supplied by the lookup, which has to find both .dib and .png files.
    panel.objects = {BitmapAt(m_Title, 1, 10, 10, "plain"), BitmapAt(m_Title, 2, 10, 40, "runs"),
                     BitmapAt(m_Title, 3, 10, 70, "drawn")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCPage* page = Engine()->GetFirstOpenPage();
    for (std::int32_t id : {1, 2, 3}) {
        VQCBitmap* b = BitmapOf(page, id);
        ASSERT_NE(b, nullptr) << id;
        // Objects stand 30 apart: id 2 gives 10 + 30 * 1 = 40, so its 20 by 10 picture must fill
        // (10, 40)-(30, 50).
        const int top = 10 + 30 * (id - 1);
        EXPECT_EQ(b->GetObjectRect(), VQCRect(10, top, 30, top + 10)) << "sized to the picture: " << id;
        EXPECT_EQ(ScreenAt(10, top), kBlue) << id;
        // Right and bottom edges are exclusive. Column 29 is the last one of the picture, and
        // column 30 must still show the panel.
        EXPECT_EQ(ScreenAt(29, top + 9), kRed) << id;
        EXPECT_EQ(ScreenAt(30, top + 9), kNavy) << id;
    }
}

TEST_F(Bitmaps, ObjectsNamingOnePictureShareOneLoadUntilTheLastLetsGo) {
    WritePicture("room/ball.dib", 8, 8, kRed);
    PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 0, 0, "ball"), BitmapAt(m_Title, 2, 20, 0, "BALL")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCPage* page = Engine()->GetFirstOpenPage();
    // Two passes cover both orders of release, since the entry must outlive whichever object goes
    // first. The second pass starts with nothing loaded, so its Realize() calls have to load the
    // picture afresh.
    for (bool firstGoesFirst : {true, false}) {
        VQCBitmap* a = BitmapOf(page, 1);
        VQCBitmap* b = BitmapOf(page, 2);
        a->Realize();
        b->Realize();
        ASSERT_NE(a->GetEntry(), nullptr);
        EXPECT_EQ(a->GetEntry(), b->GetEntry()) << "keys compare without regard to case";
        // The entry counts its objects, not its loads: two users on one cache entry.
        EXPECT_EQ(a->GetEntry()->m_Users.GetCount(), 2);
        EXPECT_EQ(VQCBitmapCache::Get().GetCount(), 1);
        VQCBitmap* early = firstGoesFirst ? a : b;
        VQCBitmap* late = firstGoesFirst ? b : a;
        early->Unrealize();
        ASSERT_EQ(VQCBitmapCache::Get().GetCount(), 1) << "kept for the other user";
        EXPECT_FALSE(late->GetBitmap().IsNull());
        late->Unrealize();
        EXPECT_EQ(VQCBitmapCache::Get().GetCount(), 0) << "freed with its last user";
        EXPECT_FALSE(late->GetBitmap().IsNull()) << "GetBitmap loads on demand";
        // The GetBitmap() call above made this object a user again, so it lets go once more to
        // leave the cache empty for the next pass.
        late->Unrealize();
    }
}

TEST_F(Bitmaps, OneRelativeNameInTwoPageFoldersIsTwoPicturesAndANameBelowTheDataPathIsTheSameFile) {
    WritePicture("room/ball.dib", 8, 8, kRed);
    WritePicture("den/ball.dib", 6, 6, kRed);
    WritePicture("shared/star.dib", 4, 4, kRed);
    PanelRecord room, den;
    room.panelId = den.panelId = 1;
    // A plain name is looked up in the page's own folder, while a leading backslash makes the name
    // start at the data path: "\shared\star" is data/shared/star.dib for both pages.
    room.objects = {BitmapAt(m_Title, 1, 0, 0, "ball"), BitmapAt(m_Title, 2, 30, 0, "\\shared\\star")};
    den.objects = {BitmapAt(m_Title, 1, 0, 0, "ball"), BitmapAt(m_Title, 2, 30, 0, "\\shared\\star")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, room}});
    const std::uint32_t second = AddPage(2, kw::CHILD_PAGE, "den", {{kw::Display, den}});
    ASSERT_EQ(Start(), 1);
    VQCPage* denPage = Open(second);
    ASSERT_NE(denPage, nullptr);
    VQCPage* roomPage = Engine()->GetFirstOpenPage();
    // Both pages must be open at this point, so that the two entries exist side by side and can be
    // compared.
    EXPECT_NE(BitmapOf(roomPage, 1)->GetEntry(), BitmapOf(denPage, 1)->GetEntry());
    EXPECT_EQ(BitmapOf(roomPage, 1)->GetObjectRect().GetWidth(), 8);
    EXPECT_EQ(BitmapOf(denPage, 1)->GetObjectRect().GetWidth(), 6) << "each page its own folder";
    // The key starts with the naming page's folder, so the two pages hold the file apart.
    EXPECT_EQ(BitmapOf(roomPage, 2)->GetObjectRect().GetWidth(), 4);
    EXPECT_EQ(BitmapOf(denPage, 2)->GetObjectRect().GetWidth(), 4);
    // Two names on each of two pages make four entries, although there are just three files.
    // Closing the den page then drops its two and leaves the room's two.
    EXPECT_EQ(VQCBitmapCache::Get().GetCount(), 4);
    ClosePageWindow(denPage);
    EXPECT_EQ(VQCBitmapCache::Get().GetCount(), 2);
}

TEST_F(Bitmaps, NamePrefixesChooseWhereThePictureComesFrom) {
    WritePicture("room/ball.dib", 8, 8, kRed);
    // A second file whose real name starts with "~", 3 wide against 8, shows whether a lookup
    // strips the "~" or keeps it.
    WritePicture("room/~ball.png", 3, 3, kRed, "png");
    PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 0, 0, "@#1003"), BitmapAt(m_Title, 2, 0, 50, "~ball")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCPage* page = Engine()->GetFirstOpenPage();
    VQCBitmap* resource = BitmapOf(page, 1);
    // The record's rectangle is 5 wide, so anything wider means that the resource was found and
    // sized the object.
    EXPECT_GT(resource->GetObjectRect().GetWidth(), 5) << "the bitmap resource 1003";
    EXPECT_EQ(BitmapOf(page, 2)->GetObjectRect().GetWidth(), 8) << "\"~ball\" without archives is \"ball\"";
    // The display-object base keeps the "~" and falls back from ".dib" to ".png".
    EXPECT_EQ(resource->LoadBitmap("~ball").Width(), 3);
    const VQCDib none = resource->LoadBitmap("@NoSuchBitmap");
    EXPECT_TRUE(none.IsNull());
    // Starts at -1 so that the 0 expected below must have been written by the call. A failed
    // search still returns a path, the ".dib" name in the page's folder, so a caller has to look
    // at this flag and not at the string.
    std::int16_t found = -1;
    EXPECT_EQ(resource->FindImageFile("nothing", 0, &found, 0), VQCStringObj("C:\\data\\room\\nothing.dib"));
    EXPECT_EQ(found, 0);
}

TEST_F(Bitmaps, APictureFileThatCannotBeReadIsReportedWithTheFreeMemory) {
    // The file exists and begins with the letters BM, so the search succeeds and it is the
    // decoding that fails.
    WriteHomeFile("data/room/bad.dib", "BM not a picture at all");
    AddPage(1, kw::BASE_PAGE, "room");
    ASSERT_EQ(Start(), 1);
    VQCBitmap probe;
    // The probe belongs to no page record. Init() ties it to panel 1 of the open page, which gives
    // it the folder "room" for the name "bad".
    ASSERT_EQ(probe.Init(Engine()->GetFirstOpenPage()->FindPanel(1), VQObj::Bitmap), 1);
    EXPECT_TRUE(probe.LoadImageFile("bad", 0, 0).IsNull());
    EXPECT_EQ(Boxes().size(), 0u) << "quiet without the report flag";
    VQSetLogging(false);  // boxes are shown, not logged
    EXPECT_TRUE(probe.LoadImageFile("bad", 0, 1).IsNull());
    ASSERT_EQ(Boxes().size(), 1u);
    const std::string text = Boxes().back().text;
    EXPECT_NE(text.find("bad.dib"), std::string::npos) << text;
    // The figure is the machine's free memory when the box was made, which other processes
    // change from moment to moment: it is compared with a reading taken now, within 5 %.
    const std::size_t at = text.find("k free");
    ASSERT_NE(at, std::string::npos) << text;
    // Walks back from the "k" over the digits before it: in "1234k free" begin ends on the "1".
    // The assertion that follows keeps std::stod from throwing on an empty string when no digit is
    // there.
    std::size_t begin = at;
    while (begin > 0 && std::isdigit(static_cast<unsigned char>(text[begin - 1]))) --begin;
    ASSERT_LT(begin, at) << text;
    const double shown = std::stod(text.substr(begin, at - begin));
    const double now = VQGetAvailableMemoryKB();
    EXPECT_NEAR(shown, now, now * 0.05) << text;
}

TEST_F(Bitmaps, APictureThatCannotBeLoadedFailsItsPage) {
    WritePicture("room/ball.dib", 8, 8, kRed);
    PanelRecord panel, broken;
    panel.panelId = broken.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 0, 0, "ball")};
    // The names differ in kind: the base page has a picture that loads and can open, while the
    // child page asks for a resource that does not exist.
    broken.objects = {BitmapAt(m_Title, 1, 0, 0, "@NoSuchBitmap")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    const std::uint32_t child = AddPage(2, kw::CHILD_PAGE, "room", {{kw::Display, broken}});
    ASSERT_EQ(Start(), 1);
    // A result of 0 means the page did not open. The page count then shows that no half-built page
    // is left beside the base page.
    EXPECT_EQ(Engine()->OpenPage(static_cast<std::int32_t>(child), 0, 1), 0);
    EXPECT_EQ(PageCount(), 1);
    EXPECT_EQ(Boxes().size(), 0u) << "a missing picture shows no box";
}

TEST_F(Bitmaps, TheFileProperty) {
    WritePicture("room/big.dib", 40, 30, kRed);
    WritePicture("room/small.dib", 10, 10, kBlue);
    PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 100, 100, "big")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCBitmap* b = BitmapOf(Engine()->GetFirstOpenPage(), 1);
    VQCStringObj name;
    // Property 24 is the picture's name. Its get and set calls return 0 for success, and setting a
    // name that cannot be loaded returns 6.
    ASSERT_EQ(b->GetStringProperty(24, &name), 0);
    EXPECT_EQ(name, "big");
    // (130, 120) lies inside the 40 by 30 picture at (100, 100) but outside the 10 by 10 one that
    // replaces it, so the same point later shows whether the uncovered area was repainted.
    EXPECT_EQ(ScreenAt(130, 120), kRed);
    {
        // A name the caller lets go of right after the call.
        auto transient = std::make_unique<char[]>(16);
        std::strcpy(transient.get(), "small");
        EXPECT_EQ(b->SetStringProperty(24, VQCStringBase(transient.get())), 0);
        // Overwrites the name but leaves the last zero byte, so the buffer is still a terminated
        // string, now of x's. An object that had kept the pointer would no longer report "small".
        std::memset(transient.get(), 'x', 15);
    }
    ASSERT_EQ(b->GetStringProperty(24, &name), 0);
    EXPECT_EQ(name, "small") << "the object keeps its own copy of the name";
    EXPECT_EQ(b->GetObjectRect(), VQCRect(100, 100, 110, 110));
    EXPECT_EQ(ScreenAt(105, 105), kBlue);
    EXPECT_EQ(ScreenAt(130, 120), kNavy) << "the old picture's area was redrawn";
    EXPECT_EQ(b->SetStringProperty(24, "nothing"), 6);
    EXPECT_EQ(b->GetStringProperty(24, &name), 0);
    EXPECT_EQ(name, "small") << "the old picture stays";
    EXPECT_EQ(b->GetObjectRect(), VQCRect(100, 100, 110, 110));
    // SetText() and SetFile() answer the other way round from the property call: 1 for success, 0
    // for failure.
    EXPECT_EQ(b->SetText("big", 1), 1);
    EXPECT_EQ(b->GetObjectRect().GetWidth(), 40);
    EXPECT_EQ(b->SetFile("nothing", 1), 0);
}

TEST_F(Bitmaps, ABitmapHasNoButtonFlagsAndAnInvisibleOneCountsAsDrawn) {
    WritePicture("room/ball.dib", 8, 8, kRed);
    PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 0, 0, "ball")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCBitmap* b = BitmapOf(Engine()->GetFirstOpenPage(), 1);
    std::int16_t v = 0;
    struct Case {
        // The second number is the expected result code, not the flag's value: 0 where the
        // property can be read, 1 for those a bitmap lacks, and 7 for 24, which is a string. A
        // null output pointer gives 2.
        std::int32_t id;
        std::int16_t code;
    } cases[] = {{8, 1}, {12, 1}, {16, 1}, {18, 1}, {13, 0}, {26, 0}, {30, 0}, {24, 7}};
    for (const Case& c : cases) EXPECT_EQ(b->GetBoolProperty(c.id, &v), c.code) << c.id;
    EXPECT_EQ(b->GetBoolProperty(26, nullptr), 2);
    // A hidden object returns 1 from Draw() even with a null target. Once it is visible again
    // without its picture the result is 0, so the two cases must stay distinct.
    b->SetVisible(0);
    EXPECT_EQ(b->Draw(nullptr, b->GetObjectRect()), 1);
    b->Unrealize();
    b->SetVisible(1);
    EXPECT_EQ(b->Draw(nullptr, b->GetObjectRect()), 0) << "no picture, nothing drawn";
}

TEST_F(Bitmaps, ArchivedPicturesComeFromTheArchiveFirstPngThenDib) {
    const auto bmp = [this](int w) {
        Picture p(w, w, kRed);
        return titlewriter::BmpBytes(p, m_Palette);
    };
    const auto member = [&](int w) {
        const auto bytes = bmp(w);
        return std::string(bytes.begin(), bytes.end());
    };
    // The member's name is the full lower-case path below C:\data, with the extension. Its picture
    // is 7 wide against 8 for the loose file of the same path, so the width names the source.
    const std::string archive = archivetest::BuildArchive({{"c:\\data\\room\\ball.dib", member(7)}});
    WriteHomeFile("qz.mng", archive);
    WritePicture("room/ball.dib", 8, 8, kRed);
    // MungedSprites=1 turns the archives on. The file must be written and read again before
    // Start(), because the page's pictures are loaded there.
    WriteHomeFile("qz32.ini", "[Directory]\r\nMungedSprites=1\r\nNetWork=1\r\nData=C:\\data\r\n");
    VQReadSettings();
    PanelRecord panel;
    panel.panelId = 1;
    panel.objects = {BitmapAt(m_Title, 1, 0, 0, "~ball"), BitmapAt(m_Title, 2, 50, 0, "ball")};
    AddPage(1, kw::BASE_PAGE, "room", {{kw::Display, panel}});
    ASSERT_EQ(Start(), 1);
    VQCPage* page = Engine()->GetFirstOpenPage();
    EXPECT_EQ(BitmapOf(page, 1)->GetObjectRect().GetWidth(), 7) << "the archive's \"ball.dib\"";
    EXPECT_EQ(BitmapOf(page, 2)->GetObjectRect().GetWidth(), 8) << "a plain name is a file";
    // Turns the archives off again and rereads the settings, so that the test does not end with
    // them switched on.
    WriteHomeFile("qz32.ini", "[Directory]\r\nMungedSprites=0\r\n");
    VQReadSettings();
}

}  // namespace
