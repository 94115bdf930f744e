/*
 * Implements the window procedures of the five standard dialog controls: static text, buttons,
 * edit fields, list boxes and combo boxes. EnsureDialogControlClasses registers them and must run
 * before windows of these classes are created. Buttons and lists keep their data in a map keyed by
 * window handle, filled on first use and erased at WM_NCDESTROY, while captions and edit text stay
 * in the window's own text. User input changes that state, invalidates the window and reports to
 * the parent through WM_COMMAND. List and combo boxes share ListProc, and ListDirectory fills
 * either kind by sending it add messages.
 */
#include "platform/dialogs/DialogControls.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Files.h"
#include "platform/files/Wildcard.h"
#include "platform/gdi/Gdi.h"

namespace win {

namespace {

// An item holds text, or a caller's value in data when the control is owner-drawn without strings.
// LB_SETITEMDATA can attach data to either sort.
struct Item {
    std::string text;
    std::uintptr_t data = 0;
};

// One type serves both kinds of control: buttons use check and pressed, lists use the rest.
// current is -1 when nothing is selected, and otherwise must stay a valid index into items,
// because painting indexes with it. top is the first row drawn.
struct ControlState {
    std::vector<Item> items;
    int current = -1;
    int top = 0;
    bool redraw = true;
    UINT check = 0;
    bool pressed = false;
};

std::map<HWND, std::unique_ptr<ControlState>>& States() {
    static std::map<HWND, std::unique_ptr<ControlState>> states;
    return states;
}

// Creates the state on demand, so whichever message reaches the control first finds one. The
// reference stays valid while other windows add or remove entries, until this window's own entry
// is erased.
ControlState& State(HWND h) {
    auto& p = States()[h];
    if (!p) p = std::make_unique<ControlState>();
    return *p;
}

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

// Sends rather than posts, so the parent's handler runs to its end before this returns and may
// send messages back to the same control. A control without a parent reports nothing.
void Notify(HWND h, WORD code) {
    HWND parent = GetParent(h);
    if (parent) SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(h)), code), reinterpret_cast<LPARAM>(h));
}

// Painting, hit testing and LB_GETITEMRECT all depend on this one row height, and LB_SETITEMHEIGHT
// does not change it.
constexpr int kItemHeight = 16;

// Draws one row for each '\n'-separated line, without wrapping, until the rectangle's bottom is
// reached. align takes the SS_ bits, with 0 for left. A 40-pixel line centred in a 100-pixel box
// starts 30 pixels in.
void PaintText(HDC dc, const RECT& r, const std::string& text, DWORD align) {
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int y = r.top;
    std::size_t pos = 0;
    while (pos <= text.size() && y < r.bottom) {
        std::size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        SIZE sz{};
        GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &sz);
        int x = r.left;
        if (align & SS_CENTER) x = r.left + (r.right - r.left - sz.cx) / 2;
        else if (align & SS_RIGHT) x = r.right - sz.cx;
        TextOutA(dc, x, y, line.c_str(), static_cast<int>(line.size()));
        // A font that reports no height would leave y unchanged, so 13 pixels are used to keep the
        // rows apart.
        y += sz.cy > 0 ? sz.cy : 13;
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

// The text as a control shows it: "&" marks the next character as the control's mnemonic and is
// not shown; "&&" shows one "&".
std::string WithoutPrefixes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            // Steps past the mark and lets the next character be copied unexamined, which is how
            // "A && B" becomes "A & B" and "&Open" becomes "Open". A lone "&" at the end is
            // dropped.
            if (++i >= text.size()) break;
        }
        out += text[i];
    }
    return out;
}

std::string WindowText(HWND h) {
    int n = GetWindowTextLengthA(h);
    // GetWindowTextA also writes a NUL, hence the extra character, which the resize removes. A
    // negative length is treated as empty.
    std::string s(static_cast<std::size_t>(std::max(n, 0)) + 1, '\0');
    GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(std::max(n, 0)));
    return s;
}

