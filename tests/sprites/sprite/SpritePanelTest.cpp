/*
 * Checks how a sprite panel behaves once a room is open: which object becomes the backdrop, how
 * sprites move, collide and stop, how dirty rectangles are merged, and how library sprites are
 * lent to the panel while it is idle. A test writes its frame files, opens a room from records
 * with StartRoom, then drives it with OnIdle, Animate or direct calls. Scripts report through one
 * shared counter. Library sprites that an area lists are added before StartRoom, because clip
 * rects resolve their ids while the room opens.
 */
#include <set>
#include <string>

#include "SpriteFixture.h"
#include "engine/VQCPage.h"
#include "objects/VQCBitmap.h"
#include "platform/core/Clock.h"
#include "platform/gdi/Screenshot.h"
#include "sprites/VQCClipRect.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"
#include "support/GoldenPicture.h"

namespace spritetest {
namespace {

using V = tw::ScriptValueRecord;
namespace code = titlewriter::script;

tw::ObjectRecord Backdrop(tw::TitleWriter& title, std::int32_t id, const char* name, std::int32_t z = 0) {
    tw::ObjectBaseRecord base;
    base.id = id;
    base.zOrder = z;
    return tw::BitmapObject(base, title.Str(name));
}

TEST_F(SpriteTest, TheFirstBitmapBecomesTheBackdropAndSpritesJoinThePanelsList) {
    WriteFrame("sky", 640, 460, 20);
    WriteFrame("hill", 40, 40, 30);
    WriteFrames("ball", 1, 10, 10);
    // Sprite 5 leads the list, so the backdrop is picked as the first Bitmap and not as the first
    // object.
    ASSERT_EQ(StartRoom({SpriteAt(5, "ball", 1, 0, 0).Object(), Backdrop(m_Title, 1, "sky", 3),
                         Backdrop(m_Title, 2, "hill", 4), SpriteAt(6, "ball", 1, 0, 0).Object()}),
              1);
    VQCSpritePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->FindObject(1)->GetZOrder(), -29999);
    EXPECT_EQ(panel->GetChildren().First(), panel->FindObject(1)) << "behind everything";
    EXPECT_EQ(panel->FindObject(2)->GetZOrder(), 4) << "a later Bitmap is left alone";
    ASSERT_EQ(panel->GetSprites().GetCount(), 2);
    EXPECT_EQ(panel->GetSprites().GetAt(0), SpriteOf(5));
    EXPECT_EQ(SpriteOf(5)->GetStageLink(), panel->GetStageLink());
    EXPECT_EQ(panel->GetStageLink()->GetPanel(), panel);
    EXPECT_EQ(Engine()->GetIdleObjects().Contains(panel), 1) << "joined the idle list at open";
}

TEST_F(SpriteTest, APanelWithOnlyBitmapsWantsNoIdleTime) {
    WriteFrame("sky", 64, 46, 20);
    ASSERT_EQ(StartRoom({Backdrop(m_Title, 1, "sky")}), 1);
    EXPECT_EQ(Panel()->OnIdle(1), 0);
    EXPECT_EQ(Panel()->GetStageLink()->GetPanel(), nullptr) << "nothing reports to it";
}

TEST_F(SpriteTest, DirtyRectanglesAreMergedUntilNoTwoIntersect) {
    ASSERT_EQ(StartRoom({}), 1);
    VQCSpritePanel* panel = Panel();
    // The first and third rectangles only share the edge x = 10, yet they count as meeting and
    // give (0, 0, 20, 10). The fifth overlaps that and reaches 52, past the corner of the second
    // at 50, so the chain ends as (0, 0, 60, 60). A union may meet a rectangle its parts did not,
    // so merging goes on until nothing meets.
    for (const VQCRect& r : {VQCRect(0, 0, 10, 10), VQCRect(50, 50, 60, 60), VQCRect(10, 0, 20, 10), VQCRect(),
                             VQCRect(15, 5, 52, 52), VQCRect(100, 100, 110, 110)})
        panel->AddDirtyRect(r);
    ASSERT_EQ(panel->GetDirtyRects().size(), 5u) << "the empty one is ignored";
    EXPECT_EQ(panel->GetPanelState() & kPanelAnimating, kPanelAnimating);
    panel->MergeDirtyRects();
    ASSERT_EQ(panel->GetDirtyRects().size(), 2u);
    EXPECT_EQ(panel->GetDirtyRects()[0], VQCRect(0, 0, 60, 60)) << "touching and chained rectangles united";
    EXPECT_EQ(panel->GetDirtyRects()[1], VQCRect(100, 100, 110, 110));
    EXPECT_EQ(panel->RedrawSprites(), 1);
    EXPECT_TRUE(panel->GetDirtyRects().empty());
}

TEST_F(SpriteTest, TheIdleClockRestartsOnTheFirstPassAfterAMessage) {
    WriteFrames("ball", 1, 10, 10);
    ASSERT_EQ(StartRoom({SpriteAt(1, "ball", 1, 0, 0).Object()}), 1);
    VQCSpritePanel* panel = Panel();
    const win::DWORD opened = panel->GetIdleClock();
    AdvanceClock(300);
    panel->OnIdle(4);
    EXPECT_EQ(panel->GetIdleClock(), opened) << "a later pass keeps it";
    panel->OnIdle(0);
    EXPECT_EQ(panel->GetIdleClock(), opened + 300) << "count 0: a message came";
}

// One pass of a panel with a backdrop, a framed sprite and two that collide.
TEST_F(SpriteTest, OnePassTicksCollidesAndRedrawsTheReportedRectangles) {
    WriteFrame("sky", 640, 460, 20);
    WriteFrames("ball", 2, 16, 16, 100);
    // The sprites are 16 wide. After 25 ms at 400 px/s the left one goes from 100 to 110 and its
    // right edge from 116 to 126, one pixel into the right one at 125, so the two meet within this
    // pass.
    tw::SpriteRecord left = SpriteAt(1, "ball", 2, 100, 100);
    left.base.flags = kObjAutoPlay;
    left.spriteFlags |= kSpritePathed | kSpriteFramed;
    left.msPerFrame = 25;
    left.atEnd = 1;
    left.loops = 0;
    left.pathType = 1;
    left.speedX = 400;
    left.stateFlags |= kSpriteEnabled;
    // The sides and amounts separate the two reports: 1 for the left sprite hit on its right, 100
    // for the right sprite hit on its left. A sum of 101 means each script ran once.
    left.procedures = {Counting(kSpriteEventCollision, 0, kSideRight)};
    tw::SpriteRecord right = SpriteAt(2, "ball", 1, 125, 100);
    right.base.flags = kObjAutoPlay;
    right.spriteFlags |= kSpritePathed;
    right.pathType = 1;
    right.speedX = -400;
    right.stateFlags |= kSpriteEnabled;
    right.procedures = {Counting(kSpriteEventCollision, 0, kSideLeft, 100)};
    ASSERT_EQ(StartRoom({Backdrop(m_Title, 9, "sky"), left.Object(), right.Object()}), 1);
    VQCSpritePanel* panel = Panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->GetPanelState() & kPanelAnimating, kPanelAnimating) << "AutoPlay sprites started";
    panel->RedrawSprites();
    AdvanceClock(25);
    EXPECT_EQ(panel->OnIdle(3), 1);
    EXPECT_EQ(SpriteOf(1)->GetPosition().x, 110) << "25 ms at 400 px/s";
    EXPECT_EQ(SpriteOf(1)->GetFrameNumber(), 2);
    // Both speeds are reversed by the collision. The right sprite then does its own tick at +400
    // px/s and goes from 125 to 135; without the turn it would be at 115.
    EXPECT_EQ(SpriteOf(2)->GetPosition().x, 135) << "turned by the collision before its own tick";
    EXPECT_EQ(Counter(), 101) << "the first sprite met the second on its right";
    std::int32_t vx = 0, vy = 0;
    SpriteOf(1)->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, -400);
    EXPECT_TRUE(panel->GetDirtyRects().empty()) << "redrawn";
    const win::IndexedPicture screen = win::CaptureScreen();
    qz32test::ExpectGoldenPicture("sprites/one_pass", qz32test::CropPicture(screen, 80, 80, 160, 136));
}

