// The sequence players: the sounds of a list of actions one after another on the completions,
// a sound whose start value is -1 again and again, and the busy flag of the kind.
#include <gtest/gtest.h>

#include "MediaEngineFixture.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCSequencePlayer.h"
#include "engine/VQCWaveActions.h"
#include "engine/VQCWavePlayer.h"
#include "media/VQCWaveStream.h"

namespace enginetest {
namespace {

class SequencePlayerTest : public MediaEngineTest {
protected:
    // The engine is already running when the two files are written, so a sound has to be found
    // when an action names it, not at the start.
    void SetUp() override {
        MediaEngineTest::SetUp();
        Start();
        WriteData("one.wav", Sound(300));
        WriteData("two.wav", Sound(200));
    }
    // The name is passed without ".wav", which the engine has to supply. A start of 0 plays the
    // sound once, -1 repeats it. The caller owns the action and must keep it alive while a player
    // holds it.
    std::unique_ptr<VQCPlayWaveAction> Wave(const char* name, std::int32_t start) {
        auto a = std::unique_ptr<VQCPlayWaveAction>(dynamic_cast<VQCPlayWaveAction*>(CreateAction(VQAct::PLAYWAVE)));
        a->SetOwnerRelative(0);
        EXPECT_EQ(a->PlayNamedSound(name, start, -1, 1, 1, 0, nullptr), 1);
        return a;
    }
};

TEST_F(SequencePlayerTest, PlaysTheSoundsInTurnAndThenLetsTheCompletionsGo) {
    auto one = Wave("one", 0);
    auto two = Wave("two", 0);
    auto* first = dynamic_cast<VQCWavePlayer*>(one->GetResource());
    auto* second = dynamic_cast<VQCWavePlayer*>(two->GetResource());
    // Declared after the two actions, so it is destroyed before them.
    VQCSequencePlayer player(VQRes::WAVE);
    ASSERT_EQ(player.Add(*one), 1);
    ASSERT_EQ(player.Add(*two), 1);
    EXPECT_EQ(IsSequenceBusy(VQRes::WAVE), 1);
    EXPECT_EQ(IsSequenceBusy(VQRes::ANIMATION), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), &player);
    EXPECT_EQ(first->IsPlaying(), 1);
    EXPECT_EQ(second->IsPlaying(), 0) << "the second waits";
    // Nothing here starts the second sound: the completion of the first does, while Pump runs. The
    // finished entry then leaves the list, so the count drops from 2 to 1.
    ASSERT_TRUE(Pump([&] { return second->IsPlaying() != 0; }));
    EXPECT_EQ(first->IsAtEnd(), 1);
    EXPECT_EQ(player.GetCount(), 1);
    ASSERT_TRUE(Pump([&] { return player.GetCount() == 0; }));
    EXPECT_EQ(second->IsAtEnd(), 1);
    EXPECT_EQ(IsSequenceBusy(VQRes::WAVE), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
}

TEST_F(SequencePlayerTest, ASoundStartingAtMinusOneRepeats) {
    auto loop = Wave("two", -1);
    auto* sound = dynamic_cast<VQCWavePlayer*>(loop->GetResource());
    VQCSequencePlayer player(VQRes::WAVE);
    ASSERT_EQ(player.Add(*loop), 1);
    // Pump has to run into its limit here, because a repeating entry keeps the count at 1.
    EXPECT_FALSE(Pump([&] { return player.GetCount() == 0; }, 1500)) << "it never leaves the list";
    EXPECT_EQ(sound->IsPlaying(), 1);
    // The repeat has no end of its own, so it is stopped before the player and the action go out
    // of scope.
    StopMedia(0, VQRes::ALL);
}

}  // namespace
}  // namespace enginetest
