#include "engine/VQCEngine.h"

#include "platform/core/Window.h"
#include "shell/VQWindowClasses.h"

namespace {

VQCEngine* g_Engine = nullptr;
bool g_EngineExists = false;
win::HINSTANCE g_Instance = nullptr;
win::HWND g_MainWindow = nullptr;
bool g_TypesInitialised = false;

constexpr int kTitleWidth = 640;
constexpr int kTitleHeight = 480;

}  // namespace

VQCEngine::VQCEngine() { g_EngineExists = true; }

VQCEngine::~VQCEngine() {
    m_TitleContext.reset();
    if (g_MainWindow != nullptr && win::IsWindow(g_MainWindow)) win::DestroyWindow(g_MainWindow);
    g_MainWindow = nullptr;
    g_EngineExists = false;
}

std::int16_t VQCEngine::Start() {
    if (m_TitleContext && m_TitleContext->Initialise() == 0) return 0;
    g_MainWindow = VQCreateMainWindow("", kTitleWidth, kTitleHeight);
    return g_MainWindow != nullptr ? 1 : 0;
}

std::int16_t VQCEngine::OnIdle(std::int32_t) { return 0; }

VQCTitleEngine::~VQCTitleEngine() = default;

VQCEngine* VQGetEngine() { return g_Engine; }
void VQSetEngine(VQCEngine* engine) { g_Engine = engine; }
bool VQEngineExists() { return g_EngineExists; }
void VQSetInstance(win::HINSTANCE instance) { g_Instance = instance; }
win::HINSTANCE VQGetInstance() { return g_Instance; }
win::HWND VQGetMainWindow() { return g_MainWindow; }
void VQDestroySplashWindow() {}

void CancelAllActions() {}

void VQCTypeRegistry::Init() { g_TypesInitialised = true; }
void VQCTypeRegistry::Shutdown() { g_TypesInitialised = false; }
bool VQCTypeRegistry::IsInitialised() { return g_TypesInitialised; }
