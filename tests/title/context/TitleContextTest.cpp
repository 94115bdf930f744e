// The title context's block: what it reads in record order, what malformed parts do, the
// glyph-strip fonts it finds and the strip pair it holds, and strips it draws for fonts the
// program carries none for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/VQCTextWriter.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQCOffscreenPort.h"
#include "media/VQCWaveStream.h"
#include "platform/gdi/Gdi.h"
#include "support/GlyphFixture.h"
#include "title/VQCTitleContext.h"
#include "tools/titlewriter/TitleContextRecords.h"

namespace {

using titlewriter::ByteWriter;
using titlewriter::GlyphFontRecord;
using titlewriter::GlyphRecord;
using titlewriter::TitleContextRecord;

// A fresh writer serialises the record, and Take hands over the finished buffer. The fixture's
// Load and the malformed cases both build their input here, so a record reaches the context as
// bytes and not as a structure.
std::vector<std::uint8_t> Bytes(const TitleContextRecord& r) {
    ByteWriter w;
    r.WriteTo(w);
    return w.Take();
}

// Gives each test a palette, a DC pool and an initialised context, with nothing loaded yet. Tests
// of the block call Load with a record; the history, volume and missing-pair tests use the context
// as SetUp leaves it.
class TitleContext : public qz32test::HeadlessTest {
protected:
    // The hook captures this and reads m_Palette when it is called, so the palette is made first
    // and the hook must not outlive the fixture.
    void SetUp() override {
        HeadlessTest::SetUp();
        m_Palette = qz32test::MakeTestPalette();
        VQGetFoundationHooks().CurrentPalette = [this] { return m_Palette; };
        VQCDCPool::Init(4);
        context = std::make_unique<VQCTitleContext>();
        context->Initialise();
    }
    // Takes things down in reverse: the context goes while the pool and the palette still exist,
    // and the hook is cleared before the palette it hands out is deleted. Deleting the palette
    // first would leave the hook returning a dead handle.
    void TearDown() override {
        context.reset();
        ReleaseMeasuringPort();
        VQCDCPool::Shutdown();
        VQGetFoundationHooks().CurrentPalette = nullptr;
        win::DeleteObject(m_Palette);
        HeadlessTest::TearDown();
    }
    // The stream is built over the buffer's own pointer, so both are members and live on after the
    // call. A test can then read on from where the context stopped. Loading again replaces the
    // buffer before the stream, so the old stream must not be read in between.
    std::int16_t Load(const TitleContextRecord& r) {
        bytes = Bytes(r);
        stream = std::make_unique<VQCInStream>(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        return context->Load(*stream);
    }
    // The program's own strip fonts, as the build step wrote their table.
    static std::vector<GlyphFontRecord> OwnFonts() { return titlewriter::ReadGlyphTable(QZ32_GLYPH_TABLE); }

    std::unique_ptr<VQCTitleContext> context;
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<VQCInStream> stream;
    win::HPALETTE m_Palette = nullptr;
};

TEST_F(TitleContext, ReadsTheBlockInRecordOrderUpToTheGlyphFonts) {
    TitleContextRecord r;
    // Field i holds 100 + i, so a swapped, skipped or doubled field shows as a wrong number below.
    // Field 1, for example, must come back as 101 from the map page. Field 0 is written but not
    // read back here.
    for (int i = 0; i < 27; ++i) r.fields[i] = 100 + i;
    r.sound1 = "first";
    r.sound2 = "second";
    // Origins are 1, 11, 21 and 31 and the run counts 0 to 3, so each mask can be told from its
    // neighbours. Mask 0 has no runs at all and must still exist after the load.
    for (int i = 0; i < 4; ++i) {
        r.edgeMasks[i].originX = static_cast<std::int16_t>(10 * i + 1);
        r.edgeMasks[i].runs = std::vector<std::uint32_t>(i, 0x00401000u);
    }
    r.postcards.picturesPerEntry = 3;
    r.postcards.mailboxLimit = 12;
    r.postcards.entries = {{{0, 0, 0}, 5, 6, 7, "Harbour", 1, 70000, -2, 42}, {{}, 8, 9, 10, "Peak", 0, 3, 4, 43}};
    r.stickers.entries = {{20, 21}, {22, 23}};
    titlewriter::CharStyleRecord c;
    c.id = 4;
    c.face = "Sans12";
    r.styles.charStyles = {c};
    titlewriter::ParaStyleRecord p;
    p.id = 9;
    p.charStyle = 4;
    r.styles.paraStyles = {p};
    // Sans12 and sans12 differ in case alone but have heights 16 and 5, so the height tells which
    // of them a lookup found.
    r.fonts = {GlyphFontRecord{"Sans12", 16, {{'a', 0, 7}}, {}}, GlyphFontRecord{"SANS16", 21, {}, {}},
               GlyphFontRecord{"sans12", 5, {}, {}}};
    // These two bytes stand after the block. The test reads them from the same stream at the end,
    // which shows that the load took neither too little nor too much.
    r.rest = {0xDE, 0xAD};

    ASSERT_EQ(Load(r), 1);
    EXPECT_EQ(*context->GetMapPageRef(), 101);
    EXPECT_EQ(*context->GetPlacesPageRef(), 102);
    EXPECT_EQ(*context->GetPlacesReplacedRef(), 103);
    EXPECT_EQ(*context->GetCloseTargetRef(), 104);
    // The record holds the template for index 1 before the one for index 0, so 105 belongs to 1
    // and 106 to 0. A loop over rising indices would swap them.
    EXPECT_EQ(context->GetCityVariantTemplate(1), 105);
    EXPECT_EQ(context->GetCityVariantTemplate(0), 106);
    EXPECT_EQ(*context->GetPostcardPageRef(), 107);
    EXPECT_EQ(context->GetState2ClosePage(), 108);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(*context->GetVarId(i), 109 + i);
    EXPECT_EQ(*context->GetCityButtonId(), 117);
    EXPECT_EQ(*context->GetNameBoxId(), 118);
    EXPECT_EQ(*context->GetCertDateBoxId(), 119);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(context->GetHomeTemplate(i), 120 + i);
    EXPECT_EQ(context->GetAutoClosePage(), 124);
    EXPECT_EQ(*context->GetOptionsPageRefAddr(), 125);
    EXPECT_EQ(context->GetOptionsReturnPage(), 126);
    EXPECT_EQ(context->GetSoundName1(), "first");
    EXPECT_EQ(context->GetSoundName2(), "second");
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(context->GetEdgeMask(i), nullptr);
        EXPECT_EQ(context->GetEdgeMask(i)->m_Origin.x, 10 * i + 1);
        EXPECT_EQ(context->GetEdgeMask(i)->m_RunCount, i);
    }

