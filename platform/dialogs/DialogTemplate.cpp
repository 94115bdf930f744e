/*
 * Reads a dialog description line by line into a DialogTemplate. Each line is first split into
 * words that remember whether they were quoted, and the first word then selects the header or an
 * item kind. The header has to come before the items and may appear once. Reading stops at the
 * first error, so a caller gets either a complete template or nothing.
 */
#include "platform/dialogs/DialogTemplate.h"

#include <cstdlib>

#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"

namespace win {

namespace {

// The two vectors run in parallel: quoted[i] tells whether words[i] was written in quotes. That
// separates a caption or text from a flag with the same spelling.
struct Tokens {
    std::vector<std::string> words;
    std::vector<bool> quoted;
};

// Splits at blanks and carriage returns, so lines ending in CR LF read the same as plain ones. For
// example, static 100 5 5 80 10 "A\nB" center gives eight words, of which only words[6] is quoted
// and holds a real line break.
bool Tokenize(std::string_view line, Tokens& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string w;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    // A backslash before a character other than n or t yields that character,
                    // which covers \" and \\.
                    w += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    w += d;
                }
            }
            if (!closed) {
                error = "unterminated text";
                return false;
            }
            out.words.push_back(w);
            out.quoted.push_back(true);
            continue;
        }
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') w += line[i++];
        out.words.push_back(w);
        out.quoted.push_back(false);
    }
    return true;
}

// Six characters are enough for the accepted range of -4096 to 65535, and the length check keeps
// strtol far from overflow. 65536 and "12a" both fail and leave v unchanged.
bool ToInt(const std::string& s, int& v) {
    if (s.empty() || s.size() > 6) return false;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    // Control ids run to 65535 (the about box's text is 6001); coordinates stay far below.
    if (*end != '\0' || n < -4096 || n > 65535) return false;
    v = static_cast<int>(n);
    return true;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error) {
    DialogTemplate t;
    bool haveHeader = false;
    int lineNo = 0;
    // Captures lineNo by reference, so the message names the line being read at the time of the
    // failure, counted from 1.
    auto fail = [&](const std::string& msg) -> std::optional<DialogTemplate> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + msg;
        return std::nullopt;
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // One past the size ends the loop after the last line. A text ending in a line break
        // therefore yields one more, empty line, which is skipped.
        pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        Tokens tk;
        std::string err;
        if (!Tokenize(line, tk, err)) return fail(err);
        // The quoted test comes first because a quoted word can be empty, while an unquoted one
        // has at least one character to look at.
        if (tk.words.empty() || (!tk.quoted[0] && tk.words[0][0] == '#')) continue;
        const std::string& kind = tk.words[0];
        if (kind == "dialog") {
            if (haveHeader) return fail("a second dialog line");
            if (tk.words.size() < 6 || !tk.quoted[1]) return fail("dialog \"CAPTION\" X Y W H expected");
            t.caption = tk.words[1];
            if (!ToInt(tk.words[2], t.x) || !ToInt(tk.words[3], t.y) || !ToInt(tk.words[4], t.cx) || !ToInt(tk.words[5], t.cy) ||
                t.cx <= 0 || t.cy <= 0)
                return fail("bad dialog rectangle");
            for (std::size_t i = 6; i < tk.words.size(); ++i) {
                if (tk.words[i] == "centre" || tk.words[i] == "center") t.centre = true;
                else return fail("unknown dialog flag " + tk.words[i]);
            }
            haveHeader = true;
            continue;
        }
        if (!haveHeader) return fail("the dialog line must come first");
        DialogItem item;
        // The kind supplies the base style, and the flags read below only add bits to it.
        if (kind == "static") item.kind = DialogItem::Kind::Static;
        else if (kind == "button") item.kind = DialogItem::Kind::Button, item.style |= WS_TABSTOP;
        else if (kind == "edit") item.kind = DialogItem::Kind::Edit, item.style |= WS_TABSTOP | WS_BORDER;
        else if (kind == "listbox") item.kind = DialogItem::Kind::ListBox, item.style |= WS_TABSTOP | WS_BORDER;
        else if (kind == "combobox") item.kind = DialogItem::Kind::ComboBox, item.style |= WS_TABSTOP | CBS_DROPDOWNLIST;
        else return fail("unknown item " + kind);
        if (tk.words.size() < 6) return fail("ID X Y W H expected");
        // Unlike the dialog itself, an item may have a width or height of zero; only negative
        // sizes are refused.
        if (!ToInt(tk.words[1], item.id) || !ToInt(tk.words[2], item.x) || !ToInt(tk.words[3], item.y) ||
            !ToInt(tk.words[4], item.cx) || !ToInt(tk.words[5], item.cy) || item.cx < 0 || item.cy < 0)
            return fail("bad item numbers");
        std::size_t i = 6;
        // The text is optional and recognised by its quotes alone, so a first flag in this place
        // is left for the loop below.
        if (i < tk.words.size() && tk.quoted[i]) item.text = tk.words[i++];
        for (; i < tk.words.size(); ++i) {
            const std::string& f = tk.words[i];
            if (tk.quoted[i]) return fail("a second text");
            if (f == "default") item.style |= BS_DEFPUSHBUTTON;
            else if (f == "ownerdraw")
                item.style |= item.kind == DialogItem::Kind::Button ? BS_OWNERDRAW : LBS_OWNERDRAWFIXED;
            else if (f == "hasstrings") item.style |= item.kind == DialogItem::Kind::ComboBox ? CBS_HASSTRINGS : LBS_HASSTRINGS;
            else if (f == "sort") item.style |= item.kind == DialogItem::Kind::ComboBox ? CBS_SORT : LBS_SORT;
            else if (f == "notify") item.style |= LBS_NOTIFY;
            else if (f == "center") item.style |= SS_CENTER;
            else if (f == "right") item.style |= SS_RIGHT;
            else if (f == "hidden") item.visible = false;
            else if (f == "disabled") item.style |= WS_DISABLED;
            else if (f == "multiline") item.style |= ES_MULTILINE;
            else return fail("unknown flag " + f);
        }
        // The order of the lines is kept, and the dialog later creates its controls in that order.
        t.items.push_back(item);
    }
    if (!haveHeader) return fail("no dialog line");
    return t;
}

}  // namespace win
