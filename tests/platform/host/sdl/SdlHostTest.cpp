// The SDL host end to end: SDL events reach the window procedure as the program's messages,
// the renderer shows exactly the screen through the palette, only changes are converted, and
// waits, boxes, clipboard, cursors and sound go through SDL.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "SdlHostFixture.h"
#include "SdlTestDisplay.h"
#include "platform/core/Clock.h"
#include "platform/core/Input.h"
#include "platform/core/Menu.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "platform/sound/SoundMixer.h"
#include "platform/sound/WaveOut.h"

using namespace win;
using sdltest::Received;

namespace {

// The cast to short keeps the sign: a captured move left of the window carries 0xFFFE, which must
// read as -2 and not as 65534.
short LoX(LPARAM lp) { return static_cast<short>(lp & 0xFFFF); }
short HiY(LPARAM lp) { return static_cast<short>((lp >> 16) & 0xFFFF); }

// Draws straight on the screen, not through a window. FillRect leaves out the right and bottom
// edges, so exactly w times h pixels change.
void FillScreenRect(int x, int y, int w, int h, COLORREF colour) {
    HDC screen = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    RECT r{x, y, x + w, y + h};
    FillRect(screen, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
}

// A palette of 236 reserved, distinct colours realised into the hardware palette, and a
// picture over the main window's client area that uses all of them.
HPALETTE RealiseRampAndPaint(const RECT& client) {
    // LOGPALETTE already ends in one entry, so the block is slightly larger than needed. 236 is
    // what remains of 256 hardware entries beside the 20 static system colours.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 236 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 236;
    // Red alone makes the entries distinct; entry 100, for example, is (100, 155, 188), since 700
    // & 0xFF is 188. PC_RESERVED is what lets AnimatePalette change an entry later.
    for (int i = 0; i < 236; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>((i * 7) & 0xFF),
                                          PC_RESERVED};
    HPALETTE palette = CreatePalette(lp);
    HDC screen = GetDC(nullptr);
    // FALSE asks for the palette as a foreground one, so that realising it may claim hardware
    // entries for its own colours.
    SelectPalette(screen, palette, FALSE);
    RealizePalette(screen);
    // Bands three pixels wide shift with each row, so a picture that is displaced or has its rows
    // mixed up does not match by chance. Pixel (30, 40) gets entry (10 + 200) % 236 = 210.
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            SetPixel(screen, x, y, PALETTEINDEX(static_cast<WORD>((x / 3 + y * 5) % 236)));
    ReleaseDC(nullptr, screen);
    // The caller owns the palette and has to delete it.
    return palette;
}

// Compares the picture read back from the renderer with the screen through the hardware
// palette, at the viewport's scale; returns the number of pixels that differ.
std::size_t DifferingPixels(SdlHost& host, std::string* first = nullptr) {
    const std::vector<std::uint32_t> picture = host.ReadBack();
    const ScreenFrame frame = CurrentScreenFrame();
    const SdlViewport& view = host.Viewport();
    const ViewRect& s = view.Source();
    const ViewRect& d = view.Dest();
    const int k = view.Scale();
    // A wrong size gives the largest count, so a check for 0 fails, and the loops below never
    // index past the end of the picture.
    if (picture.size() != static_cast<std::size_t>(d.w) * static_cast<std::size_t>(d.h)) return SIZE_MAX;
    std::size_t differ = 0;
    for (int y = 0; y < d.h; ++y)
        for (int x = 0; x < d.w; ++x) {
            // Each screen pixel fills a block of k by k window pixels, so at scale 3 the window
            // columns 6 to 8 all belong to source column 2.
            const int sx = s.x + x / k, sy = s.y + y / k;
            // The frame holds palette indices, with rows pitch entries apart, so the wanted colour
            // takes two lookups.
            const std::uint32_t want = frame.palette[frame.pixels[static_cast<std::size_t>(sy) * frame.pitch + sx]];
            const std::uint32_t got = picture[static_cast<std::size_t>(y) * d.w + x];
            // The order of the conditions matters: differ is counted before first is looked at.
            // With first tested earlier, a call without it would count nothing.
            if (want != got && differ++ == 0 && first)
                *first = "at window pixel " + std::to_string(x) + "," + std::to_string(y) + ": want " +
                         std::to_string(want) + " got " + std::to_string(got);
        }
    return differ;
}

// Asked afresh on each call, since a test may move the window in between.
RECT MainClient() {
    RECT client{};
    GetMainClientScreenRect(&client);
    return client;
}

class SdlHostTest : public sdltest::SdlHostFixture {};

class ScaledSdlHostTest : public sdltest::SdlHostFixture, public ::testing::WithParamInterface<int> {
protected:
    // The suite's parameter is the scale, so each test in it runs with the host set up at 1, 2 and
    // 3.
    void SetUp() override { SetUpWith(GetParam()); }
};

// ---- window and picture ----

TEST_P(ScaledSdlHostTest, WindowShowsTheMainClientAreaAtTheScale) {
    const RECT client = MainClient();
    const ViewRect& s = Sdl().Viewport().Source();
    EXPECT_EQ(s.x, client.left);
    EXPECT_EQ(s.y, client.top);
    EXPECT_EQ(s.w, client.right - client.left);
    EXPECT_EQ(s.h, client.bottom - client.top);
    EXPECT_TRUE(Sdl().WindowShown());
    int w = 0, h = 0;
    SDL_GetWindowSize(Sdl().Window(), &w, &h);
    // An X server without a window manager may not have applied the size yet; the request is
    // what the viewport follows.
    EXPECT_EQ(Sdl().Viewport().Dest().w, s.w * GetParam());
    EXPECT_EQ(Sdl().Viewport().Dest().h, s.h * GetParam());
    // SDL's dummy driver has no window manager to wait for, so there the real window size can be
    // checked as well.
    if (sdltest::DisplayMode() == "dummy") {
        EXPECT_EQ(w, s.w * GetParam());
        EXPECT_EQ(h, s.h * GetParam());
    }
}

TEST_P(ScaledSdlHostTest, PresentedFrameIsTheScreenThroughThePalette) {
    HPALETTE palette = RealiseRampAndPaint(MainClient());
    // Painted over the ramp, so that one frame mixes colours of the realised palette with one of
    // the system's own.
    FillScreenRect(MainClient().left + 5, MainClient().top + 7, 50, 20, RGB(255, 0, 0));  // a static colour too
    Settle();
    std::string first;
    EXPECT_EQ(DifferingPixels(Sdl(), &first), 0u) << first;
    DeleteObject(palette);
}

TEST_P(ScaledSdlHostTest, ScriptedClickReachesTheWindowProcedureAtItsClientPoint) {
    // The last window pixel of the screen pixel (13, 21) still is that pixel.
    const int k = GetParam();
    // At scale 3, with the picture starting at window pixel 0, client column 13 covers window
    // pixels 39 to 41. The click lands on 41, which a conversion that rounds to nearest would take
    // for column 14.
    PushMotion(WinX(13) + k - 1, WinY(21) + k - 1);
    PushButton(SDL_BUTTON_LEFT, true, WinX(13) + k - 1, WinY(21) + k - 1);
    PushButton(SDL_BUTTON_LEFT, false, WinX(13) + k - 1, WinY(21) + k - 1);
    // The release was pushed last, so once it has arrived the move and the press have been handled
    // too.
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_LBUTTONUP).empty(); }));
    const auto down = GotOf(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(LoX(down[0].lParam), 13);
    EXPECT_EQ(HiY(down[0].lParam), 21);
    const auto up = GotOf(WM_LBUTTONUP);
    EXPECT_EQ(LoX(up[0].lParam), 13);
    EXPECT_EQ(HiY(up[0].lParam), 21);
    ASSERT_FALSE(GotOf(WM_MOUSEMOVE).empty());
    EXPECT_EQ(LoX(GotOf(WM_MOUSEMOVE).back().lParam), 13);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaledSdlHostTest, ::testing::Values(1, 2, 3));

