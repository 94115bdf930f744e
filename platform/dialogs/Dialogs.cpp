/*
 * Builds dialogs from text descriptions, runs them and records what they showed and returned.
 * MakeDialog creates the window and its controls, calls the dialog procedure with WM_INITDIALOG
 * and stores a record. A modal call then runs a message loop on the "sdl" host, or plays a
 * scripted answer on other hosts, until EndDialog marks the instance as ended. A modeless dialog
 * returns at once and receives its answer through a posted message. The per-window state lives in
 * a map keyed by handle from creation until WM_NCDESTROY, so code that has run a dialog procedure
 * looks it up again.
 */
#include "platform/dialogs/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <strings.h>

#include "platform/core/Host.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/DialogControls.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"

namespace win {

namespace {

constexpr const char* kDialogClass = "#32770";
// Posted to a modeless dialog to play its scripted answer.
constexpr UINT kPlayAnswerMessage = 0xC0DA;

// State of one open dialog, owned by the map in Dialogs(). The field record is an index into
// Records() rather than a pointer because that vector moves its elements as it grows.
struct DialogInstance {
    std::string name;
    DLGPROC proc = nullptr;
    bool modal = true;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
    std::size_t record = 0;
    std::optional<DialogAnswer> pending;  // a modeless dialog's scripted answer
};

std::map<HWND, std::unique_ptr<DialogInstance>>& Dialogs() {
    static std::map<HWND, std::unique_ptr<DialogInstance>> d;
    return d;
}

std::vector<DialogRecord>& Records() {
    static std::vector<DialogRecord> r;
    return r;
}

// Gives null for a window that is no dialog of this layer and for one already destroyed. The
// pointer lasts only until WM_NCDESTROY erases the entry.
DialogInstance* Find(HWND h) {
    auto it = Dialogs().find(h);
    return it == Dialogs().end() ? nullptr : it->second.get();
}

std::string ClassOf(HWND h) {
    char buf[32] = {};
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

std::string TextOf(HWND h);
void Apply(HWND dlg, const DialogAction& a);
bool Ended(HWND dlg);

// Lists the direct children in window order, each with its id and current text. Controls that
// share an id all appear.
std::vector<std::pair<int, std::string>> ControlTexts(HWND dlg) {
    std::vector<std::pair<int, std::string>> texts;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) texts.emplace_back(GetDlgCtrlID(c), TextOf(c));
    return texts;
}

LRESULT DialogWndProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DialogInstance* d = Find(h);
    if (msg == kPlayAnswerMessage) {
        if (d && d->pending) {
            // The answer is moved to a local first because an action may destroy the dialog, and
            // with it the instance that held the answer.
            const DialogAnswer answer = std::move(*d->pending);
            d->pending.reset();
            for (const DialogAction& a : answer.actions) {
                // Checked before each action, since the previous one may have closed the dialog;
                // the remaining actions are then dropped.
                if (!IsWindow(h) || Ended(h)) break;
                Apply(h, a);
            }
        }
        return 0;
    }
    // The final texts are read here, before the procedure sees the message, because the child
    // controls still exist during WM_DESTROY and are gone by WM_NCDESTROY.
    if (msg == WM_DESTROY && d && d->record < Records().size()) Records()[d->record].finalTexts = ControlTexts(h);
    if (d && d->proc) {
        INT_PTR handled = d->proc(h, msg, wp, lp);
        // A nonzero result means the procedure dealt with the message and the default handling is
        // skipped. Only WM_INITDIALOG passes the value on; other handled messages return 0.
        if (handled) return msg == WM_INITDIALOG ? handled : 0;
    }
    switch (msg) {
        case WM_CLOSE:
            // Closing the window becomes a posted Cancel command, so the procedure decides whether
            // the dialog ends.
            PostMessageA(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_NCDESTROY:
            Dialogs().erase(h);
            break;
        case DM_GETDEFID:
            return d ? MAKELONG(static_cast<WORD>(d->defaultId), 0x534B) : 0;
        case DM_SETDEFID:
            if (d) d->defaultId = static_cast<int>(wp);
            return TRUE;
        default:
            break;
    }
    return DefWindowProcA(h, msg, wp, lp);
}

// Runs for every dialog and does nothing for a class that is already known. The global class style
// lets a dialog be created with the caller's instance handle.
void EnsureDialogClass() {
    EnsureDialogControlClasses();
    RegisterDialogScriptCommand();
    WNDCLASSA existing;
    if (GetClassInfoA(nullptr, kDialogClass, &existing)) return;
    WNDCLASSA wc;
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
    wc.lpfnWndProc = DialogWndProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kDialogClass;
    RegisterClassA(&wc);
}

// A numeric resource id becomes its decimal text, so a dialog made from resource 101 is named
// "101" in records and is answered in a script under that name.
std::string TemplateName(LPCSTR name) {
    if (!name) return {};
    if (IS_INTRESOURCE(name)) return std::to_string(reinterpret_cast<std::uintptr_t>(name));
    return name;
}

std::optional<DialogTemplate> LoadTemplate(HINSTANCE instance, LPCSTR name) {
    HRSRC res = FindResourceA(instance, name, RT_DIALOG);
    // A template not found in the caller's module is looked up once more with a null module.
    if (!res) res = FindResourceA(nullptr, name, RT_DIALOG);
    if (!res) return std::nullopt;
    HGLOBAL data = LoadResource(nullptr, res);
    const char* bytes = static_cast<const char*>(LockResource(data));
    DWORD size = SizeofResource(nullptr, res);
    if (!bytes) return std::nullopt;
    std::string error;
    // The length comes from the resource size, so the data needs no terminating zero.
    auto t = ParseDialogTemplate(std::string_view(bytes, size), &error);
    if (!t) std::fprintf(stderr, "dialog %s: %s\n", TemplateName(name).c_str(), error.c_str());
    return t;
}

std::string TextOf(HWND h) {
    int n = GetWindowTextLengthA(h);
    // One extra byte gives GetWindowTextA room for its terminator; the resize below removes it
    // again.
    std::string s(static_cast<std::size_t>(n > 0 ? n : 0) + 1, '\0');
    GetWindowTextA(h, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return s;
}

HWND MakeDialog(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
    std::optional<DialogTemplate> t = LoadTemplate(instance, templateName);
    if (!t) return nullptr;
    EnsureDialogClass();
    // Dialog units become pixels with integer division: a 200 by 100 template gives 300 by 162, as
    // 100 * 13 / 8 is 162.5 cut down. AdjustWindowRect then adds the frame, so the client area
    // keeps that size.
    RECT r{0, 0, t->cx * kDialogBaseX / 4, t->cy * kDialogBaseY / 8};
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    AdjustWindowRect(&r, style, FALSE);
    int w = r.right - r.left, hgt = r.bottom - r.top;
    POINT at{t->x * kDialogBaseX / 4, t->y * kDialogBaseY / 8};
    // The template position counts from the owner's client area. Without an owner, or with the
    // centre flag, it is ignored and the dialog is centred on the screen.
    if (owner && !t->centre) {
        ClientToScreen(owner, &at);
    } else {
        at.x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
        at.y = (GetSystemMetrics(SM_CYSCREEN) - hgt) / 2;
    }
    HWND dlg = CreateWindowExA(WS_EX_DLGMODALFRAME, kDialogClass, t->caption.c_str(), style, at.x, at.y, w, hgt, owner,
                               nullptr, instance, nullptr);
    if (!dlg) return nullptr;
    auto inst = std::make_unique<DialogInstance>();
    inst->name = TemplateName(templateName);
    inst->proc = proc;
    inst->modal = modal;
    HWND firstTab = nullptr;
    for (const DialogItem& item : t->items) {
        const char* cls = item.kind == DialogItem::Kind::Static   ? "Static"
                          : item.kind == DialogItem::Kind::Button ? "Button"
                          : item.kind == DialogItem::Kind::Edit   ? "Edit"
                          : item.kind == DialogItem::Kind::ListBox ? "ListBox"
                                                                   : "ComboBox";
        DWORD cs = WS_CHILD | item.style | (item.visible ? WS_VISIBLE : 0);
        HWND c = CreateWindowExA(0, cls, item.text.c_str(), cs, item.x * kDialogBaseX / 4, item.y * kDialogBaseY / 8,
                                 item.cx * kDialogBaseX / 4, item.cy * kDialogBaseY / 8, dlg,
                                 reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), instance, nullptr);
        if (c && !firstTab && (cs & WS_TABSTOP) && !(cs & WS_DISABLED)) firstTab = c;
        // The low four style bits hold the button type, so they are compared as a whole: an
        // owner-drawn button has another type and does not count as default. If several buttons
        // qualify, the last one wins.
        if (item.kind == DialogItem::Kind::Button && (item.style & 0xF) == BS_DEFPUSHBUTTON) inst->defaultId = item.id;
    }
    DialogInstance* d = inst.get();
    // The instance is registered only after the controls exist. Messages that arrive during
    // creation find no instance and go to the default handling, so WM_INITDIALOG is the first
    // message the procedure gets.
    Dialogs()[dlg] = std::move(inst);
    BOOL focus = TRUE;
    if (proc) focus = static_cast<BOOL>(proc(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param));
    // The procedure may have destroyed the window, which also freed the instance behind d.
    if (!IsWindow(dlg)) return nullptr;
    // A zero result from WM_INITDIALOG means the procedure has placed the focus itself.
    if (focus && firstTab && IsWindow(firstTab)) SetFocus(firstTab);
    // Taken after WM_INITDIALOG, so the record holds the caption and texts the procedure filled
    // in.
    DialogRecord rec;
    rec.name = d->name;
    rec.caption = TextOf(dlg);
    rec.modal = modal;
    rec.texts = ControlTexts(dlg);
    std::fprintf(stderr, "dialog: %s \"%s\"\n", rec.name.c_str(), rec.caption.c_str());
    d->record = Records().size();
    Records().push_back(std::move(rec));
    // A dialog that ended itself in WM_INITDIALOG is never shown.
    if (!d->ended) {
        ShowWindow(dlg, SW_SHOW);
        UpdateWindow(dlg);
    }
    if (!modal && std::string(GetHost().Name()) != "sdl") {
        GetHost().TakeScriptedAnswers();
        d = Find(dlg);
        // Only an answer with this dialog's name is taken; a "*" answer stays queued. Posting
        // instead of applying it here lets the caller receive the window handle before the first
        // action runs.
        if (d && (d->pending = TakeDialogAnswer(d->name, true))) PostMessageA(dlg, kPlayAnswerMessage, 0, 0);
    }
    return dlg;
}

// Runs the messages already waiting, without waiting for more.
void PumpWaiting(HWND dlg) {
    MSG msg;
    int guard = 0;
    // The limit of 1000 messages keeps a dialog that goes on posting to itself from holding up the
    // script.
    while (guard++ < 1000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message is posted again so that the program's own loop still sees it with
            // the same exit code.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (!IsWindow(dlg) || !IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void Command(HWND dlg, int id, WORD code, HWND control) {
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), code), reinterpret_cast<LPARAM>(control));
}

