/*
 * Runs a title from start to shutdown: it builds the shared parts, opens and closes pages, and
 * keeps the timers, idle steps, busy state, action queue and palettes. Start works in a fixed
 * order because later steps use earlier ones: the palette before the splash, the main window
 * before the title data sizes it, the template store before the start page. A page reference is
 * loaded into a definition, and BuildPage turns that into a window with panels and a parent page.
 * ForgetPage clears the page pointers held here. Window handles and palettes are file-level
 * globals, reached elsewhere through the free VQ functions.
 */
#include "engine/VQCEngine.h"


#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "engine/VQCAction.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCEngineShellServices.h"
#include "engine/VQCChangePageAction.h"
#include "foundation/VQCDbfTable.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPageStandIns.h"
#include "engine/VQCPanel.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQEngineHooks.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQCMungeArchive.h"
#include "foundation/VQCSettings.h"
#include "foundation/VQMessageIds.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQRemapTables.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Resources.h"
#include "shell/VQFileAccess.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"

namespace {

VQCEngine* g_Engine = nullptr;
// Separate from g_Engine: it is true from the constructor to the last line of the destructor,
// whatever VQSetEngine has stored.
bool g_EngineExists = false;
win::HINSTANCE g_Instance = nullptr;
win::HWND g_MainWindow = nullptr;
win::HWND g_SplashWindow = nullptr;
// This and g_DefaultPalette can hold the same handle, so whoever deletes them has to compare them
// first.
win::HPALETTE g_Palette = nullptr;
win::HPALETTE g_DefaultPalette = nullptr;
constexpr int kPaletteResource = 1907;
constexpr int kSplashResource = 1908;
constexpr int kOffscreenDCs = 4;
// Used by SetTimer when the caller passes a period of 0.
constexpr std::uint32_t kDefaultTimerMs = 100;
// The time after which OnIdle starts no further step. It is tested after a step has run, so one
// slow step can go past it.
constexpr win::DWORD kIdlePassMs = 500;

// A resource's bytes, or null.
const std::uint8_t* ResourceBytes(win::LPCSTR name, win::LPCSTR type, win::DWORD& size) {
    win::HRSRC r = win::FindResourceA(VQGetInstance(), name, type);
    // `size` is left untouched here, so callers must test the pointer before they trust the size.
    if (r == nullptr) return nullptr;
    size = win::SizeofResource(VQGetInstance(), r);
    // Resource memory belongs to the loaded module; callers read it in place and must not free it.
    return static_cast<const std::uint8_t*>(win::LockResource(win::LoadResource(VQGetInstance(), r)));
}

// Puts the number together byte by byte, so the pointer needs no alignment: the bytes 0x34, 0x12
// give 0x1234.
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

win::HPALETTE PaletteFromEntries(const std::vector<win::PALETTEENTRY>& entries) {
    if (entries.empty()) return nullptr;
    // LOGPALETTE already contains one entry, so the block has room for one more than is filled. A
    // byte vector is used because the struct's length depends on the entry count.
    std::vector<std::uint8_t> block(sizeof(win::LOGPALETTE) + entries.size() * sizeof(win::PALETTEENTRY));
    auto* log = reinterpret_cast<win::LOGPALETTE*>(block.data());
    // The version number GDI expects in a LOGPALETTE.
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<win::WORD>(entries.size());
    std::memcpy(log->palPalEntry, entries.data(), entries.size() * sizeof(win::PALETTEENTRY));
    return win::CreatePalette(log);
}

// A logical palette resource: version, entry count, then four bytes an entry.
win::HPALETTE PaletteFromLogPalette(const std::uint8_t* p, win::DWORD size) {
    if (p == nullptr || size < 4) return nullptr;
    const std::uint32_t count = Le16(p + 2);
    // The count is checked against the real resource size before an entry is read: 256 entries
    // need 4 + 4 * 256 = 1028 bytes.
    if (count == 0 || count > 256 || 4 + 4u * count > size) return nullptr;
    std::vector<win::PALETTEENTRY> entries(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = p + 4 + 4 * i;
        // The fourth stored byte is dropped and the entry's flags are set to 0.
        entries[i] = win::PALETTEENTRY{e[0], e[1], e[2], 0};
    }
    return PaletteFromEntries(entries);
}

// The colour table of a packed 8-bit DIB.
win::HPALETTE PaletteFromPackedDib(const std::uint8_t* p, win::DWORD size) {
    // 40 bytes is the size of a BITMAPINFOHEADER; the fixed offsets 14 and 32 read below lie
    // inside it.
    if (p == nullptr || size < 40) return nullptr;
    const std::uint32_t headerSize = Le32(p);
    const std::uint16_t bits = Le16(p + 14);
    // Depths above 8 bits are refused because the palette is taken from a table of at most 256
    // colours.
    if (headerSize < 40 || headerSize > size || bits == 0 || bits > 8) return nullptr;
    std::uint32_t used = Le32(p + 32);
    const std::uint32_t max = 1u << bits;
    // A colour count of 0 in a DIB header means a full table, so 8 bits give 256 and 4 bits give
    // 16. Larger counts are cut to the same limit.
    if (used == 0 || used > max) used = max;
    if (headerSize + 4ull * used > size) return nullptr;
    std::vector<win::PALETTEENTRY> entries(used);
    for (std::uint32_t i = 0; i < used; ++i) {
        const std::uint8_t* q = p + headerSize + 4 * i;  // blue, green, red, reserved
        entries[i] = win::PALETTEENTRY{q[2], q[1], q[0], 0};
    }
    return PaletteFromEntries(entries);
}

}  // namespace

VQCEngine::VQCEngine() {
    // Both lists refer to pages that the open-page list closes, so taking a page out of them must
    // not delete it.
    m_HeldPages.SetDeleteItems(0);
    m_PopupPages.SetDeleteItems(0);
    g_EngineExists = true;
    VQSetWinGSwitch(1);
    VQInstallEngineHooks();
    // The services work on this engine. If memory is short the pointer is null, and null is what
    // gets installed on the next line.
    m_ShellServices.reset(new (std::nothrow) VQCEngineShellServices(*this));
    VQSetEngineServices(m_ShellServices.get());
}

VQCTitleEngine::~VQCTitleEngine() = default;

