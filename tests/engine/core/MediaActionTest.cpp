// The media actions on a running engine: sounds shared and played in turn through the queue,
// looping until stopped, deferred acquisition, the name rules of sounds, the records of the
// title data, and the random actions on a fixed seed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "MediaEngineFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCAniPlayer.h"
#include "engine/VQCEventBinding.h"
#include "engine/VQCPanel.h"
#include "engine/VQCPage.h"
#include "engine/VQCPicsActions.h"
#include "engine/VQCRandomActions.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaveActions.h"
#include "engine/VQCWavePlayer.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQRandom.h"
#include "media/VQCWaveStream.h"
#include "platform/core/Clock.h"
#include "platform/resources/ResourceBundle.h"
#include "tools/aniwriter/AniWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/MediaActions.h"

namespace enginetest {
namespace {

namespace kw = titlewriter::keyword;

// Creates an action through the type registry and hands its ownership to the caller. If the
// registered class is not a T, the test fails and the result is empty.
template <class T>
std::unique_ptr<T> Make(VQCTypeId type) {
    auto* made = dynamic_cast<T*>(CreateAction(type));
    EXPECT_NE(made, nullptr);
    return std::unique_ptr<T>(made);
}

// An owner object whose files lie in a folder of its own.
class FolderObject : public VQCEventObject {
public:
    explicit FolderObject(const char* folder) : m_Folder(folder) {}
    // The path serves as the owner's file name. It ends in a backslash, so it consists of a folder
    // alone.
    VQCStringObj GetFileName() override { return m_Folder; }

private:
    VQCStringObj m_Folder;
};

// Starts the engine on the default title for each test. Tests that need their own title records
// restart it, and most then drive the queue with Pump or Drain and look at the actions still
// unfinished.
class MediaActionTest : public MediaEngineTest {
protected:
    void SetUp() override {
        MediaEngineTest::SetUp();
        Start();
    }
    // A one-off sound as title code builds it.
    std::unique_ptr<VQCPlayWaveAction> Wave(const char* name, std::int32_t play3 = 1, std::int32_t init = 1) {
        // With init at 1 the sound is acquired at once, while -1 puts that off until the action
        // runs. A play3 of 1 plays it once and -1 repeats it. SetOwnerRelative comes first because
        // PlayNamedSound may already look up the file.
        auto a = Make<VQCPlayWaveAction>(VQAct::PLAYWAVE);
        a->SetOwnerRelative(0);
        EXPECT_EQ(a->PlayNamedSound(name, -1, -1, init, play3, 0, nullptr), 1);
        return a;
    }
    // Answers null both when the action holds no resource and when it holds one of another class.
    VQCWavePlayer* SoundOf(VQCAction& a) { return dynamic_cast<VQCWavePlayer*>(a.GetResource()); }
    // Starts the engine again on the basic title as `edit` changes it.
    void Restart(const std::function<void(titlewriter::TitleWriter&, titlewriter::TemplateStoreRecord&)>& edit) {
        titlewriter::TemplateStoreRecord store;
        titlewriter::TitleWriter title = BasicTitle(&store);
        edit(title, store);
        // The store is written after edit has run, so changes to either of its arguments reach the
        // new title.
        store.WriteTo(title.Definitions());
        titlewriter::PageRecord page;
        page.pageType = kw::BASE_PAGE;
        page.templateId = 1;
        page.name = title.Str("\\start\\");
        title.AddPage(page.Bytes());
        // The global engine pointer is cleared before the delete, so it does not point to a
        // destroyed engine while the new one is prepared.
        VQSetEngine(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
        WriteTitle(title);
        ASSERT_EQ(StartEngine(), 1);
    }
    // Finished actions can still sit in the queue, so they are filtered out. The pointers belong
    // to the queue and are good only until it runs or is cancelled.
    std::vector<VQCAction*> Pending() {
        std::vector<VQCAction*> out;
        for (VQCAction* a : QueuedActions())
            if (a->IsFinished() == 0) out.push_back(a);
        return out;
    }
};

TEST_F(MediaActionTest, TwoPostsOfOneSoundShareItAndPlayInTurn) {
    WriteData("beep.wav", Sound(500));
    auto a = Wave("beep");
    // Written in capitals on purpose: names that differ only in case must lead to the same
    // resource.
    auto b = Wave("BEEP");
    ASSERT_NE(a->GetResource(), nullptr);
    EXPECT_EQ(a->GetResource(), b->GetResource());
    VQCWavePlayer* sound = SoundOf(*a);
    // Post queues a clone and leaves the original with its own hold on the sound, hence two
    // originals and two clones below.
    ASSERT_EQ(a->Post(), 1);
    ASSERT_EQ(b->Post(), 1);
    EXPECT_EQ(sound->CountUsers(), 4) << "the queued clones are users too";

    ASSERT_TRUE(Pump([&] { return sound->IsPlaying() != 0; }));
    std::vector<VQCAction*> waiting = Pending();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0]->IsRunning(), 1);
    EXPECT_EQ(waiting[1]->IsRunning(), 1) << "the resource is shared: both report it playing";
    // The second waits while the first plays, then plays the sound again from its start.
    int starts = 1;
    // The first start has already been seen, so counting begins at 1 and goes up at each change
    // from silent to playing.
    bool wasPlaying = true;
    ASSERT_TRUE(Pump([&] {
        const bool playing = sound->IsPlaying() != 0;
        if (playing && !wasPlaying) ++starts;
        wasPlaying = playing;
        return Pending().empty();
    }));
    EXPECT_EQ(starts, 2);
    // The byte count starts afresh with each pass. After two plays it equals the size of the data
    // once, not twice.
    EXPECT_EQ(WaveStreamGetBytesPlayed(sound->GetStream()), WaveStreamGetDataSize(sound->GetStream()));
}

TEST_F(MediaActionTest, ABlockingSoundHoldsTheActionsBehindIt) {
    WriteData("long.wav", Sound(800));
    VQCTypeRegistry::SetActionClass(VQAct::Wait, []() -> VQCAction* { return new HeldAction; });
    auto sound = Wave("long");
    ASSERT_EQ(sound->Post(), 1);
    HeldAction wait;
    wait.SetType(VQAct::Wait);
    // The action does not hold itself when run, so it can finish and let Drain empty the queue.
    wait.holdOnRun = 0;
    ASSERT_EQ(wait.Post(), 1);
    VQCWavePlayer* player = SoundOf(*sound);
    ASSERT_TRUE(Pump([&] { return player->IsPlaying() != 0; }));
    EXPECT_TRUE(HeldAction::started.empty());
    // The clock starts a little after the 800 ms sound does, so the check below asks for 700 ms
    // only.
    const std::uint32_t t0 = win::GetTickCount();
    ASSERT_TRUE(Drain());
    EXPECT_EQ(HeldAction::started.size(), 1u);
    EXPECT_GE(win::GetTickCount() - t0, 700u) << "the wait ran only after the sound";
}

TEST_F(MediaActionTest, ALoopingSoundRepeatsUntilStopMedia) {
    WriteData("loop.wav", Sound(300));
    auto a = Wave("loop", -1);
    ASSERT_EQ(a->Post(), 1);
    VQCWavePlayer* sound = SoundOf(*a);
    // A 300 ms sound still playing after two seconds has started again and again.
    const std::uint32_t t0 = win::GetTickCount();
    // Pump answers false when its time runs out with the condition unmet, so false is the wanted
    // result here.
    EXPECT_FALSE(Pump([&] { return Pending().empty(); }, 2000)) << "a looping sound never finishes by itself";
    EXPECT_GE(win::GetTickCount() - t0, 2000u);
    EXPECT_EQ(sound->IsPlaying(), 1);
    ASSERT_EQ(Pending().size(), 1u);
    EXPECT_EQ(StopMedia(0, VQRes::ALL), 1);
    // Nothing is pumped between the stop and these checks, so StopMedia has to finish the action
    // and silence the sound before it returns.
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(sound->IsPlaying(), 0);
    EXPECT_EQ(IsMediaPlaying(), 0);
}

TEST_F(MediaActionTest, ADeferredSoundIsAcquiredWhenRunAndLetGoAtItsEnd) {
    WriteData("late.wav", Sound(200));
    auto a = Wave("late", 1, -1);
    EXPECT_EQ(a->GetResource(), nullptr);
    ASSERT_EQ(a->Post(), 1);
    ASSERT_TRUE(Pump([] { return IsMediaPlaying() != 0; }));
    // The original still holds nothing, so the one registered resource belongs to the running
    // clone and leaves the registry with it.
    EXPECT_EQ(GetResourceRegistry().GetCount(), 1);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(GetResourceRegistry().GetCount(), 0) << "the clone let its sound go";
}

TEST_F(MediaActionTest, SkipNextPostSkipsOnePost) {
    WriteData("beep.wav", Sound(100));
    auto a = Wave("beep");
    a->SkipNextPost();
    // A skipped post still answers 1, so the return value does not tell whether anything was
    // queued. The skip is used up by this call, and the next one queues as usual.
    EXPECT_EQ(a->Post(), 1);
    EXPECT_TRUE(Pending().empty());
    EXPECT_EQ(a->Post(), 1);
    EXPECT_EQ(Pending().size(), 1u);
    ASSERT_TRUE(Drain());
}

TEST_F(MediaActionTest, StopPicsHasTheWaveKind) {
    auto stop = Make<VQCStopPicsAction>(VQAct::STOPPICS);
    // The kind reported by the action and the kind of the resource it holds differ: it names an
    // animation but counts as WAVE. Code that selects actions by GetResourceKind therefore finds
    // it among the sounds.
    EXPECT_EQ(stop->GetResourceKind(), VQRes::WAVE);
    ASSERT_EQ(stop->SetAndAcquire("anim", nullptr), 1);
    EXPECT_EQ(stop->GetResource()->GetKind(), VQRes::ANIMATION);
    EXPECT_EQ(Make<VQCPlayPicsAction>(VQAct::PLAYPICS)->GetResourceKind(), VQRes::ANIMATION);
    EXPECT_EQ(Wave("x")->GetResourceKind(), VQRes::WAVE);
}

TEST_F(MediaActionTest, AMissingAnimationLoadsAndIsReportedWhenPlayed) {
    auto a = Make<VQCPlayPreloadPicsAction>(VQAct::PLAYPRELOADPICS);
    ASSERT_EQ(a->SetAndAcquire("nothere", -1, -1, 1, 0, 0, nullptr, 0, 0), 1);
    auto* animation = dynamic_cast<VQCAniPlayer*>(a->GetResource());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->IsLoaded(), 0);
    // Counted after the acquisition, so the single new box checked below can only come from Play.
    const std::size_t boxes = Boxes().size();
    EXPECT_EQ(animation->Play(a.get()), 0);
    ASSERT_EQ(Boxes().size(), boxes + 1);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(Boxes().back().text.rfind("[1042]", 0), 0u);
}

