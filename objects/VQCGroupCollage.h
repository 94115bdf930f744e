// The object of the keyword "GroupCollage": draws nothing, and ties a collage, an edit box, a
// scroll bar, collage buttons and one linked object (the A-Z bar) of its panel into one list
// control. Typing selects, selecting fills the edit box, the bar and the list scroll together,
// arrow and page keys move the selection and Enter or a button chooses. The partners are found
// by id when it realizes, point back to it and tell it numbered notifications.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/VQCDisplayObject.h"
#include "foundation/VQCLongList.h"

class VQCCollage;
class VQCCollageButton;
class VQCCollageLink;
class VQCEditBox;
class VQCScrollBarBase;

class VQCGroupCollage : public VQCDisplayObject {
public:
    // Notifications (code, text, selection reason, interim flag).
    static constexpr std::int32_t kTextTyped = 1;
    static constexpr std::int32_t kEditBoxGone = 2;
    static constexpr std::int32_t kSelectionChanged = 3;
    static constexpr std::int32_t kScrolled = 4;
    static constexpr std::int32_t kCollageGone = 6;
    static constexpr std::int32_t kScrollValue = 7;
    static constexpr std::int32_t kScrollBarGone = 8;
    static constexpr std::int32_t kButtonGone = 9;
    static constexpr std::int32_t kLinkChoseRow = 12;
    static constexpr std::int32_t kLinkGone = 13;

    VQCGroupCollage() = default;
    // Unlinks every partner it still knows.
    ~VQCGroupCollage() override;

    // Finds the partners by id and links them back; sizes the scroll bar to the list.
    std::int16_t Realize() override;
    // The base block, then the partners' ids: collage, edit box and scroll bar each behind a
    // presence word, the button count and ids, and the linked object behind a presence word.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t OnDoubleClick(const VQCPoint& point) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
    std::int16_t OnKey(VQCKeyMessage& key) override;
    VQCDisplayObject* GainFocus() override;
    VQCDisplayObject* LoseFocus() override;
    std::int16_t Notify(std::int32_t code, std::int32_t text, std::int32_t reason, std::int32_t interim) override;

    // The group's own Disabled flag, the collage's and the edit box's.
    virtual void Disable(std::int16_t redraw);
    virtual void Enable(std::int16_t redraw);
    virtual VQCCollage* GetCollage() { return m_Collage; }

    // The buttons note the collage's current item.
    void UpdateButtons();

    VQCEditBox* GetEditBox() const { return m_EditBox; }
    VQCScrollBarBase* GetScrollBar() const { return m_ScrollBar; }
    VQCCollageLink* GetLink() const { return m_Link; }
    const std::vector<VQCCollageButton*>& GetButtons() const { return m_Buttons; }
    std::int32_t GetButtonIdCount() const { return m_ButtonIds.GetCount(); }

private:
    void UnlinkButtons();
    void OnTextTyped(std::int32_t interim);
    void OnSelectionChanged(std::int32_t reason);
    // The objects of the panel under the point, front first, without the group and disabled
    // object types.
    std::vector<VQCDisplayObject*> ObjectsAt(const VQCPoint& point);
    // The item a key moves the selection to (-1: none), with its reason; false for a key the
    // group does not handle.
    bool ItemForKey(const VQCKeyMessage& key, std::int32_t* item, std::int32_t* reason);
    void Redraw(const VQCRect& rect);

    VQCLongList m_ButtonIds;
    VQCCollage* m_Collage = nullptr;
    std::vector<VQCCollageButton*> m_Buttons;
    VQCEditBox* m_EditBox = nullptr;
    VQCScrollBarBase* m_ScrollBar = nullptr;
    VQCCollageLink* m_Link = nullptr;
    std::int32_t m_CollageId = 0;
    std::int32_t m_EditBoxId = 0;
    std::int32_t m_ScrollBarId = 0;
    std::int32_t m_LinkId = 0;
    bool m_HasCollage = false;
    bool m_HasEditBox = false;
    bool m_HasScrollBar = false;
    bool m_HasLink = false;
};
