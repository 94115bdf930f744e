/*
 * Runs the program from start-up to exit around one global engine. Init sets the wait cursor,
 * loads the environment and creates the engine, registers the window classes, checks the sound
 * device and starts the title, stopping at the first step that returns 0. Later calls reach the
 * engine through VQGetEngine: OnIdle forwards to it and Exit deletes it. The order matters, since
 * VQStartTitle needs the engine that VQLoadEnvironment installed.
 */
#include "title/VQCTitleApplication.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/VQCEngine.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQCSettings.h"
#include "foundation/VQMessageIds.h"
#include "media/VQWaveDevice.h"
#include "platform/core/Menu.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"
#include "shell/VQDataLocation.h"
#include "shell/VQFileAccess.h"
#include "shell/VQMainWndProc.h"
#include "shell/VQSettings.h"
#include "shell/VQStartupReport.h"
#include "shell/VQWindowClasses.h"
#include "title/VQCTitleContext.h"

namespace {

// The cursor replaced by the wait cursor; VQStartTitle puts it back once the title has started.
win::HCURSOR g_SavedCursor = nullptr;

// The terminator has to count as an end, since the scan in VQParseStartOption has no other bound.
// A slash ends the value too, so "/start=12/x" yields 12.
bool IsOptionEnd(char c) { return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '/' || c == '\\'; }

std::string Quoted(const VQCStringBase& text) { return std::string("\"") + (text.GetText() ? text.GetText() : "") + "\""; }

// What locating the data looked for: the settings, the data path and the kind of medium.
std::string DescribeDataLocation() {
    std::string text = VQDescribeSettingsFile();
    const VQCStringObj& path = GetDataPath();
    text += path.IsEmpty() ? "; no data path set" : "; data path " + Quoted(path);
    if (GetNetWork() != 0) {
        text += " (NetWork=1: a disk or network folder)";
    } else {
        text += " (on the title's CD-ROM, volume label " + Quoted(VQGetExpectedVolumeLabel()) + ")";
    }
    return text;
}

std::string DescribeTitleData() {
    const VQCStringObj name = VQGetTitleDataFileName();
    VQCFileFinder finder(name.GetText(), 0);
    const std::string state =
        finder.First() ? " (" + std::to_string(finder.GetFindData().size) + " bytes)" : std::string(" (missing)");
    return "title data " + Quoted(name) + state + "; data path " + Quoted(GetDataPath());
}

std::string DescribeProgramDirectory() {
    const std::string dir = VQGetFullProgramDirectory();
    // One character of MAX_PATH goes to the terminator and kVQLongestFileName is set aside for the
    // file name; the directory gets the rest.
    return "the program directory " + dir + " is " + std::to_string(dir.size()) +
           " characters long; the program's paths hold at most " +
           std::to_string(win::MAX_PATH - 1 - static_cast<int>(kVQLongestFileName)) + " for it";
}

}  // namespace

