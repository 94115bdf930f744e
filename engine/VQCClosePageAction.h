// ClosePage closes the open page window of a page reference (never the base page); Quit asks
// the main window to close, which decides whether the program ends.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCClosePageAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    // The record: the page reference (BE int32).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // 0 when no open page shows the reference; 1 otherwise, also for the base page, which stays.
    std::int16_t Execute() override;
    // Queues a new action of this type set to this one's page, past the disable table.
    std::int16_t Post() override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    void Set(std::int32_t pageRef) { m_PageRef = pageRef; }
    // The value is kept and read by nothing.
    void SetWithValue(std::int32_t pageRef, std::int32_t value) {
        m_PageRef = pageRef;
        m_Value = value;
    }
    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetValue() const { return m_Value; }

private:
    std::int32_t m_PageRef = 0;
    std::int32_t m_Value = 0;
};

class VQCQuitAction : public VQCAction {
public:
    // Posts WM_CLOSE to the main window.
    std::int16_t Execute() override;
    // Queues a new Quit, past the disable table.
    std::int16_t Post() override;

private:
    VQCClosePageAction m_Unused;
};
