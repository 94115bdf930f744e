/*
 * Checks how sprites answer property reads and writes, and how mouse drags and hit tests treat
 * them. A test builds its sprite through Room, sets properties by id and reads them back as
 * integers, flags or text; setters answer with a code, so refusals are checked along with the
 * values that remain. Drag tests play mouse lines, then read the position and a shared counter
 * raised by the sprite's scripts. Steps build on the state left by earlier ones, so their order
 * matters.
 */
#include <string>

#include "SpriteFixture.h"
#include "platform/core/Clock.h"

namespace spritetest {
namespace {

class SpriteProperties : public SpriteTest {
protected:
    // Frames are written before the room opens so that the sprite finds its three 20 by 20
    // pictures. A null result means the room or the sprite failed, which callers check first. With
    // start false the sprite is left for the test to enable.
    VQCSprite* Room(tw::SpriteRecord record, bool start = true) {
        WriteFrames("ball", 3, 20, 20);
        if (StartRoom({record.Object()}) != 1) return nullptr;
        VQCSprite* s = SpriteOf(record.base.id);
        if (s != nullptr && start) {
            s->Enable();
            s->Start(win::GetTickCount());
        }
        return s;
    }
    // A refused read gives "(refused)", which differs from the empty string of a property without
    // text. The null check is needed because a std::string cannot be built from a null pointer.
    std::string Text(VQCSprite* s, std::int32_t id) {
        VQCStringObj out;
        if (s->GetStringProperty(id, &out) != kPropertyOk) return "(refused)";
        return out.GetText() != nullptr ? out.GetText() : "";
    }
};

TEST_F(SpriteProperties, IntegerSettersStoreWhatTheTablesSay) {
    VQCSprite* s = Room(SpriteAt(1, "ball", 3, 0, 0));
    ASSERT_NE(s, nullptr);
    // All rows run in order on one sprite, so a refused value reads back what an earlier row
    // stored: -1 as the rate is refused and leaves 0. A frame lasts at least 25 ms; a rate of 100
    // would need 1000 / 100 = 10 ms, so it becomes 25 ms and reads back as 1000 / 25 = 40.
    struct Case {
        std::int32_t id;
        std::int32_t value;
        std::int16_t answer;
        std::int32_t readBack;
    } cases[] = {
        {kSpFrameRate, 100, kPropertyOk, 40},       // 25 ms a frame at most
        {kSpFrameRate, 0, kPropertyOk, 0},          // stops the frame animation
        {kSpFrameRate, -1, kPropertyBadValue, 0},
        {kSpFrameRate, 8, kPropertyOk, 8},
        {kSpMsPerFrame, 10, kPropertyOk, 25},
        {kSpMsPerFrame, 400, kPropertyOk, 400},
        {kSpStartFrameRate, 100, kPropertyOk, 40},
        {kSpStartFrame, 3, kPropertyOk, 3},
        {kSpStartFrame, 4, kPropertyBadValue, 3},
        {kSpStartFrame, 0, kPropertyBadValue, 3},
        {kSpFrameCount, -1, kPropertyBadValue, 3},
        {kSpRunningTime, 5, kPropertyNotSettable, -1},
        {kSpFileType, 1, kPropertyNotSettable, 0},
        {kSpSpeedX, -7, kPropertyOk, -7},
        {kSpStartLoops, 4, kPropertyOk, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s->SetIntProperty(c.id, c.value), c.answer) << c.id << " = " << c.value;
        if (c.readBack < 0) continue;
        std::int32_t out = -99;
        EXPECT_EQ(s->GetIntProperty(c.id, &out), kPropertyOk) << c.id;
        EXPECT_EQ(out, c.readBack) << c.id << " = " << c.value;
    }
    std::int32_t out = 0;
    EXPECT_EQ(s->GetIntProperty(kSpPosition, &out), kPropertyWrongKind);
    EXPECT_EQ(s->GetIntProperty(999, &out), kPropertyMissing);
    EXPECT_EQ(s->GetIntProperty(kSpFrameRate, nullptr), kPropertyBadValue);
    EXPECT_EQ(s->SetBoolProperty(kSpPathed, 1), kPropertyOk);
    std::int16_t flag = 0;
    EXPECT_EQ(s->GetBoolProperty(kSpRunning, &flag), kPropertyOk) << "59 has no name but answers";
    EXPECT_EQ(flag, 1);
    std::int32_t nameId = 0;
    EXPECT_EQ(s->DescribeProperty(kSpFrameRate, &nameId), kPropertyInt);
    EXPECT_EQ(nameId, 10328);
    VQCString name;
    ASSERT_NE(name.LoadString(static_cast<std::uint32_t>(nameId)), 0);
    EXPECT_STREQ(name.GetText(), "Frame Rate");
    EXPECT_EQ(s->DescribeProperty(84, &nameId), 4) << "On Frame() is an event property";
    EXPECT_EQ(nameId, 10368);
    EXPECT_EQ(s->DescribeProperty(kSpLoadFramesNow, &nameId), kPropertyNone);
}

TEST_F(SpriteProperties, EdgesMoveTheSpriteWhateverCornerItsPositionNames) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.anchor = 12;  // x, y is the bottom-right corner
    VQCSprite* s = Room(r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetObjectRect(), VQCRect(80, 80, 100, 100));
    // The right edge follows the left one at a fixed width of 20, and since x names the right edge
    // here, it becomes 50 + 20 = 70. Setting the bottom to 300 likewise moves the top to 280 and
    // leaves the size alone.
    EXPECT_EQ(s->SetIntProperty(kPropLeft, 50), kPropertyOk);
    EXPECT_EQ(s->GetObjectRect().left, 50);
    EXPECT_EQ(s->GetPosition().x, 70) << "x = left + width";
    EXPECT_EQ(s->SetIntProperty(kSpBottom, 300), kPropertyOk);
    EXPECT_EQ(s->GetObjectRect(), VQCRect(50, 280, 70, 300));
    std::int32_t right = 0;
    EXPECT_EQ(s->GetIntProperty(kSpRight, &right), kPropertyOk);
    EXPECT_EQ(right, 70);
}

TEST_F(SpriteProperties, EnabledStartsTheSpriteAndClearingItStopsAndResetsIt) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.procedures = {Counting(kSpriteEventStart), Counting(kSpriteEventStopped, 0, 0, 100)};
    VQCSprite* s = Room(r, false);
    ASSERT_NE(s, nullptr);
    VQCSpritePanel* panel = Panel();
    // Empties the dirty list, so that the rectangle found after enabling comes from enabling.
    panel->RedrawSprites();
    ASSERT_TRUE(panel->GetDirtyRects().empty());
    EXPECT_EQ(s->SetBoolProperty(kSpEnabled, 1), kPropertyOk);
    EXPECT_EQ(s->TestState(kSpriteRunning), 1);
    EXPECT_EQ(Counter(), 1) << "the start event";
    ASSERT_FALSE(panel->GetDirtyRects().empty());
    EXPECT_EQ(panel->GetDirtyRects().front(), VQCRect(100, 100, 120, 120));
    // While the sprite is enabled, only the stored start position changes; clearing Enabled below
    // stops the sprite and puts it there.
    s->SetStartPosition(VQCPoint(0, 0));
    EXPECT_EQ(s->GetPosition(), VQCPoint(100, 100)) << "an enabled sprite moves there at the next start";
    EXPECT_EQ(s->SetBoolProperty(kSpEnabled, 0), kPropertyOk);
    EXPECT_EQ(Counter(), 101) << "the stopped event";
    EXPECT_EQ(s->TestState(kSpriteEnabled), 0);
    EXPECT_EQ(s->TestState(kSpriteRunning), 0);
    EXPECT_EQ(s->GetPosition(), VQCPoint(0, 0)) << "reset to the start position";
}

