// a * b / c with a 64-bit intermediate, rounded to the nearest integer (halves away from
// zero); -1 when c is 0 or the result does not fit in 32 bits.
#pragma once

#include <cstdint>

std::int32_t VQMulDiv(std::int32_t a, std::int32_t b, std::int32_t c);