    VQCPostcardCatalogue& cards = context->GetPostcardCatalogue();
    EXPECT_EQ(cards.GetEntryCount(), 2);
    EXPECT_EQ(cards.GetMailboxLimit(), 12);
    EXPECT_EQ(cards.GetSecondPageId(0), 6);
    EXPECT_EQ(cards.GetThirdPageId(1), 10);
    EXPECT_EQ(cards.GetName(1), "Peak");
    EXPECT_EQ(cards.GetFlag(0), 1);
    // The record carries a wider number than the position keeps. 70000 does not fit 16 bits and
    // comes back as 70000 - 65536 = 4464, while -2 fits and keeps its sign.
    EXPECT_EQ(cards.GetBoardPosition(0).x, static_cast<std::int16_t>(70000 & 0xFFFF));
    EXPECT_EQ(cards.GetBoardPosition(0).y, -2);
    EXPECT_EQ(cards.GetValue(1), 43);
    EXPECT_TRUE(cards.GetPictureName(0, 3).IsEmpty());
    EXPECT_EQ(context->GetStickerCatalogue().GetCount(), 2);
    EXPECT_EQ(context->GetStickerCatalogue().GetMissingPage(1), 23);

    ASSERT_NE(context->GetStyleTable(), nullptr);
    VQCParaStyle* ps = context->GetStyleTable()->GetParaStyle(9);
    ASSERT_NE(ps, nullptr);
    // The paragraph style was written with the id 4. Both sides are pointers, so the style has to
    // refer to the table's own object and not to an equal copy.
    EXPECT_EQ(ps->GetCharStyle(), context->GetStyleTable()->GetCharStyle(4)) << "through the installed hook";

