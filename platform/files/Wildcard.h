// DOS name matching: `*` and `?` without regard to case (code page 1252 letters folded);
// "*.*" and "NAME.*" also match names without an extension.
#pragma once

#include <string>

namespace win {

bool DosWildcardMatch(const std::string& pattern, const std::string& name);
bool DosNameEquals(const std::string& a, const std::string& b);

}  // namespace win
