// The screens demo of the title, reached by a "Screens" button on the range controls' help page:
// a screen (a Display panel) over a backdrop whose window is a hole that passes clicks to the
// help page below; on the screen a link opens a small popup (a Display panel too) that a click
// anywhere else on the screen closes, a lamp (a NoCloseHotspot) that lights up and leaves the
// popup open, and a kite sign (a NavBarHotspot) that closes the popup and then opens the kite: a
// see-through popup (a TransSpritePanel) whose clear parts pass releases to the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace demo {

// Panels and objects of the three pages, for tests.
constexpr std::int32_t kScreenPanelId = 800, kScreenPopupPanelId = 810, kKitePanelId = 820;
constexpr std::int32_t kLampId = 3, kKiteSpriteId = 2;
// Where the pages lie on the main window's client area (634 x 454): the screen covers the help
// page as far as the client area shows it.
constexpr std::array<std::int16_t, 4> kScreensPageRect = {0, 140, 634, 454};
constexpr std::array<std::int16_t, 4> kScreenPopupRect = {40, 350, 280, 450};
constexpr std::array<std::int16_t, 4> kKitePopupRect = {400, 150, 630, 450};
// The help page's button that opens the screen (help page coordinates; the page lies at row 140).
constexpr std::array<std::int16_t, 4> kScreensButtonRect = {440, 120, 520, 160};
// Places on the screen, in the screen's own coordinates: the window hole in its backdrop, the
// popup's link, the lamp and the kite sign (each with its label), a bare spot of wall.
constexpr std::array<std::int16_t, 4> kScreensHoleRect = {40, 40, 250, 190};
constexpr std::array<std::int16_t, 4> kPopupLinkRect = {300, 56, 620, 84};
constexpr std::array<std::int16_t, 4> kLampRect = {300, 100, 620, 170};
constexpr std::array<std::int16_t, 4> kKiteSignRect = {300, 190, 620, 260};
constexpr std::array<std::int16_t, 2> kScreensWallPoint = {600, 20};
// The kite in its popup (popup coordinates) and a clear spot of the popup beside it.
constexpr std::array<std::int16_t, 4> kKiteRect = {60, 20, 140, 120};
constexpr std::array<std::int16_t, 2> kKiteClearPoint = {200, 270};

struct DisplayScreens {
    std::uint32_t screen = 0;  // the screen's page
    std::uint32_t popup = 0;   // its Display popup
    std::uint32_t kite = 0;    // the kite's see-through popup
};

// The help page's "Screens" button, which opens `screenPage`; its pictures go into the help
// page's folder below `dir` (`ok` becomes false when they cannot be written).
titlewriter::ObjectRecord ScreensButton(titlewriter::TitleWriter& title, const std::string& dir,
                                        const std::vector<titlewriter::Rgb>& palette, std::uint8_t transparentIndex,
                                        std::uint32_t screenPage, bool& ok);

// Appends the three pages to the page data and their templates (ids `templateId` to
// `templateId` + 2) to `store`, and writes their pictures below `dir`; false when a picture
// cannot be written.
bool AddDisplayScreens(titlewriter::TitleWriter& title, titlewriter::TemplateStoreRecord& store, const std::string& dir,
                       const std::vector<titlewriter::Rgb>& palette, std::uint8_t transparentIndex,
                       std::uint32_t templateId, DisplayScreens& out);

}  // namespace demo
