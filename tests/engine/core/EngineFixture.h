// A headless layer with the type registry numbered, the window classes registered and, on
// request, an engine started on a title the test writes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/VQCEngine.h"
#include "support/HeadlessTest.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace enginetest {

// The title context of the tests: records what the engine asks of it.
class ProbeContext : public VQCTitleServices {
public:
    std::int16_t Initialise() override {
        ++initialised;
        return initResult;
    }
    std::int16_t Load(VQCInStream&) override {
        ++loaded;
        return 1;
    }
    // The options' first snapshot: the test puts a bitmap here; its release deletes it.
    VQCDib GetSnapshot1() override { return snapshot; }
    void ReleaseSnapshot1() override;
    int initialised = 0;
    int loaded = 0;
    std::int16_t initResult = 1;
    VQCDib snapshot;
    int snapshotReleases = 0;
    std::int16_t CanSetVolume() override { return canSetVolume; }
    std::int16_t CanSetStereoVolume() override { return canSetStereo; }
    win::HWAVEOUT GetAmbientWaveOut() override { return ambient; }
    std::int16_t canSetVolume = 0;
    std::int16_t canSetStereo = 0;
    win::HWAVEOUT ambient = nullptr;
};

// An action whose running state the test drives: it keeps running after Execute until
// Complete() is called.
class HeldAction : public VQCAction {
public:
    static std::vector<const HeldAction*> started;
    void CopyFrom(const VQCAction& source) override;
    std::int16_t Execute() override;
    std::int16_t IsRunning() override { return m_Holding; }
    std::int16_t Blocks(VQCTypeId runningType, VQCTypeId) override { return runningType == blockedBy ? 1 : 0; }
    void Complete() {
        m_Holding = 0;
        SetFinished(1);
    }
    using VQCAction::SetResourceKind;
    std::int16_t holdOnRun = 1;
    VQCTypeId blockedBy;
    int tag = 0;

private:
    std::int16_t m_Holding = 0;
};

class EngineTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A title with a base-page template (id 1) and its start page (reference 0).
    titlewriter::TitleWriter BasicTitle(titlewriter::TemplateStoreRecord* storeOut = nullptr);
    // A title whose base-page template (id 1) holds `panel`, and its start page (reference 0).
    // With `data` the panel's record is page data, which the panel definition names.
    titlewriter::TitleWriter PanelTitle(titlewriter::PanelDefRecord panel, const titlewriter::PanelRecord* data = nullptr);
    void WriteTitle(const titlewriter::TitleWriter& title);
    void WriteTitleBytes(const std::vector<std::uint8_t>& bytes);
    // Makes the engine (compiled data, this context) and starts it.
    std::int16_t StartEngine(std::int32_t startIndex = 1);
    // The same with another title context, which the engine owns from then on.
    std::int16_t StartEngineWith(VQCTitleServices* context, std::int32_t startIndex = 1);
    VQCEngine* Engine() { return m_Engine; }
    ProbeContext* Context() { return m_Context; }
    // Actions waiting in the queue, bottom sub-queue first.
    std::vector<VQCAction*> QueuedActions();
    // WM_USER messages waiting for the main window.
    int PendingQueueMessages();

    VQCEngine* m_Engine = nullptr;
    ProbeContext* m_Context = nullptr;
    bool m_ClassesRegistered = false;
};

}  // namespace enginetest