VQCEngine::~VQCEngine() {
    CloseCoverageLog();
    // Services that someone else has installed in the meantime stay in place.
    if (VQGetEngineServices() == m_ShellServices.get()) VQSetEngineServices(nullptr);
    // Page windows use the queue, the title context and the palette while they close, so
    // they go first.
    ClosePages();
    m_PageData.reset();
    m_PageDataBlock.reset();
    m_StringTable.SetCompiledEntries(nullptr, 0);
    m_PoolEntries.reset();
    m_PoolBlock.reset();
    m_PoolCount = 0;
    ResetPrintDialog();
    VQDestroySplashWindow();
    // The globals are cleared before the handles are deleted, so VQGetPalette cannot return a dead
    // handle. After MakePalette both names hold one handle, which the comparison below keeps from
    // being deleted twice.
    win::HPALETTE current = g_Palette;
    win::HPALETTE fallback = g_DefaultPalette;
    g_Palette = g_DefaultPalette = nullptr;
    if (current != nullptr) win::DeleteObject(current);
    if (fallback != nullptr && fallback != current) win::DeleteObject(fallback);
    m_Caret.reset();
    m_PageOffsets.clear();
    VQCDCPool::Shutdown();
    m_ActionQueue.reset();
    m_TitleContext.reset();
    m_Archive.reset();
    m_TemplateStore.reset();
    // Sounds and animations no action let go of close while the platform is still there.
    GetResourceRegistry().Clear();
    // The window may already have been destroyed by the system, hence the IsWindow test. It goes
    // after the pages, which are closed near the top.
    if (g_MainWindow != nullptr && win::IsWindow(g_MainWindow)) win::DestroyWindow(g_MainWindow);
    g_MainWindow = nullptr;
    // Windows ends a window's timers when the window is destroyed, so clearing the records is
    // enough here.
    for (auto& slot : m_Timers) slot = VQCTimerSlot{};
    g_EngineExists = false;
}

void VQCEngine::ResetPrintDialog() {
    // The print dialog hands these two memory blocks to its caller, who must free them. Emptying
    // the struct afterwards means a second call finds nothing to free.
    if (m_PrintDialog.hDevMode != nullptr) win::GlobalFree(m_PrintDialog.hDevMode);
    if (m_PrintDialog.hDevNames != nullptr) win::GlobalFree(m_PrintDialog.hDevNames);
    m_PrintDialog = win::PRINTDLGA{};
}

void VQCEngine::ClosePages() {
    // The page pointers are cleared before a page closes, so code that runs during the closing
    // does not find a page that is about to go.
    m_CapturePage = m_ActivePage = m_PreviousActivePage = m_FocusPage = m_SavedFocusPage = nullptr;
    m_HeldPages.RemoveAll();
    m_PopupPages.RemoveAll();
    // The loop below asks for First() anew each time because closing one page can take others out
    // of the list. It ends because ClosePage removes the page it is given.
    FreezeRedraw();
    // One at a time, bottom first: a page that goes closes its child pages through the list.
    while (VQCPage* page = m_OpenPages.First()) m_OpenPages.ClosePage(page);
    UnfreezeRedraw();
}

// --- start ----------------------------------------------------------------------------------

std::int16_t VQCEngine::FailStart() {
    // Failures after Start's BeginBusy leave through here so that the busy bit does not stay set;
    // earlier failures return 0 directly.
    EndBusy();
    return 0;
}

// Looks for the palette under one resource id in two forms: first a logical palette, then the
// colour table of a bitmap. Start cannot go on without either.
std::int16_t VQCEngine::MakePalette() {
    win::DWORD size = 0;
    const std::uint8_t* log = ResourceBytes(win::MAKEINTRESOURCEA(kPaletteResource), "PALETTE", size);
    win::HPALETTE palette = PaletteFromLogPalette(log, size);
    if (palette == nullptr) {
        const std::uint8_t* dib = ResourceBytes(win::MAKEINTRESOURCEA(kPaletteResource), win::RT_BITMAP, size);
        palette = PaletteFromPackedDib(dib, size);
    }
    if (palette == nullptr) {
        ErrorBoxOK(kMsgShortOfResources);
        OhNoItsAnError(kMsgPaletteResource);
        return 0;
    }
    // Current and default palette start out as the same handle.
    VQSetPalette(palette, 1);
    return 1;
}

// The splash is optional: when a check fails the method returns without a message and the start
// goes on. The picture is drawn once, straight into the new window.
void VQCEngine::ShowSplash(std::int32_t captionHeight) {
    win::DWORD size = 0;
    const std::uint8_t* dib = ResourceBytes(win::MAKEINTRESOURCEA(kSplashResource), win::RT_BITMAP, size);
    // A start index above 1 also skips the splash. The pointer is tested first because `size`
    // means nothing without a resource.
    if (dib == nullptr || m_StartIndex > 1 || size < 40) return;
    const std::uint32_t headerSize = Le32(dib);
    const auto width = static_cast<std::int32_t>(Le32(dib + 4));
    const auto rawHeight = static_cast<std::int32_t>(Le32(dib + 8));
    const std::uint16_t bits = Le16(dib + 14);
    const std::uint32_t compression = Le32(dib + 16);
    std::uint32_t used = Le32(dib + 32);
    // Accepts uncompressed 8-bit pictures up to 4096 pixels a side. A negative height marks a DIB
    // stored top row first, so both signs are allowed and 0 is not.
    if (headerSize < 40 || bits != 8 || compression != 0 || width <= 0 || width > 4096 || rawHeight == 0 ||
        rawHeight < -4096 || rawHeight > 4096)
        return;
    if (used == 0 || used > 256) used = 256;
    const std::int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
    // DIB rows are padded to a multiple of four bytes: a width of 5 takes 8, a width of 8 stays 8.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) + 3) & ~3ull;
    // The pixels follow the header and the colour table: a 40-byte header with 256 colours puts
    // them at 40 + 1024 = 1064.
    const std::uint64_t bitsOffset = headerSize + 4ull * used;
    // Worked out in 64 bits, so a damaged header cannot wrap the sum and pass; GDI would otherwise
    // read beyond the resource.
    if (bitsOffset + stride * static_cast<std::uint64_t>(height) > size) return;

    const int screenW = win::GetSystemMetrics(win::SM_CXFULLSCREEN);
    const int screenH = win::GetSystemMetrics(win::SM_CYFULLSCREEN);
    const int x = (screenW - width) / 2;
    // SM_CYFULLSCREEN leaves out the caption, so it is added back before centring: 740 with a
    // caption of 20 and a picture of 480 gives (740 + 20 - 480) / 2 = 140.
    const int y = (screenH + captionHeight - height) / 2;
    // The window class must have been registered by now; if it is not, creation fails and there is
    // no splash.
    g_SplashWindow = win::CreateWindowExA(0, "VQKesto", "", win::WS_POPUP | win::WS_VISIBLE, x, y, width, height,
                                          nullptr, nullptr, VQGetInstance(), nullptr);
    if (g_SplashWindow == nullptr) return;
    if (win::HDC dc = win::GetDC(g_SplashWindow)) {
        // On a palette display the colours are matched against the realised palette, so it is
        // selected and realised before the pixels are sent.
        win::HPALETTE old = g_Palette != nullptr ? win::SelectPalette(dc, g_Palette, win::FALSE) : nullptr;
        if (g_Palette != nullptr) win::RealizePalette(dc);
        win::SetDIBitsToDevice(dc, 0, 0, static_cast<win::DWORD>(width), static_cast<win::DWORD>(height), 0, 0, 0,
                               static_cast<win::UINT>(height), dib + bitsOffset,
                               reinterpret_cast<const win::BITMAPINFO*>(dib), win::DIB_RGB_COLORS);
        // The old palette goes back before the DC is released, because GDI objects should not be
        // deleted while a DC still has them selected.
        if (old != nullptr) win::SelectPalette(dc, old, win::FALSE);
        win::ReleaseDC(g_SplashWindow, dc);
    }
}

