// Messages to the user by string-table id: the four boxes, the reporter for faulty title data
// and internal failures, the quit question that confirms every Abort, and the error list.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQFormat.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/WinTypes.h"

// The boxes: each loads the text of `id`, prefixes "[id]: " and formats it with the caller's
// arguments. An id without text shows an OK box with "Unable to load error message." instead.
int ErrorBoxAbortRetryIgnoreArgs(int id, VQFormatArgs args);
int ErrorBoxYesNoArgs(int id, VQFormatArgs args);
int ErrorBoxOKArgs(int id, VQFormatArgs args);
int ErrorBoxRetryCancelArgs(int id, VQFormatArgs args);
// Shows nothing except for the low-memory report (1002) and an id without text.
int OhNoItsAnErrorArgs(int id, VQFormatArgs args);

template <class... A>
int ErrorBoxAbortRetryIgnore(int id, const A&... a) {
    return ErrorBoxAbortRetryIgnoreArgs(id, {VQFormatArg(a)...});
}
template <class... A>
int ErrorBoxYesNo(int id, const A&... a) {
    return ErrorBoxYesNoArgs(id, {VQFormatArg(a)...});
}
template <class... A>
int ErrorBoxOK(int id, const A&... a) {
    return ErrorBoxOKArgs(id, {VQFormatArg(a)...});
}
template <class... A>
int ErrorBoxRetryCancel(int id, const A&... a) {
    return ErrorBoxRetryCancelArgs(id, {VQFormatArg(a)...});
}
template <class... A>
int OhNoItsAnError(int id, const A&... a) {
    return OhNoItsAnErrorArgs(id, {VQFormatArg(a)...});
}

// Logs the text when logging is on; shows it unless logging is on while an engine exists.
// An Abort answer (after the quit question) quits.
int ReportMessage(win::UINT type, const char* text);
// The box itself, with the title's caption, the warning icon and the quit question on Abort.
int ShowMessageBox(const char* text, win::UINT type);
int MessageBoxOK(const char* text);

int SoundErrorBox(int id);
int FileErrorMessageId(int status);

// The text of the last message reported (shown in a box or, where no box shows, written to
// stderr as "message: [id]: text"), and how many were reported so far.
const char* VQGetLastMessage();
std::uint64_t VQGetMessageCount();

// Set by WinMain as its first step; before that OhNoItsAnError does nothing.
void VQSetMainStarted(std::int16_t flag = 1);
std::int16_t IsMainStarted();

bool VQIsDeveloperMode();
void VQSetDeveloperMode(bool on);
bool IsLoggingOn();
void VQSetLogging(bool on);
void SetLogFileName(const char* name);
const char* LogFileName();
void LogMessage(const char* text);

void VQNotImplemented();

class VQCErrorEntry : public VQCBase {
public:
    VQCErrorEntry(std::int32_t id, const char* text);
    std::int32_t m_Id = 0;
    char m_Text[256] = {};
};

class VQCErrorList : public VQCTypedList<VQCErrorEntry> {
public:
    static VQCErrorList& Get();
    std::int16_t AddError(std::int32_t id, const char* text);
};

std::int16_t ClearErrorList();
