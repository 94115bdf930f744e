// The panel base: a rectangle of a page that holds display objects, draws them through an
// off-screen slate, routes the mouse and keys to them and answers the panel's properties.
// VQCPanel (the concrete panel every panel keyword builds on) derives from it.
#pragma once

#include <cstdint>

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEventObject.h"
#include "foundation/VQCColour.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCSize.h"

class VQCInStream;
class VQCKeyMessage;
class VQCOffscreenPort;
class VQCPage;
class VQCPageDefinition;
class VQCPanelDef;
class VQCPort;

// Transition codes a redraw treats itself; the effects belong to the transitions.
constexpr std::int32_t kTransitionNone = 0;
constexpr std::int32_t kTransitionSlideDown = 6;
constexpr std::int32_t kTransitionSlideUp = 7;
constexpr std::int32_t kTransitionSlideRight = 8;
constexpr std::int32_t kTransitionSlideLeft = 9;

// Where the new picture lies in the slate of a slide: below or right of the outgoing one for a
// slide down or right, first otherwise.
VQCPoint SlideNewPictureOffset(std::int32_t code, const VQCRect& r);

class VQCGraphic : public VQCEventObject {
public:
    VQCGraphic();
    ~VQCGraphic() override;

    // Event-object slots.
    VQCStringObj GetFileName() override;
    win::HDC GetDC() override;
    std::int16_t ReleaseDC(win::HDC dc) override;
    VQCPort* CreateSurface() override;
    std::int16_t DeleteSurface(VQCPort* surface) override;
    VQCEventObject* GetOwner() override { return this; }
    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;
    std::int16_t GetObjectKind() override { return kObjectKindPanel; }
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;

    // The panel's own operations, in slot order (Realize and Unrealize above are the first two).
    virtual std::int16_t InitFromTemplate(std::int32_t panelId, VQCPageDefinition* definition);
    virtual std::int16_t Load(VQCInStream& stream, VQCPageDefinition* definition);
    virtual std::int16_t CloseChildPages(std::int16_t* closed, std::int16_t all);
    virtual std::int16_t UpdateChildFlag();
    virtual std::int16_t ClickActivates();
    // `rect` in content coordinates, the whole panel when null; `flag` draws through a slate.
    virtual std::int16_t Redraw(VQCPort* surface, const VQCRect* rect, std::int16_t flag);
    virtual std::int16_t DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag);
    virtual std::int16_t DrawHook();
    virtual std::int16_t DrawOverlay(VQCPort* surface, const VQCRect& rect);
    // Mouse points are client points of the page window.
    virtual std::int16_t OnMouseDown(const VQCPoint& point);
    virtual std::int16_t OnMouseUp(const VQCPoint& point);
    virtual std::int16_t OnDoubleClick(const VQCPoint& point);
    virtual std::int16_t OnMouseMove(const VQCPoint& point);
    virtual std::int16_t Open();
    virtual std::int16_t OnKey(VQCKeyMessage& key);
    virtual std::int16_t OnRollOn();
    virtual std::int16_t OnRollOff();
    virtual std::int16_t CanScroll();

    VQCTypeId GetTypeId() const { return m_PanelType; }
    std::int32_t GetPanelId() const { return m_PanelId; }
    const VQCRect& GetRect() const { return m_Rect; }
    void SetRect(const VQCRect& rect) { m_Rect = rect; }
    const VQCPoint& GetScrollPos() const { return m_ScrollPos; }
    const VQCSize& GetExtent() const { return m_Extent; }
    std::int16_t IsPageSpecific() const { return m_PageSpecific; }
    VQCDisplayObjectList& GetChildren() { return m_Objects; }
    VQCPage* GetPage() const { return m_Page; }
    // Also takes the page's page definition.
    void SetPage(VQCPage* page);
    VQCPageDefinition* GetPageDefinition() const { return m_Definition; }
    VQCPageDefinition* SetPageDefinition(VQCPageDefinition* definition);
    void SetTransition(std::int32_t code) { m_Transition = code; }
    std::int32_t GetTransition() const { return m_Transition; }
    void SetOutgoingPanel(VQCGraphic* panel) { m_Outgoing = panel; }
    std::int16_t GetPageCloseIfClicked() const { return m_CloseIfClicked; }
    std::int16_t IsFirstRedraw() const { return m_FirstRedraw; }
    std::int16_t IsClosing() const { return m_Closing; }
    VQCDisplayObject* GetFocusChild() const { return m_FocusObject; }
    void SetFocusChild(VQCDisplayObject* object) { m_FocusObject = object; }
    VQCDisplayObject* GetRolloverObject() const { return m_Rollover; }
    void SetRolloverObject(VQCDisplayObject* object) { m_Rollover = object; }
    void ClearRolloverObject() { m_Rollover = nullptr; }
    VQCDisplayObject* GetCapturedObject() const { return m_Captured; }
    void ClearCapturedObject() { m_Captured = nullptr; }
    void CaptureObject(VQCDisplayObject* object);
    // A display object that goes forgets itself here.
    void ForgetObject(const VQCDisplayObject* object);

    std::int16_t ContainsPoint(const VQCPoint& pagePoint) const { return m_Rect.Contains(pagePoint); }
    // A client point of the page window as a content point of this panel.
    VQCPoint ClientToContent(const VQCPoint& client) const;
    // The panel rectangle in content coordinates.
    VQCRect GetContentRect() const;
    VQCDisplayObject* ObjectAt(const VQCPoint& contentPoint);
    VQCDisplayObject* FindObject(std::int32_t id);
    VQCDisplayObject* FindObjectByLink(std::int32_t linkId);
    VQCDisplayObject* CreateObject(VQCTypeId type);
    std::int16_t OpenObjects();
    void MoveObjects();
    void ResortObject(VQCDisplayObject* object);
    VQCPoint GetCursorPos();
    std::int16_t PaintPagesBelow(VQCPort* surface, const VQCRect& rect);
    std::int16_t ScrollSurface(VQCPort* surface, int dx, int dy, const VQCRect& rect, VQCRect* uncovered);
    void SetDissolveImageWord(std::int16_t word) { m_DissolveWord = word; }
    void SetDissolveImage(VQCOffscreenPort* image) { m_DissolveImage = image; }
    std::int16_t GetDissolveImageWord() const { return m_DissolveWord; }

    // The slate's way to the screen: copies `rect` of the slate to the surface through the
    // effect of `code`, ending on the whole new picture. `speed` is a duration in ms (0: the
    // default pacing).
    std::int16_t RunTransition(VQCPort* surface, const VQCRect& rect, VQCOffscreenPort* slate, std::int32_t code,
                               std::int32_t speed);
    // The pixel dissolve from the screen's current image to the slate; while it runs the panel
    // redraws from its dissolve image.
    std::int16_t Dissolve(VQCPort* surface, VQCOffscreenPort* slate, const VQCRect& rect);

