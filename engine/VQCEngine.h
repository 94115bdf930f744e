// The engine object: holds the running title together (the title data and its string pool,
// the template store, the title context, the open pages, the action queue, timer slots, the
// idle list, the busy and input-lock state). Exactly one exists.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/VQCActionQueue.h"
#include "engine/VQCCaret.h"
#include "engine/VQCCursorManager.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCIdleList.h"
#include "engine/VQCPage.h"
#include "engine/VQCTitleServices.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCMessageRecord.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"
#include "foundation/VQCTableString.h"
#include "platform/core/WinTypes.h"
#include "platform/print/Print.h"

class VQCActionQueue;
class VQCAction;
class VQCDbfKeyTable;
class VQCDisplayObject;
class VQCInStream;
class VQCPanelDef;
class VQCEngineServices;
class VQCMungeArchive;
class VQCTemplateStore;
class VQCPageDefinition;
class VQCPanel;
class VQCPanelList;

struct VQCTimerSlot {
    VQCObject* m_Owner = nullptr;
    std::int16_t m_InUse = 0;
    std::int16_t m_TimerSet = 0;
};

class VQCEngine : public VQCEventObject {
public:
    static constexpr int kTimerSlots = 15;

    VQCEngine();
    ~VQCEngine() override;

    std::int16_t Start();
    void SetTitleContext(VQCTitleServices* context) { m_TitleContext.reset(context); }
    VQCTitleServices* GetTitleContext() const { return m_TitleContext.get(); }
    void SetStartIndex(std::int32_t index) { m_StartIndex = index; }
    std::int32_t GetStartIndex() const { return m_StartIndex; }
    void SetCompiledData(std::int16_t flag) { m_CompiledData = flag; }
    std::int16_t GetCompiledData() const { return m_CompiledData; }

    // Title data.
    std::int16_t LoadTitleData();
    std::int16_t LoadStringPool(win::HFILE file, std::uint32_t size);
    // A view of pool entry `index` (0-based); the empty string outside the pool.
    VQCStringBase GetPoolString(std::int32_t index) const;
    std::int32_t GetPoolCount() const { return m_PoolCount; }
    // The page-data stream at the record of `reference`; null for a reference outside the
    // offset table or a record past the end of the file.
    VQCInStream* SeekPageData(std::int32_t reference);
    VQCInStream* GetPageDataStream() const { return m_PageData.get(); }
    std::int32_t GetPageCount() const { return static_cast<std::int32_t>(m_PageOffsets.size()); }
    // Where the record of `reference` lies in the page data; 0 outside the offset table.
    std::uint32_t GetPageOffset(std::int32_t reference) const {
        return reference >= 0 && reference < GetPageCount() ? m_PageOffsets[static_cast<std::size_t>(reference)] : 0;
    }
    VQCStringBase InternString(const VQCStringBase& string);