LRESULT StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT r;
        GetClientRect(h, &r);
        const std::string text = WindowText(h);
        PaintText(dc, r, (Style(h) & SS_NOPREFIX) ? text : WithoutPrefixes(text), Style(h));
        EndPaint(h, &ps);
        return 0;
    }
    if (msg == WM_SETTEXT) {
        // The default handler stores the text first, so the repaint reads the new one. Erasing is
        // requested because the paint code above does not fill the background, and old letters
        // would show through.
        LRESULT res = DefWindowProcA(h, msg, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return res;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    ControlState& st = State(h);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            // The low four bits of the style hold the button type, which is a number and not a set
            // of flags, so it is compared whole.
            if ((Style(h) & 0xF) == BS_OWNERDRAW) {
                DRAWITEMSTRUCT di;
                di.CtlType = ODT_BUTTON;
                di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
                di.itemAction = ODA_DRAWENTIRE;
                di.itemState = (st.pressed ? ODS_SELECTED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
                di.hwndItem = h;
                di.hDC = dc;
                di.rcItem = r;
                // The parent draws into the DC of this paint cycle, so it has to finish before
                // EndPaint; the synchronous send ensures that.
                SendMessageA(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
            } else {
                FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
                FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                if ((Style(h) & 0xF) == BS_DEFPUSHBUTTON) {
                    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
                    FrameRect(dc, &in, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                }
                // Centres one 13-pixel line vertically: in a button 25 pixels high the text starts
                // 6 pixels down.
                RECT t{r.left, r.top + (r.bottom - r.top - 13) / 2, r.right, r.bottom};
                PaintText(dc, t, WithoutPrefixes(WindowText(h)), SS_CENTER);
                if (GetFocus() == h) {
                    RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
                    DrawFocusRect(dc, &f);
                }
            }
            EndPaint(h, &ps);
            return 0;
        }
        case WM_LBUTTONDOWN:
            st.pressed = true;
            // With the mouse captured, the release reaches this button even when the pointer has
            // left it, so pressed is reset.
            SetCapture(h);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_LBUTTONUP: {
            bool was = st.pressed;
            st.pressed = false;
            ReleaseCapture();
            InvalidateRect(h, nullptr, FALSE);
            RECT r;
            GetClientRect(h, &r);
            int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
            // A click counts when the press began on this button and the release is inside it.
            // Dragging off before letting go cancels it. The notice is sent last, after the
            // button's own state is settled.
            if (was && x >= r.left && x < r.right && y >= r.top && y < r.bottom) Notify(h, BN_CLICKED);
            return 0;
        }
        case WM_KEYDOWN:
            if (wp == VK_SPACE) Notify(h, BN_CLICKED);
            return 0;
        case BM_CLICK:
            Notify(h, BN_CLICKED);
            return 0;
        case BM_GETCHECK:
            return st.check;
        case BM_SETCHECK:
            st.check = static_cast<UINT>(wp);
            InvalidateRect(h, nullptr, FALSE);
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_SETTEXT: {
            // The default handling comes first so that the repaint sees the new text. Focus
            // changes repaint too, because the focus rectangle and ODS_FOCUS depend on them.
            LRESULT res = DefWindowProcA(h, msg, wp, lp);
            InvalidateRect(h, nullptr, FALSE);
            return res;
        }
        case WM_NCDESTROY:
            // st refers to freed memory after this line, so nothing below may use it. Without the
            // erase, a later window given the same handle would inherit the old state.
            States().erase(h);
            break;
        default:
            break;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// A one-field editor without a caret position: typing appends to the end of the text and backspace
// removes the last character. The text is read from the window and written back on each key.
LRESULT EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            RECT r;
            GetClientRect(h, &r);
            FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            RECT t{r.left + 3, r.top + 2, r.right - 3, r.bottom};
            PaintText(dc, t, WindowText(h), 0);
            EndPaint(h, &ps);
            return 0;
        }
        case WM_CHAR: {
            std::string text = WindowText(h);
            if (wp == VK_BACK) {
                // Backspace on an empty field changes nothing, so no EN_CHANGE is sent; the same
                // holds for a character beyond the 1024 limit.
                if (text.empty()) return 0;
                text.pop_back();
            } else if (wp >= 0x20 && wp <= 0xFF) {
                if (text.size() >= 1024) return 0;
                text += static_cast<char>(wp);
            } else {
                // Control characters such as Tab, Enter and Escape are swallowed here and do not
                // enter the text.
                return 0;
            }
            SetWindowTextA(h, text.c_str());
            InvalidateRect(h, nullptr, TRUE);
            // Sent after the new text is stored, so a parent that reads the field in its handler
            // gets the current value. Text set through WM_SETTEXT alone sends no such notice.
            Notify(h, EN_CHANGE);
            return 0;
        }
        case WM_SETTEXT: {
            LRESULT res = DefWindowProcA(h, msg, wp, lp);
            InvalidateRect(h, nullptr, TRUE);
            return res;
        }
        default:
            return DefWindowProcA(h, msg, wp, lp);
    }
}

// ---- list boxes and combo boxes ----

bool Sorted(HWND h, bool combo) { return (Style(h) & (combo ? CBS_SORT : LBS_SORT)) != 0; }
// The list box style bit also serves for combo boxes, because CBS_OWNERDRAWFIXED has the same
// value in Win32.
bool OwnerDraw(HWND h) { return (Style(h) & LBS_OWNERDRAWFIXED) != 0; }

// The caller's buffer has no size given, so it must hold the length from LB_GETTEXTLEN plus one
// for the NUL. The returned length leaves the NUL out. An index of -1 arrives as a huge unsigned
// number and fails the range test.
LRESULT CopyItemText(const ControlState& st, WPARAM index, LPARAM out) {
    if (index >= st.items.size()) return LB_ERR;
    const std::string& t = st.items[index].text;
    if (out) std::memcpy(reinterpret_cast<char*>(out), t.c_str(), t.size() + 1);
    return static_cast<LRESULT>(t.size());
}

// Prefix (or whole, with `exact`) match without regard to case, from the item after `start`.
LRESULT FindItem(const ControlState& st, WPARAM start, LPARAM textParam, bool exact) {
    if (!textParam) return LB_ERR;
    std::string want = reinterpret_cast<const char*>(textParam);
    std::size_t n = st.items.size();
    if (n == 0) return LB_ERR;
    // The search wraps and looks at the start item last: with three items and start 1 the order is
    // 2, 0, 1. A start of -1 or past the end begins at item 0.
    std::size_t first = (static_cast<LRESULT>(start) < 0 || start >= n) ? 0 : start + 1;
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = (first + k) % n;
        const std::string& t = st.items[i].text;
        if (exact ? DosNameEquals(t, want) : (t.size() >= want.size() && DosNameEquals(t.substr(0, want.size()), want)))
            return static_cast<LRESULT>(i);
    }
    return LB_ERR;
}

