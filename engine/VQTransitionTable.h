// The page transitions the title data names by index: each entry's name and effect code, the
// lookups by index, code and name, and the measured cost of slides that paces the next one.
#pragma once

#include <cstdint>

// Effect codes of the transition runner.
namespace VQTransition {
constexpr std::int32_t None = 0;
constexpr std::int32_t Zoom = 1;
constexpr std::int32_t SlideDown = 6;
constexpr std::int32_t SlideUp = 7;
constexpr std::int32_t SlideRight = 8;
constexpr std::int32_t SlideLeft = 9;
constexpr std::int32_t Dissolve = 10;
constexpr std::int32_t Modal = 17;
constexpr std::int32_t SoundOnly = 18;
constexpr std::int32_t BarnDoor = 19;
}  // namespace VQTransition

constexpr std::int32_t kTransitionCount = 12;

// 0 for an index outside the table.
std::int32_t TransitionCode(std::int32_t index);
// The entry's name; the empty text for an index outside the table.
const char* TransitionName(std::int32_t index);
// The first index with the code; -1 when none.
std::int32_t TransitionIndexFromCode(std::int32_t code);
// The first index whose name equals `name` ignoring case, one leading "@" dropped from both;
// -1 when none.
std::int32_t TransitionIndexFromName(const char* name);

// Milliseconds a slide step takes per 2^20 pixels, as the last slide measured it (256 at start).
std::uint32_t GetSlideCost();
void SetSlideCost(std::uint32_t cost);
