// The program's window classes "VQKesto" and "Video": registration at start-up, creation of a
// window by class name with its window object, and the main window.
#pragma once

#include <cstdint>

#include "foundation/VQMessageIds.h"
#include "platform/core/WinTypes.h"
#include "shell/VQCWindow.h"

struct VQCStartupInfo;

constexpr const char* kVQKestoClass = "VQKesto";
constexpr const char* kVQVideoClass = "Video";

// Registers every class of the registry; on a failure unregisters them all and answers 0.
// Succeeds without registering for a second instance.
std::int16_t VQRegisterWindowClasses(VQCStartupInfo& info);
void VQUnregisterWindowClasses();

// Makes the class's window object and the window; null (and no object left) when the class is
// not registered or the window cannot be made.
win::HWND VQCreateWindowOfClass(const char* className, const VQCWindowCreateParams& params);

// The main window: a "VQKesto" window at (0, 0) of the given size, with the focus, its palette's
// twenty static colours taken from the system palette and the others kept from collapsing.
// Null after message 1019 when it cannot be made.
win::HWND VQCreateMainWindow(const char* caption, int width, int height);
