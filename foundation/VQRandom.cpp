/*
 * Keeps one seed for all callers and multiplies it at each draw, with unsigned wrap-around as the
 * modulus.
 */
#include "foundation/VQRandom.h"

#include "platform/core/Clock.h"

namespace {
std::uint32_t g_Seed = 0;
bool g_Seeded = false;
}  // namespace

void SeedRandom() {
    g_Seed = win::GetTickCount() * 16807u;
    g_Seeded = true;
}

void VQSetRandomSeed(std::uint32_t seed) {
    g_Seed = seed;
    g_Seeded = true;
}

std::uint32_t VQGetRandomSeed() { return g_Seed; }

std::uint32_t VQRandom(std::uint32_t n) {
    if (!g_Seeded) SeedRandom();
    g_Seed *= 16807u;
    if (n < 2) return 1;
    // Scales bits 8 to 23 of the seed to the range: for n = 6 a field of 0x8000 gives 196608 >> 16
    // = 3, plus 1 is 4. The product fits 32 bits up to n = 65537.
    return ((n * ((g_Seed >> 8) & 0xFFFFu)) >> 16) + 1;
}
