// The page window: the on-screen side of one page definition, which it owns. It routes
// painting, the mouse and keys from the main window procedure to the panels, keeps its page's
// focus and capture panels and the tree of child pages opened from it. The concrete classes
// are the base, child and popup pages. Also the engine's lists of open pages and popups, the
// closing of a page window and the table of page open effects.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCEventObject.h"
#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCSize.h"
#include "foundation/VQCString.h"

class VQCDisplayObject;
class VQCGraphic;
class VQCKeyMessage;
class VQCPage;
class VQCPageDefinition;
class VQCPanel;
class VQCPort;

class VQCPageList : public VQCTypedList<VQCPage> {
public:
    std::int16_t Append(VQCPage* page) { return AddItem(page); }
    // Unlinks the page from the engine's popup and held lists and from its parent, hands the
    // popups it parents to that parent, marks it closing, releases a capture it holds, and
    // removes it (deleting it when the list owns its pages).
    std::int16_t ClosePage(VQCPage* page);
    std::int16_t Contains(const VQCPage* page) const;
};

// The engine's popup pages; never deletes.
class VQCPopupList : public VQCPageList {
public:
    VQCPopupList() { SetDeleteItems(0); }
    ~VQCPopupList() override;
    std::int16_t Remove(VQCPage* page);
};

class VQCPage : public VQCEventObject {
public:
    VQCPage();
    ~VQCPage() override;

    // Event-object slots.
    VQCStringObj GetFileName() override;
    win::HDC GetDC() override;
    std::int16_t ReleaseDC(win::HDC dc) override;
    // A window port that draws in page coordinates; null without a window.
    VQCPort* CreateSurface() override;
    std::int16_t DeleteSurface(VQCPort* surface) override;
    std::int16_t GetObjectKind() override { return kObjectKindPageWindow; }

    // The page's own operations, in slot order.
    virtual std::int16_t CreateWindow() = 0;
    std::int16_t Unrealize() override;
    virtual std::int16_t PaintCaption();
    virtual std::int32_t GetCaptionHeight();
    virtual std::int16_t KeepsPagePosition();
    virtual VQCPoint GetPagePosition();
    virtual VQCPoint MapPointTo(const VQCPoint& point, VQCPage* other);
    virtual void GetInitialRect(const VQCSize& pageSize, VQCRect& out);
    virtual std::int16_t Init(VQCPageDefinition* definition);
    virtual std::int16_t Refresh();
    virtual std::int16_t Paint(VQCPort* surface);
    virtual std::int16_t OnPaint(VQCPort* surface, std::int16_t flag);
    // `rect` in client coordinates of this window.
    virtual std::int16_t PaintInto(VQCPort* surface, const VQCRect& rect, std::int16_t flag);
    virtual std::int16_t OnActivate();
    virtual std::int16_t OnCaptionPress();
    virtual std::int16_t OnMove(win::HWND window);
    virtual std::int16_t OnSize();
    // Mouse points are client points of this window.
    virtual std::int16_t OnMouseDown(const VQCPoint& point);
    virtual std::int16_t OnMouseUp(const VQCPoint& point);
    virtual std::int16_t OnDoubleClick(const VQCPoint& point);
    virtual std::int16_t OnMouseMove(const VQCPoint& point);
    // A non-client hit code for a screen point; 0 lets the window procedure decide.
    virtual std::int32_t HitTest(const VQCPoint& screenPoint);
    virtual std::int16_t Open();
    virtual std::int16_t HitActivates(const VQCPoint& point);
    virtual std::int16_t CanActivate();
    virtual std::int16_t OnKey(VQCKeyMessage& key);
    virtual std::int16_t ClosesWithParent();
    virtual std::int16_t IsPersistent();
    virtual std::int16_t IsPopup();
    virtual std::int16_t GetTemplateWord1();
    virtual std::int16_t GetTemplateWord2();
    virtual std::int16_t OnMouseEnter();
    virtual std::int16_t ClearRollover();

    std::int16_t RealizePanels();
    std::int16_t OpenPanels();
    VQCPanel* PanelAt(const VQCPoint& clientPoint);
    void GetPageSize(VQCSize& out);
    VQCDisplayObject* SetFocusObject(VQCDisplayObject* object);
    void ClearFocusObject();
    VQCDisplayObject* GetFocusObject();
    void SetCapture(VQCGraphic* panel);
    VQCGraphic* GetCapturePanel() const { return m_CapturePanel; }
    void ReleaseCapture();
    // A panel that goes is forgotten by its page.
    void ForgetPanel(const VQCGraphic* panel);