TEST_F(SpriteProperties, TextPropertiesWriteAndReadPointsRectanglesAndThePath) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 3, 10, 20);
    r.boundary = {0, 0, 200, 200};
    VQCSprite* s = Room(r);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Text(s, kSpPosition), "10, 20");
    EXPECT_EQ(Text(s, kSpBoundary), "0, 0, 200, 200");
    EXPECT_EQ(Text(s, kSpClipTo), "0, 0, 640, 460") << "an empty Clip To became the panel";
    EXPECT_EQ(s->SetStringProperty(kSpPoints, VQCStringObj("1, 2; 3, 4; 5, 6; ")), kPropertyOk);
    // The same three points without commas or semicolons are accepted and added behind the first
    // three. Six points still fit three frames, while a single point does not.
    EXPECT_EQ(s->SetStringProperty(kSpPoints, VQCStringObj("1 2 3 4 5 6")), kPropertyOk);
    EXPECT_EQ(s->GetPathPoints().size(), 6u) << "appended: 2N";
    EXPECT_EQ(Text(s, kSpPoints), "1, 2; 3, 4; 5, 6; 1, 2; 3, 4; 5, 6; ");
    EXPECT_EQ(s->SetStringProperty(kSpPoints, VQCStringObj("7, 8")), kPropertyBadValue) << "one point, three frames";
    EXPECT_EQ(s->SetStringProperty(kSpPoints, VQCStringObj("7, x")), kPropertyBadValue);
    EXPECT_EQ(s->SetStringProperty(kSpHotPoint, VQCStringObj("300, 5")), kPropertyBadValue) << "outside the Boundary";
    EXPECT_EQ(Text(s, kSpHotPoint), "-1, -1");
    EXPECT_EQ(s->SetStringProperty(kSpHotPoint, VQCStringObj("5, 5")), kPropertyOk);
    EXPECT_EQ(Text(s, kSpHotPoint), "5, 5");
    EXPECT_EQ(s->SetStringProperty(kSpPosition, VQCStringObj("30, 40")), kPropertyOk);
    EXPECT_EQ(s->GetPosition(), VQCPoint(30, 40));
    EXPECT_EQ(s->SetStringProperty(kPropFile, VQCStringObj("kite")), kPropertyReadOnly);
    EXPECT_EQ(Text(s, kPropFile), "kite") << "the base name changed all the same";
    EXPECT_EQ(s->SetStringProperty(kSpLoadFrames, VQCStringObj("2, 3")), kPropertyOk);
    EXPECT_EQ(Text(s, kSpLoadFrames), "2, 3");
    // The panel is 640 by 460, so the left -50 becomes 0 and the bottom 900 becomes 460, while 10
    // and 100 lie inside and stay.
    EXPECT_EQ(s->SetBoundary(VQCRect(-50, 10, 100, 900)), 1);
    EXPECT_EQ(s->GetBoundary(), VQCRect(0, 10, 100, 460)) << "cut to the panel";
}

