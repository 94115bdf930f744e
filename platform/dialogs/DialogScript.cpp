/*
 * Turns the arguments of a script line, such as "OPTIONS click 5; cancel", into a dialog name with
 * a list of actions, and keeps these answers in one process-wide queue until a dialog asks for
 * one. Parsing and queueing are separate steps for the script command: its parse handler only
 * checks the line and returns a function, and the answer joins the queue when that function is
 * run. Taking an answer removes it, so each one serves a single dialog.
 */
#include "platform/dialogs/DialogScript.h"

#include <cstdlib>
#include <deque>
#include <strings.h>

#include "platform/core/Host.h"

namespace win {

namespace {

std::deque<DialogAnswer>& Queue() {
    static std::deque<DialogAnswer> q;
    return q;
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> w;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) w.emplace_back(s.substr(start, i - start));
    }
    return w;
}

// Nine characters at most keep the value within int, so 999999999 passes and a longer number
// fails. Trailing characters, as in "12a", fail too, and v is then left unchanged.
bool Number(const std::string& s, int& v) {
    if (s.empty() || s.size() > 9) return false;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (*end) return false;
    v = static_cast<int>(n);
    return true;
}

}  // namespace

bool ParseDialogAnswer(std::string_view args, DialogAnswer& answer, std::string& error) {
    answer = DialogAnswer{};
    std::size_t i = 0;
    while (i < args.size() && (args[i] == ' ' || args[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < args.size() && args[i] != ' ' && args[i] != '\t') ++i;
    answer.dialog = std::string(args.substr(start, i - start));
    if (answer.dialog.empty()) {
        error = "dialog NAME ACTION expected";
        return false;
    }
    std::string_view rest = args.substr(i);
    while (!rest.empty()) {
        std::size_t semi = rest.find(';');
        std::string_view part = rest.substr(0, semi);
        // With no further semicolon rest becomes empty and ends the loop. The cut is made before
        // the words are read, so the text of a "text" action cannot contain a semicolon.
        rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
        std::vector<std::string> w = Words(part);
        // Blank parts are skipped, which allows a semicolon at the end of the line.
        if (w.empty()) continue;
        DialogAction a;
        if (strcasecmp(w[0].c_str(), "click") == 0 && w.size() == 2 && Number(w[1], a.control)) {
            a.kind = DialogAction::Kind::Click;
        } else if (strcasecmp(w[0].c_str(), "cancel") == 0 && w.size() == 1) {
            a.kind = DialogAction::Kind::Click;
            a.control = 2;
        } else if (strcasecmp(w[0].c_str(), "select") == 0 && w.size() == 3 && Number(w[1], a.control) &&
                   Number(w[2], a.index) && a.index >= 0) {
            a.kind = DialogAction::Kind::Select;
        } else if (strcasecmp(w[0].c_str(), "text") == 0 && w.size() >= 2 && Number(w[1], a.control)) {
            a.kind = DialogAction::Kind::Text;
            // The text is cut from the part rather than joined from the words, so its inner
            // spacing survives: "text 12 a  b" gives "a  b". The keyword has no digits, so the
            // first match of the id is the id itself.
            std::size_t at = part.find(w[1]) + w[1].size();
            while (at < part.size() && (part[at] == ' ' || part[at] == '\t')) ++at;
            a.text = std::string(part.substr(at));
        } else {
            error = "bad dialog action \"" + std::string(part) + "\"";
            return false;
        }
        answer.actions.push_back(std::move(a));
    }
    if (answer.actions.empty()) {
        error = "dialog " + answer.dialog + ": no action";
        return false;
    }
    return true;
}

void QueueDialogAnswer(DialogAnswer answer) { Queue().push_back(std::move(answer)); }

bool QueueDialogAnswer(std::string_view args) {
    DialogAnswer a;
    std::string error;
    if (!ParseDialogAnswer(args, a, error)) return false;
    QueueDialogAnswer(std::move(a));
    return true;
}

std::optional<DialogAnswer> TakeDialogAnswer(const std::string& name, bool exactOnly) {
    auto& q = Queue();
    for (auto it = q.begin(); it != q.end(); ++it) {
        // The oldest match wins, so a "*" queued earlier is taken before a later answer with the
        // exact name. Names compare without regard to case.
        if ((!exactOnly && it->dialog == "*") || strcasecmp(it->dialog.c_str(), name.c_str()) == 0) {
            DialogAnswer a = std::move(*it);
            q.erase(it);
            return a;
        }
    }
    return std::nullopt;
}

void ClearDialogAnswers() { Queue().clear(); }

void RegisterDialogScriptCommand() {
    if (FindScriptCommand("dialog")) return;
    ScriptCommandHandler h;
    h.isAnswer = true;
    h.parse = [](std::string_view args, std::string& error, std::function<void()>& run) {
        DialogAnswer a;
        if (!ParseDialogAnswer(args, a, error)) return false;
        run = [a]() { QueueDialogAnswer(a); };
        return true;
    };
    RegisterScriptCommand("dialog", std::move(h));
}

}  // namespace win
