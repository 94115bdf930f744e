// The engine object: holds the running title together. Only the part that start-up and the
// loop need is here so far; the page engine fills in the rest.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCTitleServices.h"
#include "foundation/VQCObject.h"
#include "platform/core/WinTypes.h"

class VQCEngine : public VQCObject {
public:
    VQCEngine();
    ~VQCEngine() override;

    // Starts the title: initialises the title context and opens the main window.
    std::int16_t Start();
    // Idle pass over the engine's idle list; non-zero when an object wants more idle time.
    std::int16_t OnIdle(std::int32_t count) override;

    void SetTitleContext(VQCTitleServices* context) { m_TitleContext.reset(context); }
    VQCTitleServices* GetTitleContext() const { return m_TitleContext.get(); }
    void SetStartIndex(std::int32_t index) { m_StartIndex = index; }
    std::int32_t GetStartIndex() const { return m_StartIndex; }
    void SetCompiledData(std::int16_t flag) { m_CompiledData = flag; }
    std::int16_t GetCompiledData() const { return m_CompiledData; }

private:
    std::unique_ptr<VQCTitleServices> m_TitleContext;
    std::int32_t m_StartIndex = 1;
    std::int16_t m_CompiledData = 0;
};

class VQCTitleEngine : public VQCEngine {
public:
    ~VQCTitleEngine() override;
};

VQCEngine* VQGetEngine();
void VQSetEngine(VQCEngine* engine);
bool VQEngineExists();
void VQSetInstance(win::HINSTANCE instance);
win::HINSTANCE VQGetInstance();
win::HWND VQGetMainWindow();
void VQDestroySplashWindow();

// Cancels every queued action.
void CancelAllActions();

// Keyword type numbering, set up at start-up and released at exit.
class VQCTypeRegistry {
public:
    static void Init();
    static void Shutdown();
    static bool IsInitialised();
};
