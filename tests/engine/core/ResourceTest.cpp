// The shared-resource base, the player that drives it on wave-out completions, and the
// registry that shares one resource per kind and name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MediaEngineFixture.h"
#include "engine/VQCPlayer.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTypeRegistry.h"

namespace enginetest {
namespace {

// A resource whose answers the test sets.
class ScriptedResource : public VQCResource {
public:
    // The live count lets tests see whether the registry deleted a resource without touching a
    // pointer that may be gone.
    explicit ScriptedResource(VQCTypeId kind = VQRes::WAVE) : VQCResource(kind) { ++alive; }
    ~ScriptedResource() override { --alive; }
    std::int16_t Load(VQCAction*) override {
        ++loads;
        loaded = 1;
        return loadResult;
    }
    std::int16_t Play(VQCAction* owner) override {
        SetCurrentUser(owner);
        ++plays;
        playing = 1;
        return 1;
    }
    std::int16_t Stop() override {
        // Clearing loaded makes a stopped resource need another Load before it can be used again.
        loaded = 0;
        playing = 0;
        return 1;
    }
    std::int16_t Advance(const VQCMessageRecord&, VQCAction*) override {
        ++advances;
        // With left at 2, the first completion leaves 1, the second reaches 0 and sets atEnd, and
        // the third reaches -1 and clears playing. The end of the data and the end of the sound
        // are thus one completion apart.
        if (--left <= 0) atEnd = 1;
        if (left <= -1) playing = 0;
        return advanceResult;
    }
    std::int16_t AttachPlayer(VQCPlayer* player) override {
        // The engine holds a single target, so attaching a second player displaces the first.
        VQGetEngine()->SetWaveDoneTarget(player);
        return 1;
    }
    // Passes on the engine's answer, which is 0 when another player holds the registration.
    std::int16_t DetachPlayer(VQCPlayer* player) override { return VQGetEngine()->ClearWaveDoneTarget(player); }
    std::int16_t IsPlaying() override { return playing; }
    std::int16_t IsAtEnd() override { return atEnd; }
    std::int16_t IsLoaded() override { return loaded; }