// Run from the queue, MOVIEPLAYPICS plays without a driver: nothing advances its frames, so it
// stays running and holds the queue until StopMedia stops it.
TEST_F(MediaActionTest, MoviePlayPicsFromTheQueueHoldsItUntilStopMedia) {
    titlewriter::PanelDefRecord panel;
    panel.panelType = kw::Display;
    panel.panelId = 7;
    panel.width = 200;
    panel.height = 100;
    // The panel needs a title of its own, so the engine is replaced here in the same order as in
    // Restart.
    VQSetEngine(nullptr);
    delete m_Engine;
    m_Engine = nullptr;
    WriteTitle(PanelTitle(panel));
    ASSERT_EQ(StartEngine(), 1);
    VQCPanel* stage = Engine()->GetFirstOpenPage()->FindPanel(7);
    ASSERT_NE(stage, nullptr);
    aniwriter::AniFile file;
    file.format = aniwriter::PcmFormat(1, 11025, 8);
    for (int i = 0; i < 4; ++i) {
        aniwriter::Frame f;
        f.right = 8;
        f.bottom = 8;
        // An 8 by 8 frame takes 64 pixels, and each frame is filled with an index of its own.
        f.pixels.assign(64, static_cast<std::uint8_t>(10 + i));
        // At 11025 samples a second, 1103 one-byte samples last about 100 ms. The value 0x80 is
        // silence in unsigned 8-bit sound.
        f.sound.assign(1103, 0x80);
        file.frames.push_back(f);
    }
    WriteData("movie.ani", file.Build());
    auto a = Make<VQCMoviePlayPicsAction>(VQAct::MOVIEPLAYPICS);
    a->SetOwnerRelative(0);
    ASSERT_EQ(a->SetAndAcquire("movie", -1, -1, 1, 0, 0, stage, 0, 0), 1);
    auto* animation = dynamic_cast<VQCAniPlayer*>(a->GetResource());
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->IsLoaded(), 1);
    ASSERT_EQ(a->Post(), 1);
    HeldAction behind;
    behind.SetType(VQAct::Wait);
    behind.holdOnRun = 0;
    VQCTypeRegistry::SetActionClass(VQAct::Wait, []() -> VQCAction* { return new HeldAction; });
    ASSERT_EQ(behind.Post(), 1);
    EXPECT_FALSE(Drain(3000)) << "four 100 ms frames, yet it still runs after 3 s";
    EXPECT_EQ(animation->IsPlaying(), 1);
    EXPECT_EQ(animation->Position(), 1) << "the first frame only";
    EXPECT_TRUE(HeldAction::started.empty()) << "the action behind it waits";
    EXPECT_EQ(StopMedia(0, VQRes::ALL), 1);
    EXPECT_EQ(animation->IsPlaying(), 0);
    // Once the movie is stopped nothing holds the queue any longer, so it can run empty.
    ASSERT_TRUE(Drain());
}