    // Pages and input.
    VQCPageList& GetOpenPages() { return m_OpenPages; }
    VQCPage* GetFirstOpenPage() { return m_OpenPages.First(); }
    std::int32_t GetOpenPageCount() const { return m_OpenPages.GetCount(); }
    VQCPage* FindOpenPage(std::int32_t reference);
    std::int16_t IsPageOpen(const VQCEventObject* page) const;
    std::int16_t IsPageWindowOpen(const VQCEventObject* page) const;
    std::int16_t IsPanelOpen(const VQCEventObject* panel);
    std::int16_t IsObjectOpen(const VQCEventObject* object);
    // An object placed on a panel without being one of its children (an animation's stage on
    // another page's panel): open while the host says so and its panel is open.
    void AddHostedObject(VQCDisplayObject* object);
    void RemoveHostedObject(const VQCDisplayObject* object);
    VQCPopupList& GetPopupPages() { return m_PopupPages; }
    // Persistent pages a parent set aside instead of closing them with its child pages.
    VQCPageList& GetHeldPages() { return m_HeldPages; }
    VQCPage* SetActivePage(VQCPage* page);
    // Stores the input page as a button press does, without the template-flag rule.
    void StoreActivePage(VQCPage* page) { m_ActivePage = page; }
    VQCPage* GetActivePage() const { return m_ActivePage; }
    void SetPreviousActivePage(VQCPage* page) { m_PreviousActivePage = page; }
    VQCPage* GetPreviousActivePage() const { return m_PreviousActivePage; }
    void SetCapturePage(VQCPage* page) { m_CapturePage = page; }
    VQCPage* GetCapturePage() const { return m_CapturePage; }
    void ReleaseCapture();
    VQCPage* SetFocusPage(VQCPage* page);
    VQCPage* GetFocusPage() const { return m_FocusPage; }
    VQCPage* SetSavedFocusPage(VQCPage* page);
    VQCPage* GetSavedFocusPage() const { return m_SavedFocusPage; }
    void SetLastClickPoint(const VQCPoint& point) { m_LastClickPoint = point; }
    VQCPoint GetLastClickPoint() const { return m_LastClickPoint; }
    VQCPoint GetCursorPoint() const;
    const VQCPoint& GetPopupPoint() const { return m_PopupPoint; }
    void RefreshCursor();
    void SetCursor(const char* name);
    VQCCursorManager& GetCursorManager() { return m_Cursors; }
    // Posts the open request of a page (WM_USER + 1) to the main window, after dispatching one
    // that is already waiting; 0 when it cannot be posted.
    std::int16_t PostOpenPage(VQCPage* page);
    // The same request, which opens the page again.
    std::int16_t PostClosePage(VQCPage* page) { return PostOpenPage(page); }
    std::int32_t GetCaptionHeight() const;
    void UpdateChildFlags();
    void GoToPage(std::int32_t reference, std::int32_t transition);

    // Page building.
    VQCPageDefinition* CreatePageDefinition();
    // Null after message 1048 when the type has no class.
    VQCPanel* CreatePanelOfType(VQCTypeId type);
    // Null after message 1014 when the definition's page type has no class.
    VQCPage* CreatePageWindow(VQCPageDefinition* definition);
    std::int16_t CreatePanel(VQCPageDefinition* definition, const VQCPanelDef& panelDef, VQCPanelList& list,
                             VQCPageDefinition* owner);
    // Takes the definition: it is owned by the new page, or deleted when building fails.
    std::int16_t BuildPage(VQCPageDefinition* definition);
    std::int16_t OpenPage(std::int32_t reference, std::int32_t effect, std::int16_t skipWhenOpen);
    void AddOpenPage(VQCPage* page);
    void ClosePage(VQCPage* page);
    // Drops every reference the engine and the open pages hold to a page that goes.
    void ForgetPage(const VQCPage* page);
    // The caret of edit boxes (null before the start) hides while a panel draws over it.
    VQCCaret* GetCaret() const { return m_Caret.get(); }
    void HideCaret(win::HWND window, const VQCRect* rect);
    void ShowCaret();

    // Timers, idle and sound.
    std::int16_t SetTimer(VQCObject* owner, std::int16_t* index, std::uint32_t periodMs);
    std::int16_t KillTimer(VQCObject* owner, std::int16_t index);
    void OnTimer(const VQCMessageRecord& record) override;
    const VQCTimerSlot& GetTimerSlot(int index) const { return m_Timers[index]; }
    void AddIdleObject(VQCObject* object);
    void RemoveIdleObject(VQCObject* object) { m_IdleObjects.Remove(object); }
    VQCIdleList& GetIdleObjects() { return m_IdleObjects; }
    // Runs the idle list while the main window procedure counts the application active.
    std::int16_t OnIdle(std::int32_t count) override;
    void SetWaveDoneTarget(VQCObject* object) { m_WaveDoneTarget = object; }
    std::int16_t ClearWaveDoneTarget(VQCObject* object);
    VQCObject* GetWaveDoneTarget() const { return m_WaveDoneTarget; }
    void OnWaveDone(const VQCMessageRecord& record);

