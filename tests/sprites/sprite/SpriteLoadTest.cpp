/*
 * Checks how a sprite is read from its record and how its frame pictures are loaded, given up and
 * rebuilt. The record tests feed bytes straight to Load through LoadInto and need no engine; the
 * others start a room and ask the live sprite which frames it holds. LoadFrames and GoToFrame take
 * frame numbers from 1, while IsFrameLoaded takes an index from 0, so frame 3 is index 2.
 * FailingSprite replaces the normal sprite class where a test needs pictures that fail to load.
 */
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "SpriteFixture.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQMessageIds.h"
#include "graphics/VQCShapeMask.h"

namespace spritetest {
namespace {

// The class fields of a sprite record, read by Load after a base block.
std::vector<std::uint8_t> RecordBytes(const tw::SpriteRecord& record) {
    const tw::ObjectRecord object = record.Object();
    tw::ByteWriter w;
    object.base.WriteTo(w);
    w.Bytes(object.fields);
    return w.Take();
}

std::int16_t LoadInto(VQCSprite& sprite, const tw::SpriteRecord& record) {
    // The vector stays alive until Load returns, since the stream is given only a pointer into it.
    const std::vector<std::uint8_t> bytes = RecordBytes(record);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return sprite.Load(s, nullptr, VQObj::Sprite);
}

TEST(SpriteRecord, FrameNamesTakeThePrefixOfTheFileTypeAndTheLastFourDigits) {
    // Frame 12345 becomes 2345 and 10000 becomes 0000, so names repeat every 10000 frames. File
    // types 1 and 2 each have a prefix of their own, while 3 has none, like 0.
    struct Case {
        std::int32_t fileType;
        std::int32_t frame;
        const char* name;
    } cases[] = {{0, 7, "bird0007"}, {0, 12345, "bird2345"}, {0, 10000, "bird0000"},
                 {1, 7, "~bird0007"}, {2, 7, "@bird0007"},   {3, 1, "bird0001"}};
    for (const Case& c : cases) {
        // The record has no frames at all: a name is made from the number alone, without a check
        // against the frame count.
        tw::SpriteRecord r = SpriteAt(1, "bird", 0, 0, 0);
        r.fileType = c.fileType;
        VQCSprite sprite;
        ASSERT_EQ(LoadInto(sprite, r), 1);
        EXPECT_STREQ(sprite.GetFrameFileName(c.frame).GetText(), c.name) << c.fileType << " " << c.frame;
    }
}

TEST(SpriteRecord, MalformedRecordsFailTheLoad) {
    tw::SpriteRecord negative = SpriteAt(1, "bird", -1, 0, 0);
    tw::SpriteRecord tooMany = SpriteAt(1, "bird", 2000000000, 0, 0);
    tw::SpriteRecord badProcedure = SpriteAt(1, "bird", 1, 0, 0);
    // This record itself is sound and loads with one handler, which the end of the test confirms.
    // Only the copy cut from it fails.
    badProcedure.procedures = {Counting(14)};
    tw::SpriteRecord cutProcedure = badProcedure;
    // The length comes from the uncut record, so the cut falls three bytes before the end however
    // long the fields are.
    const std::size_t full = badProcedure.Object().fields.size();
    cutProcedure.cut = full - 3;
    tw::SpriteRecord cutPath = SpriteAt(1, "bird", 2, 0, 0);
    cutPath.pathPoints = {{1, 2}, {3, 4}};
    // The right side is worked out while no cut is set, so it measures the full record, and the
    // cut then lands inside the path data at its end.
    cutPath.cut = cutPath.Object().fields.size() - 6;
    for (const tw::SpriteRecord* r : {&negative, &tooMany, &cutProcedure, &cutPath}) {
        VQCSprite sprite;
        EXPECT_EQ(LoadInto(sprite, *r), 0) << r->frameCount;
    }
    VQCSprite whole;
    EXPECT_EQ(LoadInto(whole, badProcedure), 1) << "the uncut record reads";
    EXPECT_EQ(whole.GetHandlers().GetCount(), 1);
    EXPECT_EQ(whole.GetHandlers().HasHandler(kSpriteEventStart), 1);
    EXPECT_EQ(whole.GetHandlers().HasHandler(kSpriteEventStopped), 0);
}

TEST(SpriteRecord, APolyFlagReadsAShapeMaskAndARunlessMaskGivesNone) {
    tw::ShapeMaskRecord square;
    // Two rows and two columns at scale 5 from origin 10 cover 10 to 19 on both axes. Point (19,
    // 19) lies in the second column and row and is inside; 21 would be in a third column and is
    // outside.
    square.originX = square.originY = 10;
    square.rowCount = 2;
    square.scale = 5;
    square.runs = {VQCShapeMask::MakeRun(0, 2, 0), VQCShapeMask::MakeRun(0, 2, 0)};
    tw::SpriteRecord withMask = SpriteAt(1, "bird", 0, 0, 0);
    withMask.poly = square;
    withMask.pathPoints = {{4, 5}};
    tw::SpriteRecord empty = withMask;
    // The record keeps its mask, now without rows. Load still has to read past it to find the path
    // point, and leaves the boundary null.
    empty.poly->rowCount = 0;
    empty.poly->runs.clear();
    VQCSprite a, b;
    ASSERT_EQ(LoadInto(a, withMask), 1);
    ASSERT_NE(a.GetPolyBoundary(), nullptr);
    EXPECT_EQ(a.GetPolyBoundary()->Contains(VQCPoint(19, 19)), 1);
    EXPECT_EQ(a.GetPolyBoundary()->Contains(VQCPoint(21, 19)), 0);
    ASSERT_EQ(a.GetPathPoints().size(), 1u) << "the path follows the mask";
    EXPECT_EQ(a.GetPathPoints()[0], VQCPoint(4, 5));
    ASSERT_EQ(LoadInto(b, empty), 1);
    EXPECT_EQ(b.GetPolyBoundary(), nullptr);
    ASSERT_EQ(b.GetPathPoints().size(), 1u);
}

// The load ranges of a four-frame sprite and the frames each loads at realize.
TEST_F(SpriteTest, TheLoadRangeIsClampedToTheFramesAndOnlyItIsLoadedAtRealize) {
    WriteFrames("bird", 4, 8, 8);
    // First 0 with last 0 or -1 stands for all frames. Otherwise the range is cut to 1 to 4: 3 to
    // 99 loads frames 3 and 4, and -5 to 1 loads frame 1 alone.
    struct Case {
        std::int16_t first, last;
        std::vector<int> loaded;
    } cases[] = {{0, 0, {1, 1, 1, 1}}, {0, -1, {1, 1, 1, 1}}, {1, 4, {1, 1, 1, 1}},
                 {2, 3, {0, 1, 1, 0}}, {3, 99, {0, 0, 1, 1}}, {-5, 1, {1, 0, 0, 0}}};
    std::vector<tw::ObjectRecord> objects;
    std::int32_t id = 1;
    for (const Case& c : cases) {
        tw::SpriteRecord r = SpriteAt(id++, "bird", 4, 0, 0);
        r.loadFirst = c.first;
        r.loadLast = c.last;
        objects.push_back(r.Object());
    }
    ASSERT_EQ(StartRoom(objects), 1);
    id = 1;
    for (const Case& c : cases) {
        VQCSprite* s = SpriteOf(id++);
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s->IsFrameLoaded(i), c.loaded[i]) << c.first << "," << c.last << " #" << i;
        // The same clamp for a later load of an unloaded sprite.
        s->UnloadFrames(0, -1);
        ASSERT_EQ(s->LoadFrames(c.first, c.last), 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(s->IsFrameLoaded(i), c.loaded[i]) << "again " << c.first << "," << c.last;
    }
    // Sprite 4 has the range 2 to 3, so frame 1 is not loaded when the loop ends.
    VQCSprite* lazy = SpriteOf(4);
    lazy->Enable();
    lazy->Start(1000);
    lazy->GoToFrame(1);
    EXPECT_EQ(lazy->IsFrameLoaded(0), 1) << "a frame outside the range loads when it is shown";
}

// A sprite whose frame pictures fail as often as the test says.
class FailingSprite : public VQCSprite {
public:
    // The table is static because the engine creates the sprite itself and a test has no object to
    // hand it to. A positive count fails that many loads, a negative one fails them all, and a
    // name that is absent or at 0 loads normally.
    static std::map<std::string, int>& Failures() {
        static std::map<std::string, int> f;
        return f;
    }
    static std::vector<std::string>& Tried() {
        static std::vector<std::string> t;
        return t;
    }

protected:
    std::int16_t LoadFramePicture(VQCBitmap& bitmap, const VQCStringBase& name) override {
        // Noted before the outcome is known, so failed attempts appear in the list too.
        Tried().emplace_back(name.GetText());
        auto it = Failures().find(name.GetText());
        if (it != Failures().end() && it->second != 0) {
            if (it->second > 0) --it->second;
            return 0;
        }
        return VQCSprite::LoadFramePicture(bitmap, name);
    }
};

TEST_F(SpriteTest, AFailedFrameIsRetriedOnceAfterTheFramesOutsideTheRangeAreGivenUp) {
    WriteFrames("bird", 5, 8, 8);
    // The class has to be replaced before StartRoom, which creates the sprite while it opens the
    // page.
    ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(VQObj::Sprite, []() -> VQCDisplayObject* { return new FailingSprite; }));
    tw::SpriteRecord r = SpriteAt(1, "bird", 5, 0, 0);
    r.loadFirst = r.loadLast = 1;
    ASSERT_EQ(StartRoom({r.Object()}), 1);
    VQCSprite* s = SpriteOf(1);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->IsFrameLoaded(0), 1);

