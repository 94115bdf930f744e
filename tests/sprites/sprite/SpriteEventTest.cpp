/*
 * Checks which script procedures run on region, frame, time, loop, collision, roll and button
 * events, and how often. Room builds the page and starts the listed sprites at kT0; a test then
 * drives them through MoveTo, Tick, OnCollision or played mouse input. Where several procedures
 * share a test they add distinct decimal steps to the one global counter, so a single Counter()
 * value shows which of them ran and how many times. The counter is not reset within a test, so
 * each expected value includes all that ran before it.
 */
#include <string>

#include "SpriteFixture.h"

namespace spritetest {
namespace {

constexpr win::DWORD kT0 = 1000;

class SpriteEvents : public SpriteTest {
protected:
    // Sprites of 10 by 10 ("ball", three frames); each is enabled and started at kT0.
    bool Room(const std::vector<tw::SpriteRecord>& sprites) {
        WriteFrames("ball", 3, 10, 10);
        std::vector<tw::ObjectRecord> objects;
        for (const tw::SpriteRecord& r : sprites) objects.push_back(r.Object());
        if (StartRoom(objects) != 1) return false;
        // Live sprites can be looked up only after StartRoom has built the page. One record whose
        // id finds no VQCSprite fails the whole room.
        for (const tw::SpriteRecord& r : sprites) {
            VQCSprite* s = SpriteOf(r.base.id);
            if (s == nullptr) return false;
            s->Enable();
            s->Start(kT0);
        }
        return true;
    }
};

TEST_F(SpriteEvents, RegionProceduresRunOnceOnEnteringAndOnceOnLeaving) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 150);
    // Entering adds 1 and leaving adds 100, so the final 302 reads as two entries and three exits,
    // the first exit being the one fired from outside. At x 195 the sprite spans 195 to 205 across
    // the region's left edge at 200, so a partial overlap already counts as inside.
    r.procedures = {Counting(kSpriteEventEnterRegion, 0, 0, 1, {200, 100, 300, 200}),
                    Counting(kSpriteEventExitRegion, 0, 0, 100, {200, 100, 300, 200})};
    ASSERT_TRUE(Room({r}));
    VQCSprite* s = SpriteOf(1);
    struct Step {
        VQCPoint to;
        std::int32_t counter;
    } steps[] = {{{110, 150}, 100},   // starts outside: the exit procedure runs once
                 {{120, 150}, 100},   // still outside
                 {{205, 150}, 101},   // enters
                 {{250, 150}, 101},   // stays inside
                 {{100, 150}, 201},   // leaves
                 {{195, 150}, 202},   // the edges touch: inside again
                 {{150, 150}, 302}};
    for (const Step& step : steps) {
        s->MoveTo(step.to);
        EXPECT_EQ(Counter(), step.counter) << step.to.x;
    }
}

TEST_F(SpriteEvents, FrameTimeAndLoopProceduresRunByTheirParameters) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 3, 0, 0);
    r.spriteFlags |= kSpriteFramed;
    r.msPerFrame = 100;
    // At end 1 goes back to frame 1, and loops 0 lets the sprite run on through all seven ticks.
    r.atEnd = 1;
    r.loops = 0;
    r.procedures = {Counting(kSpriteEventFrame, 3, 0, 1),        // each time frame 3 shows
                    Counting(kSpriteEventTime, 0, 0, 10),        // at the first tick, never again
                    Counting(kSpriteEventLoopDone, 2, 0, 100),   // after the first pass
                    Counting(kSpriteEventLastFrame, 0, 0, 1000)};
    ASSERT_TRUE(Room({r}));
    VQCSprite* s = SpriteOf(1);
    std::string seen;
    // Tick 1 shows frame 2 and adds 10; tick 2 shows frame 3 and adds 1 and 1000; tick 3 wraps to
    // frame 1 and adds 100. Tick 5 shows frame 3 again for another 1001, and the wrap at tick 6
    // adds nothing because the loop parameter names pass 2 only.
    for (win::DWORD t = kT0 + 100; t <= kT0 + 700; t += 100) {
        s->Tick(t);
        seen += std::to_string(Counter()) + " ";
    }
    // Frames 2 3 1 2 3 1 2: frame 3 and the last frame twice, the loop event once for pass 2.
    EXPECT_EQ(seen, "10 1011 1111 1111 2112 2112 2112 ");
}

