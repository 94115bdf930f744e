/*
 * Turns a script's text into a list of commands for the headless host, with an error message for a
 * line it cannot read. ParseHeadlessScript cuts the text into lines, lowercases the first word and
 * picks a branch by it. Numeric branches take their arguments through Words and ParseInt, while
 * text and file names come from the raw rest of the line. A bad line adds an error and parsing
 * goes on, so a caller must look at the errors as well as the commands. The views used on the way
 * point into the caller's text, and what a command keeps is copied.
 */
#include "platform/host/headless/HeadlessScript.h"

#include <cctype>
#include <charconv>

#include "platform/core/Host.h"
#include "platform/resources/CodePage1252.h"

namespace win {
namespace {

// Returns a view into the same text, so the result lives no longer than the text behind it. The
// cast matters: std::isspace is undefined for negative values, which UTF-8 bytes above 0x7F become
// where char is signed.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits the arguments of a numeric command into words, dropping a trailing comment.
std::vector<std::string_view> Words(std::string_view args) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < args.size()) {
        while (i < args.size() && std::isspace(static_cast<unsigned char>(args[i]))) ++i;
        // A "#" counts as a comment only where a word would start: "wait 5 # x" gives the one word
        // "5", but "wait 5#x" gives "5#x", which ParseInt then refuses.
        if (i >= args.size() || args[i] == '#') break;
        std::size_t j = i;
        while (j < args.size() && !std::isspace(static_cast<unsigned char>(args[j]))) ++j;
        words.push_back(args.substr(i, j - i));
        i = j;
    }
    return words;
}

// Reads a whole word as decimal, or as hex after 0x, and accepts it only within min..max. Since
// value may already be written when the range check fails, callers use it only after true.
bool ParseInt(std::string_view s, long long min, long long max, long long& value) {
    int base = 10;
    // The size test leaves a bare "0x" in base 10, where reading stops at the "x" and the word is
    // refused.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // The end pointer must reach the end of the word, so "12a" fails although from_chars itself
    // reads 12 from it.
    return ec == std::errc() && p == s.data() + s.size() && value >= min && value <= max;
}

}  // namespace

int ParseBoxAnswer(std::string_view text) {
    static const std::pair<const char*, int> kNames[] = {{"ok", 1},    {"cancel", 2}, {"abort", 3}, {"retry", 4},
                                                         {"ignore", 5}, {"yes", 6},    {"no", 7}};
    // Lowercasing lets "Yes" match the table and also turns a "0X" prefix into "0x".
    const std::string lower = Lower(Trim(text));
    for (const auto& [name, id] : kNames) {
        if (lower == name) return id;
    }
    long long n = 0;
    // The first character must be a digit, which shuts out signs; an empty answer is tested as 'x'
    // so that it fails here too. "0x6" passes and gives 6.
    if (std::isdigit(static_cast<unsigned char>(lower.empty() ? 'x' : lower[0])) && ParseInt(lower, 1, 7, n)) {
        return static_cast<int>(n);
    }
    return 0;
}

ScriptParse ParseHeadlessScript(std::string_view text, const std::string& sourceName) {
    ScriptParse result;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // A last line without a newline ends at the end of the text; pos then becomes size + 1,
        // which ends the loop.
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so the numbers in messages match the
        // script as an editor shows it.
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;

        std::size_t end = 0;
        while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
        const std::string name = Lower(line.substr(0, end));
        // The text of "type" keeps its blanks: only the one blank after the command goes.
        std::string_view args = line.substr(end);
        if (!args.empty()) args.remove_prefix(1);
        const auto words = Words(args);

        // Only records the message; each branch must follow it with continue, or the half-filled
        // command would reach push_back below.
        auto fail = [&](const std::string& message) {
            result.errors.push_back(sourceName + ":" + std::to_string(lineNo) + ": " + message);
        };
        ScriptCommand cmd;
        cmd.line = lineNo;
        long long a = 0, b = 0;

        if (name == "wait") {
            if (words.size() != 1 || !ParseInt(words[0], 0, 0x7FFFFFFF, a)) {
                fail("wait needs a number of milliseconds");
                continue;
            }
            cmd.op = ScriptOp::Wait;
            cmd.ms = static_cast<std::uint32_t>(a);
        } else if (name == "move" || name == "down" || name == "up" || name == "click") {
            // The limits are those of a signed 16-bit number, so negative positions left of or
            // above the client area are accepted.
            if (words.size() != 2 || !ParseInt(words[0], -32768, 32767, a) || !ParseInt(words[1], -32768, 32767, b)) {
                fail(name + " needs two coordinates X Y");
                continue;
            }
            cmd.op = name == "move" ? ScriptOp::Move : name == "down" ? ScriptOp::Down : name == "up" ? ScriptOp::Up
                                                                                                     : ScriptOp::Click;
            cmd.x = static_cast<int>(a);
            cmd.y = static_cast<int>(b);
        } else if (name == "key" || name == "keydown" || name == "keyup") {
            if (words.size() != 1 || !ParseInt(words[0], 1, 254, a)) {
                fail(name + " needs a virtual-key code 1-254 (decimal or 0x hex)");
                continue;
            }
            cmd.op = name == "key" ? ScriptOp::Key : name == "keydown" ? ScriptOp::KeyDown : ScriptOp::KeyUp;
            cmd.vk = static_cast<unsigned>(a);
        } else if (name == "type") {
            if (args.empty()) {
                fail("type needs a text");
                continue;
            }
            auto bytes = Utf8ToCp1252(args);
            if (!bytes) {
                fail("type text is not UTF-8 of characters in code page 1252");
                continue;
            }
            cmd.op = ScriptOp::Type;
            cmd.text = std::move(*bytes);
        } else if (name == "answer") {
            // Zero stands for a missing, surplus or unknown answer alike, since valid button ids
            // start at 1.
            cmd.answer = words.size() == 1 ? ParseBoxAnswer(words[0]) : 0;
            if (!cmd.answer) {
                fail("answer needs a button: 1-7 or ok, cancel, abort, retry, ignore, yes, no");
                continue;
            }
            cmd.op = ScriptOp::Answer;
        } else if (name == "screenshot" || name == "audio") {
            // Taken from the raw arguments and not from words, so a file name may hold blanks or a
            // "#".
            const std::string_view file = Trim(args);
            if (file.empty()) {
                fail(name + " needs a file name");
                continue;
            }
            cmd.op = name == "audio" ? ScriptOp::Audio : ScriptOp::Screenshot;
            cmd.text = std::string(file);
        } else if (name == "close") {
            if (!words.empty()) {
                fail("close takes no arguments");
                continue;
            }
            // Built-in names are tested before registered ones, so a handler registered as "close"
            // or "wait" is not reached from here.
            cmd.op = ScriptOp::Close;
        } else if (const ScriptCommandHandler* ext = FindScriptCommand(name); ext && ext->parse) {
            std::string error;
            // A handler must both return true and fill in run; a command without a function to
            // call is refused as bad arguments.
            if (!ext->parse(Trim(args), error, cmd.run) || !cmd.run) {
                fail(error.empty() ? name + ": bad arguments" : error);
                continue;
            }
            cmd.op = ScriptOp::Extension;
            cmd.isAnswer = ext->isAnswer;
        } else {
            fail("unknown command '" + name + "'");
            continue;
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

}  // namespace win
