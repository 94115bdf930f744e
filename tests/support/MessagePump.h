// The program's message loop on the virtual clock, for tests that wait on timers and sound.
#pragma once

#include <cstdint>
#include <functional>

namespace qz32test {

// Dispatches messages until `done` holds; false after `limitMs` of virtual time.
bool PumpUntil(const std::function<bool()>& done, std::uint32_t limitMs);

}  // namespace qz32test