TEST_F(SdlHostTest, OnlyTheChangedPartIsConvertedAndNothingWhenNothingChanged) {
    Settle();
    // Both counters are running totals, so the checks below work with differences from these
    // values.
    const std::uint64_t converted = Sdl().Presenter().ConvertedPixels();
    const std::uint64_t renders = Sdl().Presenter().Renders();
    // The fixture's timer keeps the loop turning all this time, so the unchanged counters show
    // that an idle pass neither converts nor renders.
    Settle();
    EXPECT_EQ(Sdl().Presenter().ConvertedPixels(), converted);
    EXPECT_EQ(Sdl().Presenter().Renders(), renders);

    FillScreenRect(MainClient().left + 30, MainClient().top + 40, 10, 6, RGB(0, 0, 255));
    Settle();
    // 10 by 6 pixels make 60. Anything more would mean that pixels outside the filled rectangle
    // were converted too.
    EXPECT_EQ(Sdl().Presenter().ConvertedPixels() - converted, 60u);
    EXPECT_GT(Sdl().Presenter().Renders(), renders);
    EXPECT_EQ(DifferingPixels(Sdl()), 0u);
}

TEST_F(SdlHostTest, PaletteAnimationRecoloursThePicture) {
    HPALETTE palette = RealiseRampAndPaint(MainClient());
    Settle();
    const std::uint64_t converted = Sdl().Presenter().ConvertedPixels();
    std::vector<PALETTEENTRY> white(236, PALETTEENTRY{255, 255, 255, PC_RESERVED});
    // Only the hardware colours change here. The indices on the screen stay as they are, so a
    // presenter that watched the pixels alone would miss it.
    ASSERT_TRUE(AnimatePalette(palette, 0, 236, white.data()));
    Settle();
    // Every pixel may have another colour: the whole screen is converted again.
    EXPECT_EQ(Sdl().Presenter().ConvertedPixels() - converted,
              static_cast<std::uint64_t>(ScreenWidth()) * static_cast<std::uint64_t>(ScreenHeight()));
    const std::vector<std::uint32_t> picture = Sdl().ReadBack();
    ASSERT_FALSE(picture.empty());
    // The middle of the picture lies in the ramp, whose entries are now all white.
    EXPECT_EQ(picture[picture.size() / 2], 0xFFFFFFu);
    EXPECT_EQ(DifferingPixels(Sdl()), 0u);
    DeleteObject(palette);
}

