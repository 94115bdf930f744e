/*
 * Divides unsigned magnitudes and restores the sign last, so adding half the divisor rounds both
 * signs alike: -7 * 1 / 2 gives (7 + 1) / 2 = 4, then -4.
 */
#include "foundation/VQMulDiv.h"

std::int32_t VQMulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (c == 0) return -1;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::uint64_t num = product < 0 ? 0ull - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t den = c < 0 ? 0ull - static_cast<std::uint64_t>(static_cast<std::int64_t>(c)) : static_cast<std::uint64_t>(c);
    const std::uint64_t q = (num + den / 2) / den;
    // A negative result may have magnitude 2^31, a positive one at most 2^31 - 1.
    if (q > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return -1;
    return negative ? static_cast<std::int32_t>(0ll - static_cast<std::int64_t>(q)) : static_cast<std::int32_t>(q);
}