// Returns 1 with the start page open, or 0. Most parts made before a failure are not undone here;
// they stay in their members and globals until the destructor releases them. The title context
// must have been set beforehand.
std::int16_t VQCEngine::Start() {
    // Without its title context the title cannot run; start-up had run out of memory.
    if (!m_TitleContext) {
        ReportOutOfMemory();
        return 0;
    }
    // 1. The queue.
    m_ActionQueue.reset(new (std::nothrow) VQCActionQueue);
    if (!m_ActionQueue) {
        ReportOutOfMemory();
        return 0;
    }
    // 2. The caption.
    m_TitleName.LoadString(kMsgProductName);
    // 3. Not busy; print settings empty until a job or Printer Setup fills them.
    m_BusyCount = 0;
    m_BusyEndTick = win::GetTickCount();
    ResetPrintDialog();
    // 4. The palette.
    if (MakePalette() == 0) return 0;
    // 5. The off-screen drawing contexts.
    VQCDCPool::Init(kOffscreenDCs);
    // 6.
    m_CapturePage = m_ActivePage = m_FocusPage = m_PreviousActivePage = m_SavedFocusPage = nullptr;
    m_SoundOff = m_RedrawFrozen = m_NoTransitions = m_InputLock = 0;
    // 7. Cursors; busy from here on.
    m_Cursors.RemoveAll();
    // Loaded before BeginBusy, which shows the wait cursor out of m_Cursors.
    LoadNamedCursors(m_Cursors);
    BeginBusy();
    // 8. The caret.
    m_Caret.reset(new (std::nothrow) VQCCaret);
    if (!m_Caret) {
        ReportOutOfMemory();
        return FailStart();
    }
    // 9. The title context installs its hooks.
    if (m_TitleContext->Initialise() == 0) return FailStart();
    // 10. The main window; a failure ends the start here.
    const int captionHeight = win::GetSystemMetrics(win::SM_CYCAPTION);
    // The caption text can be null when the string is not there, so an empty one is passed
    // instead. The size covers the full-screen client area plus the caption.
    g_MainWindow = VQCreateMainWindow(m_TitleName.GetText() != nullptr ? m_TitleName.GetText() : "",
                                      win::GetSystemMetrics(win::SM_CXFULLSCREEN),
                                      win::GetSystemMetrics(win::SM_CYFULLSCREEN) + captionHeight);
    if (g_MainWindow == nullptr) return FailStart();
    // 11.
    ShowSplash(captionHeight);
    // 12. The archive, when archives are on.
    if (GetMungedSprites() != 0 && OpenArchive() == 0) return FailStart();
    // 13. The title data.
    if (LoadTitleData() == 0) return FailStart();
    // 14, 15. Size and centre the main window from the title's size.
    m_TemplateStore->SetStartIndex(m_StartIndex);
    const VQCSize& size = m_TemplateStore->GetWindowSize();
    const int width = size.width;
    // Replaces a fixed 20 in the title's height by the system's caption height: 480 with a caption
    // of 26 gives 486, and with a caption of 20 it stays 480.
    const int height = size.height - 20 + captionHeight;
    const int x = (win::GetSystemMetrics(win::SM_CXFULLSCREEN) - width) / 2;
    const int y = (win::GetSystemMetrics(win::SM_CYFULLSCREEN) + captionHeight - height) / 2;
    win::MoveWindow(g_MainWindow, x, y, width, height, win::FALSE);
    // 16.
    if (g_MainWindow == nullptr || !win::IsWindow(g_MainWindow)) return FailStart();
    // 17, 18. The start page; a title without start pages cannot start.
    if (m_TemplateStore->GetStartPageCount() == 0) return FailStart();
    VQCPageDefinition* definition = CreatePageDefinition();
    if (definition == nullptr) return FailStart();
    // The definition belongs to this method until BuildPage is called, so a failed load deletes it
    // here.
    if (definition->Load(m_TemplateStore->GetStartPage()) == 0) {
        delete definition;
        return FailStart();
    }
    // BuildPage takes the definition over even when it fails, so it must not be deleted after this
    // call.
    if (BuildPage(definition) == 0) return FailStart();
    // 19.
    EndBusy();
    OpenCoverageLog();
    return 1;
}