TEST_F(SdlHostTest, WindowTitleIsTheMainCaptionInUtf8AndFollowsIt) {
    EXPECT_EQ(Sdl().WindowTitle(), "Zo\xC3\xAB's atlas");
    SetWindowTextA(Main(), "Caf\xE9");
    // The loop has to run before the new title is compared. The single byte E9 of code page 1252
    // becomes the two bytes C3 A9.
    Settle(50);
    EXPECT_EQ(Sdl().WindowTitle(), "Caf\xC3\xA9");
}

TEST_F(SdlHostTest, MovingTheMainWindowMovesTheShownArea) {
    // 100 and 90 place the window rectangle, not the client area, so the expected source is taken
    // from the client rectangle. SWP_NOSIZE makes the two zeros meaningless.
    SetWindowPos(Main(), nullptr, 100, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Settle();
    EXPECT_EQ(Sdl().Viewport().Source().x, MainClient().left);
    EXPECT_EQ(Sdl().Viewport().Source().y, MainClient().top);
    EXPECT_EQ(DifferingPixels(Sdl()), 0u);
}

// ---- mouse ----

class DoubleScaleTest : public sdltest::SdlHostFixture {
protected:
    // At scale 2 a conversion that forgets the scale gives a wrong point, which scale 1 would
    // hide.
    void SetUp() override { SetUpWith(2); }
};

TEST_F(DoubleScaleTest, TwoQuickClicksMakeADoubleClick) {
    for (int i = 0; i < 2; ++i) {
        PushButton(SDL_BUTTON_LEFT, true, WinX(50), WinY(60));
        PushButton(SDL_BUTTON_LEFT, false, WinX(50), WinY(60));
    }
    // The full sequence is down, up, double click, up. The second press replaces its
    // WM_LBUTTONDOWN, so two releases go with a single one.
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_LBUTTONUP).size() == 2; }));
    EXPECT_EQ(GotOf(WM_LBUTTONDOWN).size(), 1u);
    ASSERT_EQ(GotOf(WM_LBUTTONDBLCLK).size(), 1u);
    EXPECT_EQ(LoX(GotOf(WM_LBUTTONDBLCLK)[0].lParam), 50);
}