// A destroyed dialog counts as ended, so callers need no separate window check.
bool Ended(HWND dlg) {
    DialogInstance* d = Find(dlg);
    return !d || d->ended;
}

// A click sends just the WM_COMMAND and works even when no such control exists, so "cancel" also
// suits a dialog without a Cancel button. Select and text do nothing when the control is missing.
void Apply(HWND dlg, const DialogAction& a) {
    HWND c = GetDlgItem(dlg, a.control);
    switch (a.kind) {
        case DialogAction::Kind::Click:
            Command(dlg, a.control, BN_CLICKED, c);
            break;
        case DialogAction::Kind::Select: {
            if (!c) break;
            bool combo = strcasecmp(ClassOf(c).c_str(), "ComboBox") == 0;
            // Setting the selection by message does not notify the parent, so the commands a
            // user's choice would cause are sent by hand below.
            SendMessageA(c, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(a.index), 0);
            if (combo) {
                Command(dlg, a.control, CBN_SELCHANGE, c);
                Command(dlg, a.control, CBN_SELENDOK, c);
            } else {
                Command(dlg, a.control, LBN_SELCHANGE, c);
            }
            break;
        }
        case DialogAction::Kind::Text:
            if (!c) break;
            SetWindowTextA(c, a.text.c_str());
            Command(dlg, a.control, EN_CHANGE, c);
            break;
    }
}

