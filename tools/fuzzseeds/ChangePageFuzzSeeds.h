// Title-data seeds whose bindings hold CHANGEPAGE records: page references and transition
// indices past both ends, the same page, pages that change to each other when they open, and
// records cut short.
#pragma once

#include <cstdint>
#include <string>

#include "tools/titlewriter/ActionRecord.h"

namespace fuzzseeds {

// A CHANGEPAGE record of a page reference and a transition index.
titlewriter::ActionRecord ChangePageAction(std::int32_t pageRef, std::int32_t transition);

// Writes them into `dir` (made when missing); false when one cannot be written.
bool WriteChangePageSeeds(const std::string& dir);

}  // namespace fuzzseeds
