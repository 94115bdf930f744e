// The button of the keyword "CollageButton": a button of a group collage that, besides raising
// on_click, has the group's data source choose the current item with a code of its own.
#pragma once

#include <cstdint>

#include "objects/VQCButton.h"

class VQCGroupCollage;

class VQCCollageButton : public VQCButton {
public:
    VQCCollageButton() = default;
    // Tells the group (9) that a button is going.
    ~VQCCollageButton() override;

    std::int16_t Realize() override;
    // The button's record, then the shown word and the choose code.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    // Nothing while the shown word is 0.
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;

    // Copies the current item of the group's collage.
    virtual void NoteCurrentItem();
    // Answers the previous group.
    VQCGroupCollage* SetGroup(VQCGroupCollage* group);

    VQCGroupCollage* GetGroup() const { return m_Group; }
    std::int32_t GetNotedItem() const { return m_NotedItem; }
    std::int16_t GetShown() const { return m_Shown; }
    std::int32_t GetChooseCode() const { return m_ChooseCode; }

private:
    VQCGroupCollage* m_Group = nullptr;
    std::int32_t m_NotedItem = -1;
    std::int16_t m_Shown = 1;
    std::int32_t m_ChooseCode = 0;
};
