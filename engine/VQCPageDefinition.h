// A page as its page record gives it: its template, window position, name, optional script
// scope, the panels its record supplies (completed from the template when the page is built)
// and its own event bindings. The title installs its own class of it (VQCTypeRegistry).
#pragma once

#include <cstdint>

#include "engine/VQCEventObject.h"
#include "engine/VQCPanel.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCTemplate;

class VQCPageDefinition : public VQCEventObject {
public:
    VQCPageDefinition();
    ~VQCPageDefinition() override;

    // The page's folder: the data path followed by the page name.
    VQCStringObj GetFileName() override;
    // Stores the reference, reads the record and takes the template's page type.
    virtual std::int16_t Load(std::int32_t pageRef);
    std::int16_t LoadData();

    std::int32_t GetPageRef() const { return m_PageRef; }
    void SetPageRef(std::int32_t reference) { m_PageRef = reference; }
    std::int32_t GetTemplateId() const { return m_TemplateId; }
    VQCTypeId GetPageType() const { return m_PageType; }
    const VQCPoint& GetPosition() const { return m_Position; }
    void SetPosition(const VQCPoint& position) { m_Position = position; }
    const VQCStringBase& GetName() const { return m_Name; }
    // Another name for a while (a library sprite realized with its library's name).
    void SetName(const VQCStringBase& name) { m_Name = name; }
    void SetOpenEffect(std::int32_t effect) { m_OpenEffect = effect; }
    std::int32_t GetOpenEffect() const { return m_OpenEffect; }
    VQCPanelList& GetPanels() { return m_Panels; }
    VQCPanel* FindPanel(std::int32_t panelId) { return m_Panels.FindPanel(panelId); }
    // The template of this page, or null (no report).
    VQCTemplate* GetTemplate() const;

protected:
    void SetPageType(VQCTypeId type) { m_PageType = type; }
    void SetTemplateId(std::int32_t id) { m_TemplateId = id; }

private:
    std::int32_t m_PageRef = 0;
    std::int32_t m_TemplateId = 0;
    VQCTypeId m_PageType;
    VQCPoint m_Position;
    VQCStringBase m_Name;
    std::int32_t m_OpenEffect = 0;
    VQCPanelList m_Panels;
};
