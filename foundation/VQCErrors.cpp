/*
 * Turns string-table ids into formatted messages and decides whether each goes to a box, the log
 * file or stderr. The id-based box functions share one route: ErrorBox loads and formats the text,
 * ReportMessage applies the logging rule, and ShowMessageBox runs the dialog with its quit
 * question. OhNoItsAnErrorArgs has its own route, which usually ends on stderr. The flags, the log
 * file name and the last message are file-level variables shared by both routes.
 */
#include "foundation/VQCErrors.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "foundation/VQCMemory.h"
#include "foundation/VQCString.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/core/Host.h"
#include "platform/core/MessageBox.h"
#include "platform/files/CStdio.h"

namespace {

constexpr std::size_t kFormatBuffer = 512;
constexpr const char* kNoMessageText = "Unable to load error message.";
constexpr const char* kQuitConstant = "Are you sure you want to quit?";
constexpr win::UINT kBoxStyle = win::MB_ICONWARNING | win::MB_TASKMODAL;

std::int16_t g_MainStarted = 0;
bool g_DeveloperMode = false;
bool g_Logging = false;
std::string g_LogFileName = "error.log";

std::string g_LastMessage;
std::uint64_t g_MessageCount = 0;

void NoteMessage(std::string text) {
    g_LastMessage = std::move(text);
    ++g_MessageCount;
}

// A message that shows no box still leaves its line on stderr, as every box does.
void NoteSilentMessage(const std::string& text) {
    win::LogMessageLine("message", text);
    NoteMessage(text);
}

// The Quit hook may return, so callers still need a return path after this call; without a hook
// the process exits here.
void CallQuit() {
    auto& hooks = VQGetFoundationHooks();
    if (hooks.Quit)
        hooks.Quit();
    else
        std::exit(0);
}

// The engine's product name wins; without an engine, a hook or a name, the string table supplies
// the caption, and failing that it is empty.
std::string Caption() {
    if (VQHookEngineExists()) {
        auto& hooks = VQGetFoundationHooks();
        if (hooks.ProductName) {
            const char* name = hooks.ProductName();
            if (name) return name;
        }
    }
    VQCStringObj text;
    text.LoadString(kMsgProductName);
    return text.GetText() ? text.GetText() : "";
}

std::string NoMessageText(int id) {
    char buf[kFormatBuffer];
    VQFormatText(buf, sizeof buf, "%s (id = %d)\n", {kNoMessageText, id});
    return buf;
}

// "[id]: " + text, formatted with the id first, then the caller's arguments.
std::string PrefixedText(int id, const char* text, VQFormatArgs args) {
    std::string format = "[%d]: ";
    format += text;
    // One slot for the id plus 32 for the caller. Only the first n entries are passed on, so the
    // zero fillers are never formatted: id 7 with two arguments gives n = 3.
    VQFormatArg all[33] = {VQFormatArg(id), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0), VQFormatArg(0), VQFormatArg(0),
                           VQFormatArg(0),  VQFormatArg(0), VQFormatArg(0)};
    std::size_t n = 1;
    for (const VQFormatArg& a : args) {
        if (n >= 33) break;
        all[n++] = a;
    }
    char buf[kFormatBuffer];
    VQFormatText(buf, sizeof buf, format.c_str(), all, n);
    return buf;
}

int ErrorBox(int id, win::UINT type, VQFormatArgs args) {
    VQCStringObj text;
    // Without a text the requested buttons and the arguments are dropped, so a yes/no caller can
    // get an answer that is neither yes nor no.
    if (!text.LoadString(static_cast<std::uint32_t>(id))) return ReportMessage(win::MB_OK, NoMessageText(id).c_str());
    return ReportMessage(type, PrefixedText(id, text.GetText(), args).c_str());
}

}  // namespace

int ErrorBoxAbortRetryIgnoreArgs(int id, VQFormatArgs args) {
    // The second button is Retry, so pressing Enter does not choose Abort.
    return ErrorBox(id, win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, args);
}
int ErrorBoxYesNoArgs(int id, VQFormatArgs args) { return ErrorBox(id, win::MB_YESNO | win::MB_DEFBUTTON1, args); }
int ErrorBoxOKArgs(int id, VQFormatArgs args) { return ErrorBox(id, win::MB_OK, args); }
int ErrorBoxRetryCancelArgs(int id, VQFormatArgs args) {
    return ErrorBox(id, win::MB_RETRYCANCEL | win::MB_DEFBUTTON1, args);
}

int ReportMessage(win::UINT type, const char* text) {
    if (IsLoggingOn()) {
        LogMessage(text);
        if (VQHookEngineExists()) {
            NoteSilentMessage(text ? text : "");
            // 1 is the value of IDOK: with no box to answer, the caller sees a plain
            // acknowledgement.
            return 1;
        }
    }
    const int answer = ShowMessageBox(text, type);
    // Abort arrives here already confirmed, because ShowMessageBox asks the quit question before
    // it returns it.
    if (answer == win::IDABORT) {
        CallQuit();
        return win::IDABORT;
    }
    return answer;
}

