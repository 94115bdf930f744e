/*
 * Checks where a sprite stands, which frame it shows and whether it still runs after ticks, moves
 * and frame jumps. Ticks get times counted by hand from kT0, so the expected positions follow from
 * speed and elapsed time; MoveTo and GoToFrame act at once without a tick. Tests with a table of
 * cases usually put one sprite per case into a single room, with ids from 1 in table order, and
 * start each one when its turn comes. Those sprites share one global counter, so only its change
 * during a case says anything about that case.
 */
#include <string>

#include "SpriteFixture.h"
#include "graphics/VQCShapeMask.h"

namespace spritetest {
namespace {

constexpr win::DWORD kT0 = 1000;

class SpriteMotion : public SpriteTest {
protected:
    // Starts the room with `record` (frames "ball", 10 by 10) and starts the sprite at kT0.
    VQCSprite* Run(tw::SpriteRecord record, std::vector<tw::ObjectRecord> more = {}) {
        WriteFrames("ball", 3, 10, 10);
        // The tested sprite goes first in the panel, ahead of the others. Callers check the
        // result, which is null if the room does not start or the sprite is not found.
        more.insert(more.begin(), record.Object());
        if (StartRoom(more) != 1) return nullptr;
        VQCSprite* s = SpriteOf(record.base.id);
        if (s == nullptr) return nullptr;
        s->Enable();
        s->Start(kT0);
        return s;
    }
};

TEST_F(SpriteMotion, SpeedTenMovesOnePixelEveryHundredMillisecondsWhateverThePassRate) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.spriteFlags |= kSpritePathed;
    r.pathType = 1;
    r.speedX = 10;
    VQCSprite* s = Run(r);
    ASSERT_NE(s, nullptr);
    std::string seen;
    // At 10 pixels a second a 25 ms tick is worth a quarter pixel, so x changes at the fourth tick
    // and at each fourth one after it. The fractions have to add up across ticks: if each tick
    // rounded alone, the sprite would never move.
    for (win::DWORD t = kT0 + 25; t <= kT0 + 400; t += 25) {
        s->Tick(t);
        seen += std::to_string(s->GetPosition().x) + " ";
    }
    EXPECT_EQ(seen, "100 100 100 101 101 101 101 102 102 102 102 103 103 103 103 104 ");
    EXPECT_EQ(s->GetPosition().y, 100);
}

TEST_F(SpriteMotion, FortyAndFortyMakeNoStepOfOneByOneAndThenJumpTwo) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.spriteFlags |= kSpritePathed;
    r.pathType = 1;
    r.speedX = r.speedY = 40;
    VQCSprite* s = Run(r);
    ASSERT_NE(s, nullptr);
    // 40 pixels a second for 25 ms is one pixel on each axis, and that step is not taken. It is
    // not lost either: at 50 ms both axes move by two.
    EXPECT_EQ(s->Tick(kT0 + 25), 0) << "dx = dy = 1 is no step";
    EXPECT_EQ(s->GetPosition(), VQCPoint(100, 100));
    EXPECT_EQ(s->Tick(kT0 + 50), 1);
    EXPECT_EQ(s->GetPosition(), VQCPoint(102, 102));
}

TEST_F(SpriteMotion, TheMoveIntervalIsTheSlowerAxisAtLeastTwentyFiveMilliseconds) {
    ASSERT_NE(Run(SpriteAt(1, "ball", 1, 0, 0)), nullptr);
    VQCSprite* s = SpriteOf(1);
    // The interval is 1000 divided by the larger speed, whatever its sign: 10 and 20 give 50, and
    // 3 and 7 give 1000 / 7 cut to 142. It never falls below 25, which is also the answer when an
    // axis rests, as for 10 and 0.
    struct Case {
        std::int32_t x, y, interval;
    } cases[] = {{0, 0, 25}, {10, 0, 25}, {10, 20, 50}, {-10, -20, 50}, {1, 1, 1000}, {2000, 3000, 25}, {3, 7, 142}};
    for (const Case& c : cases) {
        s->SetSpeedX(c.x);
        s->SetSpeedY(c.y);
        EXPECT_EQ(s->GetMoveInterval(), c.interval) << c.x << "," << c.y;
    }
}

