/*
 * Runs the dialog in which the user picks a drive, or for kind 7 a folder as well, and passes the
 * result to VQWriteDataPath. The dialog procedure resets one shared state on opening, fills the
 * controls and sends later choices to the helpers. Browsing really changes the process's current
 * drive and directory, and the lists are filled from what the system then reports. Rows carry a
 * packed number: the high word leads to the icon, the low word is the drive index or the folder
 * level. The name list control is scratch space for the system's own drive and directory listings.
 */
#include "shell/VQDriveChooser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/VQMessageIds.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"
#include "shell/VQDataLocation.h"
#include "shell/VQSettings.h"

namespace {

constexpr std::int32_t kKindDrivesAndFolders = 7;
constexpr win::DWORD kRopDSPDxax = 0x00E20746;
constexpr std::size_t kMaxDir = 260;
constexpr win::COLORREF kTransparent = 0x00FF0000;  // pure blue

// The state of the open chooser.
struct ChooserState {
    // Kind 7 makes the result a full folder path; with other kinds it is just the drive.
    std::int32_t kind = 0;
    // Drive numbers here count from 1 for A, as _getdrive and _chdrive do; -1 means none.
    int startDrive = 0;
    int chosenDrive = -1;
    std::string currentDir;
};

// One state serves the whole process, so two choosers cannot be open at the same time.
ChooserState& State() {
    static ChooserState state;
    return state;
}

struct DriveBitmap {
    int id;
    win::HBITMAP bitmap;
};
// Owns the handles between VQLoadDriveBitmaps and VQFreeDriveBitmaps; a null entry means not
// loaded, and the row is then drawn without an icon.
std::array<DriveBitmap, 8> g_Bitmaps = {{{1002, nullptr},
                                         {1003, nullptr},
                                         {1004, nullptr},
                                         {1005, nullptr},
                                         {1006, nullptr},
                                         {kVQFolderClosed, nullptr},
                                         {kVQFolderOpen, nullptr},
                                         {kVQFolderCurrent, nullptr}}};

win::HBITMAP BitmapOf(int id) {
    for (const DriveBitmap& b : g_Bitmaps)
        if (b.id == id) return b.bitmap;
    return nullptr;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Asks for the length first and then copies into a buffer with one extra byte for the terminator.
// A bad index makes the control answer with a negative length, which gives an empty string.
std::string ItemText(win::HWND control, bool combo, int index) {
    const win::UINT lenMsg = combo ? win::CB_GETLBTEXTLEN : win::LB_GETTEXTLEN;
    const win::UINT textMsg = combo ? win::CB_GETLBTEXT : win::LB_GETTEXT;
    const win::LRESULT len = win::SendMessageA(control, lenMsg, static_cast<win::WPARAM>(index), 0);
    if (len < 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(len) + 1, '\0');
    win::SendMessageA(control, textMsg, static_cast<win::WPARAM>(index), reinterpret_cast<win::LPARAM>(buffer.data()));
    buffer.back() = '\0';
    return buffer.data();
}

std::string CurrentDirectory() {
    char buffer[kMaxDir + 1] = {};
    if (!win::_getcwd(buffer, static_cast<int>(kMaxDir))) return {};
    buffer[kMaxDir] = '\0';
    return buffer;
}

// A bitmap resource (a packed DIB) as a DIB section; null when there is none or it is malformed.
win::HBITMAP LoadResourceBitmap(int id) {
    win::HRSRC res = win::FindResourceA(nullptr, win::MAKEINTRESOURCEA(static_cast<std::uintptr_t>(id)), win::RT_BITMAP);
    if (!res) return nullptr;
    win::HGLOBAL data = win::LoadResource(nullptr, res);
    const auto* bytes = static_cast<const std::uint8_t*>(data ? win::LockResource(data) : nullptr);
    const win::DWORD size = win::SizeofResource(nullptr, res);
    if (!bytes || size < sizeof(win::BITMAPINFOHEADER)) return nullptr;
    win::BITMAPINFOHEADER header;
    std::memcpy(&header, bytes, sizeof header);
    const int bits = header.biBitCount;
    // These limits come before any arithmetic on the header: they keep the size sums small and the
    // negation of a negative (top-down) height in range. BI_RGB only, because the row length is
    // computed below from the width.
    if (header.biSize < sizeof header || header.biSize > size || header.biCompression != win::BI_RGB ||
        header.biWidth <= 0 || header.biWidth > 256 || header.biHeight == 0 || header.biHeight > 256 ||
        header.biHeight < -256 || (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return nullptr;
    // A zero biClrUsed means a full palette, so 4 bits give 16 colours; 24-bit images have no
    // table here.
    const std::uint64_t colours = bits <= 8 ? (header.biClrUsed ? header.biClrUsed : (1u << bits)) : 0;
    if (colours > 256) return nullptr;
    // Rows are padded to whole 32-bit words: 17 pixels of 4 bits are 68 bits, (68 + 31) / 32 = 3
    // words, so 12 bytes.
    const std::uint64_t stride = ((static_cast<std::uint64_t>(header.biWidth) * bits + 31) / 32) * 4;
    const std::uint64_t rows = static_cast<std::uint64_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
    const std::uint64_t pixelsAt = header.biSize + colours * 4;
    // The resource must hold header, colour table and all rows before anything is copied. A
    // 40-byte header with 16 colours puts the pixels at 104; 16 rows of 12 bytes then need 296
    // bytes.
    if (pixelsAt + stride * rows > size) return nullptr;
    // The header and colour table in an aligned block of their own.
    std::vector<std::uint8_t> info(sizeof(win::BITMAPINFOHEADER) + 256 * sizeof(win::RGBQUAD), 0);
    // Only the basic header is copied, so a resource with a longer one must have its size field
    // cut down to match, or the colour table would be looked for in the wrong place.
    header.biSize = sizeof header;
    header.biClrUsed = static_cast<win::DWORD>(colours);
    std::memcpy(info.data(), &header, sizeof header);
    // The table's source offset is worked back from pixelsAt, because biSize no longer holds the
    // resource's own header size.
    std::memcpy(info.data() + sizeof header, bytes + (pixelsAt - colours * 4), static_cast<std::size_t>(colours * 4));
    void* pixels = nullptr;
    win::HDC screen = win::GetDC(nullptr);
    win::HBITMAP bitmap = win::CreateDIBSection(screen, reinterpret_cast<const win::BITMAPINFO*>(info.data()),
                                                win::DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (screen) win::ReleaseDC(nullptr, screen);
    if (!bitmap || !pixels) {
        if (bitmap) win::DeleteObject(bitmap);
        return nullptr;
    }
    // The section was made from the same width, depth and signed height, so its rows have the same
    // stride and order and one copy is enough.
    std::memcpy(pixels, bytes + pixelsAt, static_cast<std::size_t>(stride * rows));
    return bitmap;
}

// Finds the row by its prefix: drive 3 gives "c:", which matches an item such as "c:  label" from
// VQDriveItemText. The -1 starts the search at the top.
void SelectDriveItem(win::HWND combo, int drive) {
    if (drive < 1 || drive > 26) return;
    const char text[3] = {static_cast<char>('a' + drive - 1), ':', '\0'};
    win::SendMessageA(combo, win::CB_SELECTSTRING, static_cast<win::WPARAM>(-1), reinterpret_cast<win::LPARAM>(text));
}

// Makes the picked drive current and shows its directory, or returns to the drive that was current
// when this fails. The drive is read from the first letter of the row's text, so VQDriveItemText
// must keep the letter in front.
void OnDriveChosen(win::HWND dialog) {
    VQCQuietErrors quiet;
    ChooserState& s = State();
    win::HWND combo = win::GetDlgItem(dialog, kVQDriveCombo);
    const win::LRESULT index = win::SendMessageA(combo, win::CB_GETCURSEL, 0, 0);
    if (index < 0) return;
    const std::string text = ItemText(combo, true, static_cast<int>(index));
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0]))) return;
    const int drive = std::tolower(static_cast<unsigned char>(text[0])) - 'a' + 1;
    // Remembers the drive to fall back to before the change is tried.
    s.chosenDrive = win::_getdrive();
    std::string dir;
    // Both steps must work: the drive has to become current and its directory has to be readable.
    if (win::_chdrive(drive) == 0 && !(dir = CurrentDirectory()).empty()) {
        s.chosenDrive = drive;
        s.currentDir = dir;
        if (win::HWND list = win::GetDlgItem(dialog, kVQDirectoryList)) {
            VQFillDirectoryList(list, win::GetDlgItem(dialog, kVQNameList), s.currentDir.c_str());
            // Shows the list from its root, overriding the scroll position VQFillDirectoryList may
            // have set.
            win::SendMessageA(list, win::LB_SETTOPINDEX, 0, 0);
        }
        return;
    }
    // The combo box already shows the failed choice, so its selection has to be put back along
    // with the drive.
    win::_chdrive(s.chosenDrive);
    SelectDriveItem(combo, s.chosenDrive);
}

// Moves into the selected folder and rebuilds the list around it. A closed folder's row is a bare
// name, resolved against the process's current directory, so that directory must stay in step with
// the list; an open one is turned into a full path first.
void OnDirectoryChosen(win::HWND dialog) {
    VQCQuietErrors quiet;
    ChooserState& s = State();
    win::HWND list = win::GetDlgItem(dialog, kVQDirectoryList);
    const win::LRESULT index = win::SendMessageA(list, win::LB_GETCURSEL, 0, 0);
    if (index < 0) return;
    const auto data = static_cast<std::uintptr_t>(win::SendMessageA(list, win::LB_GETITEMDATA, static_cast<win::WPARAM>(index), 0));
    const int bitmap = win::HIWORD(data);
    // Refilling selects the current folder, so a notification that arrives with that row selected
    // ends here.
    if (bitmap == kVQFolderCurrent) return;
    std::string target = ItemText(list, false, static_cast<int>(index));
    if (bitmap == kVQFolderOpen) {
        char shown[kMaxDir + 1] = {};
        // The list's window text is the full path that VQFillDirectoryList stored there.
        win::GetWindowTextA(list, shown, sizeof shown);
        // The level is known by its index, so a name that occurs twice in the path is no trap.
        target = VQDirectoryLevelPath(shown, win::LOWORD(data));
    }
    if (target.empty() || win::_chdir(target.c_str()) != 0) return;
    // Reads the directory back from the system, so the state holds a full path even after a
    // relative change.
    const std::string dir = CurrentDirectory();
    if (dir.empty()) return;
    s.currentDir = dir;
    VQFillDirectoryList(list, win::GetDlgItem(dialog, kVQNameList), s.currentDir.c_str());
}

// Ends the dialog. With OK the path is written first, and only once that has worked are the
// bitmaps freed and the starting drive restored; a refusal returns earlier, leaving the open
// chooser its icons and its current drive. The dialog's result is the chosen drive number, or -1
// for Cancel.
void Finish(win::HWND dialog, bool ok) {
    ChooserState& s = State();
    if (ok) {
        std::string path;
        if (s.kind == kKindDrivesAndFolders) {
            path = s.currentDir;
        } else if (s.chosenDrive >= 1 && s.chosenDrive <= 26) {
            // Drive 4 gives "d:", with no backslash.
            path = std::string(1, static_cast<char>('a' + s.chosenDrive - 1)) + ":";
        }
        if (!VQWriteDataPath(path.c_str())) {
            // A folder the settings cannot name is refused; the chooser stays open.
            char product[128] = {};
            win::LoadStringA(nullptr, kMsgProductName, product, sizeof product);
            const std::string text = "The folder " + path +
                                     " has characters this program cannot keep in its settings.\n\nPlease choose "
                                     "another folder.";
            win::MessageBoxA(dialog, text.c_str(), product, win::MB_OK | win::MB_ICONWARNING);
            return;
        }
    }
    VQFreeDriveBitmaps();
    win::_chdrive(s.startDrive);
    win::EndDialog(dialog, ok ? s.chosenDrive : -1);
}

}  // namespace