// at is the wanted position, or -1 to let the control choose: sorted place or end. Returns the
// index used, or a negative error code with the list unchanged.
LRESULT AddItem(HWND h, ControlState& st, LPARAM lp, bool combo, long at) {
    Item item;
    // An owner-drawn control without the HASSTRINGS style passes a plain value in lp. Reading that
    // as a string pointer would be invalid, so it is stored as data.
    bool strings = !OwnerDraw(h) || (Style(h) & (combo ? CBS_HASSTRINGS : LBS_HASSTRINGS));
    if (strings) item.text = lp ? reinterpret_cast<const char*>(lp) : "";
    else item.data = static_cast<std::uintptr_t>(lp);
    if (st.items.size() >= 32767) return -2;  // LB_ERRSPACE
    std::size_t pos;
    if (at >= 0) {
        if (static_cast<std::size_t>(at) > st.items.size()) return LB_ERR;
        pos = static_cast<std::size_t>(at);
    } else if (strings && Sorted(h, combo)) {
        // Stops at the first item that sorts after the new one, ignoring case: "b" goes between
        // "a" and "C" at index 1, and an equal text goes after those already there.
        pos = 0;
        while (pos < st.items.size() && strcasecmp(st.items[pos].text.c_str(), item.text.c_str()) <= 0) ++pos;
    } else {
        pos = st.items.size();
    }
    st.items.insert(st.items.begin() + static_cast<std::ptrdiff_t>(pos), std::move(item));
    // Keeps the selection on the same item: with item 2 selected, an insert at 2 or before moves
    // it to 3. A current of -1 stays, since pos is at least 0.
    if (st.current >= static_cast<int>(pos)) ++st.current;
    if (st.redraw) InvalidateRect(h, nullptr, TRUE);
    return static_cast<LRESULT>(pos);
}