    win::HWND GetHwnd() const { return m_Hwnd; }
    void SetHwnd(win::HWND hwnd) { m_Hwnd = hwnd; }
    VQCPageDefinition* GetPageDefinition() const { return m_Definition.get(); }
    // The previous definition, which the caller owns from then on.
    VQCPageDefinition* SetPageDefinition(VQCPageDefinition* definition);
    std::int32_t GetPageRef() const;
    VQCStringObj GetPageName() const;
    VQCPanel* FindPanel(std::int32_t panelId);

    VQCPageList& GetChildPages() { return m_ChildPages; }
    void AddChildPage(VQCPage* page);
    std::int16_t RemoveChildPage(VQCPage* page);
    std::int16_t HasChildPage(const VQCPage* page) const;
    std::int16_t HasTransientChildPage();
    void CloseChildPages(std::int16_t all);
    void CloseChildPagesOfType(std::int16_t all);
    VQCPage* GetParentPage() const { return m_Parent; }
    void SetParentPage(VQCPage* page) { m_Parent = page; }
    VQCRect GetRect() const { return m_PageRect; }

    void SetKeepOpen() { m_KeepOpen = 1; }
    void ClearKeepOpen() { m_KeepOpen = 0; }
    void SetPersistent() { m_Persistent = 1; }
    void ClearPersistent() { m_Persistent = 0; }
    void SetClosing() { m_Closing = 1; }
    std::int16_t IsClosing() const { return m_Closing; }
    // A closing popup leaves its parent unactivated while this is set.
    void SetQuietClose() { m_QuietClose = 1; }
    void ClearQuietClose() { m_QuietClose = 0; }
    std::int16_t IsQuietClose() const { return m_QuietClose; }
    void SetNoParentRefresh() { m_NoParentRefresh = 1; }
    void ClearNoParentRefresh() { m_NoParentRefresh = 0; }
    std::int16_t IsNoParentRefresh() const { return m_NoParentRefresh; }
    std::int16_t IsFirstPaintPending() const { return m_FirstPaint; }
    // Whether the last CreateWindow failed at its window rather than at a panel.
    std::int16_t WindowFailed() const { return m_WindowFailed; }

protected:
    // The first paint's open request: cleared once posted; 0 when it could not be posted.
    std::int16_t PostFirstPaint();
    // The refresh of the base and child pages: the first paint's request, then the paint.
    std::int16_t RefreshAfterFirstPaint();
    // on_open with the page's sub-id, then the panels' opening.
    std::int16_t OpenWithEvent(VQCTypeId subId);
    void ClearFirstPaint() { m_FirstPaint = 0; }
    void SetPageRect(const VQCRect& rect) { m_PageRect = rect; }
    void TakeDefinition(VQCPageDefinition* definition);
    void SetPopupWord(std::int16_t word) { m_PopupWord = word; }
    void SetTemplateWords(std::int16_t first, std::int16_t second) {
        m_TemplateWord1 = first;
        m_TemplateWord2 = second;
    }
    void SetKeepOpenWord(std::int16_t word) { m_KeepOpen = word; }
    void SetPersistentWord(std::int16_t word) { m_Persistent = word; }
    void SetWindowFailed(std::int16_t word) { m_WindowFailed = word; }
    // Draws the panels meeting `pageRect` (page coordinates).
    std::int16_t PaintPanels(VQCPort* surface, const VQCRect& pageRect, std::int16_t flag);
    // Destroys the window unless it is the main window's, and forgets it.
    void DestroyOwnWindow();

private:
    VQCPageList m_ChildPages;
    VQCPage* m_Parent = nullptr;
    VQCRect m_PageRect;
    std::unique_ptr<VQCPageDefinition> m_Definition;
    VQCGraphic* m_CapturePanel = nullptr;
    win::HWND m_Hwnd = nullptr;
    std::int16_t m_FirstPaint = 1;
    std::int16_t m_KeepOpen = 0;
    std::int16_t m_Persistent = 0;
    std::int16_t m_PopupWord = 0;
    std::int16_t m_TemplateWord1 = 0;
    std::int16_t m_TemplateWord2 = 0;
    VQCGraphic* m_FocusPanel = nullptr;
    VQCGraphic* m_RolloverPanel = nullptr;
    std::int16_t m_Closing = 0;
    std::int16_t m_QuietClose = 0;
    std::int16_t m_NoParentRefresh = 0;
    std::int16_t m_WindowFailed = 0;
};

// Closes every child page of the page's panels (with redraws frozen), then the page itself
// through the engine's open pages.
void ClosePageWindow(VQCPage* page);
// The program's drive and directory with a trailing backslash, found once.
const VQCStringObj& GetProgramDir();
// The open-effect table: "none" 0, "zoom" 1, then the terminator; an index at or past it
// answers code 0. Every sound name is empty.
void GetOpenEffect(std::int32_t index, std::int32_t* code, VQCStringObj* soundName);
// The name of an open effect ("none", "zoom"), empty past the table.
const char* GetOpenEffectName(std::int32_t index);