    FailingSprite::Failures() = {{"bird0003", 1}};
    // Drops the attempts made while the room started, so the list below holds this call's alone.
    FailingSprite::Tried().clear();
    // Frame 3 fails, so the sprite gives up frame 1, which lies outside 3 to 4, and tries frame 3
    // again with success. Frame 4 then loads at its first attempt.
    EXPECT_EQ(s->LoadFrames(3, 4), 1);
    EXPECT_EQ(FailingSprite::Tried(), (std::vector<std::string>{"bird0003", "bird0003", "bird0004"}));
    EXPECT_EQ(s->IsFrameLoaded(0), 0) << "given up for the retry";
    EXPECT_EQ(s->IsFrameLoaded(2), 1);
    EXPECT_EQ(s->IsFrameLoaded(3), 1);
    EXPECT_FALSE(Reported(kMsgBitmapNoMemory));

    // A second failure in one call, after the retry was spent: reported, the call fails and the
    // frames loaded so far stay loaded.
    s->UnloadFrames(0, -1);
    FailingSprite::Failures() = {{"bird0002", 1}, {"bird0004", 1}};
    // Frame 2 fails once and uses up the call's one retry. Frame 4 then fails for good and ends
    // the call, so frame 5 stays unloaded although its picture would load.
    EXPECT_EQ(s->LoadFrames(1, 5), 0);
    EXPECT_EQ(s->IsFrameLoaded(0), 1);
    EXPECT_EQ(s->IsFrameLoaded(1), 1);
    EXPECT_EQ(s->IsFrameLoaded(2), 1);
    EXPECT_EQ(s->IsFrameLoaded(3), 0);
    EXPECT_EQ(s->IsFrameLoaded(4), 0);
    ASSERT_TRUE(Reported(kMsgBitmapNoMemory));
    std::ifstream log(HomeDir() + "/ERRORS.LOG");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_NE(text.str().find("bird0004"), std::string::npos) << text.str();
    const std::size_t free = text.str().find("k free)");
    ASSERT_NE(free, std::string::npos) << text.str();
    // The test for free > 0 comes first because free - 1 would wrap round at 0. The cast keeps
    // isdigit defined for characters with a negative value.
    EXPECT_TRUE(free > 0 && std::isdigit(static_cast<unsigned char>(text.str()[free - 1])))
        << "the free-memory figure: " << text.str();

