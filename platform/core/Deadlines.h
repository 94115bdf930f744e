// Deadline sources: work that runs on the clock without threads (the sound mixer on the virtual
// clock). The queue advances every source before it looks for messages and, when it must wait,
// waits no longer than the earliest deadline of its timers and sources.
#pragma once

#include <cstdint>
#include <optional>

namespace win {

class DeadlineSource {
public:
    virtual ~DeadlineSource() = default;
    // The next time (tick-count scale) at which Advance has work to do, or none.
    virtual std::optional<std::uint32_t> NextDeadline(std::uint32_t now) = 0;
    // Do the work that is due at `now`; may post messages.
    virtual void Advance(std::uint32_t now) = 0;
};

// Sources are not owned; remove a source before it is destroyed.
void AddDeadlineSource(DeadlineSource* source);
void RemoveDeadlineSource(DeadlineSource* source);

}  // namespace win
