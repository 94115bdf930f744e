// Scripted answers to dialogs, for the headless host and tests. A script line
//   dialog NAME ACTION [; ACTION]...
// answers the next dialog NAME (its description's name or number; "*" any dialog) with its
// actions in order: "click ID" (a button, WM_COMMAND BN_CLICKED), "select ID INDEX" (a list or
// combo item, with its selection notifications), "text ID TEXT" (an edit field's text, with
// EN_CHANGE) and "cancel" (IDCANCEL). A modal dialog shown without an answer is answered with
// its default button. A modeless dialog takes only an answer that names it; its actions arrive
// through the message queue, as a user's would, when the program next serves its messages.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct DialogAction {
    enum class Kind { Click, Select, Text };
    Kind kind = Kind::Click;
    int control = 0;
    int index = 0;
    std::string text;
};

struct DialogAnswer {
    std::string dialog;  // "*" for any
    std::vector<DialogAction> actions;
};

// Parses the arguments of a "dialog" line. False with `error` for bad ones.
bool ParseDialogAnswer(std::string_view args, DialogAnswer& answer, std::string& error);
void QueueDialogAnswer(DialogAnswer answer);
// Queues the answer written as a script line's arguments; false for bad ones.
bool QueueDialogAnswer(std::string_view args);
// The first queued answer for the dialog `name`; with `exactOnly` an answer for any dialog ("*")
// does not count.
std::optional<DialogAnswer> TakeDialogAnswer(const std::string& name, bool exactOnly = false);
void ClearDialogAnswers();
// Makes "dialog" known to the headless host's scripts (idempotent).
void RegisterDialogScriptCommand();

}  // namespace win