TEST_F(SpriteTest, AFinishedSpriteWhoseStartStateIsEnabledIsStoppedOnEveryPass) {
    WriteFrames("ball", 1, 10, 10);
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 0, 0);
    r.stateFlags |= kSpriteEnabled;
    r.procedures = {Counting(kSpriteEventStopped)};
    ASSERT_EQ(StartRoom({r.Object()}), 1);
    VQCSprite* s = SpriteOf(1);
    // Stop ends the run but leaves the sprite enabled, so each of the three passes below stops it
    // again and fires the event again: 1 + 3 = 4.
    s->Stop();
    ASSERT_EQ(Counter(), 1);
    for (int i = 0; i < 3; ++i) Panel()->Animate();
    EXPECT_EQ(Counter(), 4);
    s->Disable();
    Panel()->Animate();
    EXPECT_EQ(Panel()->GetPanelState(), 0) << "no sprite enabled: the panel goes quiet";
    EXPECT_EQ(Panel()->OnIdle(1), 0);
}

// The Idler flag on a sprite of the panel's own record does not make it the library's: it stays
// among the panel's objects when it stops and when the sprites are stopped, and goes with the panel.
TEST_F(SpriteTest, APanelsOwnIdlerStaysThePanelsWhenItStops) {
    WriteFrames("ball", 1, 10, 10);
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 0, 0);
    r.stateFlags |= kSpriteEnabled;
    // The same flag marks the library sprites of the clip rect tests below, which leave the
    // panel's objects when they finish. The flag alone must therefore not decide who owns a
    // sprite.
    r.spriteFlags |= kSpriteIdler;
    ASSERT_EQ(StartRoom({r.Object()}), 1);
    VQCSprite* s = SpriteOf(1);
    ASSERT_NE(s, nullptr);
    s->Stop();
    Panel()->Animate();
    EXPECT_EQ(Panel()->FindObject(1), s) << "not retired as a lent idle sprite";
    EXPECT_EQ(Panel()->GetSprites().Contains(s), 1);
    Panel()->StopSprites();
    EXPECT_EQ(Panel()->FindObject(1), s) << "still the panel's to delete";
}

