/*
 * Answers the lookups from one constant table, scanned front to back, so row order is the index
 * and the first row wins where a code repeats. The slide cost is a separate global that the setter
 * overwrites.
 */
#include "engine/VQTransitionTable.h"

#include "foundation/VQCString.h"

namespace {

struct Entry {
    const char* name;
    std::int32_t code;
};

constexpr Entry kTable[kTransitionCount] = {
    {"none", VQTransition::None},           {"zoom", VQTransition::Zoom},
    {"dissolve", VQTransition::Dissolve},   {"slidedown", VQTransition::SlideDown},
    {"slideup", VQTransition::SlideUp},     {"slideright", VQTransition::SlideRight},
    {"barndooropen", VQTransition::BarnDoor}, {"slideleft", VQTransition::SlideLeft},
    {"@nswhsh1s", VQTransition::SoundOnly}, {"@nswhsh2s", VQTransition::SoundOnly},
    {"@nsbdrm1s", VQTransition::SoundOnly}, {"@nspgtn1s", VQTransition::SoundOnly},
};

std::uint32_t g_SlideCost = 256;

bool InTable(std::int32_t index) { return index >= 0 && index < kTransitionCount; }

const char* WithoutAt(const char* name) { return name[0] == '@' ? name + 1 : name; }

}  // namespace

std::int32_t TransitionCode(std::int32_t index) { return InTable(index) ? kTable[index].code : 0; }

const char* TransitionName(std::int32_t index) { return InTable(index) ? kTable[index].name : ""; }

// Not a full inverse of TransitionCode: rows 8 to 11 share code 18, so it gives 8 for each of
// them. Code 17 has no row and gives -1.
std::int32_t TransitionIndexFromCode(std::int32_t code) {
    for (std::int32_t i = 0; i < kTransitionCount; ++i)
        if (kTable[i].code == code) return i;
    return -1;
}

std::int32_t TransitionIndexFromName(const char* name) {
    if (name == nullptr) return -1;
    // Null is ruled out first because WithoutAt reads name[0].
    const VQCStringBase wanted(WithoutAt(name));
    for (std::int32_t i = 0; i < kTransitionCount; ++i)
        if (wanted == WithoutAt(kTable[i].name)) return i;
    return -1;
}

std::uint32_t GetSlideCost() { return g_SlideCost; }
void SetSlideCost(std::uint32_t cost) { g_SlideCost = cost; }
