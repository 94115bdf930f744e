// The actions that hand a value to a display object: SendMessage finds it by link id in the
// owner's panel (or in the open pages), SendMessageInt and SendMessageEx by page, panel and
// object id. SendMessage and SendMessageEx deliver at posting time, inside the event.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCSendMessageAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    // The record: link id, value (BE int32 each).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // The object's OnMessage answer; 1 when no object has the link id.
    std::int16_t Execute() override;
    // Executes at once; nothing is queued.
    std::int16_t Post() override;
    std::int16_t Describe(VQCString& text) override;

    void Set(std::int32_t linkId, std::int32_t value) {
        m_LinkId = linkId;
        m_Value = value;
    }
    std::int32_t GetLinkId() const { return m_LinkId; }
    std::int32_t GetValue() const { return m_Value; }

private:
    std::int32_t m_LinkId = 0;
    std::int32_t m_Value = 0;
};

class VQCSendMessageIntAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    // The record: page reference, panel id, object id, value (BE int32 each).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // The object's OnMessageInt answer; 1 when the page, panel or object is not there.
    std::int16_t Execute() override;

    void Set(std::int32_t pageRef, std::int32_t panelId, std::int32_t objectId, std::int32_t value);
    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetPanelId() const { return m_PanelId; }
    std::int32_t GetObjectId() const { return m_ObjectId; }
    std::int32_t GetValue() const { return m_Value; }

protected:
    // The object named by page, panel and object id, or null.
    VQCObject* FindTarget() const;

private:
    std::int32_t m_ObjectId = 0;
    std::int32_t m_PanelId = 0;
    std::int32_t m_PageRef = 0;
    std::int32_t m_Value = 0;
};

class VQCSendMessageExAction : public VQCSendMessageIntAction {
public:
    // The object's OnMessage answer; 1 when the page, panel or object is not there.
    std::int16_t Execute() override;
    // Executes at once; nothing is queued.
    std::int16_t Post() override;
};