int ShowMessageBox(const char* text, win::UINT type) {
    // Recorded once, before the loop, so a box shown again after a declined quit is not counted
    // twice. The quit question itself is not recorded.
    NoteMessage(text ? text : "");
    if (VQHookEngineExists()) VQHookEndBusy();
    const std::string caption = Caption();
    for (;;) {
        const int answer = win::MessageBoxA(nullptr, text ? text : "", caption.c_str(), type | kBoxStyle);
        if (answer != win::IDABORT) return answer;
        std::string question;
        VQCStringObj quit;
        if (quit.LoadString(kMsgQuitQuestion)) {
            char buf[kFormatBuffer];
            VQFormatText(buf, sizeof buf, "[%d]: %s", {kMsgQuitQuestion, quit.GetText()});
            question = buf;
        } else {
            question = kQuitConstant;
        }
        const int sure =
            win::MessageBoxA(nullptr, question.c_str(), caption.c_str(), win::MB_YESNO | win::MB_DEFBUTTON1 | kBoxStyle);
        // Any other answer goes round the loop and shows the original message again, so the user
        // can still pick another button.
        if (sure == win::IDYES) return answer;
    }
}

int MessageBoxOK(const char* text) { return ShowMessageBox(text, win::MB_OK); }

int OhNoItsAnErrorArgs(int id, VQFormatArgs args) {
    // Media stop even before the main-started check, so an early call has this effect although it
    // reports nothing.
    if (VQHookEngineExists()) VQHookStopMedia(0, kVQAllMediaKinds);
    if (!IsMainStarted()) return 0;
    if (VQHookEngineExists()) VQHookEndBusy();
    int result = 0;
    VQCStringObj text;
    if (!text.LoadString(static_cast<std::uint32_t>(id))) {
        // Goes straight to the box, so a missing text is shown even while logging is on.
        result = MessageBoxOK(NoMessageText(id).c_str());
    } else {
        std::string formatted;
        if (VQIsDeveloperMode()) {
            formatted = PrefixedText(id, text.GetText(), args);
        } else {
            char buf[kFormatBuffer];
            VQFormatText(buf, sizeof buf, text.GetText(), args);
            formatted = buf;
        }
        std::string line = formatted;
        // Developer mode has already put the id in front. Adding it only otherwise gives stderr
        // the same "[id]: text" form in both modes, while the log file gets the text as formatted.
        if (!VQIsDeveloperMode()) {
            line = "[";
            line += std::to_string(id);
            line += "]: ";
            line += formatted;
        }
        if (IsLoggingOn()) {
            LogMessage(formatted.c_str());
            NoteSilentMessage(line);
            return 0;
        }
        // Reached only with logging off; this is the one branch whose answer can be an Abort,
        // since the other box has just an OK button.
        if (id == kMsgLowMemory) {
            result = ReportOutOfMemory();
        } else {
            NoteSilentMessage(line);
        }
    }
    if (result == win::IDABORT) CallQuit();
    return result;
}

// Only a busy device offers a retry. An id outside the four listed is replaced by the general
// driver message, so its own number is not shown.
int SoundErrorBox(int id) {
    switch (id) {
    case kMsgNoDecompressor:
    case kMsgNoDriver:
    case kMsgBadDevice: return ErrorBoxOK(id);
    case kMsgDeviceBusy: return ErrorBoxAbortRetryIgnore(kMsgDeviceBusy);
    default: return ErrorBoxOK(kMsgDriverProblem);
    }
}

// Returns 0 for a status without a message, so callers must test for 0 before using the result as
// an id: 3 gives kMsgFileNotFound, 5 gives 0.
int FileErrorMessageId(int status) {
    switch (status) {
    case 2:
    case 3: return kMsgFileNotFound;
    case 101: return kMsgCDNotReady;
    case 102: return kMsgCDMemoryError;
    case 103: return kMsgCDNotISO;
    case 104: return kMsgCDDoorOpen;
    default: return 0;
    }
}

// The pointer refers to the stored string and is good only until the next message is recorded.
const char* VQGetLastMessage() { return g_LastMessage.c_str(); }
std::uint64_t VQGetMessageCount() { return g_MessageCount; }

void VQSetMainStarted(std::int16_t flag) { g_MainStarted = flag; }
std::int16_t IsMainStarted() { return g_MainStarted; }

bool VQIsDeveloperMode() { return g_DeveloperMode; }
void VQSetDeveloperMode(bool on) { g_DeveloperMode = on; }
bool IsLoggingOn() { return g_Logging; }
void VQSetLogging(bool on) { g_Logging = on; }
void SetLogFileName(const char* name) { g_LogFileName = (name && *name) ? name : "error.log"; }
const char* LogFileName() { return g_LogFileName.c_str(); }

// Does not look at the logging flag; callers do. The file is opened and closed for each line, and
// a line is silently dropped when it cannot be opened.
void LogMessage(const char* text) {
    std::FILE* f = win::fopen(g_LogFileName.c_str(), "a");
    if (!f) return;
    std::fprintf(f, "%s\n", text ? text : "");
    std::fclose(f);
}

void VQNotImplemented() {}

VQCErrorEntry::VQCErrorEntry(std::int32_t id, const char* text) : m_Id(id) {
    // Copies at most 255 characters; the zero-filled array supplies the terminator, so a text of
    // 300 is cut to 255.
    if (text) std::strncpy(m_Text, text, sizeof m_Text - 1);
}

VQCErrorList& VQCErrorList::Get() {
    static VQCErrorList list;
    return list;
}

std::int16_t VQCErrorList::AddError(std::int32_t id, const char* text) {
    auto* entry = new (std::nothrow) VQCErrorEntry(id, text);
    if (!entry) return 0;
    // An accepted entry is left to the list; a refused one still belongs to this function and must
    // be deleted here.
    if (!AddItem(entry)) {
        delete entry;
        return 0;
    }
    return 1;
}

std::int16_t ClearErrorList() {
    VQCErrorList::Get().RemoveAll();
    return 1;
}