void PaintList(HWND h, ControlState& st, bool combo) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // index may be -1, for a combo box with no selection. An owner-drawn one still asks the parent
    // to draw, with itemData 0, while a plain one leaves the field blank.
    auto drawItem = [&](int index, RECT ir) {
        bool selected = index == st.current;
        if (OwnerDraw(h)) {
            DRAWITEMSTRUCT di;
            di.CtlType = combo ? ODT_COMBOBOX : ODT_LISTBOX;
            di.CtlID = static_cast<UINT>(GetDlgCtrlID(h));
            di.itemID = static_cast<UINT>(index);
            di.itemAction = ODA_DRAWENTIRE;
            di.itemState = (selected ? ODS_SELECTED : 0) | (selected && GetFocus() == h ? ODS_FOCUS : 0);
            di.hwndItem = h;
            di.hDC = dc;
            di.rcItem = ir;
            di.itemData = index >= 0 ? st.items[static_cast<std::size_t>(index)].data : 0;
            SendMessageA(GetParent(h), WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
            return;
        }
        if (index < 0) return;
        if (selected) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
        RECT t{ir.left + 2, ir.top + 1, ir.right, ir.bottom};
        PaintText(dc, t, st.items[static_cast<std::size_t>(index)].text, 0);
    };
    if (combo) {
        // A combo box shows just its current item, over the whole client area inside the frame.
        drawItem(st.current, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1});
    } else {
        int y = r.top + 1;
        // Rows start at top and go on while their upper edge is inside the window, so the last may
        // be cut off.
        for (int i = st.top; i < static_cast<int>(st.items.size()) && y < r.bottom; ++i, y += kItemHeight)
            drawItem(i, RECT{r.left + 1, y, r.right - 1, y + kItemHeight});
    }
    EndPaint(h, &ps);
}