// Looks in the program directory first and in the data path second. A result of 0 ends the start,
// since Start calls this when archives are on.
std::int16_t VQCEngine::OpenArchive() {
    VQCString name;
    name.LoadString(kMsgArchiveName);
    VQCStringObj path = VQGetProgramDirectory();
    // No separator is added here, so the program directory has to end in one; the data path below
    // gets its own.
    path += name;
    if (VQFileExists(path.GetText()) == 0) {
        path = GetDataPath();
        path += "\\";
        path += name;
    }
    m_Archive.reset(new (std::nothrow) VQCMungeArchive(path.GetText()));
    if (!m_Archive || m_Archive->IsValid() == 0) {
        // An archive that did not open is dropped, so m_Archive is either null or valid.
        m_Archive.reset();
        return 0;
    }
    // The title runs on; the pictures the damaged directory lost are reported one by one as
    // they are missed. The user hears of the archive itself once.
    if (m_Archive->IsDamaged() != 0) ErrorBoxOK(kMsgDamagedArchive, path.GetText());
    return 1;
}

// --- pages ----------------------------------------------------------------------------------

VQCPage* VQCEngine::FindOpenPage(std::int32_t reference) {
    // Goes from the bottom page up; if the same reference is open more than once, the lowest page
    // is returned. Pages without a definition are passed over.
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p))
        if (p->GetPageDefinition() != nullptr && p->GetPageDefinition()->GetPageRef() == reference) return p;
    return nullptr;
}

// Compares addresses and does not look inside `page`, so it can be asked about a pointer whose
// page may already be gone. BuildPage relies on this after AddOpenPage.
std::int16_t VQCEngine::IsPageOpen(const VQCEventObject* page) const {
    if (page == nullptr) return 0;
    for (std::int32_t i = 0; i < m_OpenPages.GetCount(); ++i)
        if (static_cast<const VQCEventObject*>(m_OpenPages.ItemAt(i)) == page) return 1;
    return 0;
}

std::int16_t VQCEngine::IsPageWindowOpen(const VQCEventObject* page) const { return IsPageOpen(page); }

// Like IsPageOpen, it compares addresses without reading through `panel`. The search covers the
// panels in the definitions of the open pages.
std::int16_t VQCEngine::IsPanelOpen(const VQCEventObject* panel) {
    if (panel == nullptr) return 0;
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        VQCPageDefinition* def = p->GetPageDefinition();
        if (def == nullptr) continue;
        for (VQCPanel* q = def->GetPanels().First(); q != nullptr; q = def->GetPanels().Next(q))
            if (static_cast<const VQCEventObject*>(q) == panel) return 1;
    }
    return 0;
}

// Registers an object so that IsObjectOpen can find it without its being among a panel's children.
// Adding it twice keeps one entry. The list holds bare pointers that IsObjectOpen reads through,
// so an object must be removed before it is deleted.
void VQCEngine::AddHostedObject(VQCDisplayObject* object) {
    if (object != nullptr && std::find(m_HostedObjects.begin(), m_HostedObjects.end(), object) == m_HostedObjects.end())
        m_HostedObjects.push_back(object);
}

void VQCEngine::RemoveHostedObject(const VQCDisplayObject* object) {
    std::erase(m_HostedObjects, object);
}

// Hosted objects are looked up first and count as open while their owner panel is open; other
// objects must be a child of a panel on an open page. The argument itself is only compared, so a
// stale pointer gives 0 and is not read.
std::int16_t VQCEngine::IsObjectOpen(const VQCEventObject* object) {
    if (object == nullptr) return 0;
    for (VQCDisplayObject* hosted : m_HostedObjects)
        if (static_cast<const VQCEventObject*>(hosted) == object) return IsPanelOpen(hosted->GetOwnerPanel());
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        VQCPageDefinition* def = p->GetPageDefinition();
        if (def == nullptr) continue;
        for (VQCPanel* q = def->GetPanels().First(); q != nullptr; q = def->GetPanels().Next(q)) {
            VQCDisplayObjectList& objects = q->GetChildren();
            for (VQCDisplayObject* o = objects.First(); o != nullptr; o = objects.Next(o))
                if (static_cast<const VQCEventObject*>(o) == object) return 1;
        }
    }
    return 0;
}

VQCPage* VQCEngine::SetActivePage(VQCPage* page) {
    // With one page open the template flag words are restored. During BuildPage the first page is
    // already in the list when it is made active, so this happens for it too.
    if (m_OpenPages.GetCount() == 1) SetTemplateFlagMode(0);
    VQCPage* previous = m_ActivePage;
    m_ActivePage = page;
    return previous;
}

void VQCEngine::ReleaseCapture() {
    win::ReleaseCapture();
    VQCPage* page = m_CapturePage;
    // Cleared before the page is told, so a nested call finds no page to release again. The page
    // hears of it only while it is in the open list.
    m_CapturePage = nullptr;
    if (page != nullptr && IsPageOpen(page) != 0) page->ReleaseCapture();
}

VQCPage* VQCEngine::SetFocusPage(VQCPage* page) {
    VQCPage* previous = m_FocusPage;
    m_FocusPage = page;
    return previous;
}

VQCPage* VQCEngine::SetSavedFocusPage(VQCPage* page) {
    VQCPage* previous = m_SavedFocusPage;
    m_SavedFocusPage = page;
    return previous;
}

// The point is in the client coordinates of whichever window lies under the cursor, which need not
// be a page. With no window there it stays in screen coordinates.
VQCPoint VQCEngine::GetCursorPoint() const {
    win::POINT pt{};
    win::GetCursorPos(&pt);
    if (win::HWND under = win::WindowFromPoint(pt)) win::ScreenToClient(under, &pt);
    return VQCPoint(pt.x, pt.y);
}

// Has the page under the cursor choose its cursor again by passing it a mouse move at the present
// position. While busy it does nothing, so callers must bring the busy count to 0 first.
void VQCEngine::RefreshCursor() {
    if (IsBusy() != 0) return;
    win::POINT pt{};
    win::GetCursorPos(&pt);
    win::HWND under = win::WindowFromPoint(pt);
    if (under == nullptr) return;
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        if (p->GetHwnd() != under) continue;
        win::ScreenToClient(under, &pt);
        p->OnMouseMove(VQCPoint(pt.x, pt.y));
        return;
    }
}

void VQCEngine::SetCursor(const char* name) {
    // Requests are dropped while busy, so a page cannot replace the wait cursor.
    if (IsBusy() == 0) m_Cursors.SetCursor(name);
}

