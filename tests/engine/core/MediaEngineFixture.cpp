/*
 * Builds and takes down the process-wide state that media tests share: a C: volume with a settings
 * file on it, the registered media classes and the random actions' choices. SetUp leaves the
 * engine unstarted, so a test calls Start when it needs one. TearDown removes the engine first and
 * empties the registries afterwards. Pump and Drain then run messages until a condition holds or
 * virtual time runs out.
 */
#include "MediaEngineFixture.h"

#include <filesystem>

#include "engine/VQCActionQueue.h"
#include "engine/VQCRandomActions.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQMediaClasses.h"
#include "platform/core/MessageQueue.h"
#include "platform/files/Volumes.h"
#include "shell/VQSettings.h"
#include "support/MessagePump.h"
#include "support/WaveImages.h"

namespace enginetest {

void MediaEngineTest::SetUp() {
    EngineTest::SetUp();
    win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
    std::filesystem::create_directories(HomeDir() + "/DATA");
    // The settings file has to be on disk before VQReadSettings runs.
    WriteHomeFile("qz32.ini", "[Directory]\r\nNetWork=1\r\nData=C:\\DATA\r\n");
    VQReadSettings();
    VQRegisterMediaClasses();
    VQCPlayRandomPicsAction::ResetChoice();
    VQCPlayRandomOffsetPicsAction::ResetChoice();
    VQCPlayRandomWaveAction::ResetChoice();
}

void MediaEngineTest::TearDown() {
    if (m_Engine != nullptr) {
        // The global pointer is cleared first, so code reached from the destructor can't fetch a
        // half-destroyed engine.
        VQSetEngine(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
    }
    GetResourceRegistry().Clear();
    std::int32_t count = 0;
    VQGetKeywordTable(VQKeywordKind::Action, count);
    for (std::int16_t t = 0; t < count; ++t) VQCTypeRegistry::SetActionClass(VQCTypeId(t), nullptr);
    VQCTypeRegistry::SetResourceClass(VQRes::WAVE, nullptr);
    VQCTypeRegistry::SetResourceClass(VQRes::ANIMATION, nullptr);
    VQResetSettings();
    EngineTest::TearDown();
}

void MediaEngineTest::Start() {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    ASSERT_NE(Engine()->GetFirstOpenPage(), nullptr);
}

bool MediaEngineTest::Pump(const std::function<bool()>& done, std::uint32_t limitMs) {
    return qz32test::PumpUntil(done, limitMs);
}

bool MediaEngineTest::Drain(std::uint32_t limitMs) {
    return Pump([this] { return Engine()->GetActionQueue()->CountPending() == 0; }, limitMs);
}

std::string MediaEngineTest::WriteData(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    WriteHomeFile("DATA/" + name, std::string(bytes.begin(), bytes.end()));
    std::string dos = "C:\\DATA\\" + name;
    for (char& c : dos)
        if (c == '/') c = '\\';
    return dos;
}

std::vector<std::uint8_t> MediaEngineTest::Sound(std::uint32_t ms) {
    // Multiplying before dividing keeps short lengths exact: 100 ms gives 2205 samples. Keep ms at
    // or below 194783, or the 32-bit product wraps.
    return qz32test::PcmWave(1, 22050, 16, 22050 * ms / 1000);
}

}  // namespace enginetest
