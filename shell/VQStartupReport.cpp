/*
 * Remembers the start-up step in progress in one process-wide record and turns it into a failure
 * line when asked. Each VQBeginStartupStep replaces the step before it, and VQEndStartup clears
 * the record, after which VQReportStartupFailure does nothing. VQDescribeSettingsFile builds a
 * text of the kind a step's callback returns.
 */
#include "shell/VQStartupReport.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/VQCErrors.h"
#include "foundation/VQCSettings.h"
#include "platform/files/Files.h"

namespace {

struct Step {
    bool startingUp = false;
    // Not cleared by a new step, so after one report later steps stay silent until VQEndStartup.
    bool reported = false;
    std::string name;
    std::function<std::string()> lookedFor;
    std::uint64_t messagesBefore = 0;
};

Step& Current() {
    static Step step;
    return step;
}

// One line: breaks are shown as "\n", as in the box lines.
std::string OneLine(const std::string& text) {
    // Carriage returns are dropped, so a "\r\n" pair shows as a single "\n".
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

}  // namespace

void VQBeginStartupStep(const char* step, std::function<std::string()> lookedFor) {
    Step& s = Current();
    s.startingUp = true;
    s.name = step != nullptr ? step : "";
    s.lookedFor = std::move(lookedFor);
    // Taken at the start of the step; a different count at failure shows that a message came up
    // during it.
    s.messagesBefore = VQGetMessageCount();
}

void VQEndStartup() { Current() = Step{}; }

bool VQIsStartingUp() { return Current().startingUp; }

void VQReportStartupFailure() {
    Step& s = Current();
    if (!s.startingUp || s.reported) return;
    // Set before the callback runs, so a report made from inside it returns at once.
    s.reported = true;
    std::string line = "qz32: start-up failed while " + s.name;
    if (s.lookedFor) {
        const std::string what = s.lookedFor();
        if (!what.empty()) line += ": " + what;
    }
    if (VQGetMessageCount() != s.messagesBefore) line += std::string("; last message: ") + VQGetLastMessage();
    std::fprintf(stderr, "%s\n", OneLine(line).c_str());
}

std::string VQDescribeSettingsFile() {
    VQCString path;
    std::vector<std::string> searched;
    VQGetIniFilePath(path, searched);
    std::string name = path.GetText() != nullptr ? path.GetText() : "";
    if (name.find('\\') == std::string::npos) {
        // A bare name is the Windows folder's file.
        char buffer[win::MAX_PATH + 1] = {};
        win::GetWindowsDirectoryA(buffer, win::MAX_PATH);
        std::string folder = buffer;
        // A root such as "C:\" already ends in a backslash and gets no second one.
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        name = folder + name;
    }
    const win::DWORD attributes = win::GetFileAttributesA(name.c_str());
    if (attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0)
        return "settings " + name;
    std::string text = "no settings file: looked for ";
    // The name just tested joins the list last, so the text shows each place tried.
    searched.push_back(name);
    for (std::size_t i = 0; i < searched.size(); ++i) text += (i > 0 ? ", " : "") + searched[i];
    return text;
}