TEST_F(DoubleScaleTest, CapturedMovesAndReleasesOutsideTheWindowReachTheCapturingWindow) {
    PushButton(SDL_BUTTON_LEFT, true, WinX(10), WinY(10));
    // The press has to be handled before the capture is set, so that the later moves outside are
    // what the capture brings in.
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_LBUTTONDOWN).empty(); }));
    SetCapture(Main());
    // Three window pixels left of and above the picture: screen pixels -2 and -2 from its
    // corner (rounded down).
    PushMotion(-3, -3);
    PushButton(SDL_BUTTON_LEFT, false, -3, -3);
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_LBUTTONUP).empty(); }));
    const Received up = GotOf(WM_LBUTTONUP)[0];
    EXPECT_EQ(LoX(up.lParam), -2);
    EXPECT_EQ(HiY(up.lParam), -2);
    EXPECT_EQ(LoX(GotOf(WM_MOUSEMOVE).back().lParam), -2);
    ReleaseCapture();
}

TEST_F(DoubleScaleTest, RightAndMiddleButtonsArriveAndOthersAreIgnored) {
    PushButton(SDL_BUTTON_RIGHT, true, WinX(4), WinY(4));
    PushButton(SDL_BUTTON_RIGHT, false, WinX(4), WinY(4));
    // Pushed before the middle button, so by the time that one arrives this press has been passed
    // over, and the counts below show that it did not turn into another button.
    PushButton(SDL_BUTTON_X1, true, WinX(4), WinY(4));
    PushButton(SDL_BUTTON_MIDDLE, true, WinX(4), WinY(4));
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_MBUTTONDOWN).empty(); }));
    EXPECT_EQ(GotOf(WM_RBUTTONDOWN).size(), 1u);
    EXPECT_EQ(GotOf(WM_RBUTTONUP).size(), 1u);
    EXPECT_EQ(GotOf(WM_LBUTTONDOWN).size(), 0u);
}

// ---- keyboard ----

TEST_F(SdlHostTest, LetterKeyArrivesAsKeyDownCharAndKeyUp) {
    PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, true);
    // SDL reports a key and the text it types as separate events. Exactly one WM_CHAR must come of
    // the pair, so the character may not be made from both.
    PushText("a");
    PushKey(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, false);
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_KEYUP).empty(); }));
    ASSERT_EQ(GotOf(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(GotOf(WM_KEYDOWN)[0].wParam, static_cast<WPARAM>('A'));
    ASSERT_EQ(GotOf(WM_CHAR).size(), 1u);
    EXPECT_EQ(GotOf(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
    EXPECT_EQ(GotOf(WM_KEYUP)[0].wParam, static_cast<WPARAM>('A'));
}

// No text events are pushed here, as SDL sends none for these keys. Their characters have to come
// from the key presses themselves.
TEST_F(SdlHostTest, EnterAndBackspaceTypeTheirCharacters) {
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true);
    PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, true);
    PushKey(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, false);
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_KEYUP).size() == 2; }));
    const auto chars = GotOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 0x0Du);
    EXPECT_EQ(chars[1].wParam, 0x08u);
}

TEST_F(SdlHostTest, AltF4IsASystemKeyWithTheAltBit) {
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, true);
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_SYSKEYDOWN).size() == 2; }));
    // Entry 0 is the Alt key's own press, so F4 is the second one. 0x73 is VK_F4, and bit 29 is
    // the flag that Alt was held.
    const Received f4 = GotOf(WM_SYSKEYDOWN)[1];
    EXPECT_EQ(f4.wParam, 0x73u);
    EXPECT_NE(f4.lParam & (LPARAM{1} << 29), 0);
    // The default procedure closes the window for it.
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_SYSCOMMAND).empty(); }));
    EXPECT_EQ(GotOf(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
    PushKey(SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, false);
    PushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, false);
    Settle(50);
}

