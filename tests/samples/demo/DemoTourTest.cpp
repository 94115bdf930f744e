// The program itself on the demo title, played once by the headless tour: what it showed (the
// counter after three clicks, the globe's frames over the landscape) and what it heard (the
// narration as sox decodes it, the globe's ticks, the drum of the program's own sounds, the
// counter's clicks).
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DemoFiles.h"
#include "samples/demo/AnimDemo.h"
#include "samples/demo/CounterDemo.h"
#include "samples/demo/DisplayDemo.h"
#include "samples/demo/MediaDemo.h"
#include "samples/demo/TextDemo.h"
#include "samples/demo/TransitionsDemo.h"
#include "support/GoldenPicture.h"
#include "support/WaveImages.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kRate = 22050;
constexpr std::size_t kCounterClicks = 3;  // the tour's clicks on the counter's "+1"

class DemoTour : public testing::Test {
protected:
    static void SetUpTestSuite() {
        home = fs::temp_directory_path() / ("qz32-tour-" + std::to_string(::getpid()));
        fs::remove_all(home);
        fs::create_directories(home);
        demotest::CopyDemoTitle(home);
        std::ofstream(home / "qz32.ini") << "[Directory]\r\nNetWork=1\r\nData=" << home.string() << "\r\n";
        // The tour also prints: its page stays in this folder.
        std::ofstream(home / "win.ini") << "[Print]\r\nFolder=" << (home / "print").string() << "\r\n";
        const std::string command = "cd '" + home.string() + "' && QZ32_HOST=headless QZ32_SYSTEM_INI='" +
                                    (home / "win.ini").string() + "' QZ32_HOME='" + home.string() +
                                    "' QZ32_SCRIPT='" + QZ32_SOURCE_DIR + "/samples/demo/headless-tour.txt' '" +
                                    QZ32_BINARY_DIR + "/qz32' > program.log 2>&1";
        status = std::system(command.c_str());
    }
    static void TearDownTestSuite() { fs::remove_all(home); }

    static win::IndexedPicture Stage(const char* screenshot) {
        win::IndexedPicture screen;
        EXPECT_TRUE(win::ReadIndexedPng((home / screenshot).string(), &screen)) << screenshot;
        return demotest::StageOnScreen(screen);
    }
    // A screenshot's client area below the stage, where the range controls and the screens lie.
    static win::IndexedPicture BelowStage(const std::string& shot) {
        win::IndexedPicture screen;
        EXPECT_TRUE(win::ReadIndexedPng((home / (shot + ".png")).string(), &screen)) << shot;
        return qz32test::CropPicture(screen, demotest::kClientLeft, demotest::kClientTop + demotest::kStageBottom,
                                     demotest::kClientLeft + demotest::kClientWidth,
                                     demotest::kClientTop + demotest::kClientHeight);
    }
    // One channel of the tour's sound.
    static std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& stereo, std::size_t channel) {
        std::vector<std::int16_t> out;
        for (std::size_t i = channel; i < stereo.size(); i += 2) out.push_back(stereo[i]);
        return out;
    }

    static inline fs::path home;
    static inline int status = -1;
};

TEST_F(DemoTour, EndsByItself) { EXPECT_EQ(status, 0); }

TEST_F(DemoTour, ThreeClicksShowThreeAndLeaveTheCountInTheIniFile) {
    std::ifstream ini(home / "demo.ini");
    std::stringstream all;
    all << ini.rdbuf();
    EXPECT_NE(all.str().find("Count=3"), std::string::npos) << all.str();
    win::IndexedPicture screen;
    ASSERT_TRUE(win::ReadIndexedPng((home / "counter.png").string(), &screen));
    qz32test::ExpectGoldenPicture("samples/counter3", demotest::CounterOnScreen(screen));
}

