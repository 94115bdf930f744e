/*
 * Runs a program with no screen or user, on a clock that is just a counter. Poll and WaitUntil
 * both play commands through RunDue, which goes on from the cursor until it meets a wait that has
 * not run out. WaitUntil then jumps the clock to the nearer of the caller's deadline and the end
 * of that wait. Once the commands are used up, EndAfterScript asks the main window to close and
 * later falls back to WM_QUIT. Message boxes return at once with an answer from a queue that the
 * script fills, or with a fallback button. While a command runs, m_running keeps calls back into
 * the host from starting another.
 */
#include "platform/host/headless/HeadlessHost.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/core/HostSettings.h"
#include "platform/core/Input.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/ProcessEnd.h"
#include "platform/core/Window.h"
#include "platform/files/Clipboard.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Screenshot.h"
#include "platform/sound/SoundMixer.h"

namespace win {
namespace {

// Signed distance on the wrapping 32-bit clock.
std::int32_t Until(std::uint32_t from, std::uint32_t to) { return static_cast<std::int32_t>(to - from); }

// Script coordinates are relative to the main window's client area: with its corner at (100, 50),
// a script's (10, 20) becomes (110, 70). Without a main window they are taken as screen
// coordinates.
POINT ToScreen(int x, int y) {
    RECT client{};
    if (GetMainClientScreenRect(&client)) return POINT{client.left + x, client.top + y};
    return POINT{x, y};
}

// "command ID": WM_COMMAND ID posted to the main window, as a menu or accelerator does; and
// "clipboard FILE.png": the clipboard's picture saved.
void RegisterWindowCommands() {
    // The registry is shared between hosts, so a second host finds the command already there and
    // leaves it alone.
    if (!FindScriptCommand("command")) {
        ScriptCommandHandler command;
        command.parse = [](std::string_view args, std::string& error, std::function<void()>& run) {
            const std::string text(args);
            char* end = nullptr;
            const long id = std::strtol(text.c_str(), &end, 0);
            // Base 0 also reads hex and octal, so 0x10 is 16 and 010 is 8. The test of `end`
            // rejects trailing text such as 12x, but an empty string would pass it and needs its
            // own test. The upper bound keeps the id within the low word of wParam.
            if (text.empty() || *end != '\0' || id < 0 || id > 0xFFFF) {
                error = "command needs a command id 0-65535";
                return false;
            }
            // The window is looked up when the command runs, since it may not exist yet when the
            // script is parsed.
            run = [id]() {
                HWND main = nullptr;
                if (!GetMainClientScreenRect(nullptr, &main) ||
                    !PostMessageA(main, WM_COMMAND, static_cast<WPARAM>(id), 0))
                    std::fprintf(stderr, "headless: command %ld could not be posted\n", id);
            };
            return true;
        };
        RegisterScriptCommand("command", std::move(command));
    }
    if (!FindScriptCommand("clipboard")) {
        ScriptCommandHandler clipboard;
        clipboard.parse = [](std::string_view args, std::string& error, std::function<void()>& run) {
            if (args.empty()) {
                error = "clipboard needs a file name";
                return false;
            }
            // The closure runs long after parsing, so it keeps its own copy of the name instead of
            // the view.
            run = [file = std::string(args)]() {
                if (!SaveClipboardDibPng(file))
                    std::fprintf(stderr, "headless: no picture on the clipboard to save as %s\n", file.c_str());
            };
            return true;
        };
        RegisterScriptCommand("clipboard", std::move(clipboard));
    }
}

// The character a plain key (no Shift) types, or 0.
std::uint8_t CharOfKey(unsigned vk) {
    // For these keys (Backspace, Tab, Enter, Escape, Space) the key code equals the character.
    // Letters come out in lower case because no Shift is held, and keypad code 0x63 gives '3'. For
    // a result of 0, Run sends no character.
    if (vk == 0x08 || vk == 0x09 || vk == 0x0D || vk == 0x1B || vk == 0x20) return static_cast<std::uint8_t>(vk);
    if (vk >= '0' && vk <= '9') return static_cast<std::uint8_t>(vk);
    if (vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 'a');
    if (vk >= 0x60 && vk <= 0x69) return static_cast<std::uint8_t>('0' + vk - 0x60);  // numeric keypad
    return 0;
}

void Report(const std::vector<std::string>& errors) {
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
}

}  // namespace

HeadlessHost::HeadlessHost() : HeadlessHost(Options{}) {}

HeadlessHost::HeadlessHost(Options options) : m_options(options), m_now(options.startMs) { RegisterWindowCommands(); }

std::vector<std::string> HeadlessHost::LoadScript(std::string_view text, const std::string& name) {
    m_script.clear();
    m_next = 0;
    // Left armed, the new script's first wait would be measured against the old m_resumeAt.
    // Answers already queued and the note of a sent close are kept.
    m_waitArmed = false;
    return AppendScript(text, name);
}

std::vector<std::string> HeadlessHost::AppendScript(std::string_view text, const std::string& name) {
    ScriptParse parsed = ParseHeadlessScript(text, name);
    Report(parsed.errors);
    for (auto& cmd : parsed.commands) m_script.push_back(std::move(cmd));
    // New commands bring a new end of the script, so WaitUntil may post its wake-up once more.
    if (!parsed.commands.empty()) m_endWoken = false;
    return parsed.errors;
}

// Parse errors do not make this fail; they go to `errors`. On an unreadable file the script
// already loaded stays in place.
bool HeadlessHost::LoadScriptFile(const std::string& path, std::vector<std::string>* errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "headless: cannot read the script %s\n", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto found = LoadScript(text.str(), path);
    if (errors) *errors = std::move(found);
    return true;
}

bool HeadlessHost::NextIsDue() {
    if (m_next >= m_script.size()) return false;
    const ScriptCommand& cmd = m_script[m_next];
    if (cmd.op != ScriptOp::Wait) return true;
    // A wait counts from the moment it is first reached, not from when the script was loaded: 500
    // ms reached at 1000000 ends at 1000500. The signed distance below stays right across the
    // clock's wrap as long as it is under 2^31 ms.
    if (!m_waitArmed) {
        m_waitArmed = true;
        m_resumeAt = m_now + cmd.ms;
    }
    return Until(m_now, m_resumeAt) <= 0;
}

std::uint32_t HeadlessHost::NowMs() {
    // With the default limit of 1000, the 1001st read in a row is the first to add a millisecond.
    if (++m_readsWithoutWait > m_options.busyReadLimit) ++m_now;
    return m_now;
}

void HeadlessHost::Poll() {
    // Polling alone does not start the closing sequence until it passes the limit, so a program
    // that still waits now and then is closed from WaitUntil instead.
    const bool busy = ++m_pollsWithoutWait > m_options.busyPollLimit;
    if (busy) ++m_now;
    // A program that only polls still ends once the script is done.
    if (!RunDue() && busy) EndAfterScript();
}

bool HeadlessHost::RunDue() {
    if (m_running) return false;
    bool ran = false;
    while (NextIsDue()) {
        // The cursor moves on and the wait is disarmed before the command runs, so a call back
        // into the host sees the next command. A wait that has run out counts as a command run, so
        // WaitUntil returns at once on it.
        const ScriptCommand& cmd = m_script[m_next++];
        m_waitArmed = false;
        Run(cmd);
        ran = true;
    }
    return ran;
}

void HeadlessHost::Run(const ScriptCommand& cmd) {
    m_running = true;
    m_lastWasClose = false;
    switch (cmd.op) {
        case ScriptOp::Wait:
            break;
        case ScriptOp::Move: {
            const POINT p = ToScreen(cmd.x, cmd.y);
            InputMouseMove(p.x, p.y);
            break;
        }
        case ScriptOp::Down:
        case ScriptOp::Up: {
            const POINT p = ToScreen(cmd.x, cmd.y);
            InputMouseButton(MouseButton::Left, cmd.op == ScriptOp::Down, p.x, p.y);
            break;
        }
        case ScriptOp::Click: {
            const POINT p = ToScreen(cmd.x, cmd.y);
            InputMouseMove(p.x, p.y);
            InputMouseButton(MouseButton::Left, true, p.x, p.y);
            InputMouseButton(MouseButton::Left, false, p.x, p.y);
            break;
        }
        case ScriptOp::Key: {
            InputKey(cmd.vk, true);
            // The character goes between press and release, the order in which Windows delivers a
            // typed key. KeyDown and KeyUp send no character, and Type sends characters without
            // key events.
            if (const std::uint8_t ch = CharOfKey(cmd.vk)) InputChar(ch);
            InputKey(cmd.vk, false);
            break;
        }
        case ScriptOp::KeyDown:
        case ScriptOp::KeyUp:
            InputKey(cmd.vk, cmd.op == ScriptOp::KeyDown);
            break;
        case ScriptOp::Type:
            for (char c : cmd.text) InputChar(static_cast<std::uint8_t>(c));
            break;
        case ScriptOp::Answer:
            m_answers.push_back(cmd.answer);
            break;
        case ScriptOp::Screenshot:
            if (!SaveScreenshotPng(cmd.text)) {
                std::fprintf(stderr, "headless: line %d: cannot save the screenshot %s\n", cmd.line, cmd.text.c_str());
            }
            break;
        case ScriptOp::Audio:
            if (!sound::WriteCapturedWav(cmd.text)) {
                std::fprintf(stderr, "headless: line %d: cannot save the sound %s\n", cmd.line, cmd.text.c_str());
            }
            break;
        // Noting the close here keeps EndAfterScript from sending a second one and starts its
        // grace period at this moment.
        case ScriptOp::Close:
            InputCloseRequest();
            m_lastWasClose = true;
            m_closeSent = true;
            m_closeAt = m_now;
            break;
        case ScriptOp::Extension:
            if (cmd.run) cmd.run();
            break;
    }
    m_running = false;
}

void HeadlessHost::TakeScriptedAnswers() {
    if (m_running) return;
    while (m_next < m_script.size()) {
        const ScriptCommand& cmd = m_script[m_next];
        // Only answers standing right at the cursor are taken. Any other command, a wait included,
        // ends the search, so input meant for after the box is not played while it opens.
        if (cmd.op != ScriptOp::Answer && !(cmd.op == ScriptOp::Extension && cmd.isAnswer)) break;
        ++m_next;
        m_waitArmed = false;
        Run(cmd);
    }
}

void HeadlessHost::PostQuitFallback(const char* why) {
    ++m_quitsPosted;
    NoteHostGaveUp();
    // One WM_QUIT may not be enough, so up to 100 are posted over repeated calls; the 101st call
    // ends the process.
    if (m_quitsPosted > 100) {
        std::fprintf(stderr, "headless: the program does not stop after %d quit messages; exiting\n", m_quitsPosted - 1);
        std::exit(kExitHostGaveUp);
    }
    std::fprintf(stderr, "headless: %s; posting WM_QUIT\n", why);
    PostQuitMessage(0);
}

bool HeadlessHost::EndAfterScript() {
    if (!m_options.closeAtEnd || m_next < m_script.size()) return false;
    if (!m_closeSent && !m_lastWasClose) {
        m_closeSent = true;
        m_closeAt = m_now;
        InputCloseRequest();
        return true;
    }
    // With the default grace, a close sent at 1002000 leads to WM_QUIT from 1602000 on. Resetting
    // m_closeAt spaces any further quits by the same period.
    if (Until(m_closeAt, m_now) >= static_cast<std::int32_t>(m_options.quitGraceMs)) {
        PostQuitFallback("the program is still running long after its window was closed");
        m_closeAt = m_now;
        return true;
    }
    return false;
}

void HeadlessHost::WaitUntil(std::optional<std::uint32_t> deadline) {
    m_pollsWithoutWait = 0;
    m_readsWithoutWait = 0;
    ++m_waits;
    // Input that is due arrives now and ends the wait, as it would on a real host. The input
    // entry points only queue events, so delivering them here is safe.
    if (RunDue()) return;

    // If commands remain, RunDue has stopped at an armed wait. With a deadline of 1000300 and a
    // wait ending at 1000500, the target stays 1000300, and the script's wait is left for a later
    // call.
    std::optional<std::uint32_t> target = deadline;
    if (m_next < m_script.size()) {
        // A wait command is in progress: wake no later than its end.
        if (!target || Until(m_resumeAt, *target) > 0) target = m_resumeAt;
    } else if (EndAfterScript()) {
        return;
    } else if (!m_options.closeAtEnd && !m_endWoken && !m_script.empty()) {
        // Nothing closes the program at the end of the script: wake the waiter once, so that a
        // wait for a message whose only deadlines bring none (a caret's blink) returns.
        m_endWoken = true;
        PostMessageA(nullptr, WM_NULL, 0, 0);
        return;
    }
    // With no deadline the clock has nowhere to jump, so the grace period could never run out; the
    // quit is posted now.
    if (!target) {
        PostQuitFallback("the program waits for input and the script has none left");
        return;
    }
    // The clock only moves forward here; a deadline already past leaves it alone.
    if (Until(m_now, *target) > 0) m_now = *target;
}

void HeadlessHost::Present(const ScreenFrame& frame) {
    // Counted before the checks, so a frame that is refused still adds one while the last good
    // picture stays.
    ++m_frame.presents;
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0 || frame.pitch < frame.width) return;
    m_frame.width = frame.width;
    m_frame.height = frame.height;
    m_frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        // Source rows are `pitch` bytes apart and the copy is packed: with width 1022 and pitch
        // 1024, row 3 is read from offset 3072 and stored at 3066. A frame without a palette keeps
        // the previous one.
        const std::uint8_t* row = frame.pixels + static_cast<std::size_t>(y) * frame.pitch;
        std::copy(row, row + frame.width, m_frame.pixels.begin() + static_cast<std::size_t>(y) * frame.width);
    }
    if (frame.palette) std::copy(frame.palette, frame.palette + 256, m_frame.palette.begin());
    if (m_presentHook) m_presentHook(m_frame);
}