    // A frame that never loads fails the call each time and stays unloaded.
    FailingSprite::Failures() = {{"bird0005", -1}};
    EXPECT_EQ(s->LoadFrames(5, 5), 0);
    EXPECT_EQ(s->IsFrameLoaded(4), 0);
    EXPECT_EQ(Engine()->IsBusy(), 0) << "the busy state it began has ended";
}

TEST_F(SpriteTest, ANewFrameCountRebuildsTheTablesAndKeepsTheShownFrameInside) {
    WriteFrames("bird", 3, 8, 8);
    ASSERT_EQ(StartRoom({SpriteAt(1, "bird", 3, 10, 10).Object()}), 1);
    VQCSprite* s = SpriteOf(1);
    ASSERT_NE(s, nullptr);
    s->Enable();
    s->Start(1000);
    // Showing the last frame first means that the smaller count below leaves the shown number
    // outside the table unless the sprite corrects it.
    ASSERT_EQ(s->GoToFrame(3), 1);
    EXPECT_EQ(s->SetIntProperty(kSpFrameCount, -1), kPropertyBadValue);
    EXPECT_EQ(s->GetFrameCount(), 3);
    EXPECT_EQ(s->SetIntProperty(kSpFrameCount, 2), kPropertyOk);
    EXPECT_EQ(s->GetFrameCount(), 2);
    EXPECT_LE(s->GetFrameNumber(), 2);
    // Index 2 now lies past the end of the two-frame table and has to answer 0.
    EXPECT_EQ(s->IsFrameLoaded(2), 0);
    EXPECT_EQ(s->GoToFrame(3), 0) << "frame 3 is gone";
    EXPECT_EQ(s->GoToFrame(2), 1);
    EXPECT_EQ(s->GetObjectRect(), VQCRect(10, 10, 18, 18));
    Panel()->Redraw(nullptr, nullptr, 0);
    // Frame 2 has colour 100 + 2 - 1 = 101. The pixel is two to the right of the sprite's left
    // edge and so clear of the transparent column.
    EXPECT_EQ(ScreenAt(12, 12), 101) << "frame 2 drawn from the rebuilt table";
}

}  // namespace
}  // namespace spritetest
