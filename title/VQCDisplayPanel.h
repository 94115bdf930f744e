// The panel of the keyword "Display" and the base of every screen panel of the title: a sprite
// panel that never fills its background (the pages below show where its objects leave gaps),
// closes the popup above when a lower page is clicked, passes clicks on its backdrop's holes to
// the page below, tabs and flows text through its edit boxes, plays a pending go-to sound when
// it opens and can hold back its sprite redraws. VQCTabStop is one edit box of its tab order.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/VQCBase.h"
#include "foundation/VQCList.h"
#include "sprites/VQCSpritePanel.h"

class VQCAction;
class VQCEditBox;
class VQCPlayWaveAction;
class VQCTitleContext;

class VQCTabStop : public VQCBase {
public:
    VQCEditBox* m_Box = nullptr;  // not owned
    std::int16_t m_Flow = 0;      // the box's text flows on into the next stop
    std::int16_t m_Active = 1;    // the stop takes part in the tab order
};

class VQCTabStopList : public VQCTypedList<VQCTabStop> {};

class VQCDisplayPanel : public VQCSpritePanel {
public:
    VQCDisplayPanel();
    ~VQCDisplayPanel() override;

    // Finish hooks of the actions the panel listens to.
    void OnHookAfter(VQCHook* hook, VQHookParam param) override;
    std::int16_t Realize() override;
    std::int16_t Unrealize() override;
    // The sprite panel's record, then a BE u32 byte count and the panel's text.
    std::int16_t Load(VQCInStream& stream, VQCPageDefinition* definition) override;
    std::int16_t DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) override;
    std::int16_t DrawOverlay(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t Open() override;
    std::int16_t OnKey(VQCKeyMessage& key) override;
    std::int16_t RedrawSprites() override;

    // A user list in a popup over this panel hands it the chosen entry's text.
    virtual std::int16_t TakeListChoice(const char* text);
    // Asked by the popup rule while this panel is the top page's postcard panel; 0 refuses.
    virtual std::int16_t CanLeave();
    virtual std::int16_t HasUnsavedText();

    // The action-finish listener: the open sound that played is dropped and a fresh one made.
    void OnActionFinished(VQCHook* hook, VQCAction* action);
    void SetDeferredUpdate(std::int16_t flag);
    std::int16_t GetDeferredUpdate() const { return m_DeferredUpdate; }
    // Puts the wave `name` at the head of the on_open actions; 0 when the sound cannot be had
    // or the panel has no on_open binding.
    std::int16_t AddOpenSound(const char* name);
    VQCPlayWaveAction* GetOpenSound() const { return m_OpenSound; }

    // Tab order: boxes are tabbed through in the order they were added.
    std::int16_t AddTabStop(VQCEditBox* box, std::int16_t flow);
    VQCEditBox* NextTabStop(VQCDisplayObject* box);
    VQCEditBox* PrevTabStop(VQCDisplayObject* box);
    std::int16_t GetTabStopFlow(VQCDisplayObject* box);
    std::int16_t IsTabStopActive(VQCDisplayObject* box);
    void SetTabStopActive(VQCEditBox* box, std::int16_t active, std::int16_t redraw);

    // Click-through: `content` is a content point, `point` a client point of the page window.
    std::int16_t IsClickThroughAt(const VQCPoint& content);
    std::int16_t PassClickThrough(const VQCPoint& point);
    // The last open page other than `page` whose area holds the client point of `page`.
    static VQCPage* FindPageAt(VQCPage* page, const VQCPoint& point);

    const char* GetPanelText() const { return m_Text ? m_Text.get() : nullptr; }
    void SetLeaveWarning(std::int16_t flag) { m_LeaveWarning = flag; }
    std::int16_t GetTyped() const { return m_Typed; }
    void SetTyped(std::int16_t flag) { m_Typed = flag; }

protected:
    // The title context when the engine has one of the title's own.
    static VQCTitleContext* TitleContext();

private:
    VQCTabStop* FindTabStop(const VQCDisplayObject* box);
    // The first panel of the top page when it is a postcard panel.
    VQCDisplayPanel* TopPostcardPanel();
    // Whether the panel of this page under the client point is one that is not a postcard panel.
    bool OverOtherThanPostcard(const VQCPoint& point);
    std::int16_t PostClosePage(std::int32_t pageRef);
    std::int16_t FlowText(VQCEditBox* from, VQCEditBox* to, char c);
    // Makes the box the focus object, enabled and redrawn.
    static void FocusBox(VQCEditBox* box);
    void DropOpenSound();
    static VQCPlayWaveAction* NewOpenSound();

    std::int16_t m_LeaveWarning = 0;
    std::int16_t m_Typed = 0;
    VQCPlayWaveAction* m_OpenSound = nullptr;
    // Whether the on_open list holds (and owns) the open-sound action.
    bool m_OpenSoundListed = false;
    std::unique_ptr<char[]> m_Text;
    std::int16_t m_DeferredUpdate = 0;
    std::unique_ptr<VQCTabStopList> m_TabStops;
    std::int16_t m_RealizeBusy = 0;
};