// Works in two passes: list messages are handled through m, then window messages through msg.
// Whatever neither switch returns from goes to DefWindowProcA.
LRESULT ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp, bool combo) {
    ControlState& st = State(h);
    auto count = [&] { return static_cast<LRESULT>(st.items.size()); };
    // Ignores an index out of range, so current stays valid. Notices go out last because the
    // parent may refill or empty this list inside its handler, as the file chooser does when a
    // folder is clicked.
    auto select = [&](LRESULT index, bool notify) {
        if (index < 0 || index >= count()) return;
        st.current = static_cast<int>(index);
        if (st.redraw) InvalidateRect(h, nullptr, TRUE);
        if (notify) {
            if (combo) {
                Notify(h, CBN_SELCHANGE);
                Notify(h, CBN_SELENDOK);
            } else if (Style(h) & LBS_NOTIFY) {
                Notify(h, LBN_SELCHANGE);
            }
        }
    };
    // The combo messages map onto the list ones.
    UINT m = msg;
    // Just m is translated; msg keeps the original number for the second switch and the default
    // handler.
    if (combo) {
        switch (msg) {
            case CB_ADDSTRING: m = LB_ADDSTRING; break;
            case CB_INSERTSTRING: m = LB_INSERTSTRING; break;
            case CB_DELETESTRING: m = LB_DELETESTRING; break;
            case CB_RESETCONTENT: m = LB_RESETCONTENT; break;
            case CB_GETCOUNT: m = LB_GETCOUNT; break;
            case CB_GETCURSEL: m = LB_GETCURSEL; break;
            case CB_SETCURSEL: m = LB_SETCURSEL; break;
            case CB_GETLBTEXT: m = LB_GETTEXT; break;
            case CB_GETLBTEXTLEN: m = LB_GETTEXTLEN; break;
            case CB_FINDSTRING: m = LB_FINDSTRING; break;
            case CB_FINDSTRINGEXACT: m = LB_FINDSTRINGEXACT; break;
            case CB_SELECTSTRING: m = LB_SELECTSTRING; break;
            case CB_GETITEMDATA: m = LB_GETITEMDATA; break;
            case CB_SETITEMDATA: m = LB_SETITEMDATA; break;
            case CB_DIR: m = LB_DIR; break;
            default: break;
        }
    }
    switch (m) {
        case LB_ADDSTRING: return AddItem(h, st, lp, combo, -1);
        // A negative index appends at the end. Because a position is always passed, an insert
        // bypasses sorting.
        case LB_INSERTSTRING: return AddItem(h, st, lp, combo, static_cast<long>(static_cast<LRESULT>(wp) < 0 ? count() : static_cast<LRESULT>(wp)));
        case LB_DELETESTRING:
            if (wp >= st.items.size()) return LB_ERR;
            st.items.erase(st.items.begin() + static_cast<std::ptrdiff_t>(wp));
            // Deleting the selected item clears the selection; deleting one before it shifts the
            // index, so with 3 selected, removing item 1 leaves current at 2.
            if (st.current == static_cast<int>(wp)) st.current = -1;
            else if (st.current > static_cast<int>(wp)) --st.current;
            if (st.redraw) InvalidateRect(h, nullptr, TRUE);
            return count();
        case LB_RESETCONTENT:
            st.items.clear();
            st.current = -1;
            st.top = 0;
            if (st.redraw) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case LB_GETCOUNT: return count();
        case LB_GETCURSEL: return st.current;
        case LB_SETCURSEL:
            // Any index out of range clears the selection; -1 is the regular way to ask for that
            // and returns 0, while others return LB_ERR.
            if (static_cast<LRESULT>(wp) < 0 || static_cast<LRESULT>(wp) >= count()) {
                st.current = -1;
                if (st.redraw) InvalidateRect(h, nullptr, TRUE);
                return static_cast<LRESULT>(wp) == static_cast<LRESULT>(-1) ? 0 : LB_ERR;
            }
            // A selection made by message passes false, so the parent gets no notice for its own
            // change and cannot be drawn into a loop by it.
            select(static_cast<LRESULT>(wp), false);
            return st.current;
        case LB_GETSEL: return static_cast<LRESULT>(wp) == st.current ? 1 : 0;
        case LB_GETTEXT: return CopyItemText(st, wp, lp);
        case LB_GETTEXTLEN: return wp < st.items.size() ? static_cast<LRESULT>(st.items[wp].text.size()) : LB_ERR;
        case LB_FINDSTRING: return FindItem(st, wp, lp, false);
        case LB_FINDSTRINGEXACT: return FindItem(st, wp, lp, true);
        case LB_SELECTSTRING: {
            LRESULT i = FindItem(st, wp, lp, false);
            if (i >= 0) select(i, false);
            return i;
        }
        case LB_GETITEMDATA: return wp < st.items.size() ? static_cast<LRESULT>(st.items[wp].data) : LB_ERR;
        case LB_SETITEMDATA:
            if (wp >= st.items.size()) return LB_ERR;
            st.items[wp].data = static_cast<std::uintptr_t>(lp);
            return 0;
        case LB_GETTOPINDEX: return st.top;
        case LB_SETTOPINDEX:
            // Index 0 is accepted even for an empty list, where no item index would be valid.
            if (wp >= st.items.size() && wp != 0) return LB_ERR;
            st.top = static_cast<int>(wp);
            if (st.redraw) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case LB_GETITEMHEIGHT: return kItemHeight;
        case LB_SETITEMHEIGHT: return 0;
        case LB_GETITEMRECT: {
            if (wp >= st.items.size() || !lp) return LB_ERR;
            RECT r;
            GetClientRect(h, &r);
            // The 1 is the frame. With top 3, item 5 begins at 1 + 2 * 16 = 33, and an item above
            // top gets a negative y.
            int y = 1 + (static_cast<int>(wp) - st.top) * kItemHeight;
            *reinterpret_cast<RECT*>(lp) = RECT{1, y, r.right - 1, y + kItemHeight};
            return 0;
        }
        case LB_DIR:
            // ListDirectory sends its add messages to this same window, so this procedure is
            // re-entered for each entry. Existing items are kept.
            return lp ? ListDirectory(h, static_cast<UINT>(wp), reinterpret_cast<const char*>(lp), combo) : LB_ERR;
        default:
            break;
    }
    switch (msg) {
        case WM_SETREDRAW:
            // Switching redraw off lets a caller add many items without an invalidation for each;
            // switching it on repaints once.
            st.redraw = wp != 0;
            if (st.redraw) InvalidateRect(h, nullptr, TRUE);
            return 0;
        case WM_PAINT:
            PaintList(h, st, combo);
            return 0;
        case WM_LBUTTONDOWN:
            SetFocus(h);
            if (combo) {
                // A click steps to the next item and wraps: of three items, current 2 goes to 0,
                // and -1 also goes to 0. The empty test prevents a division by zero.
                if (!st.items.empty()) select((st.current + 1) % count(), true);
            } else {
                // Takes off the frame pixel and divides by the row height: with top 2, y 40 gives
                // 2 + 39 / 16 = 4. A click below the last item selects nothing.
                int index = st.top + (GET_Y_LPARAM(lp) - 1) / kItemHeight;
                if (index < count()) select(index, true);
            }
            return 0;
        case WM_LBUTTONDBLCLK:
            // Does not select by itself; the first click of the pair has already set the current
            // item.
            if (!combo && (Style(h) & LBS_NOTIFY)) Notify(h, LBN_DBLCLK);
            return 0;
        case WM_KEYDOWN:
            // With nothing selected, current is -1 and Down picks item 0. Both keys stop at the
            // ends of the list.
            if (wp == VK_DOWN && st.current + 1 < count()) select(st.current + 1, true);
            else if (wp == VK_UP && st.current > 0) select(st.current - 1, true);
            return 0;
        case WM_NCDESTROY:
            // As with buttons, st must not be touched after this, and the default handler gets
            // just the message arguments.
            States().erase(h);
            break;
        default:
            break;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

LRESULT ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(h, msg, wp, lp, false); }
LRESULT ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return ListProc(h, msg, wp, lp, true); }

}  // namespace

