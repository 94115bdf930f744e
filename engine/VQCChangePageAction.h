// CHANGEPAGE: replaces the page shown in an open page window by another page of the same page
// type, keeping the panels both share and drawing the new ones in through a transition.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCEventObject;

class VQCChangePageAction : public VQCAction {
public:
    void CopyFrom(const VQCAction& source) override;
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    std::int16_t Execute() override;
    // Queues the sound of a sound-only transition (non-blocking, so it plays during the
    // change), then the change itself.
    std::int16_t Post() override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    // `owner` and `flag` are accepted for the title's callers and not used.
    std::int16_t Set(std::int32_t pageRef, std::int32_t transitionIndex, VQCEventObject* owner = nullptr);
    // The first table entry with the code (-1, no transition, when none has it).
    std::int16_t SetWithCode(std::int32_t pageRef, std::int32_t transitionCode, std::int16_t flag = 0);
    std::int32_t GetPageRef() const { return m_PageRef; }
    std::int32_t GetTransition() const { return m_Transition; }

private:
    std::int16_t PlayModalSequence();
    std::int16_t Switch();

    std::int32_t m_PageRef = 0;
    std::int32_t m_Transition = 0;
};