// ---- name rules ----

struct NameCase {
    const char* name;
    const char* file;          // written below the test's folder (C:\)
    std::uint32_t ms;          // its length
    bool ownerFolder;          // the action is owner-relative with an owner in C:\DATA\PAGE\.
    const char* resolvedName;  // the resource's name afterwards
};

// Each case writes one file of known length and checks that the name leads to it. Since the decoys
// are much shorter, the length alone tells which file was opened.
class SoundNameTest : public MediaActionTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SoundNameTest, FindsTheFile) {
    const NameCase& c = GetParam();
    WriteHomeFile(c.file, std::string());
    const auto bytes = Sound(c.ms);
    WriteHomeFile(c.file, std::string(bytes.begin(), bytes.end()));
    // Decoys where a wrong rule would look.
    for (const char* decoy : {"DATA/beep.wav", "DATA/PAGE/beep.wav", "beep.wav"}) {
        // Leaves out the expected file, which would otherwise be overwritten with the 50 ms sound.
        if (std::string(decoy) == c.file) continue;
        const auto other = Sound(50);
        WriteHomeFile(decoy, std::string(other.begin(), other.end()));
    }
    FolderObject owner("C:\\DATA\\PAGE\\");
    auto a = Make<VQCPlayWaveAction>(VQAct::PLAYWAVE);
    // Has to precede PlayNamedSound, which resolves the name with init at 1 and so already needs
    // to know whether the owner's folder counts.
    a->SetOwnerRelative(c.ownerFolder ? 1 : 0);
    ASSERT_EQ(a->PlayNamedSound(c.name, -1, -1, 1, 1, 0, c.ownerFolder ? &owner : nullptr), 1);
    VQCWavePlayer* sound = SoundOf(*a);
    ASSERT_NE(sound, nullptr);
    // Length is in bytes, two for each sample at 22050 Hz. A 300 ms file gives 6615 * 2 = 13230, a
    // 50 ms decoy only 2204.
    EXPECT_EQ(sound->Length(), static_cast<std::int32_t>(22050 * c.ms / 1000 * 2));
    EXPECT_STREQ(sound->GetNameText(), c.resolvedName);
}