void PressDefault(HWND dlg) {
    if (Ended(dlg)) return;
    DialogInstance* d = Find(dlg);
    int def = d ? d->defaultId : IDOK;
    Command(dlg, def, BN_CLICKED, GetDlgItem(dlg, def));
    PumpWaiting(dlg);
}

void PressCancel(HWND dlg) {
    if (Ended(dlg)) return;
    Command(dlg, IDCANCEL, BN_CLICKED, GetDlgItem(dlg, IDCANCEL));
    PumpWaiting(dlg);
}

// Answers a modal dialog from the script: its queued answer, then its default button, then
// Cancel. A dialog the script does not answer is cancelled, so that an unattended run changes
// nothing; only one that cannot be cancelled gets its default button.
void RunScripted(HWND dlg, const std::string& name) {
    if (std::optional<DialogAnswer> answer = TakeDialogAnswer(name)) {
        for (const DialogAction& a : answer->actions) {
            if (Ended(dlg)) break;
            Apply(dlg, a);
            PumpWaiting(dlg);
        }
        // Both calls return at once if the actions have already ended the dialog. Otherwise the
        // default button is tried first, and Cancel only if that did not end it.
        PressDefault(dlg);
        PressCancel(dlg);
    } else {
        std::fprintf(stderr, "dialog: %s has no answer in the script; cancelled\n", name.c_str());
        PressCancel(dlg);
        PressDefault(dlg);
    }
    if (!Ended(dlg)) {
        std::fprintf(stderr, "dialog: %s did not end from its script; closed with -1\n", name.c_str());
        // Last resort that guarantees a modal call returns on a host without a user.
        EndDialog(dlg, -1);
    }
}