// The frame numbers after each tick of a three-frame sprite, "S" where it stopped.
TEST_F(SpriteMotion, TheEndOfTheFramesLoopsReversesHoldsOrStopsByAtEnd) {
    // At end 1 goes back to frame 1, 2 runs backwards and shows frame 3 twice at the turn, 3 holds
    // the last frame while the sprite keeps running, and 4 stops. With loops 2 the first case
    // stops after its second pass; the second case stops after one pass forward and one back.
    // Loops 0 runs on through all six ticks.
    struct Case {
        std::int32_t atEnd, loops;
        const char* frames;
    } cases[] = {
        {1, 2, "2 3 1 2 3 S"},
        {2, 2, "2 3 3 2 1 S"},
        {3, 1, "2 3 3 3 3 3"},
        {4, 1, "2 3 S"},
        {1, 0, "2 3 1 2 3 1"},
    };
    WriteFrames("ball", 3, 10, 10);
    std::vector<tw::ObjectRecord> objects;
    // The 5 in both loops has to match the number of rows in the table.
    for (std::int32_t i = 0; i < 5; ++i) {
        tw::SpriteRecord r = SpriteAt(i + 1, "ball", 3, 20 * i, 0);
        r.spriteFlags |= kSpriteFramed;
        r.msPerFrame = 100;
        r.atEnd = cases[i].atEnd;
        r.loops = cases[i].loops;
        objects.push_back(r.Object());
    }
    ASSERT_EQ(StartRoom(objects), 1);
    for (std::int32_t i = 0; i < 5; ++i) {
        VQCSprite* s = SpriteOf(i + 1);
        ASSERT_NE(s, nullptr);
        s->Enable();
        // Sprites are started and ticked one at a time, so each can use the same times from kT0.
        s->Start(kT0);
        std::string seen;
        for (win::DWORD t = kT0 + 100; t <= kT0 + 600 && seen.find('S') == std::string::npos; t += 100) {
            s->Tick(t);
            if (!seen.empty()) seen += " ";
            // The running state is asked first. A stopped sprite is back at frame 1, which would
            // otherwise read like a wrap to the first frame.
            seen += s->TestState(kSpriteRunning) != 0 ? std::to_string(s->GetFrameNumber()) : "S";
        }
        EXPECT_EQ(seen, cases[i].frames) << "at end " << cases[i].atEnd << ", loops " << cases[i].loops;
        if (seen.back() == 'S') {
            EXPECT_EQ(s->TestState(kSpriteFinished), 1);
            EXPECT_EQ(s->GetFrameNumber(), 1) << "reset to the start frame";
        }
    }
}