TEST_F(SpriteTest, TheMousePositionGoesIntoTheFirstSystemVariable) {
    ASSERT_EQ(StartRoom({}), 1);
    Play("move 33 44\n");
    VQCScriptVariable* mouse = VQFindScriptVariable(kMouse, -1, -1);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->GetPoint(VQCScriptVariable::NoSubscripts()), VQCPoint(33, 44));
}

// Scripts read and store a sprite's points and rectangles.
TEST_F(SpriteTest, ScriptsMoveSpritesAndReadTheirPointsAndRectangles) {
    WriteFrames("ball", 3, 10, 10);
    tw::SpriteRecord r = SpriteAt(1, "ball", 3, 10, 10);
    r.hotPoint = {2, 3};
    tw::ScriptProcedureRecord p;
    p.eventKind = kSpriteEventButtonDown;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Object(-1, kSpPosition, code::kPoint)), tw::Expr(V::Point(40, 50)));
    a.Assign(tw::Expr(V::Object(-1, kSpBoundary, code::kRect)), tw::Expr(V::Rect(0, 0, 300, 200)));
    // Storing into Unload Frames acts as a command on the range 1 to 3. Frame numbers count from 1
    // here while IsFrameLoaded counts from 0, so the first of them is index 0.
    a.Assign(tw::Expr(V::Object(-1, kSpUnloadFrames, code::kPoint)), tw::Expr(V::Point(1, 3)));
    a.Assign(tw::Expr(V::Name(kCounter)), tw::Binary(V::Object(-1, kSpHotPoint, code::kPoint), code::kAdd, V::Number(0)));
    a.Finish();
    r.procedures = {p};
    tw::SpriteRecord refused = SpriteAt(2, "ball", 3, 100, 10);
    tw::ScriptProcedureRecord q;
    q.eventKind = kSpriteEventButtonDown;
    tw::ScriptAssembler b(q);
    // The sprite has three frames, so a range that runs to 20 is refused. The store of 77 behind
    // it is a marker that shows whether the script went on.
    b.Assign(tw::Expr(V::Object(-1, kSpLoadFrames, code::kPoint)), tw::Expr(V::Point(3, 20)));
    b.Assign(tw::Expr(V::Name(kCounter)), tw::Expr(V::Number(77)));
    b.Finish();
    refused.procedures = {q};
    ASSERT_EQ(StartRoom({r.Object(), refused.Object()}), 1);
    VQCSprite* s = SpriteOf(1);
    s->Enable();
    s->Start(win::GetTickCount());
    s->FireEvent(kSpriteEventButtonDown);
    EXPECT_EQ(s->GetPosition(), VQCPoint(40, 50));
    EXPECT_EQ(s->GetBoundary(), VQCRect(0, 0, 300, 200));
    EXPECT_EQ(s->IsFrameLoaded(0), 0) << "unloaded by the script";
    VQCSprite* t = SpriteOf(2);
    // All frames are dropped first, so that frame 3, index 2, still being absent afterwards shows
    // that the range is refused as a whole and not cut to the frames that exist.
    t->UnloadFrames(0, -1);
    t->FireEvent(kSpriteEventButtonDown);
    EXPECT_NE(Counter(), 77) << "a refused Load Frames ends the run";
    EXPECT_EQ(t->IsFrameLoaded(2), 0);
}