void RunInteractive(HWND dlg) {
    MSG msg;
    while (!Ended(dlg)) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit message is put back for the enclosing loop, and the dialog ends as if
            // cancelled.
            PostQuitMessage(static_cast<int>(msg.wParam));
            if (!Ended(dlg)) EndDialog(dlg, IDCANCEL);
            break;
        }
        if (got < 0) break;
        if (!IsDialogMessageA(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// The answer command is known as soon as the layer is linked in.
const bool kRegistered = (RegisterDialogScriptCommand(), true);

}  // namespace

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    (void)kRegistered;
    HWND dlg = MakeDialog(instance, templateName, owner, proc, param, true);
    if (!dlg) return -1;
    DialogInstance* d = Find(dlg);
    // Copied because the instance can be gone by the time the script has run.
    std::string name = d->name;
    // An owner that was already disabled, for instance by an outer modal dialog, stays disabled
    // afterwards.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled) EnableWindow(owner, FALSE);
    GetHost().TakeScriptedAnswers();
    if (std::string(GetHost().Name()) == "sdl") RunInteractive(dlg);
    else RunScripted(dlg, name);
    d = Find(dlg);
    // The result is -1 when the dialog was destroyed without EndDialog, the same value as for one
    // that could not be created.
    INT_PTR result = d ? d->result : -1;
    if (d && d->record < Records().size()) Records()[d->record].result = result;
    // The owner is enabled before the dialog is destroyed, because a disabled window cannot take
    // over the activation.
    if (ownerWasEnabled) EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) DestroyWindow(dlg);
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    return result;
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    return MakeDialog(instance, templateName, owner, proc, param, false);
}

