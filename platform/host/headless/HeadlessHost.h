// The headless host: a virtual millisecond clock, input played from a script, message boxes
// answered from the script (else with their default button) and recorded, the presented
// screen kept in memory. Deterministic: the same script gives the same run.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Host.h"
#include "platform/host/headless/HeadlessScript.h"

namespace win {

class HeadlessHost : public Host {
public:
    static constexpr std::uint32_t kStartMs = 1000000;

    struct Options {
        std::uint32_t startMs = kStartMs;
        // Close the main window once the script is done and the program waits or keeps polling
        // (the program's run); tests turn it off.
        bool closeAtEnd = true;
        // After that close, how much virtual time the program gets to stop before WM_QUIT is
        // posted for it.
        std::uint32_t quitGraceMs = 600000;
        // After this many polls in a row without a wait, each further poll lets 1 ms pass, so a
        // program that polls the clock without ever waiting still sees time go by.
        std::uint32_t busyPollLimit = 1000;
        // The same for clock reads: after this many reads in a row without a wait, each further
        // read lets 1 ms pass, so a busy wait on the clock ends in virtual time.
        std::uint32_t busyReadLimit = 1000;
        // After this many boxes in a row that got no scripted answer while no virtual time
        // passed, the program is asking in a loop nobody will answer: further such boxes get the
        // answer that gives up (Cancel, Abort, No, OK; Yes right after an Abort, to the quit
        // question) until time passes; the run then ends with a non-zero exit code.
        int unansweredBoxLimit = 20;
    };

    struct BoxRecord {
        std::string text;     // UTF-8
        std::string caption;  // UTF-8
        unsigned type = 0;
        int answer = 0;
    };

    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> pixels;  // top-down, width bytes a row
        std::array<std::uint32_t, 256> palette{};
        std::uint64_t presents = 0;        // how many frames were presented so far
    };

    HeadlessHost();
    explicit HeadlessHost(Options options);

    // Script. Parse errors are reported on stderr with their line numbers and returned; the
    // bad lines are skipped. Loading replaces the rest of any earlier script.
    std::vector<std::string> LoadScript(std::string_view text, const std::string& name = "script");
    // False when the file cannot be read.
    bool LoadScriptFile(const std::string& path, std::vector<std::string>* errors = nullptr);
    // Appends commands after the ones still to come.
    std::vector<std::string> AppendScript(std::string_view text, const std::string& name = "script");
    bool ScriptDone() const { return m_next >= m_script.size(); }
    std::size_t CommandsLeft() const { return m_script.size() - m_next; }

    // The answer to the next box, ahead of scripted ones.
    void QueueBoxAnswer(int id) { m_answers.push_back(id); }
    const std::vector<BoxRecord>& Boxes() const { return m_boxes; }
    void ClearBoxes() { m_boxes.clear(); }

    // Clock.
    void SetNow(std::uint32_t ms) { m_now = ms; }
    void Advance(std::uint32_t ms) { m_now += ms; }

    const Frame& LastFrame() const { return m_frame; }
    // Called with each frame as it is presented (null: none); tests record effects with it.
    void SetPresentHook(std::function<void(const Frame&)> hook) { m_presentHook = std::move(hook); }
    std::optional<AudioSpec> AudioStarted() const { return m_audio; }
    bool CloseSent() const { return m_closeSent; }
    int QuitsPosted() const { return m_quitsPosted; }
    // How often the program waited for input or a deadline (a program that spins never does).
    std::uint64_t Waits() const { return m_waits; }

    // Host.
    const char* Name() const override { return "headless"; }
    std::uint32_t NowMs() override;
    void Poll() override;
    void WaitUntil(std::optional<std::uint32_t> deadline) override;
    void Present(const ScreenFrame& frame) override;
    int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) override;
    void SetClipboardText(const std::string& utf8) override { m_clipboard = utf8; }
    std::optional<std::string> GetClipboardText() override { return m_clipboard; }
    bool StartAudio(const AudioSpec& spec) override;
    void StopAudio() override { m_audio.reset(); }
    void TakeScriptedAnswers() override;

private:
    // True when the command at the cursor can run now (a wait arms itself when reached).
    bool NextIsDue();
    // Runs the commands that are due; true when any ran.
    bool RunDue();
    void Run(const ScriptCommand& cmd);
    void PostQuitFallback(const char* why);
    // Once the script is done: closes the main window, then posts WM_QUIT when the program has
    // not stopped within the grace period. True when it did either.
    bool EndAfterScript();

    Options m_options;
    std::uint32_t m_now;
    std::vector<ScriptCommand> m_script;
    std::size_t m_next = 0;
    bool m_waitArmed = false;
    bool m_endWoken = false;  // the wake-up at the end of the script is posted
    std::uint32_t m_resumeAt = 0;
    std::deque<int> m_answers;
    std::vector<BoxRecord> m_boxes;
    Frame m_frame;
    std::optional<std::string> m_clipboard;
    std::optional<AudioSpec> m_audio;
    bool m_lastWasClose = false;
    bool m_closeSent = false;
    std::uint32_t m_closeAt = 0;
    int m_quitsPosted = 0;
    std::uint32_t m_pollsWithoutWait = 0;
    std::uint32_t m_readsWithoutWait = 0;
    std::function<void(const Frame&)> m_presentHook;
    std::uint64_t m_waits = 0;
    int m_unansweredBoxes = 0;            // in a row, at m_unansweredSince
    std::uint32_t m_unansweredSince = 0;
    bool m_running = false;  // inside Run: input entry points may call back into the host
};

// For programs that drive the layer themselves (benchmarks, fuzz targets): host settings whose
// program directory is `home` (system profile "win.ini" there), a headless host that never
// closes the main window and lets every message box give up at once, and the volume table
// read again. Returns the host, which the layer owns.
HeadlessHost& InstallHeadlessHostAt(const std::string& home);

}  // namespace win
