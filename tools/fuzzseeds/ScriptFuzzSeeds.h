// The seeds of the script fuzz target: each a scope block followed by a procedure record,
// together using every operator, statement and built-in.
#pragma once

#include <string>

namespace fuzzseeds {

// Writes them into `dir` (made when missing); false when one cannot be written.
bool WriteScriptSeeds(const std::string& dir);

}  // namespace fuzzseeds