// Index 0 is drive A. An index outside 0 to 25 gives 0xFFFF, which no drive type uses, so callers
// can tell it apart.
win::UINT VQDriveTypeOfIndex(int index) {
    if (index < 0 || index > 25) return 0xFFFF;
    const char root[4] = {static_cast<char>('A' + index), ':', '\\', '\0'};
    return win::GetDriveTypeA(root);
}

// The row text is the lower-case letter, a colon and two spaces, then a label for fixed and RAM
// disks or the network name for remote drives. Other types get the letter alone, so no disc has to
// be in the drive. When the lookup fails the text also ends after the spaces.
std::string VQDriveItemText(char letter, win::UINT type) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    std::string text = std::string(1, lower) + ":  ";
    if (type == win::DRIVE_FIXED || type == win::DRIVE_RAMDISK) {
        const char root[7] = {lower, ':', '\\', '*', '.', '*', '\0'};
        char label[256] = {};
        if (win::GetVolumeInformationA(root, label, 255, nullptr, nullptr, nullptr, nullptr, 0)) {
            label[255] = '\0';
            const std::string name = Lower(label);
            // Keeps eight characters and joins a part after a dot in ninth place: "vqdata_1.cdr"
            // becomes "vqdata_1cdr", while "mydatadisk" is cut to "mydatadi".
            text += name.substr(0, 8);
            if (name.size() > 8 && name[8] == '.') text += name.substr(9);
        }
    } else if (type == win::DRIVE_REMOTE) {
        const char local[3] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '\0'};
        char remote[65] = {};
        // One less than the buffer, so the last byte stays free for the terminator.
        win::DWORD length = 64;
        if (win::WNetGetConnectionA(local, remote, &length) == win::ERROR_SUCCESS) {
            remote[64] = '\0';
            text += Lower(remote);
        }
    }
    return text;
}