namespace {

// The answer a user gives to get out of a box that keeps coming back: Cancel, Abort, No, OK;
// Yes only right after an Abort, where it confirms the quit that the Abort asked for.
int GivingUpAnswer(unsigned type, bool afterAbort) {
    if (afterAbort && IsMessageBoxButton(type, IDYES)) return IDYES;
    // The order decides when several buttons fit: Yes/No gives No, Retry/Cancel gives Cancel, and
    // a lone OK gives OK.
    for (int id : {IDCANCEL, IDABORT, IDNO, IDOK})
        if (IsMessageBoxButton(type, id)) return id;
    return MessageBoxDefaultButton(type);
}

}  // namespace

int HeadlessHost::ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) {
    LogMessageBox(text);
    TakeScriptedAnswers();
    int answer = MessageBoxDefaultButton(type);
    bool scriptedAnswer = false;
    if (!m_answers.empty()) {
        const int scripted = m_answers.front();
        // The answer is used up even if the box has no such button, so it cannot reach a later
        // box; this box then counts as unanswered.
        m_answers.pop_front();
        if (IsMessageBoxButton(type, scripted)) {
            answer = scripted;
            scriptedAnswer = true;
        } else {
            std::fprintf(stderr, "headless: answer %d is not a button of this box; taking the default %d\n", scripted,
                         answer);
        }
    }
    if (scriptedAnswer) {
        m_unansweredBoxes = 0;
    } else {
        // The count covers boxes at one clock value; once time has passed it starts again.
        if (m_unansweredBoxes == 0 || m_unansweredSince != m_now) {
            m_unansweredBoxes = 0;
            m_unansweredSince = m_now;
        }
        // With a limit of 20 the 21st box is the first to get the giving-up answer; with 0 the
        // first one does. The message is printed only as the limit is crossed.
        if (++m_unansweredBoxes > m_options.unansweredBoxLimit) {
            NoteHostGaveUp();
            if (m_unansweredBoxes == m_options.unansweredBoxLimit + 1)
                std::fprintf(stderr, "headless: %d boxes in a row without an answer; giving up on them\n",
                             m_options.unansweredBoxLimit);
            // The current box is recorded further down, so back() is still the one before it.
            answer = GivingUpAnswer(type, !m_boxes.empty() && m_boxes.back().answer == IDABORT);
        }
    }
    m_boxes.push_back({text, caption, type, answer});
    return answer;
}

bool HeadlessHost::StartAudio(const AudioSpec& spec) {
    m_audio = spec;
    return true;
}

HeadlessHost& InstallHeadlessHostAt(const std::string& home) {
    HostSettings settings;
    settings.host = "headless";
    settings.home = home;
    settings.systemIni = home + "/win.ini";
    SetHostSettings(settings);
    HeadlessHost::Options options;
    options.closeAtEnd = false;
    options.unansweredBoxLimit = 0;
    auto host = std::make_unique<HeadlessHost>(options);
    // Taken before the pointer is moved away; the object stays where it is, so the reference holds
    // while this host remains installed.
    HeadlessHost& installed = *host;
    SetHost(std::move(host));
    // Comes after SetHostSettings so that the table is read again with the new home in force.
    VolumeTable::Get().Reload();
    return installed;
}

}  // namespace win