// Returns 1 once the message is posted, 0 without a main window or when posting fails. The page
// travels as a bare address, and the message does not keep it alive.
std::int16_t VQCEngine::PostOpenPage(VQCPage* page) {
    if (g_MainWindow == nullptr) return 0;
    win::MSG msg{};
    // An earlier message of this kind is taken out and handled at once, so its page is dealt with
    // before the new one is queued.
    if (win::PeekMessageA(&msg, g_MainWindow, win::WM_USER + 1, win::WM_USER + 1, win::PM_REMOVE) != 0)
        win::DispatchMessageA(&msg);
    return win::PostMessageA(g_MainWindow, win::WM_USER + 1, 0, reinterpret_cast<win::LPARAM>(page)) != 0 ? 1 : 0;
}

// ShowCaret is the counterpart to call after drawing. Both do nothing while there is no caret,
// that is before Start has made it and after the destructor has dropped it.
void VQCEngine::HideCaret(win::HWND window, const VQCRect* rect) {
    if (m_Caret) m_Caret->HideForDrawing(window, rect);
}

void VQCEngine::ShowCaret() {
    if (m_Caret) m_Caret->ShowAfterDrawing();
}

std::int32_t VQCEngine::GetCaptionHeight() const {
    const VQCPage* bottom = m_OpenPages.GetCount() > 0 ? m_OpenPages.ItemAt(0) : nullptr;
    if (bottom == nullptr || bottom->GetHwnd() == nullptr) return 0;
    const auto style = static_cast<win::DWORD>(win::GetWindowLongA(bottom->GetHwnd(), win::GWL_STYLE));
    // WS_CAPTION consists of two bits, one of which is WS_BORDER. Comparing with the whole value
    // keeps a window with just a border from counting as one with a caption.
    return (style & win::WS_CAPTION) == win::WS_CAPTION ? win::GetSystemMetrics(win::SM_CYCAPTION) : 0;
}

void VQCEngine::UpdateChildFlags() {
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        VQCPageDefinition* def = p->GetPageDefinition();
        if (def == nullptr) continue;
        for (VQCPanel* q = def->GetPanels().First(); q != nullptr; q = def->GetPanels().Next(q)) q->UpdateChildFlag();
    }
}

// Loads the definition just to learn the page type, then throws it away. A base page is reached by
// a change-page action, other types by an open-page action.
void VQCEngine::GoToPage(std::int32_t reference, std::int32_t transition) {
    VQCPageDefinition* definition = CreatePageDefinition();
    if (definition == nullptr) return;
    if (definition->Load(reference) == 0) {
        delete definition;
        EndBusy();
        return;
    }
    const VQCTypeId type = definition->GetPageType();
    delete definition;
    VQCAction* action = CreateAction(type == VQPg::BASE_PAGE ? VQAct::CHANGEPAGE : VQAct::OPENPAGE);
    if (action == nullptr) return;
    if (auto* open = dynamic_cast<VQCOpenPageAction*>(action))
        open->Set(reference, transition);
    else if (auto* change = dynamic_cast<VQCChangePageAction*>(action))
        change->SetWithCode(reference, transition);
    // The action is deleted right after this call, so Post must not hold on to the pointer.
    action->Post();
    delete action;
}

VQCPageDefinition* VQCEngine::CreatePageDefinition() { return VQCTypeRegistry::CreatePageDefinition(); }

// Gives the caller a panel to own, or null after message kMsgNoPanelClass when the registry makes
// none for the type.
VQCPanel* VQCEngine::CreatePanelOfType(VQCTypeId type) {
    VQCPanel* panel = VQCTypeRegistry::CreatePanel(type);
    if (panel == nullptr) OhNoItsAnError(kMsgNoPanelClass, static_cast<int>(type.GetValue()));
    return panel;
}

VQCPage* VQCEngine::CreatePageWindow(VQCPageDefinition* definition) {
    VQCPage* page = VQCTypeRegistry::CreatePage(definition->GetPageType());
    if (page == nullptr) OhNoItsAnError(kMsgNoPageClass, static_cast<int>(definition->GetPageType().GetValue()));
    return page;
}

// Makes one panel and hands it to `list`. A panel with its own page data is loaded from the
// stream; otherwise it is filled from the template by its panel id. On 0 the panel has been
// deleted and the list is as it was.
std::int16_t VQCEngine::CreatePanel(VQCPageDefinition*, const VQCPanelDef& panelDef, VQCPanelList& list,
                                    VQCPageDefinition* owner) {
    VQCPanel* panel = nullptr;
    if (panelDef.m_DataFlag != 0) {
        VQCInStream* s = SeekPageData(panelDef.m_PageDataRef);
        if (s == nullptr) return 0;
        std::int16_t ignored = 0;
        // Moves the stream past the type stored in the record, because Load starts behind it. The
        // class itself is chosen from panelDef.
        ReadPanelType(*s, ignored);
        panel = CreatePanelOfType(panelDef.m_PanelType);
        if (panel == nullptr) return 0;
        // The stream state is tested first, so a failed read of the type also stops the panel from
        // loading.
        if (s->fail() || panel->Load(*s, owner) == 0) {
            delete panel;
            return 0;
        }
    } else {
        panel = CreatePanelOfType(panelDef.m_PanelType);
        if (panel == nullptr) return 0;
        if (panel->InitFromTemplate(panelDef.m_PanelId, owner) == 0) {
            delete panel;
            return 0;
        }
    }
    // From here the list owns the panel; until then each failure has to delete it.
    if (list.Append(panel) == 0) {
        delete panel;
        return 0;
    }
    return 1;
}

