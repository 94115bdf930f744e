// The technical-help text of the keyword "TechHelp": up to six pages of help, each a tall
// picture, scrolled in lines of 17 pixels by a scroll bar on the same panel; SendMessageInt n
// shows page n from its top.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/VQCString.h"
#include "objects/VQCSlider.h"

class VQCScrollBarBase;

class VQCTechHelp : public VQCSlider {
public:
    static constexpr int kMaxPages = 6;
    static constexpr std::int32_t kLineHeight = 17;

    VQCTechHelp() = default;
    // Unregisters from its scroll bar.
    ~VQCTechHelp() override;

    // Page n becomes the picture and the scroll bar goes back to the top; a page the object
    // does not have leaves it on its current page.
    std::int16_t OnMessageInt(std::int32_t value) override;
    // The slider's realize, then one value step per text line and the scroll bar linked to
    // this text; 0 without a picture or without the scroll bar on the panel.
    std::int16_t Realize() override;
    // The range-control record, the page count, the page names and the scroll bar id.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    // 7: the scroll bar's value changed; 8: the scroll bar goes. Answers 0.
    std::int16_t Notify(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c) override;
    // Draws at once.
    std::int16_t ValueChanged() override;

    std::int32_t GetPageCount() const { return m_PageCount; }
    const VQCStringBase& GetPageName(int index) const { return m_PageNames[static_cast<std::size_t>(index)]; }
    std::int32_t GetScrollBarId() const { return m_ScrollBarId; }
    VQCScrollBarBase* GetScrollBar() const { return m_ScrollBar; }

private:
    std::array<VQCStringBase, kMaxPages> m_PageNames;
    std::int32_t m_PageCount = 0;
    VQCScrollBarBase* m_ScrollBar = nullptr;
    std::int32_t m_ScrollBarId = 0;
    // A notification is being handled (by any help text).
    static bool s_Notifying;
};