// --- clip rects and the sprite library ------------------------------------------------------

tw::ObjectRecord Area(std::int32_t id, std::vector<std::int32_t> ids, std::vector<std::array<std::int16_t, 2>> offsets,
                      std::int32_t base = 0, std::int32_t range = 0, std::array<std::int16_t, 4> rect = {100, 100, 200, 200}) {
    tw::ClipRectRecord c;
    c.base.id = id;
    c.base.rect = rect;
    // Both are in seconds. The pause is the base plus a random part from 1 up to the range, with a
    // range of 0 treated like 1: 2 and 0 give 3000 ms, 5 and 10 give 6000 to 15000 ms.
    c.baseSeconds = base;
    c.randomRange = range;
    // Ids and offsets are matched by index, and the lists may differ in length: an id past the end
    // of the offsets starts at the area's corner.
    c.spriteIds = std::move(ids);
    c.offsets = std::move(offsets);
    return c.Object();
}

// Gives each test a sprite library with a frame folder of its own. Its sprites join a panel only
// on loan, so tests keep the pointer from Kite and watch it come and go.
class ClipRects : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        Library().SetName(VQCStringBase("\\lib\\"));
        for (int i = 1; i <= 2; ++i) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04d", i);
            WriteFrame(std::string("kite") + digits, 20, 20, static_cast<std::uint8_t>(130 + i), "lib");
        }
    }
    // A library sprite "kite" of id `id` with two frames of 50 ms that stops after them.
    VQCSprite* Kite(std::int32_t id, std::int32_t placement = 0) {
        tw::SpriteRecord r = SpriteAt(id, "kite", 2, 0, 0);
        r.spriteFlags |= kSpriteFramed | kSpriteIdler;
        r.msPerFrame = 50;
        r.placement = placement;
        // Call this before StartRoom when an area lists the id: ids unknown to the library are
        // dropped as the room opens.
        return AddLibrarySprite(r);
    }
    VQCClipRect* ClipRectOf(std::int32_t id) { return dynamic_cast<VQCClipRect*>(Panel()->FindObject(id)); }
};