class SpriteDrag : public SpriteProperties {
protected:
    // The amounts 1, 10 and 1000 give left edge, top edge and button release a decimal place each,
    // so the counter shows how often each was fired.
    VQCSprite* Draggable(std::int32_t extraFlags) {
        tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
        r.spriteFlags |= kSpriteDraggable | extraFlags;
        r.pathType = 1;
        r.boundary = {50, 50, 300, 300};
        r.atBoundary = 3;
        r.procedures = {Counting(kSpriteEventHitBoundary, 0, kSideLeft), Counting(kSpriteEventHitBoundary, 0, kSideTop, 10),
                        Counting(kSpriteEventButtonUp, 0, 0, 1000)};
        return Room(r);
    }
};

TEST_F(SpriteDrag, ADragIsHeldAgainstTheBoundaryAndTellsTheSidesMet) {
    VQCSprite* s = Draggable(0);
    ASSERT_NE(s, nullptr);
    // The press is 10 pixels in from the corner at (100, 100) and the drag keeps that distance:
    // the pointer at (150, 160) puts the corner at (140, 150).
    Play("down 110 110\nmove 150 160\n");
    EXPECT_EQ(s->TestState(kSpriteCaptured), 1);
    EXPECT_EQ(s->GetPosition(), VQCPoint(140, 150));
    EXPECT_EQ(Counter(), 0) << "inside: the boundary event carries no side";
    Play("move 20 110\n");
    EXPECT_EQ(s->GetPosition(), VQCPoint(50, 100)) << "against the left edge";
    EXPECT_EQ(Counter(), 1);
    // Unheld, the corner would be at (10, 10). Both sides are met, so 1 and 10 are added to the
    // earlier 1.
    Play("move 20 20\n");
    EXPECT_EQ(s->GetPosition(), VQCPoint(50, 50));
    EXPECT_EQ(Counter(), 12) << "left and top";
    Play("up 20 20\n");
    EXPECT_EQ(s->TestState(kSpriteCaptured), 0);
    EXPECT_EQ(Panel()->GetCapturedObject(), nullptr);
    EXPECT_EQ(Counter(), 1012) << "the button-up event";
    Panel()->Redraw(nullptr, nullptr, 0);
    EXPECT_EQ(ScreenAt(55, 55), 100) << "drawn where it was dropped";
}