TEST_F(SpriteEvents, ATimeProcedureRunsAtTheFirstTickWhileItsSecondsHaveNotPassed) {
    tw::SpriteRecord late = SpriteAt(1, "ball", 1, 0, 0);
    late.procedures = {Counting(kSpriteEventTime, 2, 0, 1)};
    ASSERT_TRUE(Room({late}));
    VQCSprite* s = SpriteOf(1);
    s->Tick(kT0 + 5000);
    EXPECT_EQ(Counter(), 0) << "five seconds exceed the parameter";
    // The restart sets a new start time, so the next tick is 100 ms into the run and within the
    // two seconds. The refused tick before it did not use the procedure up.
    s->Stop();
    s->Enable();
    s->Start(kT0 + 6000);
    s->Tick(kT0 + 6100);
    EXPECT_EQ(Counter(), 1);
    s->Tick(kT0 + 6200);
    EXPECT_EQ(Counter(), 1) << "once in the life of the procedure";
}

TEST_F(SpriteEvents, ACollisionPassesTheMirroredSideOnlyFromAnOwnCollisionProcedure) {
    // A at 100, B overlapping its left edge by two pixels: B is on A's left.
    tw::SpriteRecord a = SpriteAt(1, "ball", 1, 100, 100);
    a.spriteFlags |= kSpritePathed;
    a.pathType = 1;
    a.speedX = -20;
    a.procedures = {Counting(kSpriteEventCollision, 0, kSideLeft, 1)};
    tw::SpriteRecord b = SpriteAt(2, "ball", 1, 92, 100);
    b.spriteFlags |= kSpritePathed;
    b.pathType = 1;
    b.speedX = 20;
    b.procedures = {Counting(kSpriteEventCollision, 0, kSideRight, 100)};
    tw::SpriteRecord silent = SpriteAt(3, "ball", 1, 300, 100);
    tw::SpriteRecord c = SpriteAt(4, "ball", 1, 292, 100);
    // If a collision were passed on from the silent sprite, the counter would jump by 10000, which
    // no other procedure here can cause.
    c.procedures = {Counting(kSpriteEventCollision, 0, 0xF, 10000)};
    ASSERT_TRUE(Room({a, b, silent, c}));
    VQCSprite* sa = SpriteOf(1);
    VQCSprite* sb = SpriteOf(2);
    ASSERT_EQ(sa->CanCollide(sb), 1);
    // One call on A serves both sprites: it adds A's 1, adds B's 100 for the mirrored side and
    // turns both speeds round.
    sa->OnCollision(sb);
    EXPECT_EQ(Counter(), 101) << "A's left procedure and B's right one";
    std::int32_t vx = 0, vy = 0;
    sa->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, 20) << "A turns away from B";
    sb->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, -20) << "B turns away from A";
    SpriteOf(3)->OnCollision(SpriteOf(4));
    EXPECT_EQ(Counter(), 101) << "a sprite without collision procedures passes nothing on";
}