    static int alive;
    int loads = 0, plays = 0, advances = 0;
    int left = 2;  // completions until the end; one more until it stops playing
    std::int16_t playing = 0, atEnd = 0, loaded = 0;
    std::int16_t loadResult = 1, advanceResult = 1;
};
int ScriptedResource::alive = 0;

// An action that holds a resource and counts its finishes; it can delete itself on finish.
class OwnerAction : public VQCAction {
public:
    std::int16_t Execute() override { return 1; }
    VQCBase* GetResource() override { return resource; }
    std::int16_t Finish() override {
        ++finishes;
        SetFinished(1);
        // Deletion comes last, and the constant return after it reads no member. The caller must
        // not use the action after Finish either.
        if (deleteOnFinish) delete this;
        return 1;
    }
    using VQCAction::SetPlayer;
    VQCResource* resource = nullptr;
    int finishes = 0;
    bool deleteOnFinish = false;
};

class ResourceTest : public MediaEngineTest {
protected:
    void SetUp() override {
        MediaEngineTest::SetUp();
        // The counter is static and would otherwise carry over what an earlier test left in it.
        ScriptedResource::alive = 0;
        Start();
    }
    // The content doesn't matter here, since ScriptedResource::Advance ignores the record.
    VQCMessageRecord Done() const { return VQCMessageRecord(0, 0); }
};

TEST_F(ResourceTest, UsersAreToldInTheirOrderUnlessOneIsCurrent) {
    std::vector<std::string> order;
    ListeningAction a, b;
    a.name = "a";
    b.name = "b";
    a.order = b.order = &order;
    ScriptedResource r;
    ASSERT_EQ(r.Init("x", 0, &a), 1);
    r.AddUser(&a);
    r.AddUser(&b);
    // Nothing has been played, so there is no current user and both are told in the order they
    // were added. The first is passed to Init as well as AddUser but still hears each event once.
    r.NotifyUsersDone();
    r.NotifyUsersReset();
    EXPECT_EQ(order, (std::vector<std::string>{"done a", "done b", "reset a", "reset b"}));
}

TEST_F(ResourceTest, RemovingTheCurrentUserMakesTheFirstRemainingOneCurrent) {
    std::vector<std::string> order;
    ListeningAction a, b, c;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    a.order = b.order = c.order = &order;
    ScriptedResource r;
    r.Init("x", 0, nullptr);
    for (auto* u : {&a, &b, &c}) r.AddUser(u);
    // Play makes b the current user, which narrows the notifications to it. When b leaves, a takes
    // over as the first of a and c; when the last user leaves, the current user becomes null.
    r.Play(&b);
    r.NotifyUsersDone();
    EXPECT_EQ(order, (std::vector<std::string>{"done b"})) << "only the current user hears";
    r.RemoveUser(&b);
    EXPECT_EQ(r.GetCurrentUser(), &a);
    r.RemoveUser(&c);
    EXPECT_EQ(r.GetCurrentUser(), &a) << "another user leaving changes nothing";
    r.RemoveUser(&a);
    EXPECT_EQ(r.GetCurrentUser(), nullptr);
    EXPECT_EQ(r.HasUsers(), 0);
}

TEST_F(ResourceTest, StartOnAPlayingResourceDoesNotPlay) {
    ScriptedResource r;
    r.Init("x", 0, nullptr);
    // Set directly, so the resource is already busy although no player started it. Start must
    // refuse before calling Play and leave the player closed.
    r.playing = 1;
    OwnerAction owner;
    owner.resource = &r;
    VQCPlayer player;
    EXPECT_EQ(player.Start(&owner), 0);
    EXPECT_EQ(r.plays, 0);
    EXPECT_EQ(player.IsOpen(), 0);
    EXPECT_EQ(player.Start(nullptr), 0);
    OwnerAction none;
    EXPECT_EQ(player.Start(&none), 0) << "an owner without resource";
}

TEST_F(ResourceTest, TheDriverFinishesOnlyWhenTheResourceEndsAndStopsPlaying) {
    ScriptedResource r;
    r.Init("x", 0, nullptr);
    OwnerAction owner;
    owner.resource = &r;
    VQCPlayer player;
    ASSERT_EQ(player.Start(&owner), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), &player);
    Engine()->OnWaveDone(Done());
    EXPECT_EQ(owner.finishes, 0);
    Engine()->OnWaveDone(Done());  // at its end, still playing: the buffers are queued
    EXPECT_EQ(r.atEnd, 1);
    EXPECT_EQ(owner.finishes, 0);
    // The third completion stops the sound, and only then is the owner finished. The player has
    // closed and let go of the resource, so a fourth completion reaches nobody and advances stays
    // at 3.
    Engine()->OnWaveDone(Done());
    EXPECT_EQ(owner.finishes, 1);
    EXPECT_EQ(player.IsOpen(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    EXPECT_EQ(player.GetPlayerResource(), nullptr);
    Engine()->OnWaveDone(Done());  // nobody is registered now: ignored
    EXPECT_EQ(r.advances, 3);
}

TEST_F(ResourceTest, AFailedStepEndsThePlaybackAndTheOwnerMayDeleteItself) {
    ScriptedResource r;
    r.Init("x", 0, nullptr);
    // The first completion already ends the playback, although the resource is not at its end.
    r.advanceResult = 0;
    auto* owner = new OwnerAction;
    owner->resource = &r;
    owner->deleteOnFinish = true;
    // The player isn't handed to the owner with SetPlayer, so it outlives the owner's deletion and
    // is freed by the test.
    auto* player = new VQCPlayer;
    ASSERT_EQ(player->Start(owner), 1);
    Engine()->OnWaveDone(Done());  // the owner is finished last and deletes itself
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr);
    delete player;
}

TEST_F(ResourceTest, ASecondPlayerTakesTheCompletionsOfTheFirst) {
    ScriptedResource first, second;
    first.Init("a", 0, nullptr);
    second.Init("b", 0, nullptr);
    OwnerAction ownerA, ownerB;
    ownerA.resource = &first;
    ownerB.resource = &second;
    VQCPlayer a, b;
    ASSERT_EQ(a.Start(&ownerA), 1);
    ASSERT_EQ(b.Start(&ownerB), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), &b);
    Engine()->OnWaveDone(Done());
    EXPECT_EQ(first.advances, 0);
    EXPECT_EQ(second.advances, 1);
    // Closing goes through DetachPlayer, which can't clear a registration that now belongs to b.
    // The first player therefore stays open and b keeps receiving completions.
    EXPECT_EQ(a.Close(), 0) << "the engine keeps the other registration";
    EXPECT_EQ(a.IsOpen(), 1);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), &b);
}

// ---- the registry ----

class RegistryTest : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        // These replace the classes that the base SetUp registers, so they have to come after it.
        VQCTypeRegistry::SetResourceClass(VQRes::WAVE, [] { return static_cast<VQCBase*>(new ScriptedResource(VQRes::WAVE)); });
        VQCTypeRegistry::SetResourceClass(VQRes::ANIMATION,
                                          [] { return static_cast<VQCBase*>(new ScriptedResource(VQRes::ANIMATION)); });
    }
};