protected:
    void SetClosingWord() { m_Closing = 1; }
    void SetScrollPosition(const VQCPoint& point) { m_ScrollPos = point; }
    void SetCloseIfClicked(std::int16_t word) { m_CloseIfClicked = word; }
    // Shared start of InitFromTemplate and Load: the definition's type, rectangle and words.
    std::int16_t TakeDefinition(std::int32_t panelId, VQCPageDefinition* definition);
    void GrowExtent(const VQCRect& rect);
    // The bound of the panel's Left, Top, Width and Height.
    bool FitsBound(const VQCRect& rect) const;

private:
    std::int16_t DrawContent(VQCPort* target, const VQCRect& r, std::int16_t flag);

    std::int16_t m_PageSpecific = 0;
    std::int16_t m_FirstRedraw = 0;
    VQCRect m_Rect;
    VQCPoint m_ScrollPos;
    VQCSize m_Extent;
    std::int32_t m_PanelId = 0;
    VQCTypeId m_PanelType;
    VQCColour m_Colour;
    std::int16_t m_GrowsToContent = 0;
    VQCDisplayObjectList m_Objects;
    VQCPageDefinition* m_Definition = nullptr;
    VQCPage* m_Page = nullptr;
    VQCDisplayObject* m_Captured = nullptr;
    std::int32_t m_Transition = 0;
    std::int16_t m_CloseIfClicked = 0;
    VQCDisplayObject* m_Rollover = nullptr;
    std::int16_t m_DissolveWord = 0;
    VQCOffscreenPort* m_DissolveImage = nullptr;
    VQCGraphic* m_Outgoing = nullptr;
    std::int16_t m_Closing = 0;
    VQCDisplayObject* m_FocusObject = nullptr;
};
