/*
 * Runs a modal open-file dialog: it fills a list with folders, matching files and drives, follows
 * the user's moves between folders, and writes the chosen path back into the caller's
 * OPENFILENAMEA. One Chooser carries the request, the current folder and the filter pattern.
 * GetOpenFileNameA builds it and passes it to ChooserProc, which turns clicks into Enter, for a
 * folder or drive, or Accept, for a file name. Enter changes the folder and refills the list.
 * Accept checks the name, fills the output fields and ends the dialog with the code that
 * GetOpenFileNameA turns into its result.
 */
#include "platform/dialogs/CommonDialogs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"
#include "platform/print/Print.h"

namespace win {

namespace {

constexpr int kFolder = 1091;
constexpr int kList = 1120;
constexpr int kName = 1152;

// Lives on the stack of GetOpenFileNameA for one run of the dialog. ofn points at the caller's
// structure and is not owned.
struct Chooser {
    OPENFILENAMEA* ofn = nullptr;
    std::string folder;   // DOS, absolute
    std::string pattern;  // of the chosen filter
};

// Walks the label and pattern pairs to the 1-based index. With "Maps\0*.map\0All\0*.*\0\0" and
// index 2, the first pair is skipped and "*.*" is returned. An empty pattern ends the walk, and an
// index past the last pair falls back to "*.*".
std::string FilterPattern(const OPENFILENAMEA& ofn) {
    if (!ofn.lpstrFilter) return "*.*";
    const char* p = ofn.lpstrFilter;
    DWORD wanted = ofn.nFilterIndex ? ofn.nFilterIndex : 1;
    for (DWORD i = 1; *p; ++i) {
        const char* pattern = p + std::strlen(p) + 1;
        if (!*pattern) break;
        if (i == wanted) return pattern;
        p = pattern + std::strlen(pattern) + 1;
    }
    return "*.*";
}

// The folder must not be empty, because back() is read. "C:\" plus "A" gives "C:\A", and "C:\DATA"
// plus "A" gives "C:\DATA\A".
std::string Join(const std::string& folder, const std::string& name) {
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

void Fill(HWND dlg, Chooser& c) {
    SetDlgItemTextA(dlg, kFolder, c.folder.c_str());
    HWND list = GetDlgItem(dlg, kList);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Folders are listed with "*.*" so that the filter pattern does not hide them; the pattern
    // applies to the files pass.
    std::string dirs = Join(c.folder, "*.*"), files = Join(c.folder, c.pattern);
    SendMessageA(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>(dirs.c_str()));
    SendMessageA(list, LB_DIR, DDL_READWRITE, reinterpret_cast<LPARAM>(files.c_str()));
    SendMessageA(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*"));
}

// Goes into a folder (relative to the current one, or absolute); false when it is not one.
bool Enter(HWND dlg, Chooser& c, const std::string& where) {
    std::string dos;
    char drive = 0;
    std::string target = where;
    bool absolute = where.size() > 1 && where[1] == ':';
    // A leading backslash means the root of the current drive: with folder "D:\DATA", "\GAMES"
    // becomes "D:\GAMES", while plain "GAMES" becomes "D:\DATA\GAMES".
    if (!absolute && !(where.size() && where[0] == '\\')) target = Join(c.folder, where);
    else if (!absolute) target = c.folder.substr(0, 2) + where;
    // c.folder changes after both checks have passed, so a failed move leaves the folder and the
    // list as they were.
    if (!VolumeTable::Get().MakeAbsoluteDos(target, dos, drive)) return false;
    DWORD a = GetFileAttributesA(dos.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_DIRECTORY)) return false;
    c.folder = dos;
    Fill(dlg, c);
    return true;
}

// Returns true once the dialog has been ended, also when the buffer was too small, and false while
// it stays open.
bool Accept(HWND dlg, Chooser& c) {
    char buf[MAX_PATH * 2] = {};
    GetDlgItemTextA(dlg, kName, buf, sizeof buf);
    std::string name = buf;
    if (name.empty()) return false;
    // A typed folder name or drive path opens that folder instead of being returned as a file.
    if (Enter(dlg, c, name)) {
        SetDlgItemTextA(dlg, kName, "");
        return false;
    }
    std::string full, dos;
    char drive = 0;
    bool absolute = (name.size() > 1 && name[1] == ':') || name[0] == '\\';
    if (name[0] == '/') full = name;
    else if (!VolumeTable::Get().MakeAbsoluteDos(absolute ? name : Join(c.folder, name), full, drive)) return false;
    OPENFILENAMEA& ofn = *c.ofn;
    // The search for a dot starts after the last separator, so "C:\DATA.1\MAP" still gets the
    // default extension. This comes before the existence check, which must test the final name.
    if (ofn.lpstrDefExt && *ofn.lpstrDefExt && full.find('.', full.find_last_of("\\/") + 1) == std::string::npos)
        full += std::string(".") + ofn.lpstrDefExt;
    if ((ofn.Flags & OFN_FILEMUSTEXIST) && GetFileAttributesA(full.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (full.size() + 1 > ofn.nMaxFile) {
        SetCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
        if (ofn.lpstrFile && ofn.nMaxFile >= 2) {
            // Windows reports the size needed in the first two bytes.
            WORD need = static_cast<WORD>(full.size() + 1);
            std::memcpy(ofn.lpstrFile, &need, 2);
        }
        EndDialog(dlg, -1);
        return true;
    }
    std::memcpy(ofn.lpstrFile, full.c_str(), full.size() + 1);
    std::size_t slash = full.find_last_of("\\/:");
    // For "C:\DATA\MAP.DAT" title is 8 and dot is 11, so the offsets stored are 8 and 12. Without
    // a dot the extension offset points at the terminating NUL.
    std::size_t title = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = full.find('.', title);
    ofn.nFileOffset = static_cast<WORD>(title);
    ofn.nFileExtension = static_cast<WORD>(dot == std::string::npos ? full.size() : dot + 1);
    if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
        std::string t = full.substr(title);
        // One byte is kept for the NUL: with nMaxFileTitle 8, "LONGNAME.DAT" is cut to "LONGNAM".
        std::size_t n = std::min<std::size_t>(t.size(), ofn.nMaxFileTitle - 1);
        std::memcpy(ofn.lpstrFileTitle, t.data(), n);
        ofn.lpstrFileTitle[n] = '\0';
    }
    EndDialog(dlg, 1);
    return true;
}

// The Chooser arrives with WM_INITDIALOG alone, so later messages find it through this pointer.
Chooser* g_current = nullptr;

INT_PTR ChooserProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        g_current = reinterpret_cast<Chooser*>(lp);
        Chooser& c = *g_current;
        if (c.ofn->lpstrTitle) SetWindowTextA(dlg, c.ofn->lpstrTitle);
        if (c.ofn->lpstrFile && c.ofn->nMaxFile > 0) {
            // The length is bounded by nMaxFile in case the buffer holds no NUL.
            std::string initial(c.ofn->lpstrFile, strnlen(c.ofn->lpstrFile, c.ofn->nMaxFile));
            if (initial.find_first_of("*?") == std::string::npos) SetDlgItemTextA(dlg, kName, initial.c_str());
        }
        Fill(dlg, c);
        return TRUE;
    }
    if (msg != WM_COMMAND || !g_current) return FALSE;
    Chooser& c = *g_current;
    WORD id = LOWORD(wp), code = HIWORD(wp);
    if (id == IDOK) {
        Accept(dlg, c);
        return TRUE;
    }
    if (id == IDCANCEL) {
        EndDialog(dlg, 0);
        return TRUE;
    }
    if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        LRESULT i = SendDlgItemMessageA(dlg, kList, LB_GETCURSEL, 0, 0);
        LRESULT len = i < 0 ? -1 : SendDlgItemMessageA(dlg, kList, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        // Entering a folder refills the list and clears its selection, so a double-click notice
        // that follows finds no current item and stops here.
        if (len < 0 || len > 300) return TRUE;
        // The extra character is room for the NUL that LB_GETTEXT writes; the resize below drops
        // it again.
        std::string item(static_cast<std::size_t>(len) + 1, '\0');
        SendDlgItemMessageA(dlg, kList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(len));
        // Drive entries look like "[-c-]", five characters with the letter at index 2, which gives
        // "C:\". This test must precede the folder test, since drive entries are bracketed too.
        if (item.size() == 5 && item.compare(0, 2, "[-") == 0) {
            Enter(dlg, c, std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(item[2])))) + ":\\");
        } else if (item.size() > 2 && item.front() == '[' && item.back() == ']') {
            Enter(dlg, c, item.substr(1, item.size() - 2));
        } else {
            SetDlgItemTextA(dlg, kName, item.c_str());
            if (code == LBN_DBLCLK) Accept(dlg, c);
        }
        return TRUE;
    }
    return FALSE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
    SetCommDlgExtendedError(0);
    if (!ofn || ofn->lStructSize != sizeof(OPENFILENAMEA) || !ofn->lpstrFile || ofn->nMaxFile == 0) {
        SetCommDlgExtendedError(0x0001);  // CDERR_STRUCTSIZE
        return FALSE;
    }
    Chooser c;
    c.ofn = ofn;
    c.pattern = FilterPattern(*ofn);
    char cwd[MAX_PATH] = "C:\\";
    _getcwd(cwd, sizeof cwd);
    c.folder = cwd;
    if (ofn->lpstrInitialDir && *ofn->lpstrInitialDir) {
        std::string dos;
        char drive = 0;
        if (VolumeTable::Get().MakeAbsoluteDos(ofn->lpstrInitialDir, dos, drive)) c.folder = dos;
    }
    // The previous pointer is put back after the modal loop, so a chooser opened while another is
    // running leaves the outer one working.
    Chooser* outer = g_current;
    INT_PTR r = DialogBoxParamA(nullptr, "OpenFile", ofn->hwndOwner, ChooserProc, reinterpret_cast<LPARAM>(&c));
    g_current = outer;
    // Accept ends with 1 on success; 0 from Cancel and -1 from a short buffer both become FALSE.
    return r == 1 ? TRUE : FALSE;
}

}  // namespace win