    EXPECT_EQ(context->GetGlyphFonts().GetCount(), 3);
    // The lookup ignores case, so SANS12 matches two of the three loaded fonts. The later
    // duplicate stays in the list, as the count of 3 shows, but is not the one found.
    ASSERT_NE(context->FindGlyphFont("SANS12"), nullptr);
    EXPECT_EQ(context->FindGlyphFont("SANS12")->GetHeight(), 16) << "the first font of a name";
    EXPECT_EQ(context->FindGlyphFont("sans16")->GetHeight(), 21);
    EXPECT_EQ(context->FindGlyphFont("Sans24"), nullptr);

    std::uint8_t rest[2] = {};
    stream->Read(rest, 2);
    EXPECT_EQ(rest[0], 0xDE) << "the block is read exactly up to the glyph fonts";
    EXPECT_EQ(rest[1], 0xAD);
}

TEST_F(TitleContext, AStyleTableThatCannotBeReadLeavesNone) {
    TitleContextRecord r;
    r.styles.charStyles = {titlewriter::CharStyleRecord{}};
    // The record carries one character style and claims 5000. The load must fail and must not keep
    // a table filled up to the point where the data ran out.
    r.styles.charCount = 5000;
    EXPECT_EQ(Load(r), 0);
    EXPECT_EQ(context->GetStyleTable(), nullptr);
}

// Each case spoils one part of an otherwise default record. The context is made anew for each, so
// a font or a table left by one case cannot hide or cause a failure in the next.
TEST_F(TitleContext, MalformedPartsEndTheLoad) {
    struct Case {
        const char* what;
        TitleContextRecord record;
        std::size_t cut;
    };
    // The vector value-initialises its elements, so a case that sets no cut has 0 and keeps its
    // bytes whole.
    std::vector<Case> cases(5);
    cases[0].what = "cut inside the fields";
    cases[0].cut = 200;
    cases[1].what = "six pictures an entry";
    cases[1].record.postcards.picturesPerEntry = 6;
    cases[2].what = "postcard count past the data";
    cases[2].record.postcards.countOverride = 1000000;
    cases[3].what = "sticker count past the data";
    // Multiplied by an entry size of four or a multiple of it, this count wraps to 0 in 32-bit
    // arithmetic. A bounds check on such a product would pass, so the count has to be held against
    // the bytes that are left in some other way.
    cases[3].record.stickers.countOverride = 0x40000000;
    cases[4].what = "glyph count past the data";
    cases[4].record.fonts = {GlyphFontRecord{"F", 10, {}, 0x01000000}};
    for (Case& c : cases) {
        context = std::make_unique<VQCTitleContext>();
        context->Initialise();
        bytes = Bytes(c.record);
        // The cut comes off the end of the block. The minimum keeps the unsigned subtraction from
        // wrapping to a huge size if the block is shorter than the cut; the result is then an
        // empty buffer.
        bytes.resize(bytes.size() - std::min(c.cut, bytes.size()));
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        EXPECT_EQ(context->Load(s), 0) << c.what;
        // This matters most for the last case, where the font's own glyph count is wrong: the font
        // that failed must not stay in the list half read.
        EXPECT_EQ(context->GetGlyphFonts().GetCount(), 0) << c.what;
    }
}

TEST_F(TitleContext, TheProgramsOwnStripsMatchTheirGlyphTable) {
    const std::vector<GlyphFontRecord> own = OwnFonts();
    ASSERT_FALSE(own.empty());
    TitleContextRecord r;
    r.fonts = own;
    ASSERT_EQ(Load(r), 1);
    // A strip holds its font's glyphs side by side, so its width is the right edge of the last
    // glyph. A last glyph at x 90 with width 8 needs a strip 98 wide. A table and a picture that
    // went out of step would show here.
    for (const GlyphFontRecord& f : own) {
        context->LoadGlyphBitmaps(f.name.c_str());
        EXPECT_EQ(context->GetGlyphBaseName(), f.name.c_str());
        const VQCDib normal = context->GetGlyphBitmap1();
        const VQCDib highlight = context->GetGlyphBitmap2();
        ASSERT_FALSE(normal.IsNull()) << f.name;
        ASSERT_FALSE(highlight.IsNull()) << f.name;
        const GlyphRecord& last = f.glyphs.back();
        EXPECT_EQ(normal.Width(), last.x + last.width) << f.name;
        EXPECT_EQ(normal.Height(), f.height) << f.name;
        EXPECT_EQ(highlight.Width(), normal.Width()) << f.name;
    }
    // Loading another pair deletes the one held.
    context->LoadGlyphBitmaps(own.front().name.c_str());
    // The raw handle is kept to ask about it after the next load. GetObjectA answers 0 once a
    // handle names no object, but the system may give the same value to a new bitmap, so a live
    // answer counts as a failure only if neither new bitmap has that handle.
    const win::HBITMAP held = context->GetGlyphBitmap1().GetHandle();
    context->LoadGlyphBitmaps(own.back().name.c_str());
    win::BITMAP bm{};
    const bool gone = win::GetObjectA(held, sizeof bm, &bm) == 0;
    const bool reused = held == context->GetGlyphBitmap1().GetHandle() || held == context->GetGlyphBitmap2().GetHandle();
    EXPECT_TRUE(gone || reused) << "the handle is deleted (or taken again by the new pair)";
}

TEST_F(TitleContext, AFontWithoutStripsGetsThemDrawnAtLoadAndTheTextShows) {
    // The title's own table for a face the program has no strips for.
    GlyphFontRecord foreign = OwnFonts().at(1);
    foreign.name = "TitleFace";
    // Glyph i moves right by i, which opens one more empty column between neighbours: glyph 1
    // moves by 1, glyph 2 by 2. The program's own strip would therefore be cut in the wrong
    // places, and the drawn strip has to follow this table.
    for (std::size_t i = 0; i < foreign.glyphs.size(); ++i) foreign.glyphs[i].x += static_cast<std::int32_t>(i);
    TitleContextRecord r;
    r.fonts = {foreign};
    titlewriter::CharStyleRecord c;
    c.id = 1;
    c.face = "TitleFace";
    r.styles.charStyles = {c};
    // Standard error is captured around the load alone. One line naming the face must appear
    // there, so the strips are drawn during the load and not at the first use of the text.
    testing::internal::CaptureStderr();
    ASSERT_EQ(Load(r), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"TitleFace\""), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    VQCOffscreenPort port(200, -30);
    std::uint8_t* bits = port.GetDib().GetBitsPointer();
    // The fill is neither 0 nor 255, so any pixel with one of those values afterwards was drawn by
    // the writer. Rows of 200 bytes need no padding to four bytes, so 200 * 30 covers the whole
    // picture.
    std::memset(bits, 77, 200 * 30);
    VQCTextWriter writer(port.GetHDC(), context->GetStyleTable()->GetCharStyle(1), VQCPoint(2, 2), nullptr);
    writer.DrawRun(-1, "Hello", 0);
    int ink = 0, paper = 0;
    for (int i = 0; i < 200 * 30; ++i) {
        ink += bits[i] == 0 ? 1 : 0;
        paper += bits[i] == 255 ? 1 : 0;
    }
    // Lower bounds and not exact counts, since the exact shapes depend on how the strip was drawn.
    EXPECT_GT(ink, 20);
    EXPECT_GT(paper, 100);
    // The writer started at x 2 and must have moved by the measured width, so measuring and
    // drawing use the same glyph table.
    EXPECT_EQ(writer.GetPosition().x, 2 + writer.TextWidth("Hello"));
    EXPECT_EQ(context->GetGlyphBaseName(), "TitleFace");
    EXPECT_EQ(context->GetGlyphBitmap1().Height(), foreign.height);
}

TEST_F(TitleContext, AMissingPairIsReportedAndLeavesNoBitmaps) {
    VQSetMainStarted(1);
    win::Volume c = HomeDrive();
    win::VolumeTable::Get().SetVolumes({c}, 'C');
    // With C mapped to the home drive, the log lands in the home directory, where the test opens
    // it as a plain file. Logging is switched off and the name cleared before that.
    SetLogFileName("C:\\ERRORS.LOG");
    VQSetLogging(true);
    context->LoadGlyphBitmaps("Nowhere");
    VQSetLogging(false);
    SetLogFileName(nullptr);
    EXPECT_TRUE(context->GetGlyphBitmap1().IsNull());
    EXPECT_TRUE(context->GetGlyphBitmap2().IsNull());
    // The base name is set even though no strip was found, so it does not tell whether a pair is
    // held; the bitmaps do.
    EXPECT_EQ(context->GetGlyphBaseName(), "Nowhere");
    std::ifstream log(HomeDir() + "/ERRORS.LOG");
    std::stringstream all;
    all << log.rdbuf();
    EXPECT_NE(all.str().find("Cannot find"), std::string::npos) << all.str();
}

}  // namespace