    // Busy state and switches.
    void BeginBusy();
    void EndBusy();
    void BeginNestedBusy();
    std::int32_t EndNestedBusy();
    void SetBusy(std::int32_t value);
    std::int16_t IsBusy() const { return m_BusyCount != 0 ? 1 : 0; }
    std::int32_t GetBusyCount() const { return m_BusyCount; }
    void EndHourglass() { SetBusy(0); }
    win::DWORD GetBusyStartTick() const { return m_BusyStartTick; }
    win::DWORD GetBusyEndTick() const { return m_BusyEndTick; }
    void SetBusyStartTick(win::DWORD tick) { m_BusyStartTick = tick; }
    void SetBusyEndTick(win::DWORD tick) { m_BusyEndTick = tick; }
    void LockInput();
    void UnlockInput() { m_InputLock = 0; }
    std::int16_t IsInputLocked() const { return m_InputLock; }
    void SetEffectsFlag() { m_NoTransitions = 1; }
    void ClearEffectsFlag() { m_NoTransitions = 0; }
    std::int16_t GetNoTransitions() const { return m_NoTransitions; }
    win::HPALETTE GetDefaultPalette() const;
    void SetNavSoundsOff() { m_NoNavSounds = 1; }
    void ClearNavSoundsOff() { m_NoNavSounds = 0; }
    std::int16_t GetNoNavSounds() const { return m_NoNavSounds; }
    std::int16_t IsSoundOff() const { return m_SoundOff; }
    std::int16_t IsRedrawFrozen() const { return m_RedrawFrozen; }
    void FreezeRedraw() { m_RedrawFrozen = 1; }
    void UnfreezeRedraw() { m_RedrawFrozen = 0; }
    void ClearMoviePlaying() { m_MoviePlaying = 0; }
    void SetTemplateFlagMode(std::int16_t mode);
    std::int16_t GetTemplateFlagMode() const { return m_TemplateFlagMode; }

    // The page coverage log (only while the coverage switch is on).
    void OpenCoverageLog();
    void CloseCoverageLog();
    void LogPageLoad(std::int32_t reference);
    void SetPageOffset(const char* name, std::int32_t offset);

    VQCTemplateStore* GetTemplateStore() const { return m_TemplateStore.get(); }
    // The popup remap table (256 palette indices), built from the current palette with remap
    // mode 10 on the first request and kept until the engine dies; null when it cannot be made.
    const std::int16_t* BuildRemapTable();
    // Highlight table `index` (0 to 4) of the hotspots: a remap block of the current palette
    // (256 entries after a 40-byte header) made on the first request and kept until the engine
    // dies; null outside 0 to 4 or when it cannot be made.
    static constexpr int kHighlightTables = 5;
    win::HGLOBAL GetHighlightTable(std::int32_t index);
    VQCActionQueue* GetActionQueue() const { return m_ActionQueue.get(); }
    // The archive of pictures and animations, or null when archives are off.
    VQCMungeArchive* GetArchive() const { return m_Archive.get(); }
    // The print settings: the device mode and names Printer Setup chose, kept between jobs.
    win::PRINTDLGA& GetPrintDialog() { return m_PrintDialog; }

    // Actions, forwarded to the queue; nothing happens without one.
    std::int16_t QueueAction(VQCAction* action);
    void ScheduleActions();
    void ProcessActions();
    void CancelActions(std::int16_t value, VQCTypeId kind);

private:
    std::int16_t MakePalette();
    std::int16_t OpenArchive();
    void ShowSplash(std::int32_t captionHeight);
    std::int16_t FailStart();
    void ClosePages();
    // Frees the print settings' device blocks and empties the record.
    void ResetPrintDialog();