// Rebuilds the path down to a level, level 0 being the root. For "c:\games\vq", level 0 gives
// "c:\", 1 gives "c:\games" and 2 the whole path; a higher level gives the whole path too, a
// negative one an empty string.
std::string VQDirectoryLevelPath(const std::string& path, int level) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('\\', start);
        pieces.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    while (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    if (pieces.empty() || level < 0) return {};
    std::string out = pieces[0] + "\\";
    for (int i = 1; i <= level && i < static_cast<int>(pieces.size()); ++i) {
        // The root piece already ends in a backslash, so separators start with the second folder.
        if (i > 1) out += "\\";
        out += pieces[static_cast<std::size_t>(i)];
    }
    return out;
}

// The handle stays owned by the table: callers must not delete it, nor use it after
// VQFreeDriveBitmaps.
win::HBITMAP VQGetDriveBitmap(int id) { return BitmapOf(id); }

void VQLoadDriveBitmaps() {
    // Frees an earlier set first, so loading twice loses no handles.
    VQFreeDriveBitmaps();
    for (DriveBitmap& b : g_Bitmaps) b.bitmap = LoadResourceBitmap(b.id);
}

// Clearing each handle makes a second call harmless, which is needed because both Finish and
// WM_DESTROY come through here.
void VQFreeDriveBitmaps() {
    for (DriveBitmap& b : g_Bitmaps) {
        if (b.bitmap) win::DeleteObject(b.bitmap);
        b.bitmap = nullptr;
    }
}