// A 10 by 10 sprite at (150, 150) in the Boundary (100, 100, 200, 200) moved to a point; a
// hit-boundary procedure counts 1 and a stopped procedure 100.
TEST_F(SpriteMotion, AMoveIsHeldToTheBoundaryByAtBoundary) {
    // A sprite moved to x 95 spans 95 to 105 and still meets the boundary, so the event runs; at x
    // 50 it ends at 60 and the event does not, though modes 2 to 5 may still change its place.
    // Wrapping leaves two pixels in view: 100 - 10 + 2 = 92 at the left edge and 200 - 2 = 198 at
    // the right.
    struct Case {
        std::int32_t atBoundary;
        std::int32_t speedX;
        VQCPoint to;
        VQCPoint at;
        std::int32_t speedAfter;
        std::int32_t counter;
        bool running;
    } cases[] = {
        {1, -50, {95, 150}, {95, 150}, -50, 1, true},      // sticks out, still touches: the event
        {1, -50, {50, 150}, {50, 150}, -50, 0, true},      // wholly outside: no event
        {2, -50, {95, 150}, {100, 150}, 50, 1, true},      // bounce off the left edge
        {2, -50, {50, 150}, {100, 150}, 50, 0, true},      // put back from outside, no event
        {3, 50, {195, 150}, {190, 150}, 50, 1, true},      // stop at the right edge
        {3, 50, {150, 195}, {150, 190}, 50, 1, true},      // and at the bottom
        {4, 50, {300, 150}, {150, 150}, 50, 100, false},   // stop: back at the start
        {5, 50, {201, 150}, {92, 150}, 50, 0, true},       // wrap: 2 pixels show at the left
        {5, 50, {79, 150}, {198, 150}, 50, 0, true},       // and at the right
    };
    WriteFrames("ball", 1, 10, 10);
    std::vector<tw::ObjectRecord> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        tw::SpriteRecord r = SpriteAt(static_cast<std::int32_t>(i + 1), "ball", 1, 150, 150);
        r.boundary = {100, 100, 200, 200};
        r.atBoundary = cases[i].atBoundary;
        r.spriteFlags |= kSpritePathed;
        r.pathType = 1;
        r.speedX = cases[i].speedX;
        // A hit adds 1 and a stop adds 100, so the counter tells the two events apart: the case
        // that stops expects exactly 100, with no hit counted.
        r.procedures = {Counting(kSpriteEventHitBoundary, 0, 0xF), Counting(kSpriteEventStopped, 0, 0, 100)};
        objects.push_back(r.Object());
    }
    ASSERT_EQ(StartRoom(objects), 1);
    std::int32_t before = Counter();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        VQCSprite* s = SpriteOf(static_cast<std::int32_t>(i + 1));
        ASSERT_NE(s, nullptr);
        s->Enable();
        s->Start(kT0);
        s->MoveTo(c.to.x, c.to.y, 0);
        EXPECT_EQ(s->GetPosition(), c.at) << "case " << i;
        std::int32_t vx = 0, vy = 0;
        s->GetSpeeds(&vx, &vy);
        EXPECT_EQ(vx, c.speedAfter) << "case " << i;
        EXPECT_EQ(Counter() - before, c.counter) << "case " << i;
        EXPECT_EQ(s->TestState(kSpriteRunning) != 0, c.running) << "case " << i;
        // Taken again after each case, so the next one is measured from here.
        before = Counter();
    }
}

// A square shape (100 .. 199) as the poly boundary of a sprite with a hot point.
TEST_F(SpriteMotion, APolyBoundaryPutsTheHotPointOnTheFirstPointInsideTowardsTheOldPlace) {
    tw::ShapeMaskRecord square;
    square.originX = square.originY = 100;
    square.rowCount = 100;
    square.scale = 1;
    // A hundred rows, each with one run of 100 columns at scale 1, fill the square without gaps.
    for (int i = 0; i < 100; ++i) square.runs.push_back(VQCShapeMask::MakeRun(0, 100, 0));
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 145, 145);
    // The hot point, not the sprite's corner, is what the shape has to contain. From x 145 it
    // starts at 150, in the middle of the square.
    r.hotPoint = {5, 5};
    r.poly = square;
    r.atBoundary = 2;
    r.spriteFlags |= kSpritePathed;
    r.pathType = 1;
    r.speedX = 30;
    r.procedures = {Counting(kSpriteEventHitBoundary, 0, kSideRight), Counting(kSpriteEventHitBoundary, 0, kSideLeft, 100)};
    VQCSprite* s = Run(r);
    ASSERT_NE(s, nullptr);
    // The hot point would land at 255, outside the shape. Going back towards the old place, the
    // first column inside is 199, which puts the sprite at 199 - 5 = 194.
    s->MoveTo(250, 145, 0);
    EXPECT_EQ(s->GetPosition(), VQCPoint(194, 145)) << "hot point at 199, the last column inside";
    std::int32_t vx = 0, vy = 0;
    s->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, -30) << "bounced";
    EXPECT_EQ(Counter(), 1) << "the right-side procedure only";
    EXPECT_EQ(s->GetSideMask(), 0) << "cleared after the event";
    // The hot point lands at (155, 155), inside the shape, so the move is taken as it is and no
    // hit is counted.
    s->MoveTo(150, 150, 0);
    EXPECT_EQ(s->GetPosition(), VQCPoint(150, 150)) << "inside: no change";
    EXPECT_EQ(Counter(), 1);
}

