/*
 * Drives a button with simulated mouse input and checks which of its up, down and disabled
 * pictures is on screen, whether a click ran its action, which cursor is set and how load failures
 * are reported. The fixture writes the pictures first; a test then adjusts a record, passes it to
 * Start() and works with the live object of id 20. Each picture has its own flat colour, so one
 * screen pixel tells which is shown: 10 for up, 20 for down, 30 for disabled. The press cases run
 * from a table, and the other tests cover one rule each.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "ClickFixture.h"
#include "foundation/VQCErrors.h"
#include "objects/VQCButton.h"

namespace clicktest {
namespace {

// A button (id 20) at (100, 100)-(104, 104): up "up" (4 x 4 of 10, its pixel (1, 1) the title's
// transparent index 255), down "down" (4 x 4 of 20), disabled "off" (6 x 3 of 30).
class ButtonTest : public ClickTest {
protected:
    void SetUp() override {
        ClickTest::SetUp();
        std::vector<std::uint8_t> up(16, 10);
        // Row 1 times the width of 4, plus column 1, is index 5. This one hole separates a button
        // that tests its picture's pixels from one that takes its whole rectangle.
        up[1 * 4 + 1] = 255;
        Picture("up", 4, 4, up);
        FlatPicture("down", 4, 4, 20);
        FlatPicture("off", 6, 3, 30);
    }
    // Returns the record rather than the object, so a test can still change fields before calling
    // Object(). A string reference of 0 means that no picture is named.
    titlewriter::ButtonRecord Record(std::int16_t transparent = 0, std::int16_t initialState = 0,
                                     bool disabledPicture = true) {
        titlewriter::ButtonRecord b;
        b.base = BaseAt(20, 100, 100, 104, 104);
        b.base.cursor = Str("Trumpet");
        b.up = Str("up");
        b.down = Str("down");
        b.disabled = disabledPicture ? Str("off") : 0;
        b.transparent = transparent;
        b.initialState = initialState;
        return b;
    }
    VQCButton* Button() { return ObjectAs<VQCButton>(20); }
    // Picture pixel (2, 1) of whatever the button shows.
    std::uint8_t Shown() { return ScreenAt(102, 101); }
};

struct Point {
    int x, y;
};

// All points are screen coordinates. "before" is read after the start, "held" after the press and
// all the moves, and "after" once the button is released.
struct PressCase {
    const char* name;
    std::int16_t transparent;
    std::int16_t initialState;
    bool disabledPicture;
    Point press;
    std::vector<Point> moves;
    Point release;
    std::uint8_t before, held, after;
    bool clicked;
};

// GoogleTest finds this through the type's namespace and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one ButtonTest already has.
class ButtonPressTest : public ButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(ButtonPressTest, ShowsTheRightPictureAndClicksOnlyWhenReleasedOverIt) {
    const PressCase& c = GetParam();
    ASSERT_EQ(Start({Record(c.transparent, c.initialState, c.disabledPicture).Object()}), 1);
    EXPECT_EQ(Shown(), c.before);
    Press(c.press.x, c.press.y);
    for (const Point& p : c.moves) Move(p.x, p.y);
    EXPECT_EQ(Shown(), c.held);
    Release(c.release.x, c.release.y);
    EXPECT_EQ(Shown(), c.after);
    EXPECT_EQ(SoundLikeAction::runs, c.clicked ? 1 : 0);
}

// For a transparent button the hit test counts from one pixel inside the rectangle: (102, 102)
// reads picture pixel (1, 1), the hole, (103, 103) reads (2, 2), which is opaque, and (100, 100)
// falls outside the picture. Moving off while pressed brings back the up picture, so those cases
// expect 10 while held, and moving back restores 20.
INSTANTIATE_TEST_SUITE_P(
    Presses, ButtonPressTest,
    ::testing::Values(
        PressCase{"press and release", 0, 0, true, {103, 103}, {}, {103, 103}, 10, 20, 10, true},
        PressCase{"transparent pixel of a transparent button", 1, 0, true, {102, 102}, {}, {102, 102}, 10, 10, 10,
                  false},
        PressCase{"that pixel on a button drawn whole", 0, 0, true, {102, 102}, {}, {102, 102}, 10, 20, 10, true},
        PressCase{"opaque pixel of a transparent button", 1, 0, true, {103, 103}, {}, {103, 103}, 10, 20, 10, true},
        PressCase{"top-left corner of a transparent button", 1, 0, true, {100, 100}, {}, {100, 100}, 10, 10, 10,
                  false},
        PressCase{"disabled from the start", 0, 1, true, {103, 103}, {}, {103, 103}, 30, 30, 30, false},
        PressCase{"disabled without a disabled picture", 0, 1, false, {103, 103}, {}, {103, 103}, 10, 10, 10, false},
        PressCase{"initial state 2 is enabled", 0, 2, true, {103, 103}, {}, {103, 103}, 10, 20, 10, true},
        PressCase{"moved off before the release", 0, 0, true, {103, 103}, {{200, 200}}, {200, 200}, 10, 10, 10,
                  false},
        PressCase{"moved off and back", 0, 0, true, {103, 103}, {{200, 200}, {102, 103}}, {102, 103}, 10, 20, 10,
                  true},
        PressCase{"transparent button moved off before the release", 1, 0, true, {103, 103}, {{200, 200}}, {200, 200},
                  10, 10, 10, false},
        PressCase{"transparent button moved off and back", 1, 0, true, {103, 103}, {{200, 200}, {103, 102}},
                  {103, 102}, 10, 20, 10, true}),
    [](const ::testing::TestParamInfo<PressCase>& info) {
        // GoogleTest accepts letters, digits and underscores in a case name, so the rest is
        // dropped: "moved off and back" becomes "movedoffandback". Names must still differ after
        // that.
        std::string name;
        for (const char* p = info.param.name; *p != '\0'; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(ButtonTest, DisablingWithARedrawShowsTheDisabledPictureAtOnce) {
    ASSERT_EQ(Start({Record().Object()}), 1);
    ASSERT_EQ(Shown(), 10);
    // The argument asks for a redraw, and the result is 0 when none is made. The button is
    // disabled all the same, and the second call repaints it.
    EXPECT_EQ(Button()->Disable(0), 0);
    EXPECT_EQ(Shown(), 10) << "no redraw asked for";
    EXPECT_NE(Button()->Disable(1), 0);
    EXPECT_EQ(Shown(), 30);
    // The same point hits an enabled button of this kind, which is drawn whole, so the miss comes
    // from the disabled state.
    EXPECT_EQ(Button()->HitTest(VQCPoint(102, 102)), 0);
}

TEST_F(ButtonTest, APressStopsMediaOnlyWithResetResources) {
    titlewriter::ButtonRecord resetting = Record();
    resetting.base.flags = kObjResetResources;
    // The lambda copies the resetting record and gives it its own id and place, so that two
    // buttons differing in that flag stand on one page.
    ASSERT_EQ(Start({Record().Object(), [&] {
                         auto r = resetting;
                         r.base.id = 21;
                         r.base.rect = {200, 100, 204, 104};
                         return r.Object();
                     }()}),
              1);
    FakeSound::playing = true;
    Press(102, 103);
    Release(102, 103);
    EXPECT_EQ(FakeSound::stops, 0);
    EXPECT_TRUE(FakeSound::playing);
    // The sound stops on the press itself, without waiting for a release.
    Press(202, 103);
    EXPECT_EQ(FakeSound::stops, 1);
}

TEST_F(ButtonTest, TheCursorIsTheArrowOverTransparentPixelsAndWhileDisabled) {
    ASSERT_EQ(Start({Record(1).Object()}), 1);
    Move(103, 103);
    EXPECT_EQ(Cursor(), "Trumpet");
    Move(102, 102);
    EXPECT_EQ(Cursor(), "Arrow");
    // Back over an opaque pixel first, so that the arrow expected next can come only from
    // disabling. No mouse move follows, so the cursor is set by a direct call.
    Move(103, 103);
    Button()->Disable(0);
    Button()->SetObjectCursor(VQCPoint(103, 103));
    EXPECT_EQ(Cursor(), "Arrow");
}

TEST_F(ButtonTest, AButtonWithoutPictureNamesRealizesDrawsNothingAndRaisesNothing) {
    titlewriter::ButtonRecord bare = Record();
    bare.up = 0;
    ASSERT_EQ(Start({bare.Object()}), 1);
    const std::uint8_t background = Shown();
    // A name that is absent is not a failure, unlike a named file that cannot be loaded: Realize()
    // still returns 1.
    EXPECT_EQ(Button()->Realize(), 1);
    EXPECT_TRUE(Button()->GetUpBitmap().IsNull());
    Press(103, 103);
    Release(103, 103);
    EXPECT_EQ(Shown(), background);
    EXPECT_EQ(SoundLikeAction::runs, 0);
    EXPECT_EQ(Button()->OnClick(VQCPoint(103, 103), 0), 0);
}

TEST_F(ButtonTest, APictureThatCannotBeLoadedFailsRealizeAndIsReportedOnce) {
    VQSetLogging(false);  // reports show as boxes, to be counted
    ASSERT_EQ(Start({Record().Object()}), 1);
    // Removed after the start, so the page opens normally and the next Realize() has to go back to
    // the disk and fail at the second picture.
    std::filesystem::remove(HomeDir() + "/data/room/down.png");
    std::size_t boxes = Boxes().size();
    EXPECT_EQ(Button()->Realize(), 0);
    // The expected count moves on with each report, so every check is for exactly one more box
    // than the last.
    EXPECT_EQ(Boxes().size(), ++boxes);
    EXPECT_FALSE(Button()->GetUpBitmap().IsNull()) << "the pictures loaded before the failure stay";
    EXPECT_TRUE(Button()->GetDownBitmap().IsNull());

    // Now two files are missing, yet one box is expected: loading stops at the first picture that
    // fails.
    std::filesystem::remove(HomeDir() + "/data/room/up.png");
    Button()->Unrealize();
    Play("move 103 103\n");  // the cursor over the button loads its pictures
    EXPECT_EQ(Boxes().size(), ++boxes);
    EXPECT_TRUE(Button()->GetUpBitmap().IsNull());
    // Sweeps x over 101, 102, 103, 101, 102, all within the button, so each move could set off
    // another load attempt. A failed load has to be remembered until Realize() is called outright.
    for (int i = 0; i < 5; ++i) Move(101 + i % 3, 102);
    Press(103, 103);
    Release(103, 103);
    Button()->Draw(nullptr, Button()->GetObjectRect());
    EXPECT_EQ(Boxes().size(), boxes) << "moves, presses and draws do not report it again";
    EXPECT_EQ(Button()->Realize(), 0) << "asked for again, it tries again";
    EXPECT_EQ(Boxes().size(), ++boxes);
}

TEST_F(ButtonTest, TheTransparentWordOfTheButtonIsItsOwn) {
    titlewriter::ButtonRecord b = Record(1);
    // The base record has a transparent word as well. The two are set apart here to show that
    // GetTransparent() reports the button's.
    b.base.transparent = 0;
    ASSERT_EQ(Start({b.Object()}), 1);
    EXPECT_EQ(Button()->GetTransparent(), 1);
    EXPECT_STREQ(VQCButton().GetCursorName().GetText(), "Hand");
    EXPECT_EQ(Button()->TestFlags(kObjResetResources), 0) << "the record's flags replace the default";
    VQCButton fresh;
    fresh.ResetFlags();
    EXPECT_EQ(fresh.TestFlags(kObjResetResources), 1);
}

}  // namespace
}  // namespace clicktest
