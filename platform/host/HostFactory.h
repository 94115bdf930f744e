// Picks and builds the host the host settings ask for (QZ32_HOST). Part of the program only:
// it links both hosts.
#pragma once

#include <memory>

#include "platform/core/Host.h"

namespace win {

// The headless host gets the settings' script (QZ32_SCRIPT) and closes the main window when
// it is done.
std::unique_ptr<Host> CreateHostFromSettings();

}  // namespace win
