// OPENPAGE opens a new page window (a child or popup page) above the current ones;
// OpenAsChildOfPrev does the same with the page below the top page as its parent.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCOpenPageAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    // Queues a new action of this type set to this one's page and effect, past the disable
    // table.
    std::int16_t Post() override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    std::int16_t Set(std::int32_t pageRef, std::int32_t openEffect);
    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetOpenEffect() const { return m_OpenEffect; }

private:
    std::int32_t m_PageRef = 0;
    std::int32_t m_OpenEffect = 0;
};

class VQCOpenAsChildOfPrevAction : public VQCOpenPageAction {
public:
    std::int16_t Execute() override;
};