// Lets the system list the drives into the name list, then builds a row for each one that has a
// usable type. The low word of the item data is the drive index, the high word the type.
void VQFillDriveCombo(win::HWND combo, win::HWND nameList) {
    win::SendMessageA(combo, win::CB_RESETCONTENT, 0, 0);
    win::SendMessageA(nameList, win::LB_RESETCONTENT, 0, 0);
    win::SendMessageA(nameList, win::LB_DIR, win::DDL_DRIVES | win::DDL_EXCLUSIVE, reinterpret_cast<win::LPARAM>("*"));
    const int current = win::_getdrive();
    const auto count = static_cast<int>(win::SendMessageA(nameList, win::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const std::string name = Lower(ItemText(nameList, false, i));  // "[-x-]"
        // In "[-c-]" the letter is the third character; entries of another form are skipped.
        if (name.size() < 3 || name[2] < 'a' || name[2] > 'z') continue;
        const int index = name[2] - 'a';
        const win::UINT type = VQDriveTypeOfIndex(index);
        // 0 is an unknown type and 1 a drive without a root directory.
        if (type <= 1 || type == 0xFFFF) continue;
        const std::string text = VQDriveItemText(name[2], type);
        const win::LRESULT at = win::SendMessageA(combo, win::CB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(text.c_str()));
        if (at < 0) continue;
        win::SendMessageA(combo, win::CB_SETITEMDATA, static_cast<win::WPARAM>(at),
                          static_cast<win::LPARAM>((static_cast<std::uintptr_t>(type) << 16) | static_cast<std::uintptr_t>(index)));
        if (index + 1 == current) win::SendMessageA(combo, win::CB_SETCURSEL, static_cast<win::WPARAM>(at), 0);
    }
}

// Shows the path's levels from the root down, then the subfolders of the last one. Redrawing is
// off while rows are added. Levels must go in first and in order, since the row number of the
// current folder is taken from their count.
void VQFillDirectoryList(win::HWND list, win::HWND nameList, const char* path) {
    std::string p = path ? path : "";
    // Turns "c:\" into "c:", so the search pattern below comes out as "c:\*.*" with a single
    // backslash.
    if (p.size() > 1 && p.back() == '\\') p.pop_back();
    p = Lower(p);
    win::SendMessageA(list, win::WM_SETREDRAW, win::FALSE, 0);
    win::SendMessageA(list, win::LB_RESETCONTENT, 0, 0);
    win::SendMessageA(nameList, win::LB_RESETCONTENT, 0, 0);
    // Not just a caption: OnDirectoryChosen reads the path back from here.
    win::SetWindowTextA(list, p.c_str());

    std::vector<std::string> levels;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = p.find('\\', start);
        std::string piece = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Only the first level carries a backslash: "c:\games\vq" gives "c:\", "games" and "vq".
        if (levels.empty()) piece += "\\";
        if (!piece.empty()) levels.push_back(piece);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const win::LRESULT at =
            win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(levels[i].c_str()));
        const int bitmap = i + 1 == levels.size() ? kVQFolderCurrent : kVQFolderOpen;
        if (at >= 0)
            win::SendMessageA(list, win::LB_SETITEMDATA, static_cast<win::WPARAM>(at),
                              static_cast<win::LPARAM>(i | (static_cast<std::uintptr_t>(bitmap) << 16)));
    }

    const std::string pattern = p + "\\*.*";
    win::SendMessageA(nameList, win::LB_DIR, win::DDL_DIRECTORY | win::DDL_EXCLUSIVE,
                      reinterpret_cast<win::LPARAM>(pattern.c_str()));
    const auto names = static_cast<int>(win::SendMessageA(nameList, win::LB_GETCOUNT, 0, 0));
    for (int i = 0; i < names; ++i) {
        const std::string name = ItemText(nameList, false, i);
        // Subfolders come as "[name]". The prefix test drops "[.]" and "[..]", and with them any
        // folder whose name begins with a dot.
        if (name.size() < 3 || name.compare(0, 2, "[.") == 0 || name.front() != '[' || name.back() != ']') continue;
        const std::string folder = name.substr(1, name.size() - 2);
        const win::LRESULT at = win::SendMessageA(list, win::LB_ADDSTRING, 0, reinterpret_cast<win::LPARAM>(folder.c_str()));
        // Subfolders share the level after the current one, so they are drawn one step further in.
        if (at >= 0)
            win::SendMessageA(list, win::LB_SETITEMDATA, static_cast<win::WPARAM>(at),
                              static_cast<win::LPARAM>(levels.size() | (static_cast<std::uintptr_t>(kVQFolderClosed) << 16)));
    }

    win::SendMessageA(list, win::WM_SETREDRAW, win::TRUE, 0);
    // Changes made while redrawing was off were not painted, so the whole list is repainted now.
    win::InvalidateRect(list, nullptr, win::TRUE);
    const int current = static_cast<int>(levels.size()) - 1;
    win::RECT client{};
    win::GetClientRect(list, &client);
    const auto itemHeight = static_cast<int>(win::SendMessageA(list, win::LB_GETITEMHEIGHT, 0, 0));
    const auto count = static_cast<int>(win::SendMessageA(list, win::LB_GETCOUNT, 0, 0));
    // When the rows do not fit, the list scrolls to keep two parents in view: with the current
    // folder in row 4, row 2 comes to the top.
    if (itemHeight > 0 && count * itemHeight > client.bottom - client.top)
        win::SendMessageA(list, win::LB_SETTOPINDEX, static_cast<win::WPARAM>(std::max(current - 2, 0)), 0);
    win::SendMessageA(list, win::LB_SETCURSEL, static_cast<win::WPARAM>(current), 0);
}