std::int32_t VQParseStartOption(char* cmdLine) {
    if (cmdLine == nullptr) return 0;
    for (char* p = cmdLine; *p != '\0'; ++p) *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    const char* found = std::strstr(cmdLine, "/start=");
    if (found == nullptr) return 0;
    // Seven is the length of "/start=". For "/START= -12x" the text has been lower-cased, the
    // blank is skipped and the digit loop stops at x, giving -12.
    const char* p = found + 7;
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    const char* end = p;
    while (!IsOptionEnd(*end)) ++end;
    // Leading sign and digits; anything else ends the number, and no digits give 0.
    std::int64_t value = 0;
    bool negative = false;
    const char* q = p;
    if (q < end && (*q == '-' || *q == '+')) negative = (*q++ == '-');
    for (; q < end && std::isdigit(static_cast<unsigned char>(*q)); ++q) {
        value = value * 10 + (*q - '0');
        // Clamping after each digit keeps the 64-bit value from overflowing on long input:
        // 99999999999 ends as 2147483647, whose negation still fits 32 bits.
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int16_t VQStartWaitCursor() {
    g_SavedCursor = win::SetCursor(win::LoadCursorA(nullptr, win::IDC_WAIT));
    return 1;
}

std::int16_t VQLoadEnvironment(VQCStartupInfo& info, VQLibrarySetUp setUp) {
    VQSetInstance(info.m_Instance);
    // A directory whose file paths would be cut short is refused before anything is misread.
    if (!VQProgramDirectoryFits()) {
        VQBeginStartupStep("checking the program directory", DescribeProgramDirectory);
        return 0;
    }
    VQReadSettings();
    VQSetupLanguageFromVersionBlock();
    VQCTypeRegistry::Init();
    // Has to follow the registry's Init, because the set-up wires in the keyword classes.
    if (setUp != nullptr) setUp();
    CheckPhysicalMemory();
    ReserveMemory();
    const std::int16_t located = GetNetWork() != 0 ? VQLocateDataPath() : VQLocateCD();
    if (located == 0) return 0;
    // File handles are not rationed here, so there is no handle count to raise.
    VQBeginStartupStep("creating the engine");
    auto* engine = new (std::nothrow) VQCTitleEngine;
    if (engine == nullptr) return 0;
    VQSetEngine(engine);
    engine->SetCompiledData(1);
    engine->SetStartIndex(VQParseStartOption(info.m_CmdLine));
    // The parser gives 0 both for no option and for "/start=0", so either one starts at index 1;
    // this test leaves a negative number alone.
    if (engine->GetStartIndex() == 0) engine->SetStartIndex(1);
    return 1;
}

std::int16_t VQCheckSoundStep() { return CheckWaveDevice(); }

std::int16_t VQStartTitle() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return 0;
    engine->SetTitleContext(new (std::nothrow) VQCTitleContext);
    if (engine->Start() == 0) {
        VQDestroySplashWindow();
        // The global is cleared along with the delete; otherwise VQIdleTitle and VQShutdownTitle
        // would reach a dead object.
        delete engine;
        VQSetEngine(nullptr);
        return 0;
    }
    win::HWND main = VQGetMainWindow();
    win::SendMessageA(main, win::WM_QUERYNEWPALETTE, 0, 0);
    win::ShowWindow(main, win::SW_SHOWNORMAL);
    win::UpdateWindow(main);
    VQWarnColourDepth();
    VQDestroySplashWindow();
    // With FALSE, GetSystemMenu returns the window's own copy of the system menu, which can be
    // changed; TRUE would reset it to the default.
    if (win::HMENU menu = win::GetSystemMenu(main, win::FALSE)) {
        char text[64] = {};
        win::AppendMenuA(menu, win::MF_SEPARATOR, 0, nullptr);
        win::LoadStringA(VQGetInstance(), kMsgPrinterSetup, text, sizeof text);
        win::AppendMenuA(menu, win::MF_STRING, kVQSysCmdPrinterSetup, text);
        win::AppendMenuA(menu, win::MF_SEPARATOR, 0, nullptr);
        win::LoadStringA(VQGetInstance(), kMsgAbout, text, sizeof text);
        win::AppendMenuA(menu, win::MF_STRING, kVQSysCmdAbout, text);
    }
    win::SetCursor(g_SavedCursor);
    return 1;
}

void VQWarnColourDepth() {
    win::HWND main = VQGetMainWindow();
    win::HDC dc = win::GetDC(main);
    if (dc == nullptr) return;
    // Devices with more than 8 bits per pixel report -1, which the unsigned cast turns into a huge
    // number, so they skip the test below.
    const auto numColours = static_cast<unsigned>(win::GetDeviceCaps(dc, win::NUMCOLORS));
    if (numColours < 20) {
        const int bits = win::GetDeviceCaps(dc, win::PLANES) * win::GetDeviceCaps(dc, win::BITSPIXEL);
        // Four planes of 1 bit make 16 colours and bring up the message; a single bit makes 2 and
        // does not. The range test keeps the shift within a 32-bit long.
        const long colours = bits >= 0 && bits < 31 ? (1L << bits) : 0x7FFFFFFFL;
        if (colours > 2 && colours < 256) ErrorBoxAbortRetryIgnore(kMsgFewColours);
    }
    win::ReleaseDC(main, dc);
}

void VQReleaseGlobals() {
    ClearErrorList();
    FreeMemoryReserve();
    VQCTypeRegistry::Shutdown();
}

void VQShutdownTitle() {
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr) return;
    // Actions are cancelled while the engine still exists; the memory reserve and type registry go
    // only after its destructor has run.
    CancelAllActions();
    delete engine;
    VQSetEngine(nullptr);
    VQReleaseGlobals();
}

std::int16_t VQIdleTitle(std::uint32_t count) {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->OnIdle(static_cast<std::int32_t>(count)) : 0;
}

// After the wait cursor, each step is announced before it runs, so on failure the step begun last
// is the one that stopped the start. VQLoadEnvironment announces further steps of its own.
std::int16_t VQCTitleApplication::Init(VQCStartupInfo& info) {
    if (VQStartWaitCursor() == 0) return 0;
    VQBeginStartupStep("reading the settings and locating the title's data", DescribeDataLocation);
    if (VQLoadEnvironment(info, m_SetUp) == 0) return 0;
    VQBeginStartupStep("registering the window classes");
    if (VQRegisterWindowClasses(info) == 0) return 0;
    VQBeginStartupStep("checking the sound device");
    if (VQCheckSoundStep() == 0) return 0;
    VQBeginStartupStep("starting the title", DescribeTitleData);
    if (VQStartTitle() == 0) return 0;
    return 1;
}

void VQCTitleApplication::Exit() { VQShutdownTitle(); }

std::int16_t VQCTitleApplication::OnIdle(std::uint32_t count) { return VQIdleTitle(count); }
