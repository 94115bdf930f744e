/*
 * Runs print jobs from PrintDlgA through StartDocA to EndDoc or AbortDoc against a print sink that
 * records each document and its page files. One helper fetches the default printer, and another
 * prints a single scaled picture either in bands or as a plain page, then reads the page image
 * back, so both routes are held to the same pixels. The remaining tests cover a cancelled job, a
 * disabled printer and a setup dialog answered by a script. The fixture resets sink and dialogs
 * around each test and sends output to a folder under the test's home directory.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"
#include "platform/print/Print.h"
#include "support/HeadlessTest.h"

using namespace win;

namespace {

// Shared between the tests and the abort callback, which receives no user pointer. SetUp puts it
// back to true so that a job cancelled in one test cannot abort the next.
bool g_keepGoing = true;
BOOL AbortProc(HDC, int) { return g_keepGoing; }

// A 4x4 8-bit black picture (colour 0 of its table), bottom-up.
struct Picture {
    // Header and a full 256-entry colour table in one block: 40 + 256 * 4 = 1064 bytes. The vector
    // starts zeroed, so each table entry is black and the header fields not set below are 0.
    std::vector<BYTE> info = std::vector<BYTE>(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    // Four rows of four one-byte pixels. DIB rows are padded to a multiple of 4 bytes, which a
    // width of 4 already meets, so 16 bytes are enough.
    std::vector<BYTE> bits = std::vector<BYTE>(16, 0);
    Picture() {
        auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        h->biSize = sizeof(BITMAPINFOHEADER);
        h->biWidth = 4;
        h->biHeight = 4;
        h->biPlanes = 1;
        h->biBitCount = 8;
        h->biClrUsed = 256;
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

}  // namespace

class PrintTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetPrintSink();
        ResetDialogs();
        GetPrintSinkSettings().folder = HomeDir() + "/print";
        g_keepGoing = true;
    }
    void TearDown() override {
        ResetPrintSink();
        ResetDialogs();
        HeadlessTest::TearDown();
    }
    // PD_RETURNDEFAULT picks the default printer without showing a dialog, so no answer has to be
    // queued. The two global blocks are the caller's to free and are released here; the DC is
    // passed on, and the test must call DeleteDC on it.
    HDC DefaultPrinter() {
        PRINTDLGA pd;
        pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
        EXPECT_TRUE(PrintDlgA(&pd));
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        return pd.hDC;
    }
    // Prints the picture at (100, 100) scaled to 200 x 200, banded or not, and checks the page.
    void PrintAndCheck(bool banded, int expectBands) {
        HDC dc = DefaultPrinter();
        ASSERT_NE(dc, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kPrintPageWidth);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), kPrintDpi);
        EXPECT_EQ(SetAbortProc(dc, AbortProc), 1);
        DOCINFOA doc;
        doc.lpszDocName = "Orvanta page";
        ASSERT_GT(StartDocA(dc, &doc), 0);
        Picture pic;
        // QUERYESCSUPPORT takes the number of the escape being asked about as its input. The
        // answer chooses the route below, and it must agree with the banding setting of the sink.
        int query = NEXTBAND;
        bool supports = Escape(dc, QUERYESCSUPPORT, sizeof query, reinterpret_cast<LPCSTR>(&query), nullptr) > 0;
        EXPECT_EQ(supports, banded);
        int bands = 0;
        if (supports) {
            RECT band;
            // Each NEXTBAND call hands out the next strip of the page, and an empty rectangle
            // marks the end. This route uses no StartPage or EndPage.
            while (Escape(dc, NEXTBAND, 0, nullptr, &band) > 0 && band.bottom > band.top) {
                BANDINFOSTRUCT bi;
                EXPECT_GT(Escape(dc, BANDINFO, 0, nullptr, &bi), 0);
                EXPECT_TRUE(bi.fGraphics);
                // Repeated in full for each band, in page coordinates; the caller does not work
                // out which band the picture touches.
                StretchDIBits(dc, 100, 100, 200, 200, 0, 0, 4, 4, pic.bits.data(), pic.Info(), DIB_RGB_COLORS, 0x00CC0020);
                ++bands;
            }
        } else {
            ASSERT_GT(StartPage(dc), 0);
            StretchDIBits(dc, 100, 100, 200, 200, 0, 0, 4, 4, pic.bits.data(), pic.Info(), DIB_RGB_COLORS, 0x00CC0020);
            ASSERT_GT(EndPage(dc), 0);
        }
        EXPECT_EQ(bands, expectBands);
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        ASSERT_EQ(PrintedDocuments().size(), 1u);
        const PrintRecord& rec = PrintedDocuments()[0];
        EXPECT_TRUE(rec.ended);
        EXPECT_EQ(rec.document, "Orvanta page");
        ASSERT_EQ(rec.pages.size(), 1u);
        IndexedPicture page;
        ASSERT_TRUE(ReadIndexedPng(rec.pages[0], &page));
        ASSERT_EQ(page.width, kPrintPageWidth);
        ASSERT_EQ(page.height, kPrintPageHeight);
        auto at = [&](int x, int y) { return page.pixels[static_cast<std::size_t>(y) * page.width + x]; };
        EXPECT_EQ(at(150, 150), 0);
        EXPECT_EQ(at(100, 100), 0);
        // The target covers 100 to 299 in both directions, so (299, 299) is the last black pixel
        // and (300, 300) is already paper.
        EXPECT_EQ(at(299, 299), 0);
        EXPECT_EQ(at(300, 300), 255);
        EXPECT_EQ(at(10, 10), 255);
        EXPECT_EQ(page.palette[255].peRed, 255);
    }
};

TEST_F(PrintTest, PageImageWithoutBanding) { PrintAndCheck(false, 0); }

TEST_F(PrintTest, PageImageWithBanding) {
    GetPrintSinkSettings().banding = true;
    GetPrintSinkSettings().bandHeight = 1000;
    // Three full bands leave 508 rows, which take a fourth, shorter band.
    PrintAndCheck(true, 4);  // 3508 rows in bands of 1000
}

TEST_F(PrintTest, AbortLeavesNoPages) {
    HDC dc = DefaultPrinter();
    ASSERT_NE(dc, nullptr);
    SetAbortProc(dc, AbortProc);
    DOCINFOA doc;
    doc.lpszDocName = "x";
    ASSERT_GT(StartDocA(dc, &doc), 0);
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_EQ(PrintedDocuments()[0].pages.size(), 1u);
    // Copied before the abort, which empties the page list; the path is needed afterwards to see
    // that the file itself is gone.
    std::string first = PrintedDocuments()[0].pages[0];
    ASSERT_GT(StartPage(dc), 0);
    // Changed only after one page is complete and a second is open, so the cancel is noticed in
    // EndPage while there is a finished page to discard.
    g_keepGoing = false;  // the user cancelled
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_TRUE(PrintedDocuments()[0].aborted);
    EXPECT_TRUE(PrintedDocuments()[0].pages.empty());
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrintTest, NoPrinter) {
    GetPrintSinkSettings().enabled = false;
    PRINTDLGA pd;
    pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
    EXPECT_FALSE(PrintDlgA(&pd));
    EXPECT_EQ(CommDlgExtendedError(), PDERR_NODEFAULTPRN);
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_EQ(CreateDCA("winspool", "Print sink", nullptr, nullptr), nullptr);
    PRINTDLGA small;
    small.lStructSize = 4;
    // The size error is expected although the sink is still disabled, so a wrong structure size is
    // not reported as a missing printer.
    EXPECT_FALSE(PrintDlgA(&small));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST_F(PrintTest, SetupChoiceIsKeptAndUsed) {
    ASSERT_TRUE(QueueDialogAnswer("PrintSetup select 1136 1; click 1"));
    PRINTDLGA pd;
    pd.Flags = PD_PRINTSETUP;
    ASSERT_TRUE(PrintDlgA(&pd));
    ASSERT_NE(pd.hDevMode, nullptr);
    auto* mode = static_cast<DEVMODEA*>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
    // The mode pointer is valid only while the block is locked, so the DC is created before
    // GlobalUnlock.
    HDC dc = CreateDCA("winspool", "Print sink", nullptr, mode);
    GlobalUnlock(pd.hDevMode);
    ASSERT_NE(dc, nullptr);
    // Landscape swaps the sides of the page: its width is the portrait height.
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), kPrintPageHeight);
    DeleteDC(dc);
    ASSERT_TRUE(QueueDialogAnswer("PrintSetup cancel"));
    EXPECT_FALSE(PrintDlgA(&pd));
    // Error 0 tells a cancel apart from a failure, as both make PrintDlgA return false.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
}
