// The generated demo title as the tests use it: its files copied into a test's own folder, and
// where the program shows its panels on the 640 x 480 headless screen.
#pragma once

#include <filesystem>

#include "platform/gdi/Screenshot.h"

namespace demotest {

// Copies the title data file, the pictures, the sounds and the page folders' animations of
// the generated demo title into `to` (what a run leaves there, "demo.ini" among it, is not
// copied).
void CopyDemoTitle(const std::filesystem::path& to);

// The main window's client area on the screen, and the page rows of the two panels.
constexpr int kClientLeft = 3;
constexpr int kClientTop = 22;
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 454;
constexpr int kStageBottom = 140;
constexpr int kCounterTop = 140;

win::IndexedPicture StageOnScreen(const win::IndexedPicture& screen);
win::IndexedPicture ClientOnScreen(const win::IndexedPicture& screen);
win::IndexedPicture CounterOnScreen(const win::IndexedPicture& screen);

}  // namespace demotest