TEST_F(SpriteDrag, AReleasedThrowGivesThePathedSpriteTheDistanceAsSpeed) {
    VQCSprite* s = Draggable(kSpritePathed | kSpriteThrow);
    ASSERT_NE(s, nullptr);
    // The speed is the distance of the whole drag, from (110, 110) to (140, 95), and not of its
    // last step, which would give 15 for x.
    Play("down 110 110\nmove 125 110\nmove 140 95\nup 140 95\n");
    std::int32_t vx = 0, vy = 0;
    s->GetSpeeds(&vx, &vy);
    EXPECT_EQ(vx, 30);
    EXPECT_EQ(vy, -15);
    const VQCPoint dropped = s->GetPosition();
    EXPECT_EQ(dropped, VQCPoint(130, 85));
    s->Tick(win::GetTickCount() + 1000);
    EXPECT_EQ(s->GetPosition(), VQCPoint(160, 70)) << "one second of the thrown speed, counted from the release";
}

TEST_F(SpriteDrag, ATransparentSpriteIsNotHitThroughItsTransparentPixels) {
    tw::SpriteRecord r = SpriteAt(1, "ball", 1, 100, 100);
    r.spriteFlags |= kSpriteTransparent;
    VQCSprite* s = Room(r);
    ASSERT_NE(s, nullptr);
    // Frames have a transparent left column; the hit test is one pixel behind the point.
    EXPECT_EQ(s->HitTest(VQCPoint(101, 110)), 0);
    EXPECT_EQ(s->HitTest(VQCPoint(110, 110)), 1);
    EXPECT_EQ(s->HitTest(VQCPoint(130, 110)), 0) << "outside";
    // Being captured skips the pixel test, so the same transparent point now counts as a hit.
    s->SetStateFlag(kSpriteCaptured, 1);
    EXPECT_EQ(s->HitTest(VQCPoint(101, 110)), 1) << "a captured sprite is hit over its rectangle";
    s->SetStateFlag(kSpriteCaptured, 0);
    s->SetSpriteFlag(kSpriteMouseInteractive, 0);
    EXPECT_EQ(s->HitTest(VQCPoint(110, 110)), 0);

    // Made without a record or a room, so it has no picture to test against; the enabled state
    // alone decides.
    VQCSprite bare;
    EXPECT_EQ(bare.HitTest(VQCPoint(500, 500)), 0) << "not enabled";
    bare.Enable();
    EXPECT_EQ(bare.HitTest(VQCPoint(500, 500)), 1) << "without a picture: hit everywhere";
}

}  // namespace
}  // namespace spritetest