TEST_F(SpriteMotion, GoToFrameWrapsOnlyForLoopSprites) {
    // With at end 1, asking for 0 from frame 1 shows frame 3, and asking for 4 from frame 3 shows
    // frame 1. The same 0 asked for from frame 2 is refused, so the current frame matters as well
    // as the number. A refused call answers 0 and leaves the shown frame alone.
    struct Case {
        std::int32_t atEnd;
        std::int32_t from;
        std::int32_t n;
        std::int16_t answer;
        std::int32_t shown;
    } cases[] = {{1, 1, 0, 1, 3}, {4, 1, 0, 0, 1}, {1, 3, 4, 1, 1}, {4, 3, 4, 0, 3}, {1, 2, 0, 0, 2}, {4, 1, 2, 1, 2}};
    WriteFrames("ball", 3, 10, 10);
    std::vector<tw::ObjectRecord> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        tw::SpriteRecord r = SpriteAt(static_cast<std::int32_t>(i + 1), "ball", 3, 0, 0);
        r.atEnd = cases[i].atEnd;
        objects.push_back(r.Object());
    }
    ASSERT_EQ(StartRoom(objects), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        VQCSprite* s = SpriteOf(static_cast<std::int32_t>(i + 1));
        s->Enable();
        s->Start(kT0);
        ASSERT_EQ(s->GoToFrame(c.from), 1);
        EXPECT_EQ(s->GoToFrame(c.n), c.answer) << "case " << i;
        EXPECT_EQ(s->GetFrameNumber(), c.shown) << "case " << i;
    }
}

TEST_F(SpriteMotion, PathPointsPlaceEachFrameAndTheExtraPointDisplacesEveryPass) {
    WriteFrames("ball", 3, 10, 10);
    tw::SpriteRecord extra = SpriteAt(1, "ball", 3, 100, 100);
    extra.pathType = 2;
    extra.atEnd = 1;
    extra.loops = 0;
    extra.spriteFlags |= kSpriteFramed;
    extra.msPerFrame = 100;
    // Three points serve the three frames and the fourth is added to the path origin at each wrap.
    // Ticks 1 and 2 show frames 2 and 3 at 110 and 120; the wrap then moves the origin to (105,
    // 105), from which frames 1 to 3 stand at 105, 115 and 125.
    extra.pathPoints = {{0, 0}, {10, 0}, {20, 0}, {5, 5}};
    // Fewer points than frames: the frames without one stand at the path origin.
    tw::SpriteRecord few = extra;
    few.base.id = 2;
    // Only frame 1 has a point, so the sprite stands at (107, 107) when the third tick wraps to it
    // and at (100, 100) for the other frames. With no point to spare, the origin stays put.
    few.pathPoints = {{7, 7}};
    ASSERT_EQ(StartRoom({extra.Object(), few.Object()}), 1);
    for (std::int32_t id : {1, 2}) {
        VQCSprite* s = SpriteOf(id);
        ASSERT_NE(s, nullptr);
        s->Enable();
        s->Start(kT0);
        std::string seen;
        for (win::DWORD t = kT0 + 100; t <= kT0 + 500; t += 100) {
            s->Tick(t);
            seen += std::to_string(s->GetPosition().x) + "," + std::to_string(s->GetPosition().y) + " ";
        }
        EXPECT_EQ(seen, id == 1 ? "110,100 120,100 105,105 115,105 125,105 " : "100,100 100,100 107,107 100,100 100,100 ")
            << id;
    }
}

TEST_F(SpriteMotion, AnInvisibleRunningSpriteKeepsMovingButIsNotDrawn) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.spriteFlags |= kSpritePathed;
    r.pathType = 1;
    r.speedX = 100;
    VQCSprite* s = Run(r);
    ASSERT_NE(s, nullptr);
    Panel()->Redraw(nullptr, nullptr, 0);
    // Shows that the visible sprite does paint colour 100; without this the last check would also
    // pass if nothing were ever drawn.
    EXPECT_EQ(ScreenAt(105, 105), 100);
    EXPECT_EQ(s->SetBoolProperty(kPropVisible, 0), kPropertyOk);
    // 100 pixels a second for 100 ms is ten pixels, so the hidden sprite goes from 100 to 110.
    s->Tick(kT0 + 100);
    EXPECT_EQ(s->GetPosition().x, 110);
    Panel()->Redraw(nullptr, nullptr, 0);
    // The sprite now covers x 110 to 119, so this pixel would have its colour 100 if it were
    // drawn.
    EXPECT_NE(ScreenAt(115, 105), 100);
}

}  // namespace
}  // namespace spritetest
