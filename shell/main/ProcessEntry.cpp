// Process entry: takes over the stop signals, reads the host settings, installs the host they
// ask for and hands over to WinMain with the program's one application object, whose start-up
// wires the libraries together through VQSetUpLibraries.
#include "platform/core/Host.h"
#include "platform/core/HostSettings.h"
#include "platform/core/ProcessEnd.h"
#include "platform/host/HostFactory.h"
#include "platform/resources/Module.h"
#include "shell/VQCApplication.h"
#include "shell/main/VQSetUpLibraries.h"
#include "title/VQCTitleApplication.h"

namespace {

// Constructed before main, as the program's current application.
VQCTitleApplication g_TitleApplication(VQSetUpLibraries);

}  // namespace

int main(int argc, char** argv) {
    win::InstallStopSignals();
    win::LoadHostSettings(argc, argv);
    win::SetHost(win::CreateHostFromSettings());
    constexpr int kShowNormal = 1;
    const int code = WinMain(win::GetModuleHandleA(nullptr), nullptr, win::GetCommandLineArgumentsA(), kShowNormal);
    // The host goes first: its audio thread pulls from the mixer, a static that ends with the
    // process.
    win::SetHost(nullptr);
    return win::ProcessExitCode(code);
}