// The cases show the rules: a name with & is found in the root and keeps its sign there, or else
// in the owner's or the DATA folder, where it loses the sign. A leading backslash means a path
// below DATA even with an owner. A plain name is looked for in the owner's folder if the action is
// owner-relative, and in DATA if not.
INSTANTIATE_TEST_SUITE_P(
    Names, SoundNameTest,
    ::testing::Values(NameCase{"&beep", "beep.wav", 300, false, "&beep"},
                      NameCase{"&chime", "DATA/chime.wav", 300, false, "chime"},
                      NameCase{"&chime", "DATA/PAGE/chime.wav", 300, true, "chime"},
                      NameCase{"\\nav\\ding", "DATA/nav/ding.wav", 300, true, "\\nav\\ding"},
                      NameCase{"ding", "DATA/PAGE/ding.wav", 300, true, "ding"},
                      NameCase{"ding", "DATA/ding.wav", 300, false, "ding"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(MediaActionTest, AnAtNameIsAWaveResourceOfTheProgram) {
    auto bundle = std::make_shared<win::ResourceBundle>();
    // Stored without the @, which only marks the name as a program resource. The bundle must be
    // installed before Wave is called, because that acquires the sound at once.
    bundle->AddResource(win::ResourceKey::Name("WAVE"), win::ResourceKey::Name("nsbell"), Sound(250));
    win::InstallResourceBundle(bundle);
    auto a = Wave("@nsbell");
    VQCWavePlayer* sound = SoundOf(*a);
    ASSERT_NE(sound->GetStream(), nullptr);
    EXPECT_NE(sound->GetResourceData(), nullptr);
    // The division comes before the doubling, so only whole samples count: 5512 * 2 = 11024 bytes.
    EXPECT_EQ(sound->Length(), 22050 * 250 / 1000 * 2);
    ASSERT_EQ(a->Post(), 1);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(sound->IsAtEnd(), 1);
}

TEST_F(MediaActionTest, AMissingSoundStaysRegisteredAndPlaysNothing) {
    auto a = Wave("absent");
    VQCWavePlayer* sound = SoundOf(*a);
    ASSERT_NE(sound, nullptr);
    // The player exists without a stream when the file is not found. Its length, position and Play
    // then all answer 0, so callers need no check of their own.
    EXPECT_EQ(sound->GetStream(), nullptr);
    EXPECT_EQ(sound->Length(), 0);
    EXPECT_EQ(sound->Position(), 0);
    EXPECT_EQ(sound->Play(a.get()), 0);
}

// ---- records ----

TEST_F(MediaActionTest, EveryMediaRecordLoadsFromTheTitleData) {
    WriteData("beep.wav", Sound(100));
    Restart([](titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store) {
        titlewriter::BindingRecord binding;
        binding.eventType = kw::on_click;
        titlewriter::PicsFields pics;
        pics.name = "anim";
        pics.x = 12;
        pics.y = 34;
        titlewriter::WaveFields wave;
        // Sound names are written as references to the title's strings, whereas the picture
        // records carry their names as plain text.
        wave.name = title.Str("beep");
        wave.blocking = 0;
        // Copied after the common fields are set, so the two sound records differ only in when the
        // sound is acquired.
        titlewriter::WaveFields deferred = wave;
        deferred.initValue = -1;
        binding.actions = {
            titlewriter::PicsAction(kw::MOVIEPLAYPICS, pics),
            titlewriter::PicsAction(kw::PLAYPRELOADPICS, pics),
            titlewriter::PicsAction(kw::PLAYPICS, pics),
            titlewriter::StopPicsAction(title.Str("anim")),
            titlewriter::SeekPicsAction(),
            titlewriter::WaveAction(kw::PLAYWAVE, wave),
            titlewriter::WaveAction(kw::PlayStickerNarration, deferred),
            titlewriter::WaveAction(kw::PlayNavSound, wave),
            titlewriter::RandomPicsAction({"a", "b", "c", "d", "e", "f", "g", "h", "i"}, 9),
            titlewriter::RandomWaveAction({title.Str("beep")}, 1),
            titlewriter::RandomOffsetPicsAction({"a", "b"}, {{1, 2}, {3, 4}, {5, 6}}),
            titlewriter::WaveAction(kw::PLAYWAVE, wave),
        };
        store.bindings.push_back(binding);
    });

    VQCEventBinding* b = Engine()->GetTemplateStore()->GetTitleBindings().First();
    ASSERT_NE(b, nullptr);
    VQCActionList& list = *b->GetActions();
    // Nine names are written for the random pictures but seven are kept. The other two must still
    // be read, or the records that follow would start at the wrong byte.
    ASSERT_EQ(list.GetCount(), 12) << "the names past the seventh were read and dropped";
    std::vector<std::string> described;
    for (VQCAction* a = list.First(); a != nullptr; a = list.Next(a)) {
        VQCString text;
        a->Describe(text);
        // A description may come back with null text, from which a std::string cannot be built, so
        // it is turned into an empty one.
        described.push_back(text.GetText() != nullptr ? text.GetText() : "");
    }
    // The last two numbers are the x and y set above. The description of a sound ends without
    // them.
    EXPECT_EQ(described[0], "anim, -1,-1,0,1,0,12,34");
    EXPECT_EQ(described[5], "beep, -1,-1,0,1,0");
    EXPECT_NE(list.ItemAt(0)->GetResource(), nullptr) << "MOVIEPLAYPICS holds its animation from load on";
    // Both records name the same animation, so they share one player, just as equal sound names
    // share one sound.
    EXPECT_EQ(list.ItemAt(0)->GetResource(), list.ItemAt(1)->GetResource());
    EXPECT_EQ(list.ItemAt(2)->GetResource(), nullptr) << "PLAYPICS acquires when it runs";
    EXPECT_NE(list.ItemAt(5)->GetResource(), nullptr);
    EXPECT_EQ(list.ItemAt(6)->GetResource(), nullptr) << "deferred";
    EXPECT_EQ(list.ItemAt(5)->IsBlocking(), 0);
    auto* random = dynamic_cast<VQCPlayRandomPicsAction*>(list.ItemAt(8));
    ASSERT_NE(random, nullptr);
    EXPECT_EQ(random->GetCount(), 7);
    // Index 6 is the last place, so the first seven names are kept in order and h and i are the
    // ones dropped.
    EXPECT_STREQ(random->GetNameAt(6).GetText(), "g");
}

struct BadRecord {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char* name;
    titlewriter::ActionRecord record;
};

class BadMediaRecordTest : public MediaActionTest, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadMediaRecordTest, FailsTheLoad) {
    titlewriter::ByteWriter w;
    titlewriter::BindingRecord binding;
    binding.eventType = kw::on_click;
    binding.actions = {GetParam().record};
    // The bad record is the only action of an otherwise valid binding, so the failure of the list
    // must come from it.
    binding.WriteTo(w);
    VQCInStream stream(w.Data().data(), static_cast<std::int32_t>(w.Size()));
    VQCEventBindingList list;
    EXPECT_EQ(list.Load(stream, nullptr), 0);
}

// The cases are counts below zero, a count of 3 with a single name to read, and records that end
// before their last field.
INSTANTIATE_TEST_SUITE_P(
    Records, BadMediaRecordTest,
    ::testing::Values(BadRecord{"negative_random_pics", titlewriter::RandomPicsAction({"a"}, -1)},
                      BadRecord{"negative_random_wave", titlewriter::RandomWaveAction({1}, -2)},
                      BadRecord{"random_pics_count_past_the_record", titlewriter::RandomPicsAction({"a"}, 3)},
                      BadRecord{"cut_picture_record", titlewriter::ActionRecord{kw::MOVIEPLAYPICS, {0, 1, 'a', 0}}},
                      BadRecord{"cut_wave_record", titlewriter::ActionRecord{kw::PLAYWAVE, {0, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- random choice ----

class RandomActionTest : public MediaActionTest {
protected:
    // Runs the action and answers the names the queued picture or sound actions carry.
    std::vector<std::string> RunAndCollect(VQCAction& a, int times) {
        std::vector<std::string> names;
        for (int i = 0; i < times; ++i) {
            // Execute is called directly, without queueing the action itself, so the queue
            // afterwards holds only what it posted.
            a.Execute();
            for (VQCAction* q : Pending()) {
                VQCString text;
                q->Describe(text);
                const std::string d = text.GetText() != nullptr ? text.GetText() : "";
                // Descriptions begin with the name, so the text before the first comma is the
                // name. If there is no comma, find gives npos and the whole text is kept.
                names.push_back(d.substr(0, d.find(',')));
            }
            // Empties the queue after each run; otherwise earlier posts would be collected again
            // in the next round.
            Engine()->CancelActions(0, VQRes::ALL);
        }
        return names;
    }
    std::unique_ptr<VQCAction> Load(const titlewriter::ActionRecord& record) {
        // The type is not part of the field bytes, so the action is created from the record's type
        // first and then reads its fields.
        VQCAction* a = CreateAction(VQCTypeId(record.type));
        VQCInStream stream(record.fields.data(), static_cast<std::int32_t>(record.fields.size()));
        EXPECT_EQ(a->Load(stream, nullptr), 1);
        // No owner is passed to Load, so names must not be looked up relative to one.
        a->SetOwnerRelative(0);
        return std::unique_ptr<VQCAction>(a);
    }
};

TEST_F(RandomActionTest, OneNameIsAlwaysPlayed) {
    VQSetRandomSeed(12345);
    auto a = Load(titlewriter::RandomPicsAction({"only"}, 1));
    // With a single name there is nothing else to choose, so the rule against repeats has to give
    // way.
    EXPECT_EQ(RunAndCollect(*a, 5), (std::vector<std::string>(5, "only")));
}

TEST_F(RandomActionTest, NoChoiceRepeatsThePreviousOne) {
    for (std::uint32_t seed : {1u, 777u, 0x1000000u, 0x3000000u, 0u}) {
        VQSetRandomSeed(seed);
        // The previous choice is kept for the class, not for each action. Without the reset, the
        // first pick for one seed would depend on the last pick for the seed before.
        VQCPlayRandomPicsAction::ResetChoice();
        auto a = Load(titlewriter::RandomPicsAction({"a", "b", "c"}, 3));
        const auto names = RunAndCollect(*a, 30);
        ASSERT_EQ(names.size(), 30u) << "seed " << seed;
        std::set<std::string> seen(names.begin(), names.end());
        // All three names must turn up within 30 picks, so merely switching between two of them
        // would not pass.
        EXPECT_EQ(seen.size(), 3u) << "seed " << seed;
        for (std::size_t i = 1; i < names.size(); ++i) EXPECT_NE(names[i], names[i - 1]) << "seed " << seed;
    }
}

TEST_F(RandomActionTest, ACountOfZeroPlaysNothing) {
    auto a = Load(titlewriter::RandomPicsAction({}, 0));
    // An empty list is no error: Execute answers 1 and posts nothing.
    EXPECT_EQ(a->Execute(), 1);
    EXPECT_TRUE(Pending().empty());
    auto w = Load(titlewriter::RandomWaveAction({}, 0));
    EXPECT_EQ(w->Execute(), 1);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(RandomActionTest, RandomWavePostsOneOfItsSounds) {
    WriteData("one.wav", Sound(100));
    WriteData("two.wav", Sound(100));
    std::uint32_t one = 0, two = 0;
    // The string references belong to the title being built, so they are taken inside the callback
    // and used only after the engine runs on that title.
    Restart([&](titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord&) {
        one = title.Str("one");
        two = title.Str("two");
    });

    VQSetRandomSeed(99);
    auto a = Load(titlewriter::RandomWaveAction({one, two}, 2));
    EXPECT_EQ(a->GetResourceKind(), VQRes::WAVE);
    const auto names = RunAndCollect(*a, 6);
    ASSERT_EQ(names.size(), 6u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(names[i] == "one" || names[i] == "two");
        if (i > 0) {
            EXPECT_NE(names[i], names[i - 1]);
        }
    }
    EXPECT_EQ(GetResourceRegistry().GetCount(), 1) << "the embedded action holds the last sound only";
}

TEST_F(RandomActionTest, OffsetPicturesArePostedOneTimeInFour) {
    VQSetRandomSeed(4242);
    auto a = Load(titlewriter::RandomOffsetPicsAction({"a", "b"}, {{10, 20}, {30, 40}}));
    a->SetType(VQAct::PlayRandomOffsetPics);
    int posted = 0;
    // The chance lies in Post, not in Execute. One in four of 400 is 100 on average, with a
    // standard deviation of about 8.7, so the limits 70 and 130 lie more than three deviations
    // away. The fixed seed keeps the result the same from run to run.
    for (int i = 0; i < 400; ++i) {
        a->Post();
        posted += static_cast<int>(Pending().size());
        Engine()->CancelActions(0, VQRes::ALL);
    }
    EXPECT_GT(posted, 70);
    EXPECT_LT(posted, 130);
    // Run, it posts its embedded picture action at one of its origins, not owner-relative.
    a->Execute();
    // The loop above cancelled everything it posted, so the one action found here comes from
    // Execute, which posts without drawing the one-in-four chance.
    ASSERT_EQ(Pending().size(), 1u);
    auto* pics = dynamic_cast<VQCMoviePlayPicsAction*>(Pending()[0]);
    ASSERT_NE(pics, nullptr);
    EXPECT_EQ(pics->IsOwnerRelative(), 0);
    EXPECT_EQ(pics->GetStopMode(), 1);
    EXPECT_TRUE(pics->GetOrigin() == VQCPoint(10, 20) || pics->GetOrigin() == VQCPoint(30, 40));
}

}  // namespace
}  // namespace enginetest
