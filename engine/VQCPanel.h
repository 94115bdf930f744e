// The concrete panel every panel keyword builds on: the release rule that first closes the
// page's transient child pages, and the panel's on_open. VQCPanelList holds a page
// definition's panels.
#pragma once

#include <cstdint>

#include "engine/VQCGraphic.h"
#include "foundation/VQCList.h"

class VQCPanel : public VQCGraphic {
public:
    VQCPanel() = default;
    ~VQCPanel() override;

    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t Open() override;

    void SetClosing() { SetClosingWord(); }
};

class VQCPanelList : public VQCTypedList<VQCPanel> {
public:
    std::int16_t Append(VQCPanel* panel) { return AddItem(panel); }
    // Marks the panel closing and releases a capture it holds before it leaves (and, when the
    // list owns its panels, is deleted).
    std::int16_t Remove(VQCPanel* panel);
    void RemoveAll();
    VQCPanel* FindPanel(std::int32_t panelId);
};