    std::vector<std::uint32_t> m_PageOffsets;
    std::int16_t m_CompiledData = 0;
    std::int32_t m_PoolCount = 0;
    std::unique_ptr<std::int16_t[]> m_RemapTable;
    struct GlobalBlockFree {
        void operator()(void* block) const;
    };
    std::unique_ptr<void, GlobalBlockFree> m_HighlightTables[kHighlightTables];
    std::unique_ptr<VQCStringBase[]> m_PoolEntries;
    std::unique_ptr<char[]> m_PoolBlock;
    std::int32_t m_StartIndex = 1;
    VQCPageList m_OpenPages;
    VQCPageList m_HeldPages;
    VQCPopupList m_PopupPages;
    VQCPage* m_CapturePage = nullptr;
    VQCPage* m_ActivePage = nullptr;
    VQCPage* m_PreviousActivePage = nullptr;
    VQCPoint m_PopupPoint;
    std::unique_ptr<VQCTemplateStore> m_TemplateStore;
    std::unique_ptr<VQCTitleServices> m_TitleContext;
    VQCPage* m_FocusPage = nullptr;
    VQCPage* m_SavedFocusPage = nullptr;
    VQCTimerSlot m_Timers[kTimerSlots];
    VQCIdleList m_IdleObjects;
    VQCObject* m_WaveDoneTarget = nullptr;
    std::vector<VQCDisplayObject*> m_HostedObjects;
    VQCPoint m_LastClickPoint;
    VQCCursorManager m_Cursors;
    VQCTableString m_StringTable;
    VQCTypedList<VQCStringObj> m_RunStrings;
    std::int16_t m_SoundOff = 0;
    std::int16_t m_RedrawFrozen = 0;
    std::int16_t m_NoTransitions = 0;
    std::int16_t m_NoNavSounds = 0;
    std::int16_t m_InputLock = 0;
    std::unique_ptr<VQCInStream> m_PageData;
    std::unique_ptr<unsigned char[]> m_PageDataBlock;
    std::int32_t m_PageDataSize = 0;  // bytes of page data after D
    win::DWORD m_BusyEndTick = 0;
    win::DWORD m_BusyStartTick = 0;
    std::int32_t m_BusyCount = 0;
    std::int16_t m_MoviePlaying = 0;
    std::unique_ptr<VQCActionQueue> m_ActionQueue;
    std::unique_ptr<VQCCaret> m_Caret;
    std::int16_t m_TemplateFlagMode = 0;
    VQCStringObj m_TitleName;
    std::unique_ptr<VQCEngineServices> m_ShellServices;
    std::unique_ptr<VQCMungeArchive> m_Archive;
    win::PRINTDLGA m_PrintDialog{};
    std::unique_ptr<VQCDbfKeyTable> m_Coverage;
    std::unique_ptr<VQCDbfKeyTable> m_Offsets;
};

// The engine made by start-up; its destructor only runs the engine's.
class VQCTitleEngine : public VQCEngine {
public:
    ~VQCTitleEngine() override;
};

// The process-wide switch of the page coverage log; nothing in the program turns it on.
void SetCoverageLogging(std::int16_t value);
std::int16_t IsCoverageLogging();

VQCEngine* VQGetEngine();
void VQSetEngine(VQCEngine* engine);
bool VQEngineExists();
void VQSetInstance(win::HINSTANCE instance);
win::HINSTANCE VQGetInstance();
win::HWND VQGetMainWindow();
win::HWND VQGetSplashWindow();
void VQDestroySplashWindow();
win::HPALETTE VQGetPalette();
// Makes `palette` current (and the default too when asked); returns the previous current one.
win::HPALETTE VQSetPalette(win::HPALETTE palette, std::int16_t alsoDefault);
// The executable's drive and directory, ending in a backslash.
VQCStringObj VQGetProgramPath();
// The full path of the title data file.
VQCStringObj VQGetTitleDataFileName();

// Reads a BE u32 string reference into a view of the engine's pool (0: the empty string with
// a null text). A reference past the pool fails the stream and gives the empty string.
VQCInStream& VQReadStringRef(VQCInStream& stream, VQCStringBase& string);