TEST_F(SdlHostTest, TypedTextArrivesInTheCodePageAndOtherCharactersAreLeftOut) {
    // The euro sign takes three bytes in UTF-8 but is the single byte 0x80 in code page 1252. The
    // Chinese character has no place there and must vanish without a substitute.
    PushText("\xC3\xA9\xE2\x82\xAC\xE6\xBC\xA2z");  // é € 漢 z
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_CHAR).size() == 3; }));
    // Gives an unwanted fourth character time to turn up before the count is checked again.
    Settle(30);
    const auto chars = GotOf(WM_CHAR);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[0].wParam, 0xE9u);
    EXPECT_EQ(chars[1].wParam, 0x80u);
    EXPECT_EQ(chars[2].wParam, static_cast<WPARAM>('z'));
}

TEST_F(SdlHostTest, CompositionTextArrivesAsInterimCharacters) {
    PushEditing("\xC3\xBC");  // ü
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_INTERIM).empty(); }));
    EXPECT_EQ(GotOf(WM_INTERIM)[0].wParam, 0xFCu);
    // Text still being composed is not final, so it must not be typed as well.
    EXPECT_TRUE(GotOf(WM_CHAR).empty());
}

// ---- the system menu from the keyboard ----

class SystemMenuTest : public sdltest::SdlHostFixture {
protected:
    void SetUp() override {
        // The window has to exist before its system menu can be changed, so the base set-up comes
        // first. The ampersand marks the letter that picks an item: u for 1909 and A for 1904.
        SdlHostFixture::SetUp();
        HMENU menu = GetSystemMenu(Main(), FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 1909, "Printer Set&up ...");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 1904, "&About ...");
    }
    // Includes the blank that Space types, so that the menu has a text event to swallow as well as
    // the keys.
    void AltSpace() {
        PushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, true);
        PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, true);
        PushText(" ");
        PushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LALT, false);
        PushKey(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE, false);
    }
    void Letter(SDL_Keycode sym, SDL_Scancode scancode, const char* text) {
        PushKey(sym, scancode, KMOD_NONE, true);
        PushText(text);
        PushKey(sym, scancode, KMOD_NONE, false);
    }
};

TEST_F(SystemMenuTest, AltSpaceThenTheUnderlinedLetterPicksTheItem) {
    AltSpace();
    ASSERT_TRUE(RunUntil([&] { return Sdl().SystemMenu().IsOpen(); }));
    Settle(30);
    // While the menu is open the window title lists its items, with the picking letter in
    // brackets. The normal title comes back once it closes.
    EXPECT_NE(Sdl().WindowTitle().find("Printer Set[u]p"), std::string::npos) << Sdl().WindowTitle();
    EXPECT_NE(Sdl().WindowTitle().find("[A]bout"), std::string::npos);
    Letter(SDLK_u, SDL_SCANCODE_U, "u");
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_SYSCOMMAND).empty(); }));
    // Lets leftover key and text events come through before the checks that none of them did.
    Settle(30);
    EXPECT_EQ(GotOf(WM_SYSCOMMAND)[0].wParam, 1909u);
    EXPECT_FALSE(Sdl().SystemMenu().IsOpen());
    EXPECT_EQ(Sdl().WindowTitle(), "Zo\xC3\xAB's atlas");
    // The keys the menu took never reach the program.
    EXPECT_TRUE(GotOf(WM_CHAR).empty());
    EXPECT_TRUE(GotOf(WM_SYSCHAR).empty());
    for (const Received& r : GotOf(WM_KEYDOWN)) EXPECT_NE(r.wParam, static_cast<WPARAM>('U'));
    // 0x20 is the space bar. The Alt key's own press may still be recorded, so the test looks for
    // this key and not for an empty list.
    for (const Received& r : GotOf(WM_SYSKEYDOWN)) EXPECT_NE(r.wParam, 0x20u);

    // A second round shows that the menu opens again after a choice. There is no wait for it to
    // open, because the events are handled in the order they were pushed.
    AltSpace();
    Letter(SDLK_a, SDL_SCANCODE_A, "a");
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_SYSCOMMAND).size() == 2; }));
    EXPECT_EQ(GotOf(WM_SYSCOMMAND)[1].wParam, 1904u);
}