// While the narration plays the globe rests; then its frames turn it, and only its square of
// the landscape changes, drawn transparently over the stage's picture.
TEST_F(DemoTour, TheGlobeTurnsOnceOverTheLandscapeAfterTheNarration) {
    const win::IndexedPicture rest = Stage("first-page.png");
    const win::IndexedPicture first = Stage("anim-first.png");
    const win::IndexedPicture middle = Stage("anim-middle.png");
    const win::IndexedPicture last = Stage("anim-last.png");
    qz32test::ExpectGoldenPicture("samples/stage-rest", rest);
    qz32test::ExpectGoldenPicture("samples/globe-first", first);
    qz32test::ExpectGoldenPicture("samples/globe-middle", middle);
    EXPECT_EQ(last.pixels, rest.pixels) << "the last frame has the globe at rest again";
    for (const win::IndexedPicture* frame : {&first, &middle}) {
        ASSERT_EQ(frame->pixels.size(), rest.pixels.size());
        int changedInside = 0, changedOutside = 0;
        for (int y = 0; y < rest.height; ++y)
            for (int x = 0; x < rest.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * rest.width + x);
                const bool inside = x >= demo::kGlobeX && x < demo::kGlobeX + demo::kGlobeSize && y >= demo::kGlobeY &&
                                    y < demo::kGlobeY + demo::kGlobeSize;
                if (frame->pixels[i] != rest.pixels[i]) ++(inside ? changedInside : changedOutside);
            }
        EXPECT_GT(changedInside, 0);
        EXPECT_EQ(changedOutside, 0);
    }
    EXPECT_NE(first.pixels, middle.pixels);
}

// The tour's sound: the narration whole from the start, equal to sox's decoding of its
// MS-ADPCM file; the globe's two silent lead-in blocks and its twelve ticks, 100 ms apart;
// then the drum of the click, equal to the program's own sound; then the counter's clicks.
TEST_F(DemoTour, HearsTheNarrationWholeThenTheGlobesTicksThenTheDrumThenTheCountersClicks) {
    const fs::path decoded = home / "narrate16.wav";
    ASSERT_TRUE(qz32test::Sox("'" + (home / "narrate.wav").string() + "' -b 16 -e signed-integer '" + decoded.string() + "'"));
    const std::vector<std::int16_t> narration = qz32test::Samples16(qz32test::ReadHostFile(decoded.string()));
    const std::vector<std::int16_t> drum = qz32test::Samples16(
        qz32test::ReadHostFile(std::string(QZ32_BINARY_DIR) + "/generated/sounds/sounds/nsbdrm1s.wav"));
    const std::vector<std::int16_t> tour = qz32test::Samples16(qz32test::ReadHostFile((home / "tour.wav").string()));
    const std::vector<std::int16_t> left = Channel(tour, 0);
    ASSERT_GT(narration.size(), kRate);  // over a second
    ASSERT_FALSE(drum.empty());
    EXPECT_EQ(Channel(tour, 1), left) << "every sound is mono";
    ASSERT_GE(left.size(), narration.size());
    EXPECT_TRUE(std::equal(narration.begin(), narration.end(), left.begin())) << "the narration from the start";

    // The counter's three clicks end it: the capture holds only the time a sound plays, so they
    // follow the drum and each other without the pauses between the tour's clicks.
    const std::vector<std::int16_t> click =
        qz32test::Samples16(qz32test::ReadHostFile((home / (std::string(demo::kClickSound) + ".wav")).string()));
    ASSERT_FALSE(click.empty());
    const std::size_t clicks = kCounterClicks * click.size();
    ASSERT_GE(left.size(), narration.size() + clicks);
    const std::size_t clicksAt = left.size() - clicks;
    for (std::size_t k = 0; k < kCounterClicks; ++k) {
        const auto at = static_cast<std::ptrdiff_t>(clicksAt + k * click.size());
        EXPECT_TRUE(std::equal(click.begin(), click.end(), left.begin() + at)) << "click " << k;
    }

    // Where a sound starts after at least 10 ms of silence.
    std::vector<std::size_t> onsets;
    std::size_t quiet = 0;
    for (std::size_t i = narration.size(); i < clicksAt; ++i) {
        if (left[i] != 0 && quiet >= kRate / 100) onsets.push_back(i);
        quiet = left[i] == 0 ? quiet + 1 : 0;
    }
    const std::size_t block = kRate * demo::kGlobeBlockMs / 1000;
    ASSERT_EQ(onsets.size(), static_cast<std::size_t>(demo::kGlobeFrames) + 1) << "twelve ticks and the drum";
    EXPECT_GE(onsets[0], narration.size() + demo::kGlobeLeadIn * block) << "after the silent lead-in";
    EXPECT_LT(onsets[0], narration.size() + (demo::kGlobeLeadIn + 1) * block);
    for (int k = 1; k < demo::kGlobeFrames; ++k) EXPECT_EQ(onsets[k] - onsets[k - 1], block) << "tick " << k;
    const std::size_t drumAt = onsets.back();
    // (A tick's sine starts at 0, so its onset is one sample into its block.)
    EXPECT_GE(drumAt + 1, onsets[demo::kGlobeFrames - 1] + block) << "the drum once the globe has stopped";
    EXPECT_EQ(drumAt + drum.size(), clicksAt) << "the drum whole, then the clicks";
    EXPECT_TRUE(std::equal(drum.begin(), drum.end(), left.begin() + static_cast<std::ptrdiff_t>(drumAt)));
}

