// The host: the only part of the layer that differs between headless and SDL.
// The layer's logic (windows, queue, GDI, sound, files) is shared; a host supplies the
// clock, waiting for input, input delivery, presenting the screen, audio output,
// native message boxes and clipboard text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace win {

// A view of the emulated 8-bit screen handed to the host for presenting.
struct ScreenFrame {
    const std::uint8_t* pixels = nullptr;  // top-down, 8 bits per pixel
    int width = 0;
    int height = 0;
    int pitch = 0;                         // bytes per row
    const std::uint32_t* palette = nullptr; // 256 entries, 0x00RRGGBB, the current hardware palette
    int dirtyLeft = 0, dirtyTop = 0, dirtyRight = 0, dirtyBottom = 0;  // changed area
};

// The mouse cursor to show: 0xAARRGGBB pixels (alpha 0 or 255), top-down.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    const std::uint32_t* pixels = nullptr;
};

// Format the mixer produces for the host's audio output.
struct AudioSpec {
    int rate = 22050;
    int channels = 2;  // interleaved signed 16-bit samples
};

class Host {
public:
    virtual ~Host() = default;
    virtual const char* Name() const = 0;

    // Milliseconds, one 32-bit clock that wraps (GetTickCount and timeGetTime read it).
    virtual std::uint32_t NowMs() = 0;

    // Deliver host input that is already waiting (mouse, keys, text, window events) to the
    // layer's input entry points. Never blocks.
    virtual void Poll() = 0;

    // Block until host input arrives, or until `deadline` (NowMs scale) when one is given.
    // The headless host advances its virtual clock to the deadline (or to its next scripted
    // event) instead of sleeping.
    virtual void WaitUntil(std::optional<std::uint32_t> deadline) = 0;

    // The screen changed; show it. Called from the layer's thread only.
    virtual void Present(const ScreenFrame& frame) { (void)frame; }

    // A native message box. Returns the Windows button id (IDOK, IDRETRY, ...), or 0 to let the
    // layer draw and run the box itself inside the program's screen.
    virtual int ShowMessageBox(const std::string& text, const std::string& caption, unsigned type) = 0;

    virtual void SetClipboardText(const std::string& utf8) { (void)utf8; }
    virtual std::optional<std::string> GetClipboardText() { return std::nullopt; }

    // Audio output: start pulling from the platform mixer in `spec`. False when there is no
    // output device (the layer then reports no wave-out device).
    virtual bool StartAudio(const AudioSpec& spec) { (void)spec; return false; }
    virtual void StopAudio() {}
    // True when the host's audio device pulls from the mixer on its own thread in real time
    // (SDL). False for the headless host: the mixer then consumes data on the virtual clock.
    virtual bool PullsAudioInRealTime() const { return false; }

    // Wake a WaitUntil in progress; called from any thread after a thread-safe post.
    virtual void Wake() {}

    // The cursor changed; null hides it. The image is only valid during the call.
    virtual void SetCursorImage(const CursorImage* image) { (void)image; }

    // A box or dialog is about to be shown: a scripted host takes the answers that come next
    // in its script now, so that they answer this box.
    virtual void TakeScriptedAnswers() {}
};

// A script command that another area adds to the headless host's input scripts (for example
// answers to its dialogs). `parse` checks the arguments (the rest of the line) and sets `run`,
// which the host calls when the script reaches the command; false with `error` set for bad
// arguments. An answer command also runs early, when a box or dialog is shown while it is the
// next command of the script.
struct ScriptCommandHandler {
    bool isAnswer = false;
    std::function<bool(std::string_view args, std::string& error, std::function<void()>& run)> parse;
};
// `name` is matched without regard to case; a later registration replaces an earlier one.
void RegisterScriptCommand(const std::string& name, ScriptCommandHandler handler);
const ScriptCommandHandler* FindScriptCommand(const std::string& name);

// The host in force. Tests install a headless host; the program picks one at start.
// Without one, GetHost answers with a minimal host: a virtual clock that jumps to every
// deadline, no input, boxes answered with their default button.
void SetHost(std::unique_ptr<Host> host);
Host& GetHost();
bool HasHost();

// Writes "box: <text>" on stderr, line breaks shown as "\n", so that every box shown
// without a screen leaves one line in the log.
void LogMessageBox(const std::string& text);
// The same for other messages: "<tag>: <text>".
void LogMessageLine(std::string_view tag, const std::string& text);

}  // namespace win
