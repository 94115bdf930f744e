// Looks at the windows of an X display (kept apart: the X headers' macros clash with C++ names).
#pragma once

#include <string>

namespace programrun {

// True when a client can connect to the display.
bool DisplayAnswers(const std::string& display);
// True when the display shows a mapped, viewable window named `name`.
bool HasViewableWindow(const std::string& display, const std::string& name);

}  // namespace programrun