TEST_F(RegistryTest, OneResourcePerKindAndNameIgnoringCase) {
    OwnerAction a, b, c;
    VQCResource* first = a.AcquireResource(VQRes::WAVE, "Beep", nullptr, 5);
    VQCResource* again = b.AcquireResource(VQRes::WAVE, "bEEP", nullptr, 9);
    VQCResource* picture = c.AcquireResource(VQRes::ANIMATION, "beep", nullptr, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    EXPECT_NE(picture, first);
    // The second acquire passes 9 and gets the existing resource, which keeps the 5 it was created
    // with.
    EXPECT_EQ(first->GetInitValue(), 5) << "a later acquirer's init value is ignored";
    EXPECT_EQ(first->CountUsers(), 2);
    EXPECT_EQ(GetResourceRegistry().GetCount(), 2);
    a.ReleaseResource(first);
    b.ReleaseResource(first);
    c.ReleaseResource(picture);
}

TEST_F(RegistryTest, TheLastReleaseDeletesTheResource) {
    OwnerAction a, b, stranger;
    VQCResource* r = a.AcquireResource(VQRes::WAVE, "beep", nullptr, 0);
    b.AcquireResource(VQRes::WAVE, "beep", nullptr, 0);
    ASSERT_EQ(ScriptedResource::alive, 1);
    EXPECT_EQ(stranger.ReleaseResource(r), 0) << "not a user: nothing happens";
    EXPECT_EQ(r->CountUsers(), 2);
    // The result tells whether the resource was deleted: 0 while b still uses it, 1 when b, the
    // last user, lets go.
    EXPECT_EQ(a.ReleaseResource(r), 0);
    EXPECT_EQ(GetResourceRegistry().Contains(r), 1);
    EXPECT_EQ(b.ReleaseResource(r), 1);
    EXPECT_EQ(ScriptedResource::alive, 0);
    EXPECT_EQ(GetResourceRegistry().GetCount(), 0);
    // The pointer dangles by now, so the release has to look it up in the registry before reading
    // anything through it.
    EXPECT_EQ(b.ReleaseResource(r), 0) << "a resource that is gone is not touched";
    EXPECT_EQ(b.ReleaseResource(nullptr), 0);
}

TEST_F(RegistryTest, AStoppedResourceIsLoadedAgainWhenAcquired) {
    OwnerAction a, b;
    auto* r = static_cast<ScriptedResource*>(a.AcquireResource(VQRes::ANIMATION, "anim", nullptr, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->loads, 1);
    // Stopping keeps the resource registered but unloaded. The next acquire finds it by name,
    // ignoring case, and loads it a second time instead of creating another.
    r->Stop();
    EXPECT_EQ(b.AcquireResource(VQRes::ANIMATION, "ANIM", nullptr, 0), r);
    EXPECT_EQ(r->loads, 2);
    a.ReleaseResource(r);
    b.ReleaseResource(r);
}

TEST_F(RegistryTest, AResourceThatCannotLoadIsNeverRegistered) {
    VQCTypeRegistry::SetResourceClass(VQRes::WAVE, [] {
        auto* r = new ScriptedResource(VQRes::WAVE);
        r->loadResult = 0;
        return static_cast<VQCBase*>(r);
    });
    OwnerAction a;
    EXPECT_EQ(a.AcquireResource(VQRes::WAVE, "bad", nullptr, 0), nullptr);
    EXPECT_EQ(GetResourceRegistry().GetCount(), 0);
    // The object was created before its load failed, so it must also be deleted and not just left
    // out of the registry.
    EXPECT_EQ(ScriptedResource::alive, 0);
}

TEST_F(RegistryTest, AnUnknownKindIsReported) {
    OwnerAction a;
    EXPECT_EQ(a.CreateResource(VQRes::NONE), nullptr);
    EXPECT_EQ(a.AcquireResource(VQCTypeId(7), "x", nullptr, 0), nullptr);
}

TEST_F(RegistryTest, ReleaseDetachesThePlayerFirst) {
    // On the heap because the test deletes it at the end, and its player with it. The player thus
    // still exists after the release and can be asked whether it is open.
    auto* a = new OwnerAction;
    VQCResource* r = a->AcquireResource(VQRes::WAVE, "beep", nullptr, 0);
    a->resource = r;
    auto* player = new VQCPlayer;
    a->SetPlayer(player);  // owned: deleted with the action
    ASSERT_EQ(player->Start(a), 1);
    // Detaching has to come before the deletion, since the engine would otherwise send the next
    // completion through the player to freed memory.
    EXPECT_EQ(a->ReleaseResource(r), 1);
    EXPECT_EQ(player->IsOpen(), 0);
    EXPECT_EQ(Engine()->GetWaveDoneTarget(), nullptr) << "no completion can reach a deleted resource";
    delete a;
}

TEST_F(RegistryTest, StopMediaStopsAndRewindsWhatPlays) {
    OwnerAction a;
    auto* r = static_cast<ScriptedResource*>(a.AcquireResource(VQRes::WAVE, "beep", nullptr, 0));
    // Marked as playing without Play or a player, so StopMedia has to find it through the
    // registry.
    r->playing = 1;
    EXPECT_EQ(IsMediaPlaying(), 1);
    EXPECT_EQ(StopMedia(0, VQRes::ALL), 1);
    EXPECT_EQ(r->playing, 0);
    EXPECT_EQ(IsMediaPlaying(), 0);
    // Stopping doesn't remove users: the action still holds the resource and has to release it.
    a.ReleaseResource(r);
}

}  // namespace
}  // namespace enginetest