namespace {

// Collects the page refs in list order, which is the order of recording: the oldest comes first
// and the shown page last. An empty history gives an empty vector.
std::vector<std::int32_t> HistoryPages(VQCTitleContext& c) {
    std::vector<std::int32_t> refs;
    VQCPageHistory& h = c.GetPageHistory();
    for (VQCPageHistoryEntry* e = h.First(); e != nullptr; e = h.Next(e)) refs.push_back(e->GetPageRef());
    return refs;
}

// A page is left out only when it equals the newest entry, so the second 3 in a row answers 0
// while the 3 after 5 is recorded again. Going back from 3, 5, 3 removes the last 3 and the 5 and
// leaves 3. With a single entry there is no page to return to, so the call answers 0 and removes
// nothing.
TEST_F(TitleContext, RecordsEachPageShownOnceInARowAndGoesBackOnePage) {
    EXPECT_EQ(context->RecordHistory(3), 1);
    EXPECT_EQ(context->RecordHistory(3), 0);
    EXPECT_EQ(context->RecordHistory(5), 1);
    EXPECT_EQ(context->RecordHistory(3), 1);
    EXPECT_EQ(HistoryPages(*context), (std::vector<std::int32_t>{3, 5, 3}));
    // The shown page's entry and the target leave; the page change records the target anew.
    EXPECT_EQ(context->GoBack(), 1);
    EXPECT_EQ(HistoryPages(*context), (std::vector<std::int32_t>{3}));
    EXPECT_EQ(context->GoBack(), 0);
    EXPECT_EQ(HistoryPages(*context), (std::vector<std::int32_t>{3}));
}

// The expected values come from the wave device at run time, so the test holds on machines with
// and without volume control. The comparison with 0 turns whatever the device answers into the 1
// or 0 the context returns.
TEST_F(TitleContext, TheVolumeStateComesFromTheWaveDeviceAndHasNoAmbientDeviceAtFirst) {
    EXPECT_EQ(context->CanSetVolume(), WaveCanSetVolume() != 0 ? 1 : 0);
    EXPECT_EQ(context->CanSetStereoVolume(), WaveCanSetStereoVolume() != 0 ? 1 : 0);
    EXPECT_EQ(context->GetAmbientWaveOut(), nullptr);
}

}  // namespace
