/*
 * Compares and matches DOS file names held as code page 1252 bytes, without regard to case. Both
 * public functions fold single bytes through Fold; DosWildcardMatch runs Glob on the whole pattern
 * and, for a name without a dot, may retry with the pattern's ending cut off.
 */
#include "platform/files/Wildcard.h"

#include <vector>

namespace win {

namespace {

// Case folding of code page 1252 bytes: ASCII letters and the accented capitals.
unsigned char Fold(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // Accented capitals lie 32 below their small forms, as in 0xC9 and 0xE9; 0xD7 is the
    // multiplication sign and has no case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
        case 0x8A: return 0x9A;
        case 0x8C: return 0x9C;
        case 0x8E: return 0x9E;
        case 0x9F: return 0xFF;
        default: return c;
    }
}

// Iterative glob with one back-tracking point: linear in practice, never recursive.
bool Glob(const std::string& p, const std::string& s) {
    std::size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || Fold(static_cast<unsigned char>(p[pi])) == Fold(static_cast<unsigned char>(s[si])))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = si;
        } else if (star != std::string::npos) {
            // On a mismatch the last '*' takes one more character and matching resumes after it.
            // Earlier stars need no retry.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

}  // namespace

bool DosNameEquals(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Fold(static_cast<unsigned char>(a[i])) != Fold(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// "*.*" thus matches every name: "README" has no dot, so the pattern shrinks to "*".
bool DosWildcardMatch(const std::string& pattern, const std::string& name) {
    if (Glob(pattern, name)) return true;
    // "X.*" matches X itself; "*." matches names without a dot.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 && name.find('.') == std::string::npos)
        return Glob(pattern.substr(0, pattern.size() - 2), name);
    if (!pattern.empty() && pattern.back() == '.' && name.find('.') == std::string::npos)
        return Glob(pattern.substr(0, pattern.size() - 1), name);
    return false;
}

}  // namespace win