TEST_F(SystemMenuTest, EscapeOrAnotherKeyClosesItWithoutACommand) {
    AltSpace();
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, true);
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false);
    AltSpace();
    // No item has this letter, so the key closes the menu and is swallowed. That is why only the w
    // below arrives as a character.
    Letter(SDLK_q, SDL_SCANCODE_Q, "q");
    Letter(SDLK_w, SDL_SCANCODE_W, "w");  // the menu is closed again: this one is typed
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_CHAR).empty(); }));
    EXPECT_TRUE(GotOf(WM_SYSCOMMAND).empty());
    ASSERT_EQ(GotOf(WM_CHAR).size(), 1u);
    EXPECT_EQ(GotOf(WM_CHAR)[0].wParam, static_cast<WPARAM>('w'));
    EXPECT_FALSE(Sdl().SystemMenu().IsOpen());
}

// ---- window events ----

TEST_F(SdlHostTest, CloseButtonAndStopSignalBecomeSystemClose) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_SYSCOMMAND).empty(); }));
    EXPECT_EQ(GotOf(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
    // SDL_QUIT names no window, yet it has to end as the same command to the main window. The
    // first close was only recorded, so the window is still there for it.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_SYSCOMMAND).size() == 2; }));
    EXPECT_EQ(GotOf(WM_SYSCOMMAND)[1].wParam, SC_CLOSE);
}

TEST_F(SdlHostTest, FocusLostAndGainedDeactivateAndActivateTheApplication) {
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(RunUntil([&] { return !GotOf(WM_ACTIVATEAPP).empty(); }));
    EXPECT_EQ(GotOf(WM_ACTIVATEAPP).back().wParam, 0u);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The record started empty, so the second entry can only come from the focus that was just
    // gained.
    ASSERT_TRUE(RunUntil([&] { return GotOf(WM_ACTIVATEAPP).size() == 2; }));
    EXPECT_EQ(GotOf(WM_ACTIVATEAPP).back().wParam, 1u);
}

// ---- waiting ----

TEST_F(SdlHostTest, WaitWithNothingToDoEndsWhenAnotherThreadPosts) {
    // 77 is the fixture's own timer, which would otherwise end the wait every 10 ms and hide a
    // missing wake-up.
    KillTimer(Main(), 77);
    SetTimer(Main(), 5, 5000, nullptr);  // a long stop, should the wake be lost
    std::thread poster([&] {
        // The delay gives the main thread time to be waiting inside GetMessageA before the message
        // is posted.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessageFromAnyThread(Main(), WM_USER + 9, 1, 2);
    });
    MSG msg{};
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    poster.join();
    // Had the post not ended the wait, the 5 second timer would have, and its WM_TIMER would fail
    // here.
    EXPECT_EQ(msg.message, WM_USER + 9);
    KillTimer(Main(), 5);
}

TEST_F(SdlHostTest, TimerEndsTheWaitAtItsTime) {
    KillTimer(Main(), 77);
    // Read before the timer is set, so the measured span includes the whole 120 ms.
    const DWORD start = GetTickCount();
    SetTimer(Main(), 6, 120, nullptr);
    MSG msg{};
    ASSERT_GT(GetMessageA(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_GE(GetTickCount() - start, 120u);
    KillTimer(Main(), 6);
}

// ---- clipboard, cursor ----

TEST_F(SdlHostTest, ClipboardTextGoesThroughSdl) {
    Sdl().SetClipboardText("Zo\xC3\xAB");
    EXPECT_EQ(Sdl().GetClipboardText().value_or(""), "Zo\xC3\xAB");
    // Reading past the host shows that the text really is on SDL's clipboard and not merely kept
    // by the host. SDL allocates the copy, and the caller frees it.
    char* direct = SDL_GetClipboardText();
    EXPECT_STREQ(direct, "Zo\xC3\xAB");
    SDL_free(direct);
}

TEST_F(SdlHostTest, CursorShapesBecomeSdlCursorsMadeOnce) {
    if (sdltest::DisplayMode() == "dummy") GTEST_SKIP() << "SDL's dummy video driver has no cursors";
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(arrow, nullptr);
    SetCursor(wait);
    // Counted after the first cursor has been made, so that only what the next two calls add is
    // measured.
    const std::size_t made = Sdl().Cursors().Made();
    SDL_Cursor* waitCursor = Sdl().Cursors().Current();
    ASSERT_NE(waitCursor, nullptr);
    EXPECT_EQ(SDL_GetCursor(), waitCursor);
    SetCursor(arrow);
    SetCursor(wait);
    EXPECT_EQ(Sdl().Cursors().Made(), made + 1);  // the arrow is new, the wait cursor was kept
    EXPECT_EQ(Sdl().Cursors().Current(), waitCursor);
    // ShowCursor keeps a count and shows the cursor while it is not negative. One call with FALSE
    // takes it from 0 to -1, and the next one brings it back.
    ShowCursor(FALSE);
    EXPECT_FALSE(Sdl().Cursors().Visible());
    ShowCursor(TRUE);
    EXPECT_TRUE(Sdl().Cursors().Visible());
}

// ---- sound ----

TEST_F(SdlHostTest, AudioCallbackPullsFromTheMixerAndCompletionsArrive) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.wBitsPerSample = 16;
    // One channel of 16 bits makes 2 bytes a sample, and 22050 samples a second make 44100 bytes.
    format.nBlockAlign = 2;
    format.nAvgBytesPerSec = 44100;
    HWAVEOUT device = nullptr;
    ASSERT_EQ(waveOutOpen(&device, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(Main()), 0, CALLBACK_WINDOW),
              MMSYSERR_NOERROR);
    EXPECT_TRUE(Sdl().AudioRunning());
    std::vector<std::int16_t> samples(2205, 1000);  // 100 ms
    // The device plays from this memory, so the header and the samples have to stay in place until
    // MM_WOM_DONE arrives.
    WAVEHDR header{};
    header.lpData = reinterpret_cast<LPSTR>(samples.data());
    header.dwBufferLength = static_cast<DWORD>(samples.size() * 2);
    ASSERT_EQ(waveOutPrepareHeader(device, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(device, &header, sizeof header), MMSYSERR_NOERROR);
    ASSERT_TRUE(RunUntil([&] { return !GotOf(MM_WOM_DONE).empty(); }, 5000));
    // The completion message carries the address of the header, which tells the program which
    // buffer is finished.
    EXPECT_EQ(GotOf(MM_WOM_DONE)[0].lParam, reinterpret_cast<LPARAM>(&header));
    waveOutUnprepareHeader(device, &header, sizeof header);
    waveOutClose(device);
}

// ---- boxes ----

class BoxTest : public sdltest::SdlHostFixture {
protected:
    void SetUp() override {
        // Takes the place of SDL's own box, so no test waits for a user. It reads answer when a
        // box is shown, so a test can set it after the set-up.
        SetUpWith(1, [this](const SDL_MessageBoxData& data) -> std::optional<int> {
            shown.push_back(std::string(data.title) + "|" + data.message + "|" + std::to_string(data.numbuttons));
            return answer;
        });
    }
    std::vector<std::string> shown;
    // A button's id, -1 for a box closed without a button, or empty for a box that could not be
    // shown.
    std::optional<int> answer;
};

TEST_F(BoxTest, BoxGoesToSdlInUtf8AndItsButtonIsTheAnswer) {
    answer = IDNO;
    EXPECT_EQ(MessageBoxA(Main(), "Quit the atlas of Zo\xEB?", "Atlas", MB_YESNO), IDNO);
    ASSERT_EQ(shown.size(), 1u);
    // The part after the last bar is the number of buttons: two for Yes and No.
    EXPECT_EQ(shown[0], "Atlas|Quit the atlas of Zo\xC3\xAB?|2");
}

TEST_F(BoxTest, ClosedBoxGivesEscapesAnswerAndAFailedBoxTheDefault) {
    answer = -1;
    EXPECT_EQ(MessageBoxA(Main(), "x", "y", MB_OKCANCEL), IDCANCEL);
    // This box has no Cancel button, so closing it falls back to the default, here the second
    // button, Retry.
    EXPECT_EQ(MessageBoxA(Main(), "x", "y", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2), IDRETRY);
    answer = std::nullopt;
    // The failed box gives its first button, Retry, although it has a Cancel button. That sets a
    // failure apart from a closed box.
    EXPECT_EQ(MessageBoxA(Main(), "x", "y", MB_RETRYCANCEL), IDRETRY);
}

}  // namespace