// The text page over the rooms, then the note its paragraph opened over the page.
TEST_F(DemoTour, TheTextPageAndItsNoteLookAsTheirGoldens) {
    for (const char* shot : {"text-page", "text-note"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot,
                                      qz32test::CropPicture(screen, demotest::kClientLeft, demotest::kClientTop,
                                                            demotest::kClientLeft + demotest::kClientWidth,
                                                            demotest::kClientTop + demotest::kClientHeight));
    }
}

// The text page's name box: the typed name, its last three letters selected, then deleted.
TEST_F(DemoTour, TheNameBoxShowsTheTypedNameItsSelectionAndWhatIsLeft) {
    const int left = demotest::kClientLeft + demo::kTextPanelLeft, top = demotest::kClientTop + demo::kTextPanelTop;
    for (const char* shot : {"name-typed", "name-selected", "name-deleted"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot,
                                      qz32test::CropPicture(screen, left + demo::kNameLabelRect[0] - 8,
                                                            top + demo::kNameLabelRect[1] - 4,
                                                            left + demo::kNameBoxRect[2] + 8, top + demo::kNameBoxRect[3] + 4));
    }
}

// The page transitions: the menu, then a picture page through each entry, each screenshot
// taken once its change had ended.
TEST_F(DemoTour, ChangesThroughEveryTransitionToItsPictureAndBack) {
    win::IndexedPicture menu;
    ASSERT_TRUE(win::ReadIndexedPng((home / "transitions-menu.png").string(), &menu));
    qz32test::ExpectGoldenPicture("samples/transitions-menu", demotest::ClientOnScreen(menu));
    std::vector<win::IndexedPicture> pictures;
    for (std::size_t i = 0; i < demo::kTransitionEntries.size(); ++i) {
        win::IndexedPicture shot;
        ASSERT_TRUE(win::ReadIndexedPng((home / ("transition-" + std::to_string(i) + ".png")).string(), &shot)) << i;
        pictures.push_back(demotest::ClientOnScreen(shot));
    }
    qz32test::ExpectGoldenPicture("samples/transition-picture", pictures[0]);
    // Above their labels (each page names its entry) the pictures repeat every four entries.
    auto scene = [&](std::size_t i) {
        const win::IndexedPicture& p = pictures[i];
        return std::vector<std::uint8_t>(p.pixels.begin(), p.pixels.begin() + static_cast<std::ptrdiff_t>(p.width * 400));
    };
    for (std::size_t i = 4; i < pictures.size(); ++i) EXPECT_EQ(scene(i), scene(i % 4)) << i;
    EXPECT_NE(scene(0), scene(1));
    EXPECT_NE(pictures[0].pixels, pictures[4].pixels) << "the labels differ";
    win::IndexedPicture back;
    ASSERT_TRUE(win::ReadIndexedPng((home / "transitions-back.png").string(), &back));
    ASSERT_TRUE(win::ReadIndexedPng((home / "counter.png").string(), &menu));
    EXPECT_EQ(demotest::CounterOnScreen(back).pixels, demotest::CounterOnScreen(menu).pixels)
        << "back in the bedroom, the counter shows its count again";
}

}  // namespace