// Takes ownership of the definition whatever the result, so callers must not touch it after a 0.
// On success the page is in the open list, has a parent and has its window.
std::int16_t VQCEngine::BuildPage(VQCPageDefinition* definition) {
    if (definition == nullptr) return 0;
    VQCTemplate* tmpl = m_TemplateStore ? m_TemplateStore->FindTemplate(definition->GetTemplateId()) : nullptr;
    if (tmpl == nullptr) {
        delete definition;
        return 0;
    }
    // 1. The template's panels that the page record did not supply.
    for (VQCPanelDef* d = tmpl->m_PanelDefs.First(); d != nullptr; d = tmpl->m_PanelDefs.Next(d)) {
        // A panel loaded with the page record wins over the template's panel of the same id.
        if (definition->FindPanel(d->m_PanelId) != nullptr) continue;
        if (CreatePanel(definition, *d, definition->GetPanels(), definition) == 0) {
            delete definition;
            return 0;
        }
    }
    // 2, 3. The page window, which owns the definition from its Init on.
    VQCPage* page = CreatePageWindow(definition);
    if (page == nullptr) {
        delete definition;
        return 0;
    }
    if (page->Init(definition) == 0) {
        // Init may or may not have stored the definition before it failed. Taking it back before
        // the page is deleted ensures that it is deleted exactly once, through whichever pointer
        // holds it.
        VQCPageDefinition* taken = page->SetPageDefinition(nullptr);
        delete page;
        delete (taken != nullptr ? taken : definition);
        return 0;
    }
    if (page->GetPageDefinition() != definition) page->SetPageDefinition(definition);
    // 4 to 7.
    AddOpenPage(page);
    // AddOpenPage deletes the page when the list cannot take it, so `page` may be dead here. This
    // test only compares addresses, and the definition went with the page.
    if (IsPageOpen(page) == 0) return 0;
    VQCPage* parent = m_ActivePage;
    // With no active page the new page becomes its own parent; the `parent != page` tests below
    // allow for that.
    if (parent == nullptr) {
        SetActivePage(page);
        parent = page;
    }
    if (m_FocusPage == nullptr && page->CanActivate() != 0) m_FocusPage = page;
    // A persistent active page does not become the parent itself if it has one: when P is active
    // and its parent is M, the new page goes under M and M becomes active.
    if (parent != page && parent->IsPersistent() != 0 && parent->GetParentPage() != nullptr) {
        parent = parent->GetParentPage();
        SetActivePage(parent);
    }
    // Set before CreateWindow so that the link is there while the window and panels are made. The
    // parent's child list gets the page only after success.
    page->SetParentPage(parent);
    // 8. The window and the panels.
    if (page->CreateWindow() != 0) {
        if (parent != page) parent->AddChildPage(page);
        if (page->IsPopup() != 0) m_PopupPages.Append(page);
        UpdateChildFlags();
        return 1;
    }
    // 9. Undone: the page goes and the parent is active again.
    const bool windowFailed = page->WindowFailed() != 0;
    // WindowFailed is read before this point because ClosePage lets the page go.
    page->SetParentPage(nullptr);
    m_OpenPages.ClosePage(page);
    // The parent may have been closed while the window was being made, so it is looked up before
    // it becomes active again.
    if (parent != page && IsPageOpen(parent) != 0) {
        SetActivePage(parent);
        if (m_FocusPage == nullptr && parent->CanActivate() != 0) m_FocusPage = parent;
    }
    EndBusy();
    // Only a window the system could not make is the low-memory case; a panel that failed has
    // reported itself.
    if (windowFailed) ReportOutOfMemory();
    return 0;
}

// Returns 1 when the page is on screen, which includes the cases where it, or a page on the same
// single-instance template, was open already and nothing new is made.
std::int16_t VQCEngine::OpenPage(std::int32_t reference, std::int32_t effect, std::int16_t skipWhenOpen) {
    if (skipWhenOpen != 0 && FindOpenPage(reference) != nullptr) {
        EndBusy();
        return 1;
    }
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        VQCGraphic* panel = p->GetCapturePanel();
        VQCDisplayObject* captured = panel != nullptr ? panel->GetCapturedObject() : nullptr;
        // A mouse capture is given up before the new page appears, unless the captured object has
        // the over-button state. The loop stops after one release, as the engine keeps a single
        // capture page.
        if (captured != nullptr && captured->TestStateFlags(kObjStateOverButton) == 0) {
            ReleaseCapture();
            break;
        }
    }
    VQCPageDefinition* definition = CreatePageDefinition();
    if (definition == nullptr) return 0;
    if (definition->Load(reference) == 0) {
        delete definition;
        EndBusy();
        return 0;
    }
    VQCTemplate* tmpl = m_TemplateStore ? m_TemplateStore->FindTemplate(definition->GetTemplateId()) : nullptr;
    // The comparison is by template, not by page reference: if references 5 and 9 share a
    // single-instance template, opening 9 while 5 is open leaves 5 there and returns 1.
    if (tmpl != nullptr && tmpl->m_SingleInstance != 0) {
        for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p))
            if (p->GetPageDefinition() != nullptr &&
                p->GetPageDefinition()->GetTemplateId() == definition->GetTemplateId()) {
                delete definition;
                EndBusy();
                return 1;
            }
    }
    // Set before BuildPage, which makes the window in the same call.
    definition->SetOpenEffect(effect);
    if (BuildPage(definition) == 0) {
        EndBusy();
        return 0;
    }
    return 1;
}

// Takes the page over: if the list cannot hold it, the page is deleted. The caller gets no result
// and has to ask IsPageOpen before using the page again.
void VQCEngine::AddOpenPage(VQCPage* page) {
    if (page != nullptr && m_OpenPages.Append(page) == 0) delete page;
}

// Drops the engine's references to a page, including parent and child links held by other pages.
// It must run before the page's memory goes, or these pointers would dangle. It does not take the
// page out of m_OpenPages.
void VQCEngine::ForgetPage(const VQCPage* page) {
    if (m_CapturePage == page) m_CapturePage = nullptr;
    if (m_ActivePage == page) m_ActivePage = nullptr;
    if (m_PreviousActivePage == page) m_PreviousActivePage = nullptr;
    if (m_FocusPage == page) m_FocusPage = nullptr;
    if (m_SavedFocusPage == page) m_SavedFocusPage = nullptr;
    m_HeldPages.RemoveItem(page);
    m_PopupPages.Remove(const_cast<VQCPage*>(page));
    for (VQCPage* p = m_OpenPages.First(); p != nullptr; p = m_OpenPages.Next(p)) {
        if (p->GetParentPage() == page) p->SetParentPage(nullptr);
        p->RemoveChildPage(const_cast<VQCPage*>(page));
    }
}

void VQCEngine::ClosePage(VQCPage* page) { m_OpenPages.ClosePage(page); }

// --- timers, idle and sound -----------------------------------------------------------------