TEST_F(ClipRects, WithAnEmptyLibraryEveryIdIsDroppedAndNoIdleSpriteComes) {
    ASSERT_EQ(StartRoom({Area(1, {7, 8}, {{0, 0}, {1, 1}})}), 1);
    EXPECT_EQ(ClipRectOf(1)->GetCount(), 0);
    EXPECT_EQ(Panel()->GetClipRects().GetTotal(), 0);
    for (int i = 0; i < 5; ++i) {
        AdvanceClock(1000);
        Panel()->OnIdle(1 + i);
    }
    EXPECT_EQ(Panel()->GetPanelState() & kPanelIdleSpriteOut, 0);
    EXPECT_EQ(Panel()->OnIdle(9), 0) << "nothing left to wait for";
}

TEST_F(ClipRects, ADroppedIdTakesItsOffsetWithIt) {
    VQCSprite* kite = Kite(8);
    ASSERT_NE(kite, nullptr);
    // Id 5 at index 0 is unknown and goes together with (1, 1); id 8 moves down to index 0 and
    // keeps (2, 2), which puts the kite at 100 + 2 = 102. The sprite is placed at opening, with no
    // idle pass needed.
    ASSERT_EQ(StartRoom({Area(1, {5, 8, 9}, {{1, 1}, {2, 2}})}), 1);
    VQCClipRect* area = ClipRectOf(1);
    ASSERT_EQ(area->GetIds(), (std::vector<std::int32_t>{8}));
    EXPECT_EQ(area->GetOffset(0), VQCPoint(2, 2));
    EXPECT_EQ(kite->GetPosition(), VQCPoint(102, 102)) << "placed at its own offset";
    EXPECT_EQ(kite->GetClipTo(), VQCRect(100, 100, 200, 200));
    EXPECT_EQ(kite->GetBoundary(), VQCRect(100, 100, 200, 200));
    EXPECT_EQ(kite->GetOwnerPanel(), Panel());
}

TEST_F(ClipRects, TheFirstIdleSpriteComesAfterHalfASecondOfQuietThenRetires) {
    VQCSprite* kite = Kite(8);
    ASSERT_NE(kite, nullptr);
    ASSERT_EQ(StartRoom({Area(1, {8}, {{0, 0}}, 5, 1)}), 1);
    VQCSpritePanel* panel = Panel();
    EXPECT_EQ(panel->GetClipRects().GetDelay(), 500);
    // Pass 0 restarts the idle clock, and the loop counts from 1 so that no later pass restarts
    // it. The pause is measured from this clock.
    panel->OnIdle(0);
    const win::DWORD clock = panel->GetIdleClock();
    win::DWORD cameAt = 0;
    for (int i = 1; i < 200 && cameAt == 0; ++i) {
        const win::DWORD before = win::GetTickCount();
        panel->OnIdle(i);
        if ((panel->GetPanelState() & kPanelIdleSpriteOut) != 0) cameAt = before - clock;
    }
    EXPECT_GE(cameAt, 500u);
    EXPECT_LT(cameAt, 520u);
    EXPECT_EQ(panel->GetSprites().Contains(kite), 1);
    EXPECT_EQ(panel->FindObject(8), kite) << "among the panel's objects while it is out";
    EXPECT_EQ(kite->IsFrameLoaded(0), 1) << "realized from the library's folder";
    // The kite covers 100 to 120 both ways, so (110, 110) is inside it and shows 130 + 1 = 131,
    // the value its first frame was written with.
    Panel()->Redraw(nullptr, nullptr, 0);
    EXPECT_EQ(ScreenAt(110, 110), 131);
    for (int i = 0; i < 50 && (panel->GetPanelState() & kPanelIdleSpriteOut) != 0; ++i) {
        AdvanceClock(50);
        panel->OnIdle(300 + i);
    }
    EXPECT_EQ(panel->GetPanelState() & kPanelIdleSpriteOut, 0) << "retired when its frames ended";
    EXPECT_EQ(panel->FindObject(8), nullptr);
    EXPECT_EQ(kite->IsFrameLoaded(0), 0) << "unrealized";
    EXPECT_EQ(panel->GetClipRects().GetDelay(), 6000) << "base 5 and one random second";
}

