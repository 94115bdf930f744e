/*
 * Turns cursor resources written as text into pictures, keeps them by handle and tells the host
 * which one to show. LoadCursorA parses a resource once and returns the same handle for later
 * requests. SetCursor and ShowCursor change the current handle and the show count, and
 * RefreshHostCursor passes the result on, so any change to either must be followed by that call.
 * The cursor is visible only with a current handle and a count of at least 0.
 */
#include "platform/gdi/Cursor.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "platform/core/Host.h"
#include "platform/core/Input.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/DisplayState.h"
#include "platform/resources/Module.h"
#include "platform/resources/Resources.h"

namespace win {

struct HCURSOR__ {
    CursorPicture picture;
    bool shared = false;  // loaded from a resource: lives as long as the program
};

namespace {

constexpr int kMaxCursorSide = 64;

struct CursorState {
    // This map owns the cursors. loaded only points into it, so a cursor listed there must not be
    // erased; the shared flag makes DestroyCursor respect that.
    std::unordered_map<const HCURSOR__*, std::unique_ptr<HCURSOR__>> cursors;
    std::map<std::pair<const void*, std::string>, HCURSOR__*> loaded;
    HCURSOR current = nullptr;
    int showCount = 0;
};

CursorState& State() {
    static auto* state = new CursorState();
    return *state;
}

// The handle is used only as a key and is not dereferenced, so a stale or foreign one yields null.
HCURSOR__* Find(HCURSOR h) {
    auto& c = State().cursors;
    auto it = c.find(h);
    return it == c.end() ? nullptr : it->second.get();
}

// Gives integer ids and string names one key type: id 5 becomes "#5", and "Arrow" and "ARROW"
// share a key because ASCII letters are raised to capitals.
std::string NameKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        std::string key = "#";
        key += std::to_string(reinterpret_cast<std::uintptr_t>(name));
        return key;
    }
    std::string s(name);
    for (char& ch : s) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
    return s;
}

}  // namespace

// Reads a "size" line, a "hotspot" line and one line of '.', '#' or 'o' for each pixel row. Size
// must precede the rows, because the width decides what counts as a row. On failure out is left
// unchanged and error, if given, receives the reason.
bool ParseCursorText(const char* text, std::size_t size, CursorPicture* out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!text || !out) return fail("no text");
    std::istringstream in(std::string(text, size));
    std::string line;
    int width = 0, height = 0, hotX = -1, hotY = -1, lineNo = 0;
    std::vector<std::string> rows;
    while (std::getline(in, line)) {
        ++lineNo;
        // getline leaves the carriage return of text with CRLF line ends, which would make each
        // row one character too wide.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Pixel rows may start with '#' too: a line of exactly the width in pixel characters is a row.
        bool pixelRow = width > 0 && static_cast<int>(line.size()) == width && line.find_first_not_of(".#o") == std::string::npos;
        if (pixelRow) {
            rows.push_back(line);
            continue;
        }
        // Lines that reach this point and start with '#' are comments, including such lines before
        // the size is known.
        if (line[0] == '#') continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            if (!(words >> width >> height) || width < 1 || height < 1 || width > kMaxCursorSide || height > kMaxCursorSide)
                return fail("line " + std::to_string(lineNo) + ": bad size");
        } else if (word == "hotspot") {
            if (!(words >> hotX >> hotY)) return fail("line " + std::to_string(lineNo) + ": bad hotspot");
        } else {
            if (width == 0) return fail("line " + std::to_string(lineNo) + ": rows before size");
            if (static_cast<int>(line.size()) != width)
                return fail("line " + std::to_string(lineNo) + ": row is not " + std::to_string(width) + " wide");
            if (line.find_first_not_of(".#o") != std::string::npos)
                return fail("line " + std::to_string(lineNo) + ": unknown pixel character");
            rows.push_back(line);
        }
    }
    if (width == 0) return fail("no size");
    if (static_cast<int>(rows.size()) != height) return fail("expected " + std::to_string(height) + " rows");
    // Both values start at -1, so a missing hotspot line fails here too.
    if (hotX < 0 || hotY < 0 || hotX >= width || hotY >= height) return fail("hotspot outside the cursor");
    CursorPicture p;
    p.width = width;
    p.height = height;
    p.hotX = hotX;
    p.hotY = hotY;
    p.pixels.reserve(static_cast<std::size_t>(width * height));
    // '#' becomes opaque black, 'o' opaque white and '.' fully transparent, with alpha in the top
    // byte.
    for (const std::string& row : rows)
        for (char ch : row) p.pixels.push_back(ch == '#' ? 0xFF000000u : ch == 'o' ? 0xFFFFFFFFu : 0u);
    *out = std::move(p);
    return true;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name) return nullptr;
    HMODULE module = instance ? instance : GetModuleHandleA(nullptr);
    CursorState& s = State();
    auto key = std::make_pair(static_cast<const void*>(module), NameKey(name));
    auto known = s.loaded.find(key);
    // Only successes are remembered; a name that failed is looked up again on the next call.
    if (known != s.loaded.end()) return known->second;
    HRSRC res = FindResourceA(module, name, RT_CURSOR);
    if (!res) return nullptr;
    HGLOBAL data = LoadResource(module, res);
    const void* bytes = data ? LockResource(data) : nullptr;
    DWORD size = SizeofResource(module, res);
    if (!bytes) return nullptr;
    auto cursor = std::make_unique<HCURSOR__>();
    std::string error;
    bool ok = ParseCursorText(static_cast<const char*>(bytes), size, &cursor->picture, &error);
    // The parser has copied what it needs into the picture, so the resource can be released
    // whether or not parsing succeeded.
    FreeResource(data);
    if (!ok) return nullptr;
    cursor->shared = true;
    HCURSOR h = cursor.get();
    s.cursors[h] = std::move(cursor);
    s.loaded[key] = h;
    return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
    HCURSOR__* c = Find(cursor);
    if (!c) return FALSE;
    // Shared cursors report success but stay, since later loads return the same handle.
    if (c->shared) return TRUE;
    CursorState& s = State();
    if (s.current == cursor) s.current = nullptr;
    s.cursors.erase(cursor);
    gdi::RefreshHostCursor();
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    CursorState& s = State();
    // An unknown handle changes nothing and returns the current cursor, whereas null is accepted
    // and leaves no cursor to show.
    if (cursor && !Find(cursor)) return s.current;
    HCURSOR previous = s.current;
    s.current = cursor;
    if (previous != cursor) gdi::RefreshHostCursor();
    return previous;
}