std::int16_t VQCEngine::SetTimer(VQCObject* owner, std::int16_t* index, std::uint32_t periodMs) {
    int slot = 0;
    while (slot < kTimerSlots && m_Timers[slot].m_InUse != 0) ++slot;
    // A full table gives 0 without a message; a refusal by the system below is reported to the
    // user.
    if (slot == kTimerSlots) return 0;
    const std::uint32_t period = periodMs == 0 ? kDefaultTimerMs : periodMs;
    // The slot number serves as the timer id on the main window, which is how OnTimer finds the
    // slot again.
    if (g_MainWindow == nullptr || win::SetTimer(g_MainWindow, static_cast<win::UINT_PTR>(slot), period, nullptr) == 0) {
        ErrorBoxOK(kMsgShortOfResources);
        return 0;
    }
    // Filled in after the system has accepted the timer, so a failure leaves the slot free. The
    // owner is a bare pointer that OnTimer calls, so it must kill its timers before it is deleted.
    m_Timers[slot].m_Owner = owner;
    m_Timers[slot].m_InUse = 1;
    m_Timers[slot].m_TimerSet = 1;
    if (index != nullptr) *index = static_cast<std::int16_t>(slot);
    return 1;
}

std::int16_t VQCEngine::KillTimer(VQCObject* owner, std::int16_t index) {
    int slot = index;
    // An index of -1 means the owner's first slot. One call frees one slot, so an owner with three
    // timers needs three calls. With a real index, slot and owner must match.
    if (index == -1) {
        slot = 0;
        while (slot < kTimerSlots && !(m_Timers[slot].m_InUse != 0 && m_Timers[slot].m_Owner == owner)) ++slot;
        if (slot == kTimerSlots) return 0;
    } else if (index < 0 || index >= kTimerSlots || m_Timers[index].m_InUse == 0 || m_Timers[index].m_Owner != owner) {
        return 0;
    }
    VQCTimerSlot& s = m_Timers[slot];
    // If the system keeps the timer, the slot stays in use and the result is 0, so the id is not
    // given out again while the timer still runs.
    if (s.m_TimerSet != 0 && win::KillTimer(g_MainWindow, static_cast<win::UINT_PTR>(slot)) == 0) {
        OhNoItsAnError(kMsgCouldNotKillTimer);
        return 0;
    }
    s = VQCTimerSlot{};
    return 1;
}

void VQCEngine::OnTimer(const VQCMessageRecord& record) {
    // The slot is in the low 16 bits: a parameter of 0x10002 gives slot 2.
    const int slot = static_cast<std::uint16_t>(record.m_Param);
    if (slot >= kTimerSlots) return;
    const VQCTimerSlot& s = m_Timers[slot];
    // A timer message already queued can arrive after KillTimer, so the slot is tested before its
    // owner is called.
    if (s.m_Owner != nullptr && s.m_InUse != 0) s.m_Owner->OnTimer(record);
}

void VQCEngine::AddIdleObject(VQCObject* object) {
    if (object != nullptr) m_IdleObjects.Add(object);
}

std::int16_t VQCEngine::OnIdle(std::int32_t count) {
    if (VQIsApplicationActive() == 0) return 0;
    const win::DWORD start = win::GetTickCount();
    // An idle step may remove itself or others from the list.
    std::vector<VQCObject*> snapshot;
    for (VQCObject* o = m_IdleObjects.First(); o != nullptr; o = m_IdleObjects.Next(o)) snapshot.push_back(o);
    std::int16_t result = 0;
    for (VQCObject* o : snapshot) {
        // A pointer from the snapshot is used only if it is still in the list, so an object
        // removed by an earlier step is not called. Objects added during the round wait for the
        // next one.
        if (m_IdleObjects.Contains(o) == 0) continue;
        // The answers are combined bit by bit, so one object with more to do is enough for a
        // nonzero result.
        result = static_cast<std::int16_t>(result | o->OnIdle(count));
        // The unsigned difference holds when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 0x20, or 32 ms.
        if (win::GetTickCount() - start > kIdlePassMs) break;
    }
    return result;
}

std::int16_t VQCEngine::ClearWaveDoneTarget(VQCObject* object) {
    // An object can clear just its own registration; null clears whichever target is set.
    if (object != nullptr && object != m_WaveDoneTarget) return 0;
    m_WaveDoneTarget = nullptr;
    return 1;
}

void VQCEngine::OnWaveDone(const VQCMessageRecord& record) {
    // The end of a sound reaches its target through the same OnTimer method as a timer does.
    if (m_WaveDoneTarget != nullptr) m_WaveDoneTarget->OnTimer(record);
}

// --- busy state -----------------------------------------------------------------------------

void VQCEngine::BeginBusy() {
    // Bit 0 of m_BusyCount belongs to BeginBusy and EndBusy, and nested holders add 2 each, so the
    // two kinds can overlap. BeginBusy and then BeginNestedBusy give 3; EndBusy leaves 2, and the
    // wait cursor stays.
    m_Cursors.ShowWait();
    m_BusyStartTick = win::GetTickCount();
    m_BusyCount |= 1;
}

void VQCEngine::EndBusy() {
    // Clears a bit instead of counting down, so repeated calls, as when BuildPage and then
    // OpenPage both fail, do not disturb the nested count.
    m_BusyCount &= ~1;
    if (m_BusyCount == 0) {
        m_BusyEndTick = win::GetTickCount();
        RefreshCursor();
    }
}

void VQCEngine::BeginNestedBusy() {
    m_Cursors.ShowWait();
    // The start tick is kept if something was busy already, so it marks the beginning of the whole
    // stretch.
    if (m_BusyCount == 0) m_BusyStartTick = win::GetTickCount();
    m_BusyCount += 2;
}

std::int32_t VQCEngine::EndNestedBusy() {
    // Takes off 2 but stops at 0: a count of 3 becomes 1, and a count of 1 becomes 0. The
    // remainder is returned.
    if (m_BusyCount > 0) --m_BusyCount;
    if (m_BusyCount > 0) --m_BusyCount;
    if (m_BusyCount == 0) RefreshCursor();
    return m_BusyCount;
}

