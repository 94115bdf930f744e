// The headless host's input scripts, one command a line:
//   wait MS            let MS virtual milliseconds pass
//   move X Y           mouse move        down X Y / up X Y   left button
//   click X Y          move, press and release the left button
//   key VK             a virtual key (decimal or 0x hex) down, then up
//   keydown VK         a virtual key down, held (Shift or Ctrl around other keys)
//   keyup VK           a virtual key up
//   type TEXT          the rest of the line as characters (UTF-8, sent in code page 1252)
//   answer ID          the answer to the next box: a number or ok/cancel/abort/retry/ignore/yes/no
//   screenshot FILE    save the screen as an 8-bit PNG
//   audio FILE         save the sound mixed so far as a 16-bit PCM .wav file
//   close              close the main window
//   command ID         post WM_COMMAND ID to the main window
//   clipboard FILE     save the clipboard's picture as an 8-bit PNG
// Coordinates are in the main window's client area. Lines starting with "#" are comments, as
// is the end of a line from " #" on for the commands that take numbers. Commands added by other
// areas (RegisterScriptCommand) are accepted too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

enum class ScriptOp { Wait, Move, Down, Up, Click, Key, KeyDown, KeyUp, Type, Answer, Screenshot, Audio, Close, Extension };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Wait;
    int line = 0;
    int x = 0, y = 0;
    std::uint32_t ms = 0;
    unsigned vk = 0;
    int answer = 0;
    std::string text;               // type: code-page 1252 bytes; screenshot, audio: the file
    bool isAnswer = false;          // extension commands that answer a box or dialog
    std::function<void()> run;      // extension commands
};

struct ScriptParse {
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "NAME:LINE: message"; the line is skipped
};

ScriptParse ParseHeadlessScript(std::string_view text, const std::string& sourceName = "script");

// A box answer: a button id 1..7 or its name in any case; 0 when it is neither.
int ParseBoxAnswer(std::string_view text);

}  // namespace win