void EnsureDialogControlClasses() {
    struct C {
        const char* name;
        WNDPROC proc;
    };
    const C classes[] = {{"Static", StaticProc}, {"Button", ButtonProc}, {"Edit", EditProc},
                         {"ListBox", ListBoxProc}, {"ComboBox", ComboBoxProc}};
    for (const C& c : classes) {
        WNDCLASSA existing;
        // A class already registered under the name is kept, so repeated calls change nothing and
        // a program's own version stays in force.
        if (GetClassInfoA(nullptr, c.name, &existing)) continue;
        WNDCLASSA wc;
        // CS_DBLCLKS is required for windows to receive WM_LBUTTONDBLCLK, on which LBN_DBLCLK
        // depends.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = c.proc;
        wc.lpszClassName = c.name;
        RegisterClassA(&wc);
    }
}

// Adds entries through messages, so sorting and redraw follow the control's own settings. combo
// must match the kind of window, as it picks the add message. Returns the index given to the last
// entry added, or LB_ERR if there was none.
LRESULT ListDirectory(HWND list, UINT attributes, const std::string& pattern, bool combo) {
    UINT add = combo ? CB_ADDSTRING : LB_ADDSTRING;
    LRESULT last = LB_ERR;
    auto put = [&](const std::string& text) {
        LRESULT r = SendMessageA(list, add, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (r >= 0) last = r;
    };
    bool exclusive = (attributes & DDL_EXCLUSIVE) != 0;
    // The file search is skipped when DDL_EXCLUSIVE comes without DDL_DIRECTORY, as in a request
    // for drives alone, where the pattern is not used.
    if ((attributes & DDL_DIRECTORY) || !exclusive) {
        _finddata_t fd;
        std::intptr_t h = _findfirst(pattern.c_str(), &fd);
        if (h != -1) {
            do {
                bool dir = (fd.attrib & _A_SUBDIR) != 0;
                // Folders need DDL_DIRECTORY; files appear unless DDL_EXCLUSIVE is set or they are
                // hidden. DDL_DIRECTORY with DDL_EXCLUSIVE therefore lists folders alone. The
                // brackets let a reader of the list tell a folder from a file.
                if (dir && (attributes & DDL_DIRECTORY)) put(std::string("[") + fd.name + "]");
                else if (!dir && !exclusive && !(fd.attrib & _A_HIDDEN)) put(fd.name);
            } while (_findnext(h, &fd) == 0);
            _findclose(h);
        }
    }
    if (attributes & DDL_DRIVES) {
        // Bit 0 stands for drive A, so a mask of 0x0C adds "[-c-]" and "[-d-]".
        DWORD mask = GetLogicalDrives();
        for (int i = 0; i < 26; ++i)
            if (mask & (1u << i)) put(std::string("[-") + static_cast<char>('a' + i) + "-]");
    }
    return last;
}

}  // namespace win
