/*
 * Prints a small picture with known edges through PrintDib and looks at what the print sink
 * received: page pixels, document state, dialogs and status codes. The fixture starts a page and
 * makes the picture, and a test sets up the sink or queues a dialog answer before it calls Print,
 * because the job has run to its end when Print returns. The sink's settings decide whether a
 * printer is there and whether it offers bands. Several tests also check that the progress dialog
 * is gone and the main window can be closed again, after success and failure alike. The last test
 * maps rectangles with numbers alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PrintFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQPageCopy.h"
#include "engine/VQPrintJob.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/gdi/Gdi.h"
#include "platform/print/Print.h"

namespace printtest {
namespace {

// Paper that nothing was printed on, in the same 0xRRGGBB form that ColourAt returns.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A 10 by 10 picture: the top row maroon, the left column green, the rest navy; the top-left
// pixel is maroon. Rows and columns tell every flip apart.
VQCDib CornerPicture() {
    return MakePicture(10, 10, [](int x, int y) -> std::uint8_t {
        // The row is tested before the column, which is what makes the shared corner pixel maroon.
        if (y == 0) return kMaroon;
        if (x == 0) return kGreen;
        return kNavy;
    });
}

class PrintDib : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        StartTenByTen();
        m_Picture = CornerPicture();
        // A fatal failure here skips the test body but not TearDown, which is why TearDown checks
        // for a null picture before deleting it.
        ASSERT_FALSE(m_Picture.IsNull());
    }
    void TearDown() override {
        if (!m_Picture.IsNull()) win::DeleteObject(m_Picture.GetHandle());
        PrintTest::TearDown();
    }
    std::int32_t Print(const win::RECT& rect, std::int32_t mode, std::int16_t banding = 0) {
        // The packed copy has to live through the call, since Info and Bits point into it.
        PackedPicture packed(m_Picture);
        // The leading :: is needed: inside this fixture the plain name PrintDib means the class,
        // not the function.
        return ::PrintDib(packed.Info(), packed.Bits(), rect, mode, banding, "Test job");
    }
    bool MainWindowClosable() {
        // The close box is governed by a style bit of the window class, so that is where a running
        // job's lock shows.
        return (win::GetClassLongA(VQGetMainWindow(), win::GCL_STYLE) & win::CS_NOCLOSE) == 0;
    }
    VQCDib m_Picture;
};

TEST_F(PrintDib, PrintedAtItsOwnSizeIsAnExactCopy) {
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), 0) << "mode 4 keeps the rectangle";
    ASSERT_EQ(PrintedPageCount(), 1u);
    EXPECT_EQ(win::PrintedDocuments().back().document, "Test job");
    const win::IndexedPicture page = PrintedPage();
    ASSERT_EQ(page.width, win::kPrintPageWidth);
    ASSERT_EQ(page.height, win::kPrintPageHeight);
    // Two rows and columns more than the picture has, so that a copy printed too large would show
    // up against the white paper.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const std::uint32_t expected = x >= 10 || y >= 10 ? kWhite
                                           : y == 0           ? PaletteColour(kMaroon)
                                           : x == 0           ? PaletteColour(kGreen)
                                                              : PaletteColour(kNavy);
            ASSERT_EQ(ColourAt(page, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(PrintDib, StretchedToTheWholePageEachPixelBecomesABlock) {
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectPage), 0);
    const win::IndexedPicture page = PrintedPage();
    ASSERT_EQ(page.width, win::kPrintPageWidth);
    // Pixel (x, y) of the picture covers 248 by 350.8 printer pixels; look at the middle of each.
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            const std::uint32_t expected = y == 0   ? PaletteColour(kMaroon)
                                           : x == 0 ? PaletteColour(kGreen)
                                                    : PaletteColour(kNavy);
            // The middle of the block, where rounding at its edges does not matter: pixel (0, 0)
            // is looked up at (124, 175).
            ASSERT_EQ(ColourAt(page, x * 248 + 124, static_cast<int>((y + 0.5) * 350.8)), expected) << x << "," << y;
        }
    }
}

TEST_F(PrintDib, BandsCoverThePageAsOnePageDoes) {
    // Fitted to the width, each picture pixel is 248 printer pixels square.
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectFit), 0);
    const win::IndexedPicture whole = PrintedPage();
    ASSERT_EQ(win::ShownDialogs().back().name, "PrintDLG");
    const auto& last = win::ShownDialogs().back().finalTexts;
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last[0], (std::pair<int, std::string>{kPrintProgressText, "100% done"}));
    // Divided by 248, the four points fall on picture pixels (0, 0), (0, 1) and (9, 9), and on the
    // paper below the picture, which ends at row 2480.
    EXPECT_EQ(ColourAt(whole, 100, 100), PaletteColour(kMaroon));
    EXPECT_EQ(ColourAt(whole, 100, 300), PaletteColour(kGreen));
    EXPECT_EQ(ColourAt(whole, 2400, 2400), PaletteColour(kNavy));
    EXPECT_EQ(ColourAt(whole, 2400, 2500), kWhite);

    win::GetPrintSinkSettings().banding = true;
    // As 496 = 2 * 248, the band edges fall between picture rows, and the banded page can be
    // expected to match the whole one pixel for pixel.
    win::GetPrintSinkSettings().bandHeight = 496;  // two picture rows a band
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectFit, 1), 0) << "banding asked for and offered";
    const win::IndexedPicture banded = PrintedPage();
    EXPECT_EQ(banded.pixels, whole.pixels);

    // Bands that cut picture rows still leave no row of the picture unprinted.
    win::GetPrintSinkSettings().bandHeight = 500;
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectFit, 1), 0);
    const win::IndexedPicture cut = PrintedPage();
    // The first edge, at 500, lies inside the third picture row, which runs from 496 to 743. The
    // check asks for ink in every printer row and not for equal pixels, so a cut row may come out
    // slightly different but may not leave a gap.
    for (int y = 0; y < 2480; ++y) ASSERT_NE(ColourAt(cut, 1000, y), kWhite) << y;
    EXPECT_EQ(ColourAt(cut, 1000, 2480), kWhite);

    win::GetPrintSinkSettings().bandHeight = 496;
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectFit, 0), 0) << "banding offered but not asked for";
    EXPECT_EQ(PrintedPage().pixels, whole.pixels);
}

TEST_F(PrintDib, ProgressIsThePartOfTheRectangleDoneSoFar) {
    win::GetPrintSinkSettings().banding = true;
    win::GetPrintSinkSettings().bandHeight = 1000;
    // 20 inches tall: the page's 3508 rows hold 58 % of it.
    EXPECT_EQ(Print(win::RECT{0, 0, 5, 20}, kPrintRectInches, 1), 0);
    const auto& texts = win::ShownDialogs().back().finalTexts;
    ASSERT_FALSE(texts.empty());
    // The number is padded to three places, hence the leading space.
    EXPECT_EQ(texts[0].second, " 58% done");
}

TEST_F(PrintDib, WithoutBandingTheDriverGetsOnePage) {
    // The sink's banding is left off here. The status is a remark and not a failure: the document
    // still has its page and was ended properly.
    EXPECT_EQ(Print(win::RECT{0, 0, 0, 0}, kPrintRectFit, 1), kPrintNoBanding)
        << "asked for, not offered: printed whole, and said so";
    EXPECT_EQ(PrintedPageCount(), 1u);
    EXPECT_TRUE(win::PrintedDocuments().back().ended);
}

TEST_F(PrintDib, WhileAJobRunsTheMainWindowCannotBeClosedAndTheDialogHasTheFocus) {
    // Proves that the callback ran; without it the checks inside could be skipped unnoticed.
    bool ran = false;
    DuringJob([&] {
        ran = true;
        EXPECT_FALSE(MainWindowClosable());
        EXPECT_EQ(OpenDialogs(), 1);
        win::HWND dialog = win::GetFocus();
        char name[32] = {};
        win::GetClassNameA(dialog, name, sizeof name);
        // The window class Windows gives to dialogs.
        EXPECT_STREQ(name, "#32770");
        win::RECT main{}, box{};
        win::GetWindowRect(VQGetMainWindow(), &main);
        win::GetWindowRect(dialog, &box);
        // Halving whole numbers can put the two centres one pixel apart.
        EXPECT_NEAR((box.left + box.right) / 2, (main.left + main.right) / 2, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, (main.top + main.bottom) / 2, 1);
        // Alt+F4 meanwhile.
        win::SendMessageA(VQGetMainWindow(), win::WM_SYSKEYDOWN, win::VK_F4, win::KF_ALTDOWN_BIT);
    });
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), 0);
    EXPECT_TRUE(ran);
    // A close set off by the key could still be waiting in the queue, so the messages are handled
    // before the window is looked for.
    Pump();
    EXPECT_TRUE(win::IsWindow(VQGetMainWindow())) << "Alt+F4 found no close box";
    EXPECT_TRUE(MainWindowClosable());
    EXPECT_EQ(OpenDialogs(), 0);
}

TEST_F(PrintDib, NoPrinterLeavesNothingBehind) {
    win::GetPrintSinkSettings().enabled = false;
    // Pictures and text give the same status, and the empty list at the end shows that neither got
    // as far as starting a document.
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), kPrintNoPrinter);
    EXPECT_EQ(::PrintText("Some text", -1, nullptr, 0), kPrintNoPrinter);
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_TRUE(MainWindowClosable());
    EXPECT_TRUE(win::PrintedDocuments().empty());
}

// A page the printer cannot take (here: its folder cannot be made) fails the job, which says so.
TEST_F(PrintDib, APageThatCannotBeWrittenIsReported) {
    WriteHomeFile("blocked", "a file, not a folder");
    // A plain file stands where a folder is needed, so the page's folder cannot be created below
    // it.
    win::GetPrintSinkSettings().folder = HomeDir() + "/blocked/print";
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), kPrintEndPageFailed);
    EXPECT_EQ(::PrintText("Some text", -1, nullptr, 0), kPrintEndPageFailed);
    // Both jobs started a document before their page failed, so two are recorded, and the last one
    // has no page.
    ASSERT_EQ(win::PrintedDocuments().size(), 2u);
    EXPECT_TRUE(win::PrintedDocuments().back().pages.empty());
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_TRUE(MainWindowClosable());
}

TEST_F(PrintDib, CancelInTheDialogAbandonsTheDocument) {
    // Queued beforehand, because the dialog opens and closes inside Print. Button 2 is the
    // standard Cancel id.
    ASSERT_TRUE(win::QueueDialogAnswer("PrintDLG click 2"));
    const std::int32_t status = Print(win::RECT{0, 0, 10, 10}, 4);
    EXPECT_EQ(status, kPrintEndPageFailed) << "the page ended in a cancelled job";
    ASSERT_EQ(win::PrintedDocuments().size(), 1u);
    EXPECT_TRUE(win::PrintedDocuments().back().aborted);
    EXPECT_FALSE(win::PrintedDocuments().back().ended);
    EXPECT_TRUE(win::PrintedDocuments().back().pages.empty());
    // The folder itself must exist for this check, as is_empty throws on a missing path.
    EXPECT_TRUE(std::filesystem::is_empty(PrintFolder())) << "the page already written went with the document";
    EXPECT_EQ(OpenDialogs(), 0);
    EXPECT_TRUE(MainWindowClosable());
}

TEST_F(PrintDib, APictureWithoutPixelsPrintsNothing) {
    // The width stays 0 while the height is 10, so a scale from picture width to paper width
    // cannot be worked out. The call returns 0, as for a finished job, but starts no document.
    win::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biHeight = 10;
    const std::uint8_t bits[4] = {};
    for (std::int32_t mode : {kPrintRectFit, kPrintRectDesign, kPrintRectPage}) {
        EXPECT_EQ(::PrintDib(&info, bits, win::RECT{0, 0, 0, 0}, mode, 0, "empty"), 0) << mode;
    }
    EXPECT_TRUE(win::PrintedDocuments().empty());
    EXPECT_TRUE(MainWindowClosable());
}

TEST_F(PrintDib, PrinterSetupChoiceIsKeptForTheNextJobs) {
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), 0);
    EXPECT_EQ(PrintedPage().width, win::kPrintPageWidth) << "the default printer: portrait";

    // Button 1 is the standard OK id, so this choice is accepted; the later answer picks the other
    // setting and then presses Cancel.
    ASSERT_TRUE(win::QueueDialogAnswer("PrintSetup select 1136 1; click 1"));
    EXPECT_EQ(PrinterSetup(), 1);
    // Two jobs, to show that the choice is not used up by the first one. Landscape swaps the
    // page's width and height.
    for (int job = 0; job < 2; ++job) {
        EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), 0);
        const win::IndexedPicture page = PrintedPage();
        EXPECT_EQ(page.width, win::kPrintPageHeight) << "landscape, job " << job;
        EXPECT_EQ(page.height, win::kPrintPageWidth);
    }

    ASSERT_TRUE(win::QueueDialogAnswer("PrintSetup select 1136 0; click 2"));
    EXPECT_EQ(PrinterSetup(), 0) << "cancelled";
    EXPECT_EQ(Print(win::RECT{0, 0, 10, 10}, 4), 0);
    EXPECT_EQ(PrintedPage().width, win::kPrintPageHeight) << "a cancelled setup keeps the choice";
    EXPECT_FALSE(Reported(kMsgPrinterSetupError)) << "a cancel is no error";
}

TEST_F(PrintDib, PrinterSetupFailureIsReported) {
    win::GetPrintSinkSettings().enabled = false;
    // Checked beforehand too, so the report found afterwards must come from this call.
    EXPECT_FALSE(Reported(kMsgPrinterSetupError));
    EXPECT_EQ(PrinterSetup(), 0);
    EXPECT_TRUE(Reported(kMsgPrinterSetupError));
}

TEST(PrintRect, ModesTurnTheRectangleIntoPrinterPixels) {
    // 2480 by 3508 pixels at 300 an inch. The mapping works from its arguments alone, so this test
    // needs no fixture, engine or printer.
    const VQPrintDevice a4{2480, 3508, 300, 300};
    const win::SIZE design{640, 480};
    // The fields w and h are the picture's size. Fit keeps the left and top given and takes the
    // smaller scale: from (100, 50) a 200 by 100 picture has 2380 pixels across, a scale of 11.9,
    // so it is 1190 high and ends at 1240. From (0, 8) a 100 by 400 picture has 3500 down, a scale
    // of 8.75, and is 875 wide. With a design width of 640 the scale is 2480 / 640 = 3.875, which
    // makes 480 rows 1860 high.
    struct Case {
        const char* name;
        win::RECT rect;
        std::int32_t mode, w, h;
        win::SIZE design;
        win::RECT expected;
    } cases[] = {
        {"inches", {1, 2, 3, 4}, kPrintRectInches, 10, 10, design, {300, 600, 900, 1200}},
        {"the page", {5, 5, 6, 6}, kPrintRectPage, 10, 10, design, {0, 0, 2480, 3508}},
        {"fit, width bound", {100, 50, 0, 0}, kPrintRectFit, 200, 100, design, {100, 50, 2480, 1240}},
        {"fit, height bound", {0, 8, 0, 0}, kPrintRectFit, 100, 400, design, {0, 8, 875, 3508}},
        {"fit, no picture", {1, 2, 3, 4}, kPrintRectFit, 0, 0, design, {1, 2, 3, 4}},
        {"scale factors", {2, 3, 0, 0}, kPrintRectScaled, 100, 50, design, {1046, 0, 1433, 193}},
        {"design, width bound", {0, 100, 0, 0}, kPrintRectDesign, 640, 480, design, {0, 100, 2480, 1960}},
        {"design, height bound", {0, 0, 0, 0}, kPrintRectDesign, 100, 1000, design, {903, 0, 1577, 6746}},
        {"design width 0: the picture's", {0, 0, 0, 0}, kPrintRectDesign, 100, 50, {0, 0}, {0, 0, 2480, 1240}},
        {"another mode", {1, 2, 3, 4}, 4, 10, 10, design, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const win::RECT r = VQMapPrintRect(a4, c.rect, c.mode, c.w, c.h, c.design);
        EXPECT_EQ(r.left, c.expected.left) << c.name;
        EXPECT_EQ(r.top, c.expected.top) << c.name;
        EXPECT_EQ(r.right, c.expected.right) << c.name;
        EXPECT_EQ(r.bottom, c.expected.bottom) << c.name;
    }
}

}  // namespace
}  // namespace printtest