void VQCEngine::SetBusy(std::int32_t value) {
    if (m_BusyCount != 0 && value == 0) {
        // Zeroed before RefreshCursor, which returns at once while busy.
        m_BusyCount = 0;
        RefreshCursor();
    } else if (m_BusyCount == 0 && value != 0) {
        m_Cursors.ShowWait();
        m_BusyStartTick = win::GetTickCount();
    }
    // Replaces the whole count, BeginBusy's bit and the nested part alike.
    m_BusyCount = value;
}

void VQCEngine::LockInput() {
    m_InputLock = 1;
    m_Cursors.ShowWait();
}

// Mode 0 restores the template flag words, other modes clear them. The mode is stored even while
// there is no template store.
void VQCEngine::SetTemplateFlagMode(std::int16_t mode) {
    m_TemplateFlagMode = mode;
    if (!m_TemplateStore) return;
    if (mode == 0)
        m_TemplateStore->RestoreFlagWords();
    else
        m_TemplateStore->ClearFlagWords();
}

// --- actions --------------------------------------------------------------------------------

std::int16_t VQCEngine::QueueAction(VQCAction* action) {
    // On 0 the action has not reached the queue and the caller still has it.
    if (action == nullptr || !m_ActionQueue) return 0;
    m_ActionQueue->Enqueue(action);
    return 1;
}

void VQCEngine::ScheduleActions() {
    // The queue exists from Start until late in the destructor, after the pages have closed.
    // Outside that span this call and the two below do nothing.
    if (m_ActionQueue) m_ActionQueue->Schedule();
}

void VQCEngine::ProcessActions() {
    if (m_ActionQueue) m_ActionQueue->Process();
}

void VQCEngine::CancelActions(std::int16_t value, VQCTypeId kind) {
    if (m_ActionQueue) m_ActionQueue->Cancel(value, kind);
}

// Finds an equal string kept from an earlier call or adds a copy to m_RunStrings. Length is
// compared first, then bytes, so embedded zero bytes count. Two empty strings match without their
// text pointers being read.
VQCStringBase VQCEngine::InternString(const VQCStringBase& string) {
    const std::int32_t length = string.GetLength();
    for (VQCStringObj* s = m_RunStrings.First(); s != nullptr; s = m_RunStrings.Next(s))
        if (s->GetLength() == length && (length == 0 || std::memcmp(s->GetText(), string.GetText(), length) == 0))
            return *s;
    // With compiled data a string that is not found gets reported, but it is still added below.
    if (m_CompiledData != 0) OhNoItsAnError(kMsgTemporaryError, "VQCTableString::add");
    auto* copy = new (std::nothrow) VQCStringObj(string);
    // If the copy cannot be made or kept, the caller gets an empty string.
    if (copy == nullptr || m_RunStrings.AddItem(copy) == 0) {
        delete copy;
        return VQCStringBase();
    }
    return *copy;
}

// --- process-wide values --------------------------------------------------------------------

VQCEngine* VQGetEngine() { return g_Engine; }
void VQSetEngine(VQCEngine* engine) { g_Engine = engine; }
bool VQEngineExists() { return g_EngineExists; }
void VQSetInstance(win::HINSTANCE instance) { g_Instance = instance; }
win::HINSTANCE VQGetInstance() { return g_Instance; }
win::HWND VQGetMainWindow() { return g_MainWindow; }
win::HWND VQGetSplashWindow() { return g_SplashWindow; }

// The window may be gone already, so the handle is tested before use. It is then cleared, and both
// a second call and the destructor find nothing left to destroy.
void VQDestroySplashWindow() {
    if (g_SplashWindow != nullptr && win::IsWindow(g_SplashWindow)) win::DestroyWindow(g_SplashWindow);
    g_SplashWindow = nullptr;
}

win::HPALETTE VQGetPalette() { return g_Palette; }
win::HPALETTE VQCEngine::GetDefaultPalette() const { return g_DefaultPalette; }

// Hands back the palette it replaces without deleting it. That handle may still be the default
// palette if alsoDefault was 0, so check before deleting it.
win::HPALETTE VQSetPalette(win::HPALETTE palette, std::int16_t alsoDefault) {
    win::HPALETTE previous = g_Palette;
    g_Palette = palette;
    if (alsoDefault != 0) g_DefaultPalette = palette;
    return previous;
}

VQCStringObj VQGetProgramPath() { return VQGetProgramDirectory(); }

const std::int16_t* VQCEngine::BuildRemapTable() {
    // Built once, from the palette in force at the first successful call, and kept. The engine
    // owns the table.
    if (m_RemapTable) return m_RemapTable.get();
    constexpr int kPopupRemapMode = 10;
    std::unique_ptr<std::int16_t[]> table(new (std::nothrow) std::int16_t[256]);
    // The `::` is needed because the member of the same name hides the free function. A failure is
    // not remembered, so the next call tries again.
    if (!table || ::BuildRemapTable(VQGetPalette(), kPopupRemapMode, 0, 0, table.get()) == 0) return nullptr;
    m_RemapTable = std::move(table);
    return m_RemapTable.get();
}

// The highlight tables are global memory handles, so their owning pointers must release them with
// GlobalFree and not with delete.
void VQCEngine::GlobalBlockFree::operator()(void* block) const { win::GlobalFree(block); }

win::HGLOBAL VQCEngine::GetHighlightTable(std::int32_t index) {
    // Remap mode and tint (0x00BBGGRR) of each table: unchanged; every colour but white turned
    // yellow; multiplied by a warm amber; yellow lightening toward white by brightness; grey.
    struct Preset {
        int mode;
        win::COLORREF tint;
    };
    // The index passed in picks the row. In the amber tint 0x78C8FF blue is 0x78 = 120, green 0xC8
    // = 200 and red 0xFF = 255.
    static constexpr Preset kPresets[kHighlightTables] = {
        {0, 0x000000}, {5, 0x00FFFF}, {1, 0x78C8FF}, {3, 0x00FFFF}, {6, 0x000000}};
    // Valid indexes run from 0 to kHighlightTables - 1; others give null.
    if (index < 0 || index >= kHighlightTables) return nullptr;
    auto& table = m_HighlightTables[index];
    // Made on first request and kept. A failed computation leaves the slot empty, so a later call
    // tries again. The engine keeps ownership, and callers must not free the handle they receive.
    if (!table) table.reset(ComputeRemap(VQGetPalette(), nullptr, kPresets[index].mode, kPresets[index].tint, 0));
    return table.get();
}