namespace {

// The first column of `colour` in a client row of a screenshot; -1 when the row has none.
int FirstColumnOf(const win::IndexedPicture& screen, int row, std::uint8_t colour) {
    for (int x = demotest::kClientLeft; x < demotest::kClientLeft + demotest::kClientWidth; ++x)
        if (screen.pixels[static_cast<std::size_t>((demotest::kClientTop + row) * screen.width + x)] == colour)
            return x - demotest::kClientLeft;
    return -1;
}

// The red ball of the sprite page starts at (300, 360); the tour drags it from its middle far
// left of the fence (the field begins at x 100), then to x 480 and lets go there.
TEST_F(DemoTour, TheDraggedBallStaysInsideTheFenceAndTheThrowCarriesItOn) {
    win::IndexedPicture opened, dragged, thrown;
    ASSERT_TRUE(win::ReadIndexedPng((home / "sprites.png").string(), &opened));
    ASSERT_TRUE(win::ReadIndexedPng((home / "sprites-drag.png").string(), &dragged));
    ASSERT_TRUE(win::ReadIndexedPng((home / "sprites-throw.png").string(), &thrown));
    constexpr int kRow = 385;
    const std::uint8_t red = opened.pixels[static_cast<std::size_t>((demotest::kClientTop + kRow) * opened.width +
                                                                    demotest::kClientLeft + 320)];
    // The ball is round: its first pixel in this row lies one column inside its left edge.
    EXPECT_EQ(FirstColumnOf(opened, kRow, red), 301);
    EXPECT_EQ(FirstColumnOf(dragged, kRow, red), 101) << "held against the fence";
    EXPECT_GT(FirstColumnOf(thrown, kRow, red), 480) << "thrown on from where it was let go";
}

// The world map with the pages over it: the frame shows the map through its panes, the note
// its caption bar, close box and shadow, the viewer the map magnified where it lies; dragged,
// the viewer shows the land below it there and the map shows again where it was; the close box
// closes the note; a release on a pane reaches the map, which closes the frame and the viewer.
TEST_F(DemoTour, TheMapsPagesOpenTheViewerMagnifiesWhereItIsDraggedAndThePagesClose) {
    for (const char* shot : {"pages-start", "pages-dragged", "pages-closed", "pages-map"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, demotest::ClientOnScreen(screen));
    }
}

// The room's window flashes while its chime plays; the door sign shows its down picture while
// pressed over it, its up picture once the mouse leaves, and changes to the hall when let go
// there; the hall's sign changes back to the room.
TEST_F(DemoTour, TheClicksRoomLooksAsItsGoldensAtEveryStep) {
    for (const char* shot : {"clicks-room", "clicks-flash", "clicks-flash-held", "clicks-flashed", "clicks-pressed",
                             "clicks-off", "clicks-hall", "clicks-back"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, screen);
    }
}

// The room's paragraph greys the second framed picture and nothing else; the hall's note is
// open, then closed by its Wait and ClosePage without a trace; the slide changes back to the
// hall by itself; "Quit" ends the program before the tour's last screenshot.
TEST_F(DemoTour, TheRoomAndTheHallRunTheirPageAndControlActions) {
    win::IndexedPicture room, blended, hall;
    ASSERT_TRUE(win::ReadIndexedPng((home / "clicks-room.png").string(), &room));
    ASSERT_TRUE(win::ReadIndexedPng((home / "control-blend.png").string(), &blended));
    ASSERT_TRUE(win::ReadIndexedPng((home / "clicks-hall.png").string(), &hall));
    qz32test::ExpectGoldenPicture("samples/control-blend", blended);
    ASSERT_EQ(blended.pixels.size(), room.pixels.size());
    // The second picture lies at (216, 120) of the room, 72 by 56.
    const int left = demotest::kClientLeft + 216, top = demotest::kClientTop + 120;
    int changedInside = 0, changedOutside = 0;
    for (int y = 0; y < room.height; ++y)
        for (int x = 0; x < room.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * room.width + x);
            const bool inside = x >= left && x < left + 72 && y >= top && y < top + 56;
            if (blended.pixels[i] != room.pixels[i]) ++(inside ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 72 * 56 / 2);
    EXPECT_EQ(changedOutside, 0);
    for (const char* shot : {"control-note", "control-slide"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, screen);
    }
    for (const char* shot : {"control-note-closed", "control-slide-back"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        EXPECT_EQ(screen.pixels, hall.pixels) << shot << ": the hall as it was";
    }
    EXPECT_FALSE(fs::exists(home / "control-after-quit.png")) << "Quit ended the program";
}

// The range controls below the stage: the help text scrolled by its bar's thumb and by the held
// arrow, the second page shown by its button, then the map scrolled under the locator's frame as
// it is dragged and after the release.
TEST_F(DemoTour, TheHelpTextAndTheMapScrollWithTheirRangeControls) {
    for (const char* shot : {"range-help", "range-dragged", "range-held", "range-page2", "range-map",
                             "range-map-dragged", "range-map-released"})
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, BelowStage(shot));
}

// The screens over the help page: the screen, its popup card, the card closed by a click beside
// it, the lamp lit under the card again, the kite opened by the kite sign (the card closed), the
// kite closed by a click on its clear sky, and the help page after a click in the screen's window.
TEST_F(DemoTour, TheScreensTheirPopupsAndTheClicksThroughThemLookAsTheirGoldens) {
    std::map<std::string, win::IndexedPicture> shots;
    for (const char* shot : {"display-screen", "display-popup", "display-popup-closed", "display-lamp", "display-kite",
                             "display-kite-through", "display-hole"}) {
        shots[shot] = BelowStage(shot);
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, shots[shot]);
    }
    EXPECT_EQ(shots["display-popup-closed"].pixels, shots["display-screen"].pixels) << "the card went, nothing else";
    // Where the kite was, the screen shows as it did before the kite opened.
    const auto kiteArea = [&](const char* shot) {
        const auto& r = demo::kKitePopupRect;
        return qz32test::CropPicture(shots[shot], r[0], r[1] - demotest::kStageBottom, r[2], r[3] - demotest::kStageBottom);
    };
    EXPECT_NE(kiteArea("display-kite").pixels, kiteArea("display-lamp").pixels);
    EXPECT_EQ(kiteArea("display-kite-through").pixels, kiteArea("display-lamp").pixels);
}

}  // namespace

