// Stand-ins for the keyword classes whose issues have not landed yet: actions without their
// parameters, display objects, panels, page definitions and page windows. Each reads only what
// the engine's own records give it, does nothing when run, and is replaced by the real class
// of its keyword when that is registered with VQCTypeRegistry.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/VQCAction.h"
#include "engine/VQCEventObject.h"
#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCString.h"

class VQCPanelDef;

// Every action keyword until its class is registered. Its record is its type id only.
class VQCStandInAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    std::int16_t Execute() override { return 1; }
    // What GoToPage gives the page-change actions: a page reference and an effect code.
    void SetParameters(std::int32_t pageRef, std::int32_t effect);
    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetEffect() const { return m_Effect; }

private:
    std::int32_t m_PageRef = 0;
    std::int32_t m_Effect = 0;
};

class VQCStandInDisplayObject : public VQCEventObject {
public:
    std::int16_t GetObjectKind() override { return kObjectKindDisplayObject; }
};

class VQCStandInPanel : public VQCEventObject {
public:
    std::int16_t GetObjectKind() override { return kObjectKindPanel; }
    // A panel of a template's panel definition: takes its id; nothing else to read.
    std::int16_t InitFromTemplate(const VQCPanelDef& def, VQCEventObject* owner);
    // A panel record of the page data cannot be read yet: fails.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    std::int32_t GetPanelId() const { return m_PanelId; }
    VQCEventObject* GetPanelOwner() const { return m_Owner; }
    VQCTypedList<VQCEventObject>& GetObjects() { return m_Objects; }

private:
    std::int32_t m_PanelId = 0;
    VQCEventObject* m_Owner = nullptr;
    VQCTypedList<VQCEventObject> m_Objects;
};

class VQCStandInPanelList : public VQCTypedList<VQCStandInPanel> {};

// A page as its record gives it: the record's head, its scope block, its panels (none can
// be read yet) and its bindings.
class VQCStandInPageDefinition : public VQCEventObject {
public:
    std::int16_t Load(std::int32_t pageRef);
    std::int16_t LoadData();

    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetTemplateId() const { return m_TemplateId; }
    VQCTypeId GetPageType() const { return m_PageType; }
    const VQCPoint& GetPosition() const { return m_Position; }
    const VQCStringBase& GetName() const { return m_Name; }
    void SetOpenEffect(std::int32_t effect) { m_OpenEffect = effect; }
    std::int32_t GetOpenEffect() const { return m_OpenEffect; }
    VQCStandInPanelList& GetPanels() { return m_Panels; }
    VQCStandInPanel* FindPanel(std::int32_t panelId);

private:
    std::int32_t m_PageRef = 0;
    std::int32_t m_TemplateId = 0;
    VQCTypeId m_PageType;
    VQCPoint m_Position;
    VQCStringBase m_Name;
    std::int32_t m_OpenEffect = 0;
    VQCStandInPanelList m_Panels;
};

// The page window, so far a stand-in without a window: owns its page definition once
// initialised.
class VQCPage : public VQCEventObject {
public:
    std::int16_t GetObjectKind() override { return kObjectKindPageWindow; }
    void Init(VQCStandInPageDefinition* definition) { m_Definition.reset(definition); }
    VQCStandInPageDefinition* GetPageDefinition() const { return m_Definition.get(); }
    void SetParentPage(VQCPage* parent) { m_Parent = parent; }
    VQCPage* GetParentPage() const { return m_Parent; }
    // A base page shows in the main window.
    void SetHwnd(win::HWND hwnd) { m_Hwnd = hwnd; }
    win::HWND GetHwnd() const { return m_Hwnd; }

private:
    win::HWND m_Hwnd = nullptr;
    std::unique_ptr<VQCStandInPageDefinition> m_Definition;
    VQCPage* m_Parent = nullptr;
};

class VQCPageList : public VQCTypedList<VQCPage> {};
