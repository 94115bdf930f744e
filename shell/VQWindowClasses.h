// The program's window classes "VQKesto" and "Video", and the main window.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

struct VQCStartupInfo;

// Registers the window classes; 0 when a class cannot be registered.
std::int16_t VQRegisterWindowClasses(VQCStartupInfo& info);
void VQUnregisterWindowClasses();

// Creates the (hidden) main window of the given client size, centred on the screen.
win::HWND VQCreateMainWindow(const char* caption, int width, int height);