TEST_F(ClipRects, TheChoiceNeverRepeatsAndThePauseIsBaseAndARandomPart) {
    for (std::int32_t id = 1; id <= 5; ++id) ASSERT_NE(Kite(10 + id), nullptr);
    ASSERT_EQ(StartRoom({Area(1, {11, 12}, {{0, 0}, {0, 0}}, 2, 0), Area(2, {13, 14, 15}, {}, 5, 10)}), 1);
    VQCClipRectList& list = Panel()->GetClipRects();
    ASSERT_EQ(list.GetTotal(), 5);
    std::set<std::int32_t> chosen;
    // The choice is an index over the ids of both areas in order: 0 and 1 are ids 11 and 12, 2 to
    // 4 are ids 13 to 15. That is why an index below 2 must show the pause of the first area.
    std::int32_t previous = list.GetChosen();
    for (int i = 0; i < 200; ++i) {
        const std::int32_t delay = list.ChooseNext();
        ASSERT_NE(list.GetChosen(), previous);
        previous = list.GetChosen();
        chosen.insert(previous);
        if (previous < 2)
            EXPECT_EQ(delay, 3000) << "base 2, range 0: always 3 seconds";
        else
            EXPECT_TRUE(delay >= 6000 && delay <= 15000) << delay;
    }
    EXPECT_EQ(chosen, (std::set<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ClipRectOf(2)->GetOffset(2), VQCPoint(0, 0)) << "an id without an offset starts at the corner";
}

TEST_F(ClipRects, ThePlacementBitsPutTheSpriteOutsideOrAtTheFarEdgesOfTheArea) {
    // The area runs from 100 to 200 and the sprite is 20 wide and high. Bits 1 and 2 put x at 100
    // - 20 = 80 or at 200, bits 4 and 8 do the same for y, and an axis without a bit uses the
    // offset, giving 103 or 104. With 1 and 2 both set, 1 wins, as value 3 shows.
    struct Case {
        std::int32_t placement;
        VQCPoint at;
    } cases[] = {{0, {103, 104}}, {1, {80, 104}}, {2, {200, 104}}, {4, {103, 80}}, {8, {103, 200}}, {5, {80, 80}}, {3, {80, 104}}};
    for (std::size_t i = 0; i < std::size(cases); ++i) ASSERT_NE(Kite(static_cast<std::int32_t>(20 + i), cases[i].placement), nullptr);
    ASSERT_EQ(StartRoom({Area(1, {}, {})}), 1);
    VQCClipRect* area = ClipRectOf(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::int32_t id = static_cast<std::int32_t>(20 + i);
        // Placed once to belong to the panel, realized for its size, then placed again.
        ASSERT_EQ(Library().PlaceSprite(id, area, VQCPoint(3, 4)), 1);
        VQCSprite* s = Library().GetSprite(id, area);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(Library().PlaceSprite(id, area, VQCPoint(3, 4)), 1);
        EXPECT_EQ(s->GetPosition(), cases[i].at) << "placement " << cases[i].placement;
        s->Unrealize();
    }
    EXPECT_EQ(Library().PlaceSprite(99, area, VQCPoint()), 0);
    EXPECT_EQ(Library().GetSprite(99, nullptr), nullptr);
}

}  // namespace
}  // namespace spritetest
