// The display the SDL tests run on: "xvfb" (a private X server) or "dummy" (SDL's dummy driver).
#pragma once

#include <string>

namespace sdltest {

const std::string& DisplayMode();

}  // namespace sdltest