// Paints the bitmap with its transparent pixels replaced by the background colour of dc, so the
// caller must set that colour first. The picture is put together off screen and only the finished
// image is copied to dc.
void VQDrawTransparentBitmap(win::HDC dc, int x, int y, win::HBITMAP bitmap, win::COLORREF transparent) {
    win::BITMAP bm{};
    if (!dc || !bitmap || !win::GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return;
    const int w = bm.bmWidth;
    const int h = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    win::HDC source = win::CreateCompatibleDC(dc);
    win::HDC maskDc = win::CreateCompatibleDC(dc);
    win::HDC imageDc = win::CreateCompatibleDC(dc);
    win::HBITMAP mask = win::CreateBitmap(w, h, 1, 1, nullptr);
    win::HBITMAP image = win::CreateCompatibleBitmap(dc, w, h);
    win::HBRUSH background = win::CreateSolidBrush(win::GetBkColor(dc));
    if (source && maskDc && imageDc && mask && image && background) {
        win::HGDIOBJ oldSource = win::SelectObject(source, bitmap);
        win::HGDIOBJ oldMask = win::SelectObject(maskDc, mask);
        win::HGDIOBJ oldImage = win::SelectObject(imageDc, image);
        // The mask: 1 where the bitmap has the transparent colour.
        win::SetBkColor(source, transparent);
        // Copying from colour to a one-bit bitmap compares each pixel with the source's background
        // colour, which is why that colour is set just before.
        win::BitBlt(maskDc, 0, 0, w, h, source, 0, 0, win::SRCCOPY);
        win::BitBlt(imageDc, 0, 0, w, h, source, 0, 0, win::SRCCOPY);
        // The mask's ones become all ones, its zeros all zeros, so DSPDxax puts the brush
        // where the mask is set and keeps the image elsewhere.
        win::SetBkColor(imageDc, win::RGB(255, 255, 255));
        win::SetTextColor(imageDc, win::RGB(0, 0, 0));
        win::HGDIOBJ oldBrush = win::SelectObject(imageDc, background);
        win::BitBlt(imageDc, 0, 0, w, h, maskDc, 0, 0, kRopDSPDxax);
        // GDI objects must be out of their device contexts before they can be deleted, so
        // everything selected above is swapped back first.
        win::SelectObject(imageDc, oldBrush);
        win::BitBlt(dc, x, y, w, h, imageDc, 0, 0, win::SRCCOPY);
        win::SelectObject(imageDc, oldImage);
        win::SelectObject(maskDc, oldMask);
        win::SelectObject(source, oldSource);
    }
    // Each handle is tested on its own, so whatever was created is released even when one of the
    // creations failed.
    if (background) win::DeleteObject(background);
    if (image) win::DeleteObject(image);
    if (mask) win::DeleteObject(mask);
    if (imageDc) win::DeleteDC(imageDc);
    if (maskDc) win::DeleteDC(maskDc);
    if (source) win::DeleteDC(source);
}

// Draws one owner-drawn row of the drive combo box or the directory list. An item number of -1
// stands for an empty control and draws nothing.
win::BOOL VQDrawDriveItem(const win::DRAWITEMSTRUCT* item, bool isCombo) {
    if (!item || static_cast<int>(item->itemID) < 0 || !item->hDC) return win::TRUE;
    const int index = static_cast<int>(item->itemID);
    const std::string text = ItemText(item->hwndItem, isCombo, index);
    std::uintptr_t data = item->itemData;
    if (isCombo)
        data = static_cast<std::uintptr_t>(win::SendMessageA(item->hwndItem, win::CB_GETITEMDATA, static_cast<win::WPARAM>(index), 0));
    win::HDC dc = item->hDC;
    const win::RECT& r = item->rcItem;
    if (item->itemAction & (win::ODA_DRAWENTIRE | win::ODA_SELECT)) {
        const bool selected = (item->itemState & win::ODS_SELECTED) != 0;
        const win::COLORREF oldText =
            win::SetTextColor(dc, win::GetSysColor(selected ? win::COLOR_HIGHLIGHTTEXT : win::COLOR_WINDOWTEXT));
        const win::COLORREF oldBack = win::SetBkColor(dc, win::GetSysColor(selected ? win::COLOR_HIGHLIGHT : win::COLOR_WINDOW));
        // For a combo row the high word is the drive type, added to the base id; for a directory
        // row it is the bitmap id itself.
        const int bitmapId = isCombo ? kVQDriveBitmapBase + static_cast<int>(win::HIWORD(data)) : win::HIWORD(data);
        // Each level moves the row 4 pixels right after a margin of 4, so level 2 starts at 12. A
        // combo row's low word is the drive index and must not indent it.
        const int indent = isCombo ? 0 : static_cast<int>(win::LOWORD(data)) * 4 + 4;
        win::HBITMAP bitmap = BitmapOf(bitmapId);
        win::BITMAP bm{};
        const int bitmapWidth = bitmap && win::GetObjectA(bitmap, sizeof bm, &bm) ? bm.bmWidth : 0;
        // ETO_OPAQUE fills the whole row with the background colour, so the text has to come
        // before the icon or it would wipe it out.
        win::ExtTextOutA(dc, r.left + indent + bitmapWidth + 4, r.top, win::ETO_OPAQUE, &r, text.c_str(),
                         static_cast<win::UINT>(text.size()), nullptr);
        if (bitmap) VQDrawTransparentBitmap(dc, r.left + indent, r.top, bitmap, kTransparent);
        win::SetTextColor(dc, oldText);
        win::SetBkColor(dc, oldBack);
    }
    // DrawFocusRect inverts pixels, so when only the focus changes, a second call over the same
    // row removes the frame.
    if ((item->itemAction & win::ODA_FOCUS) || (item->itemState & win::ODS_FOCUS)) win::DrawFocusRect(dc, &r);
    return win::TRUE;
}

win::INT_PTR VQDriveDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    ChooserState& s = State();
    switch (message) {
    case win::WM_INITDIALOG: {
        VQCQuietErrors quiet;
        // The state outlives the dialog, so values from an earlier run are cleared before lParam
        // supplies the kind.
        s = ChooserState{};
        s.kind = static_cast<std::int32_t>(lParam);
        s.chosenDrive = -1;
        char product[128] = {};
        if (win::LoadStringA(nullptr, kMsgProductName, product, sizeof product) > 0) win::SetWindowTextA(dialog, product);
        // Loaded before the controls are filled, because drawing their rows looks the icons up by
        // id.
        VQLoadDriveBitmaps();
        win::ShowWindow(dialog, win::SW_SHOW);
        win::UpdateWindow(dialog);
        // Records the drive Finish returns to; it is also the answer when the user presses OK
        // without picking another.
        s.chosenDrive = s.startDrive = win::_getdrive();
        VQFillDriveCombo(win::GetDlgItem(dialog, kVQDriveCombo), win::GetDlgItem(dialog, kVQNameList));
        if (s.kind == kKindDrivesAndFolders) {
            s.currentDir = CurrentDirectory();
            if (win::HWND list = win::GetDlgItem(dialog, kVQDirectoryList))
                VQFillDirectoryList(list, win::GetDlgItem(dialog, kVQNameList), s.currentDir.c_str());
        }
        return win::TRUE;
    }
    case win::WM_COMMAND:
        switch (win::LOWORD(wParam)) {
        case kVQDriveCombo:
            // CBN_SELENDOK comes once the user settles on a row, so drives merely passed over in
            // the open list are not tried.
            if (win::HIWORD(wParam) == win::CBN_SELENDOK) OnDriveChosen(dialog);
            return win::TRUE;
        case kVQDirectoryList:
            if (s.kind == kKindDrivesAndFolders) OnDirectoryChosen(dialog);
            return win::TRUE;
        case win::IDOK:
            Finish(dialog, true);
            return win::TRUE;
        case win::IDCANCEL:
            Finish(dialog, false);
            return win::TRUE;
        default:
            return win::FALSE;
        }
    case win::WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const win::DRAWITEMSTRUCT*>(lParam);
        if (!item || (item->CtlID != kVQDriveCombo && item->CtlID != kVQDirectoryList)) return win::FALSE;
        return VQDrawDriveItem(item, item->CtlID == kVQDriveCombo);
    }
    case win::WM_DESTROY:
        VQFreeDriveBitmaps();  // also when the dialog ends without OK or Cancel
        return win::FALSE;
    default:
        return win::FALSE;
    }
}
