// The pseudo-random generator: multiplicative congruential, multiplier 16807, modulus 2^32.
#pragma once

#include <cstdint>

// A number from 1 to n (1 when n is below 2); always advances the seed.
std::uint32_t VQRandom(std::uint32_t n);
// Seeds from the tick count (times 16807). Runs on the first draw when nothing seeded before.
void SeedRandom();
void VQSetRandomSeed(std::uint32_t seed);
std::uint32_t VQGetRandomSeed();
