/*
 * Checks the pictures made of a page and where they go: the clipboard, the printer and the lp
 * command. RenderPageToBitmap draws the page into a bitmap, and the tests read that back through a
 * packed DIB, the clipboard's PNG or the pages the print sink recorded. A bitmap belongs to the
 * test until it is deleted or handed over with the clipboard call's flag, and a packed block must
 * stay locked while its header and pixels are read. Colours are compared after a palette lookup,
 * so the tests do not depend on which index a colour got.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "PrintFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQPageCopy.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Clipboard.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"
#include "shell/VQMainWndProc.h"

namespace printtest {
namespace {

// The pixel (x, y) of a packed DIB (bottom-up, 8-bit).
std::uint8_t PackedPixel(const win::BITMAPINFO* info, const void* bits, int x, int y) {
    // Rows are padded to a multiple of 4 bytes: a width of 10 gives (10 + 3) & ~3 = 12. Bottom-up
    // storage puts the top row last, so y = 0 in a picture 10 high is row 9.
    const int stride = (info->bmiHeader.biWidth + 3) & ~3;
    const int row = info->bmiHeader.biHeight - 1 - y;
    return static_cast<const std::uint8_t*>(bits)[row * stride + x];
}

class PageCopies : public PrintTest {
protected:
    VQCPage* Page() { return Engine()->GetFirstOpenPage(); }
};

TEST_F(PageCopies, TheRenderedPageIsItsPanelsAtTheirPlaces) {
    StartTenByTen();
    VQCDib picture = RenderPageToBitmap(Page());
    ASSERT_FALSE(picture.IsNull());
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(picture.Height(), 10);
    win::BITMAPINFO* info = nullptr;
    void* bits = nullptr;
    // The packed block has its own copy of the pixels, which is why the bitmap can be deleted
    // straight away. Both info and bits point into the locked block and are good until
    // GlobalUnlock.
    win::HGLOBAL packed = MakePackedDib(picture, &info, &bits);
    win::DeleteObject(picture.GetHandle());
    ASSERT_NE(packed, nullptr);
    EXPECT_GT(info->bmiHeader.biHeight, 0) << "bottom-up";
    EXPECT_EQ(info->bmiHeader.biClrUsed, 256u);
    // The header, 256 colours of 4 bytes, and 10 rows of 10 pixels padded to 12 bytes.
    EXPECT_EQ(win::GlobalSize(packed), sizeof(win::BITMAPINFOHEADER) + 1024 + 12 * 10u);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const std::uint8_t index = PackedPixel(info, bits, x, y);
            const win::RGBQUAD c = info->bmiColors[index];
            const std::uint32_t colour = (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
            // Maroon fills the top-left quarter, green the bottom-right one and navy the other
            // two, so a flipped or shifted picture would not pass.
            const std::int32_t expected = x < 5 && y < 5 ? kMaroon : x >= 5 && y >= 5 ? kGreen : kNavy;
            ASSERT_EQ(colour, PaletteColour(expected)) << x << "," << y;
        }
    }
    win::GlobalUnlock(packed);
    win::GlobalFree(packed);
}

// Only the panels the template's panel id list names count; an id without a panel is passed over.
TEST_F(PageCopies, TheCopyCoversTheUnionOfTheTemplatePanels) {
    titlewriter::TemplateRecord& t = Template(1, pagetest::kw::BASE_PAGE);
    // Panel 1 covers (40, 30) to (50, 40) and panel 2 (60, 35) to (70, 45), so their union is 30
    // by 15 with its corner at (40, 30). Panel 3 would stretch it to 70 by 60 if it were counted,
    // and 99 is the id without a panel.
    t.panels = {pagetest::PanelDef(pagetest::kw::Display, 1, 40, 30, 10, 10, {0, 0, 128}),
                pagetest::PanelDef(pagetest::kw::Display, 2, 60, 35, 10, 10, {0, 128, 0}),
                pagetest::PanelDef(pagetest::kw::Display, 3, 100, 80, 10, 10, {128, 0, 0})};
    t.panelIds = {1, 99, 2};
    AddPage(1, pagetest::kw::BASE_PAGE, "two");
    ASSERT_EQ(Start(), 1);
    VQCDib picture = RenderPageToBitmap(Page());
    ASSERT_FALSE(picture.IsNull());
    win::BITMAPINFO* info = nullptr;
    void* bits = nullptr;
    win::HGLOBAL packed = MakePackedDib(picture, &info, &bits);
    win::DeleteObject(picture.GetHandle());
    ASSERT_NE(packed, nullptr);
    EXPECT_EQ(info->bmiHeader.biWidth, 30);
    EXPECT_EQ(info->bmiHeader.biHeight, 15);
    auto colour = [&](int x, int y) {
        const win::RGBQUAD c = info->bmiColors[PackedPixel(info, bits, x, y)];
        return (std::uint32_t{c.rgbRed} << 16) | (std::uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
    };
    EXPECT_EQ(colour(0, 0), 0x000080u) << "panel 1 at the top left";
    EXPECT_EQ(colour(9, 9), 0x000080u);
    // Panel 2's first pixel: 60 - 40 = 20 across and 35 - 30 = 5 down. The point (29, 14) below is
    // its last one.
    EXPECT_EQ(colour(20, 5), 0x008000u) << "panel 2 20 to the right and 5 down";
    EXPECT_EQ(colour(29, 14), 0x008000u);
    win::GlobalUnlock(packed);
    win::GlobalFree(packed);
}

TEST_F(PageCopies, APageWithoutTemplatePanelsIsCopiedWhole) {
    Template(1, pagetest::kw::BASE_PAGE);
    AddPage(1, pagetest::kw::BASE_PAGE, "bare");
    ASSERT_EQ(Start(), 1);
    VQCDib picture = RenderPageToBitmap(Page());
    ASSERT_FALSE(picture.IsNull());
    win::RECT client{};
    win::GetClientRect(Page()->GetHwnd(), &client);
    EXPECT_EQ(picture.Width(), client.right);
    // With no panels to join, the copy takes the client area without the caption's height.
    EXPECT_EQ(picture.Height(), client.bottom - Page()->GetCaptionHeight());
    win::DeleteObject(picture.GetHandle());
    // No page gives a null picture, which leaves nothing to delete.
    EXPECT_TRUE(RenderPageToBitmap(nullptr).IsNull());
}

TEST_F(PageCopies, TheClipboardGetsThePictureWithItsNoticeAndThePalette) {
    StartTenByTen();
    VQCDib picture = RenderPageToBitmap(Page());
    // The flag 1 hands the bitmap over, so this test does not delete it, unlike the one copied
    // without the flag further down.
    ASSERT_EQ(CopyBitmapToClipboard(picture, 1), 1);

    ASSERT_TRUE(win::ClipboardBytes(win::CF_DIB).has_value());
    const auto palette = win::ClipboardBytes(win::CF_PALETTE);
    ASSERT_TRUE(palette.has_value());
    ASSERT_EQ(palette->size(), 256u * 4);
    // An entry is 4 bytes, red, green and blue first, and stands at the index of the colour it
    // describes.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ((std::uint32_t{(*palette)[i * 4]} << 16) | (std::uint32_t{(*palette)[i * 4 + 1]} << 8) |
                      (*palette)[i * 4 + 2],
                  PaletteColour(i))
            << i;

    const std::string file = HomeDir() + "/clip.png";
    ASSERT_TRUE(win::SaveClipboardDibPng(file));
    win::IndexedPicture copy;
    ASSERT_TRUE(win::ReadIndexedPng(file, &copy));
    EXPECT_EQ(copy.height, 10 + 40) << "the notice band";
    EXPECT_GT(copy.width, 10) << "as wide as the notice";
    EXPECT_EQ(ColourAt(copy, 2, 2), PaletteColour(kMaroon));
    EXPECT_EQ(ColourAt(copy, 7, 7), PaletteColour(kGreen));
    // The notice takes rows 10 to 49, under the picture. One black pixel there is enough to show
    // that text was drawn, and the search stops at it.
    bool ink = false;
    for (int y = 10; y < 50 && !ink; ++y)
        for (int x = 0; x < copy.width && !ink; ++x) ink = ColourAt(copy, x, y) == 0;
    EXPECT_TRUE(ink) << "the notice's text";

    VQCDib kept = MakePicture(4, 4, [](int, int) { return kGreen; });
    EXPECT_EQ(CopyBitmapToClipboard(kept), 1);
    // With no buffer GetObjectA returns the size it would need, or 0 for a handle that is no
    // longer valid, so it serves as a test that the bitmap still exists.
    EXPECT_NE(win::GetObjectA(kept.GetHandle(), 0, nullptr), 0) << "without the flag the caller keeps it";
    win::DeleteObject(kept.GetHandle());
}

TEST_F(PageCopies, CommandsPrintCopyAndSetUpThePrinter) {
    StartTenByTen();
    win::HWND main = VQGetMainWindow();
    // Posted and then pumped, so the command takes the whole way through the main window's message
    // handling instead of a direct call.
    win::PostMessageA(main, win::WM_COMMAND, kVQCmdPrintPage, 0);
    Pump();
    ASSERT_EQ(win::PrintedDocuments().size(), 1u);
    EXPECT_EQ(win::PrintedDocuments()[0].document, "Orvanta");
    const win::IndexedPicture page = PrintedPage();
    EXPECT_EQ(ColourAt(page, 10, 10), PaletteColour(kMaroon)) << "the page fitted to the paper's width";
    EXPECT_EQ(ColourAt(page, page.width - 10, 10), 0xFFFFFFu) << "the caption band widens it: white";

    win::PostMessageA(main, win::WM_COMMAND, kVQCmdCopyPage, 0);
    Pump();
    EXPECT_TRUE(win::ClipboardBytes(win::CF_DIB).has_value());
    EXPECT_TRUE(win::ClipboardBytes(win::CF_PALETTE).has_value());

    // Printing shows a dialog of its own, so the list is emptied before the setup dialogs are
    // counted.
    win::ClearShownDialogs();
    win::PostMessageA(main, win::WM_COMMAND, kVQCmdPrinterSetup, 0);
    Pump();
    // The setup can be reached by an ordinary command and by a system command; both must show the
    // same dialog.
    win::PostMessageA(main, win::WM_SYSCOMMAND, kVQSysCmdPrinterSetup, 0);
    Pump();
    ASSERT_EQ(win::ShownDialogs().size(), 2u);
    EXPECT_EQ(win::ShownDialogs()[0].name, "PrintSetup");
    EXPECT_EQ(win::ShownDialogs()[1].name, "PrintSetup");
}

TEST_F(PageCopies, WithUseLpEachPageGoesToLp) {
    StartTenByTen();
    const std::string bin = HomeDir() + "/bin";
    const std::string log = HomeDir() + "/lp.log";
    WriteHomeFile("bin/lp", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log + "'\n");
    std::filesystem::permissions(bin + "/lp", std::filesystem::perms::owner_all);
    const char* path = std::getenv("PATH");
    // Copied at once, because setenv may invalidate the pointer getenv returned.
    const std::string saved = path != nullptr ? path : "";
    ::setenv("PATH", (bin + ":" + saved).c_str(), 1);
    win::GetPrintSinkSettings().useLp = true;
    // A non-fatal check, so that PATH is put back even when printing fails.
    EXPECT_EQ(PrintPage(Page()), 1);
    ::setenv("PATH", saved.c_str(), 1);
    ASSERT_EQ(PrintedPageCount(), 1u);
    // The command gets two arguments: "--", which ends the options, and the page's file.
    const std::string expected = "--\n" + win::PrintedDocuments().back().pages[0] + "\n";
    std::string got;
    // The log need not be complete when PrintPage returns, so it is read again every 20 ms, for
    // about 4 seconds at the longest. Comparing the full text keeps a half-written log from ending
    // the wait.
    for (int i = 0; i < 200 && got != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(log);
        std::stringstream all;
        all << in.rdbuf();
        got = all.str();
    }
    EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace printtest
