/*
 * Surrounds each media test with the global state it needs. SetUp adds the media classes and an
 * on_finish hook to the click tests' page, and TearDown undoes this before the base class takes
 * its own part down. The helpers write animation files, run the message pump and look up shared
 * animations.
 */
#include "MediaObjectFixture.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCHook.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQMediaClasses.h"
#include "platform/core/MessageQueue.h"
#include "support/MessagePump.h"
#include "tools/aniwriter/AniWriter.h"

namespace mediaobjecttest {

void MediaObjectTest::SetUp() {
    ClickTest::SetUp();
    // Has to come before the Wait override, which must have the last word on that type.
    VQRegisterMediaClasses();
    // Wait stays the click tests' counted action.
    ASSERT_TRUE(VQCTypeRegistry::SetActionClass(VQAct::Wait, []() -> VQCAction* { return new clicktest::SoundLikeAction; }));
    m_Hook = VQAddEventHookAfter(&m_Finishes, VQEvt::on_finish, 0, 0);
}

void MediaObjectTest::TearDown() {
    // The hook points at a member of this fixture, so it goes before the fixture does. Events
    // raised while the pages close are no longer counted.
    VQRemoveHook(m_Hook);
    // As the program shuts down: the pages close while the engine is still the engine, so that
    // objects take their queued actions back.
    if (Engine() != nullptr) {
        CancelAllActions();
        while (VQCPage* page = Engine()->GetFirstOpenPage()) Engine()->ClosePage(page);
    }
    std::int32_t count = 0;
    VQGetKeywordTable(VQKeywordKind::Action, count);
    // The type registry is static and outlives the test, so the class of each action type is
    // cleared, Wait's included.
    for (std::int16_t t = 0; t < count; ++t) VQCTypeRegistry::SetActionClass(VQCTypeId(t), nullptr);
    VQCTypeRegistry::SetResourceClass(VQRes::WAVE, nullptr);
    VQCTypeRegistry::SetResourceClass(VQRes::ANIMATION, nullptr);
    ClickTest::TearDown();
}

void MediaObjectTest::WriteAnimation(const std::string& name, int frames) {
    const std::vector<std::uint8_t> bytes = aniwriter::FlatAnimation(frames, 4, 2, 16, 12).Build();
    WriteHomeFile("data/room/" + name + ".ani", std::string(bytes.begin(), bytes.end()));
}

bool MediaObjectTest::PumpUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    return qz32test::PumpUntil(done, limitMs);
}

VQCResource* MediaObjectTest::Animation(const std::string& name) {
    return GetResourceRegistry().Find(VQRes::ANIMATION, VQCStringBase(name.c_str()));
}

}  // namespace mediaobjecttest