namespace {

// The animations' page: the windmill's sails mid-turn and at rest with the sack filled, the
// television paused with its meter part-way and rewound, the cinema's film, and the page as it
// was once the cinema closed itself.
TEST_F(DemoTour, TheAnimationsPageLooksAsItsGoldensAtEveryStep) {
    std::map<std::string, win::IndexedPicture> shots;
    for (const char* shot : {"anim-page", "anim-mill", "anim-mill-done", "anim-tv-paused", "anim-tv-rewound",
                             "anim-cinema", "anim-cinema-closed"}) {
        win::IndexedPicture screen;
        ASSERT_TRUE(win::ReadIndexedPng((home / (std::string(shot) + ".png")).string(), &screen)) << shot;
        shots[shot] = demotest::ClientOnScreen(screen);
        qz32test::ExpectGoldenPicture(std::string("samples/") + shot, shots[shot]);
    }
    // Which of the page's regions changed between two screenshots.
    const auto changed = [&](const char* a, const char* b, const std::array<std::int16_t, 4>& r) {
        const win::IndexedPicture& p = shots[a];
        const win::IndexedPicture& q = shots[b];
        for (int y = r[1]; y < r[3]; ++y)
            for (int x = r[0]; x < r[2]; ++x)
                if (p.pixels[static_cast<std::size_t>(y * p.width + x)] != q.pixels[static_cast<std::size_t>(y * q.width + x)])
                    return true;
        return false;
    };
    EXPECT_TRUE(changed("anim-page", "anim-mill", demo::kMillRect)) << "the sails turn";
    EXPECT_FALSE(changed("anim-page", "anim-mill", demo::kSackRect));
    EXPECT_FALSE(changed("anim-page", "anim-mill-done", demo::kMillRect)) << "the sails at rest again";
    EXPECT_TRUE(changed("anim-page", "anim-mill-done", demo::kSackRect)) << "the sack filled";
    EXPECT_TRUE(changed("anim-tv-paused", "anim-tv-rewound", demo::kScreenRect)) << "the film left the screen";
    EXPECT_TRUE(changed("anim-tv-paused", "anim-tv-rewound", demo::kTvRect)) << "the meter emptied";
    EXPECT_EQ(shots["anim-cinema-closed"].pixels, shots["anim-tv-rewound"].pixels) << "the cinema left the page as it was";
}

}  // namespace
