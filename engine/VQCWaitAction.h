// Wait holds the actions behind it in the queue for a number of seconds, counted on an engine
// timer slot (100 ms) against the tick counter.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"

class VQCWaitAction : public VQCAction {
public:
    ~VQCWaitAction() override;

    void CopyFrom(const VQCAction& source) override;
    // The record: the seconds (BE int32).
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner) override;
    // The type id (BE int16), then the seconds (BE int32).
    void Write(VQCOutStream& stream) override;
    // Takes a timer slot and starts counting; 0, finishing at once, when no timer can be had.
    std::int16_t Execute() override;
    std::int16_t IsRunning() override { return m_Timing; }
    void OnTimer(const VQCMessageRecord& record) override;
    std::int16_t Describe(VQCString& text) override;
    std::int16_t SetFromText(const VQCStringBase& text) override;

    void SetSeconds(std::int32_t seconds) { m_Seconds = seconds; }
    std::int32_t GetSeconds() const { return m_Seconds; }
    std::int32_t GetRemaining() const { return m_Remaining; }

    // Milliseconds of a wait: seconds x 1000 in 64 bits, held to 0 .. INT32_MAX.
    static std::int32_t MillisecondsOf(std::int32_t seconds);
    // Ticks from `last` to `now`; a wrapped counter counts from the largest value.
    static std::uint32_t TicksBetween(std::uint32_t last, std::uint32_t now);

private:
    void StopTiming();

    std::int16_t m_Timing = 0;
    std::int32_t m_Seconds = 0;
    std::uint32_t m_LastTick = 0;
    std::int32_t m_Remaining = 0;
};
