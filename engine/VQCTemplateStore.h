// The title-wide definitions at the head of the definition block: the window size, title
// strings and switches, the start pages, the page templates with their panel definitions and
// the title-wide event bindings.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/VQCEventBinding.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCColour.h"
#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCSize.h"
#include "foundation/VQCString.h"

class VQCInStream;

class VQCPanelDef : public VQCBase {
public:
    // Always 1; the stream's state tells whether the fields were there.
    std::int16_t Load(VQCInStream& stream);

    VQCTypeId m_PanelType;
    std::int32_t m_PanelId = 0;
    std::int16_t m_DataFlag = 0;
    std::int32_t m_PageDataRef = 0;
    VQCColour m_Colour;
    VQCSize m_Size;
    VQCPoint m_Position;
};

class VQCPanelDefList : public VQCTypedList<VQCPanelDef> {};

class VQCTemplate : public VQCBase {
public:
    std::int16_t Load(VQCInStream& stream);
    // The panel definition with that panel id, or null (no report).
    VQCPanelDef* FindPanelDef(std::int32_t panelId);

    VQCTypeId m_PageType;
    std::int32_t m_TemplateId = 0;
    std::int16_t m_AnchorFlag = 0;
    std::int32_t m_AnchorTemplateId = 0;
    std::int32_t m_AnchorPanelId = 0;
    std::int16_t m_Value1 = 0;
    VQCSize m_Size;
    std::int16_t m_PositionFlag = 0;
    VQCPoint m_Position;
    std::int16_t m_Value2 = 0;
    std::int32_t m_FlagWord = 0;        // what readers see
    std::int32_t m_LoadedFlagWord = 0;  // as loaded
    std::int16_t m_PageWords[6] = {};
    std::uint16_t m_Value3 = 0;
    std::int32_t m_Value4 = 0;
    std::int16_t m_SingleInstance = 0;
    std::int16_t m_Value5 = 0;
    std::int16_t m_RectFlag = 0;
    VQCRect m_Rect;
    std::vector<std::int32_t> m_Ids;
    std::vector<std::int32_t> m_PanelIds;
    VQCPanelDefList m_PanelDefs;
    VQCEventBindingList m_Bindings;
};

class VQCTemplateList : public VQCTypedList<VQCTemplate> {};

class VQCTemplateStore : public VQCBase {
public:
    VQCTemplateStore();
    ~VQCTemplateStore() override;

    std::int16_t Load(VQCInStream& stream);

    // Null after message 1013.
    VQCTemplate* FindTemplate(std::int32_t templateId);
    // NULL_PAGE after message 1013 when there is no such template.
    VQCTypeId GetPageType(std::int32_t templateId);
    // Null when missing; message 1012 when `report` is set (1013 for a missing template).
    VQCPanelDef* FindPanelDef(std::int32_t templateId, std::int32_t panelId, std::int16_t report);
    // Null when there is no such template (no report).
    VQCEventBindingList* GetTemplateBindings(std::int32_t templateId);
    VQCEventBindingList& GetTitleBindings() { return m_TitleBindings; }

    void SetStartIndex(std::int32_t index) { m_StartIndex = index; }
    std::int32_t GetStartIndex() const { return m_StartIndex; }
    // The page reference at the start index; an index outside 1..count becomes 1. -1 when
    // there are no start pages.
    std::int32_t GetStartPage();
    std::int32_t GetStartPageCount() const { return static_cast<std::int32_t>(m_StartPages.size()); }

    VQCStringObj GetDataPath() const { return m_DataPath; }
    void SetDataPath(const char* path) { m_DataPath = path; }
    std::int32_t GetTransparentIndex() const { return m_TransparentIndex; }
    const VQCSize& GetWindowSize() const { return m_WindowSize; }
    std::int16_t GetPopupCloseSwitch() const { return m_PopupCloseSwitch; }
    const VQCStringBase& GetTitleString(int which) const;
    const VQCColour& GetTitleColour() const { return m_TitleColour; }
    VQCTemplateList& GetTemplates() { return m_Templates; }

    void ClearFlagWords();
    void RestoreFlagWords();

private:
    VQCStringBase m_TitleString1;
    VQCSize m_WindowSize;
    VQCStringBase m_TitleString2;
    VQCStringBase m_TitleString3;
    VQCColour m_TitleColour;
    std::int16_t m_PopupCloseSwitch = 0;
    VQCTemplateList m_Templates;
    VQCEventBindingList m_TitleBindings;
    VQCStringObj m_DataPath;
    std::int32_t m_TransparentIndex = 255;
    std::vector<std::int32_t> m_StartPages;
    std::int32_t m_StartIndex = 0;
};

// Same panel type, page-data reference, panel id, colour, position and size (the data flag is
// not compared).
std::int16_t SamePanelDef(const VQCPanelDef& a, const VQCPanelDef& b);