HCURSOR GetCursor() { return State().current; }

int ShowCursor(BOOL show) {
    CursorState& s = State();
    bool before = IsCursorShowing();
    // Calls nest: after two hides the count is -2 and two shows are needed. The host is told only
    // when visibility flips.
    s.showCount += show ? 1 : -1;
    if (before != IsCursorShowing()) gdi::RefreshHostCursor();
    return s.showCount;
}

bool IsCursorShowing() {
    CursorState& s = State();
    return s.current && s.showCount >= 0;
}

BOOL GetCursorPos(LPPOINT point) {
    if (!point) return FALSE;
    *point = GetMouseScreenPos();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // The inner max keeps the upper bound from falling below 0 when the screen has no size, as
    // std::clamp requires ordered bounds.
    x = std::clamp(x, 0, std::max(0, ScreenWidth() - 1));
    y = std::clamp(y, 0, std::max(0, ScreenHeight() - 1));
    InputMouseMove(x, y);
    return TRUE;
}

bool GetCursorPicture(HCURSOR cursor, CursorPicture* out) {
    HCURSOR__* c = Find(cursor);
    if (!c || !out) return false;
    *out = c->picture;
    return true;
}

namespace gdi {

void RefreshHostCursor() {
    if (!HasHost()) return;
    HCURSOR__* c = Find(State().current);
    if (!c || !IsCursorShowing()) {
        GetHost().SetCursorImage(nullptr);
        return;
    }
    CursorImage image;
    image.width = c->picture.width;
    image.height = c->picture.height;
    image.hotX = c->picture.hotX;
    image.hotY = c->picture.hotY;
    // The host is given a pointer into the stored picture, not a copy made here.
    image.pixels = c->picture.pixels.data();
    GetHost().SetCursorImage(&image);
}

// Loaded cursors are kept, so handles obtained earlier still work after a reset.
void ResetCursor() {
    CursorState& s = State();
    s.current = nullptr;
    s.showCount = 0;
    RefreshHostCursor();
}

}  // namespace gdi

}  // namespace win