TEST_F(SpriteEvents, CollisionsNeedOneZOrderAndASpriteThatDetects) {
    tw::SpriteRecord a = SpriteAt(1, "ball", 1, 100, 100);
    a.whenHit = 1;
    a.spriteFlags |= kSpritePathed;
    a.pathType = 1;
    a.speedX = 20;
    tw::SpriteRecord b = SpriteAt(2, "ball", 1, 105, 100);
    tw::SpriteRecord far = SpriteAt(3, "ball", 1, 100, 100);
    // It overlaps b in the same way as a does, so only the Z order can account for the refusal
    // below.
    far.base.zOrder = 5;
    tw::SpriteRecord same = SpriteAt(4, "ball", 1, 400, 100);
    same.procedures = {Counting(kSpriteEventCollision, 0, 0xF, 1)};
    tw::SpriteRecord under = SpriteAt(5, "ball", 1, 400, 105);
    ASSERT_TRUE(Room({a, b, far, same, under}));
    VQCSprite* sa = SpriteOf(1);
    VQCSprite* sb = SpriteOf(2);
    EXPECT_EQ(sa->CanCollide(sb), 0) << "when hit 1 detects nothing";
    EXPECT_EQ(sb->CanCollide(sa), 1);
    // Sprite a moves right into b, which stands five pixels further right, so its speed turns from
    // 20 to -20. Neither of the two has a collision procedure: the bounce does not depend on one.
    sb->OnCollision(sa);
    std::int32_t vx = 0, vy = 0;
    sa->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, -20) << "but it still bounces off the one that detects it";
    EXPECT_EQ(sb->CanCollide(SpriteOf(3)), 0) << "another Z order";
    EXPECT_EQ(sb->CanCollide(sb), 0);
    // Equal left edges: side 0, so no procedure with side flags runs and no speed changes.
    SpriteOf(4)->OnCollision(SpriteOf(5));
    EXPECT_EQ(Counter(), 0);
}

TEST_F(SpriteEvents, RollAndButtonProceduresAlwaysRun) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.procedures = {Counting(kSpriteEventRollOn, 0, 0, 1), Counting(kSpriteEventRollOff, 0, 0, 10),
                    Counting(kSpriteEventButtonDown, 0, 0, 100), Counting(kSpriteEventButtonUp, 0, 0, 1000)};
    ASSERT_TRUE(Room({r}));
    Play("move 105 105\nclick 106 106\n");
    EXPECT_EQ(Counter(), 1101) << "roll on, press, release";
    // The played input leaves the pointer over the sprite, so roll off is fired by hand and adds
    // the missing 10.
    EXPECT_EQ(SpriteOf(1)->OnRollOff(), 1);
    EXPECT_EQ(Counter(), 1111);
}

}  // namespace
}  // namespace spritetest

namespace spritetest {
namespace {

using V = tw::ScriptValueRecord;
namespace code = titlewriter::script;

// An exit procedure that moves its own sprite fires the exit event again from inside itself:
// the nesting stops at a fixed depth instead of running the stack out.
TEST_F(SpriteEvents, ProceduresThatFireTheirOwnEventsNestOnlySoDeep) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    tw::ScriptProcedureRecord p;
    p.eventKind = kSpriteEventExitRegion;
    p.region = {300, 300, 310, 310};
    // The assembler writes into p, so Finish has to come before p is copied into the record.
    tw::ScriptAssembler a(p);
    // The count goes up before the move, because the move sets off the nested run from inside this
    // one.
    a.Assign(tw::Expr(V::Name(kCounter)), tw::Binary(V::Name(kCounter), code::kAdd, V::Number(1)));
    a.Assign(tw::Expr(V::Object(-1, kPropLeft, code::kNumber)),
             tw::Binary(V::Object(-1, kPropLeft, code::kNumber), code::kAdd, V::Number(1)));
    a.Finish();
    r.procedures = {p};
    ASSERT_TRUE(Room({r}));
    VQCSprite* s = SpriteOf(1);
    // The sixteenth run still moves the sprite, but the exit event it causes runs nothing more:
    // 101 + 16 = 117. A change of the depth limit changes both expected numbers.
    s->MoveTo(VQCPoint(101, 100));
    EXPECT_EQ(Counter(), 16) << "sixteen nested runs";
    EXPECT_EQ(s->GetPosition().x, 117) << "the first move and one pixel a run";
}

}  // namespace
}  // namespace spritetest
