/*
 * Checks the press and release sounds of VQCScrollBar on a running page. The fixture registers
 * NavSoundProbe in place of the real sound action, so a sound the bar posts becomes an entry in a
 * static list instead of being played. Tests open a bar built by Bar, press and release at (108,
 * 150), then compare that list with the FakeSound state and the bar's value.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "ClickFixture.h"
#include "support/WaveImages.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaveActions.h"
#include "screens/VQCScrollBar.h"
#include "screens/VQScreensRegistration.h"

namespace clicktest {
namespace {

// The PlayNavSound the bar posts: what it names, for whom, and how many playing sounds had been
// stopped when it was posted. It plays nothing.
class NavSoundProbe : public VQCPlayNavSoundAction {
public:
    struct Posted {
        std::string name;
        VQCEventObject* owner;
        int stopsBefore;
    };
    // Static because the registry's factory creates the probes and the tests hold no pointer to
    // them. The list outlives a test, so SetUp has to clear it.
    static std::vector<Posted> posts;
    std::int16_t Post() override {
        // Copies the name and the stop count at the moment of posting. A count read after the
        // press could not show whether the stop came before or after the sound.
        posts.push_back({GetName().GetText(), GetOwner(), FakeSound::stops});
        return 1;
    }
};

std::vector<NavSoundProbe::Posted> NavSoundProbe::posts;

// The title's scroll bar (id 30) at (100, 10)-(116, 210), registered as start-up registers it,
// with 16-pixel part pictures and two short sounds in the data folder.
class ScrollBarSoundTest : public ClickTest {
protected:
    void SetUp() override {
        ClickTest::SetUp();
        VQRegisterScreenClasses();
        NavSoundProbe::posts.clear();
        ASSERT_TRUE(VQCTypeRegistry::SetActionClass(VQAct::PlayNavSound,
                                                    []() -> VQCAction* { return new (std::nothrow) NavSoundProbe; }));
        for (const char* name : {"up", "down", "thumb", "track"}) FlatPicture(name, 16, 16, 40);
        const std::vector<std::uint8_t> wave = qz32test::PcmWave(1, 11025, 8, 200);
        for (const char* name : {"click.wav", "clack.wav"})
            WriteHomeFile(std::string("data/") + name, std::string(wave.begin(), wave.end()));
    }
    // An empty press or release string stands for no sound. The range maximum of 100 and page step
    // of 10 make one page visible as a value of 10.
    titlewriter::ScrollBarRecord Bar(const std::string& press, const std::string& release) {
        titlewriter::ScrollBarRecord bar;
        bar.range.id = 30;
        bar.range.rect = {100, 10, 116, 210};
        bar.range.maximum = 100;
        bar.parts = {Str("up"), Str("down"), Str("thumb"), Str("track"), 0, 0, 0, 0};
        bar.pageStep = 10;
        bar.pressSound = press;
        bar.releaseSound = release;
        return bar;
    }
};

TEST_F(ScrollBarSoundTest, StartUpRegistersTheTitlesScrollBar) {
    ASSERT_EQ(Start({Bar("C:\\data\\click.wav", "").Object()}), 1);
    auto* bar = ObjectAs<VQCScrollBar>(30);
    ASSERT_NE(bar, nullptr);
    EXPECT_STREQ(bar->GetPressSound().GetText(), "C:\\data\\click.wav");
    EXPECT_EQ(bar->GetReleaseSound().IsEmpty(), 1);
}

TEST_F(ScrollBarSoundTest, APressStopsTheMediaBeforeThePressSoundAndTheReleasePlaysItsOwn) {
    ASSERT_EQ(Start({Bar("C:\\data\\click.wav", "C:\\data\\clack.wav").Object()}), 1);
    auto* bar = ObjectAs<VQCScrollBar>(30);
    FakeSound::playing = true;
    Press(108, 150);
    // Asserting the size first keeps the indexing below in bounds, and exactly one entry shows
    // that the release sound has not been posted yet.
    ASSERT_EQ(NavSoundProbe::posts.size(), 1u);
    EXPECT_EQ(NavSoundProbe::posts[0].name, "C:\\data\\click.wav");
    EXPECT_EQ(NavSoundProbe::posts[0].owner, bar);
    // FakeSound::stops was already 1 when the probe was posted, so the playing media had been
    // stopped before the press sound.
    EXPECT_EQ(NavSoundProbe::posts[0].stopsBefore, 1);
    EXPECT_EQ(bar->GetValue(), 10);
    Release(108, 150);
    ASSERT_EQ(NavSoundProbe::posts.size(), 2u);
    EXPECT_EQ(NavSoundProbe::posts[1].name, "C:\\data\\clack.wav");
    EXPECT_EQ(NavSoundProbe::posts[1].owner, bar);
}

TEST_F(ScrollBarSoundTest, EmptyNamesPlayNothingAndStopNothing) {
    ASSERT_EQ(Start({Bar("", "").Object()}), 1);
    FakeSound::playing = true;
    Press(108, 150);
    Release(108, 150);
    EXPECT_TRUE(NavSoundProbe::posts.empty());
    // Stopping the media belongs to the press sound, not to the press: without a name the media
    // play on, yet the bar still moves one page to 10.
    EXPECT_TRUE(FakeSound::playing);
    EXPECT_EQ(FakeSound::stops, 0);
    EXPECT_EQ(ObjectAs<VQCScrollBar>(30)->GetValue(), 10);
}

TEST_F(ScrollBarSoundTest, APressTheBarRefusesMakesNoSound) {
    ASSERT_EQ(Start({Bar("C:\\data\\click.wav", "").Object()}), 1);
    auto* bar = ObjectAs<VQCScrollBar>(30);
    bar->Configure(0, 0, 1);
    FakeSound::playing = true;
    // Calls the handler directly, because its return value of 0 is the refusal under test. A named
    // press sound must then neither be posted nor stop the media.
    EXPECT_EQ(bar->OnMouseDown(VQCPoint(108, 150)), 0);
    EXPECT_TRUE(NavSoundProbe::posts.empty());
    EXPECT_TRUE(FakeSound::playing);
}

TEST_F(ScrollBarSoundTest, TheSoundNamesAreReadOnlyAfterTheBarsOwnRecord) {
    // A bar record that ends inside its own fields fails before the names.
    auto cut = Bar("C:\\data\\click.wav", "");
    cut.cut = 20;
    // Start returns 0 for the shortened record, where it returns 1 for whole bars in the other
    // tests.
    EXPECT_EQ(Start({cut.Object()}), 0);
}

}  // namespace
}  // namespace clicktest