// Only marks a modal dialog as ended; DialogBoxParamA notices this and destroys the window. A
// modeless one is hidden and exists until the program destroys it.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogInstance* d = Find(dialog);
    if (!d) return FALSE;
    d->ended = true;
    d->result = result;
    if (d->record < Records().size()) Records()[d->record].result = result;
    if (!d->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// TRUE means the message has been fully handled, including its dispatch, so the caller must not
// dispatch it again. Enter, Escape and Tab are consumed here and never reach the focused control.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (!dialog || !msg || !Find(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        if (msg->wParam == VK_RETURN) {
            DialogInstance* d = Find(dialog);
            Command(dialog, d->defaultId, BN_CLICKED, GetDlgItem(dialog, d->defaultId));
            return TRUE;
        }
        if (msg->wParam == VK_ESCAPE) {
            Command(dialog, IDCANCEL, BN_CLICKED, GetDlgItem(dialog, IDCANCEL));
            return TRUE;
        }
        if (msg->wParam == VK_TAB) {
            HWND next = GetNextDlgTabItem(dialog, GetFocus(), (GetKeyState(0x10) & 0x8000) != 0);
            if (next) SetFocus(next);
            return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text ? text : "") : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND c = GetDlgItem(dialog, id);
    if (!c || !buffer || size <= 0) {
        // The buffer is emptied even when the control is missing, which GetDlgItemInt relies on.
        if (buffer && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The value 0xFFFFFFFF is written as -1 when signed and as 4294967295 otherwise.
    std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, s.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    char buf[32];
    GetDlgItemTextA(dialog, id, buf, sizeof buf);
    char* end = nullptr;
    long v = std::strtol(buf, &end, 10);
    // The whole text has to be a number: an empty field or "12a" fails, and "-5" passes only when
    // signed. As a failure returns 0, only translated tells it from a real zero.
    bool ok = end != buf && *end == '\0' && (isSigned || v >= 0);
    if (translated) *translated = ok;
    return ok ? static_cast<UINT>(v) : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    // A missing control also yields 0 from the message, hence the second test.
    return SendDlgItemMessageA(dialog, id, BM_SETCHECK, check, 0) == 0 && GetDlgItem(dialog, id);
}

UINT IsDlgButtonChecked(HWND dialog, int id) { return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0)); }

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> tabs;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD s = static_cast<DWORD>(GetWindowLongA(c, GWL_STYLE));
        if ((s & WS_TABSTOP) && (s & WS_VISIBLE) && !(s & WS_DISABLED)) tabs.push_back(c);
    }
    if (tabs.empty()) return nullptr;
    std::size_t i = 0;
    while (i < tabs.size() && tabs[i] != control) ++i;
    // A control that is not among the tab stops, or no focus at all, leads to the first one in
    // either direction.
    if (i == tabs.size()) return tabs.front();
    // Both directions wrap around. The size is added before subtracting because the index is
    // unsigned: with three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2.
    return previous ? tabs[(i + tabs.size() - 1) % tabs.size()] : tabs[(i + 1) % tabs.size()];
}

BOOL MapDialogRect(HWND, LPRECT rect) {
    if (!rect) return FALSE;
    // Uses the same truncating conversion as MakeDialog, so a mapped rectangle lines up with the
    // controls: 10 units become 15 pixels across and 16 down.
    rect->left = rect->left * kDialogBaseX / 4;
    rect->right = rect->right * kDialogBaseX / 4;
    rect->top = rect->top * kDialogBaseY / 8;
    rect->bottom = rect->bottom * kDialogBaseY / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() { return static_cast<LONG>(MAKELONG(kDialogBaseX, kDialogBaseY)); }

const std::vector<DialogRecord>& ShownDialogs() { return Records(); }
void ClearShownDialogs() { Records().clear(); }

void ResetDialogs() {
    std::vector<HWND> open;
    // The handles are copied first because destroying a window erases its map entry, which would
    // break the iteration.
    for (auto& [h, d] : Dialogs()) open.push_back(h);
    for (HWND h : open)
        if (IsWindow(h)) DestroyWindow(h);
    Dialogs().clear();
    // Cleared after the windows are gone, since their WM_DESTROY still writes final texts into the
    // records.
    Records().clear();
    ClearDialogAnswers();
}

}  // namespace win
