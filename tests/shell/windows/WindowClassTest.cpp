// The class registry, registration with its roll-back, creation by class name, the attach and
// destroy protocol of window objects, and the main window.
#include <array>

#include "ShellWindowFixture.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCWindowClass.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// Balance of CountedWindow constructions and destructions. A leaked object leaves it above 0 and a
// double deletion takes it below 0, so a test that ends on exactly 0 rules out both.
int g_LiveObjects = 0;

class CountedWindow : public VQCWindow {
public:
    CountedWindow() { ++g_LiveObjects; }
    ~CountedWindow() override { --g_LiveObjects; }
    void OnCreate() override { created = true; }
    bool created = false;
};

// The factory stored in each record below. It hands out a raw pointer, and the tests of
// CountedClass check that the window and its object then go together.
VQCWindow* MakeCounted() { return new CountedWindow(); }

// Records made here differ only in name and icon, so a registry test can use the icon as a marker
// for which of several records was kept.
VQCWindowClass Record(const char* name, std::int16_t icon) {
    return VQCWindowClass(name, MakeCounted, VQMainWndProc, nullptr, nullptr, icon, 0, nullptr, 1);
}

// Names are matched without regard to case, so the four additions compete for one entry. Icon 1 at
// priority 5 survives icon 2 at 5 and icon 3 at 4, and gives way to icon 4 at priority 6.
TEST(WindowClassRegistry, AnEqualOrLowerPriorityKeepsTheEntryAndAHigherOneReplacesIt) {
    auto& registry = VQCWindowClassRegistry::Get();
    registry.Add("Probe", Record("Probe", 1), 5);
    registry.Add("PROBE", Record("Probe", 2), 5);
    registry.Add("probe", Record("Probe", 3), 4);
    ASSERT_NE(registry.FindClass("Probe"), nullptr);
    EXPECT_EQ(registry.FindClass("Probe")->m_IconId, 1);
    registry.Add("Probe", Record("Probe", 4), 6);
    EXPECT_EQ(registry.FindClass("Probe")->m_IconId, 4);
    EXPECT_EQ(registry.Find("Probe")->m_Priority, 6);
    // One removal is enough although three spellings were added, and the second answers 0. It also
    // leaves the shared registry without the probe entry, which the exact list in the next test
    // relies on.
    EXPECT_EQ(registry.Remove("Probe"), 1);
    EXPECT_EQ(registry.Remove("Probe"), 0);
    EXPECT_EQ(registry.FindClass("Probe"), nullptr);
}

TEST(WindowClassRegistry, IteratesFromTheClassAddedLastAndHoldsTheProgramsTwoClasses) {
    Strings names;
    // The callback takes its record by value, so the text has to be copied into a string before
    // the record goes out of scope.
    VQCWindowClassRegistry::Get().ForEach([&](VQCWindowClass c) { names.emplace_back(c.m_Name.GetText()); });
    EXPECT_EQ(names, (Strings{"Video", "VQKesto"}));
    const VQCWindowClass* kesto = VQCWindowClassRegistry::Get().FindClass("vqkesto");
    ASSERT_NE(kesto, nullptr);
    EXPECT_EQ(kesto->m_WndProc, &VQMainWndProc);
    EXPECT_EQ(kesto->m_IconId, 1900);
    EXPECT_EQ(VQCWindowClassRegistry::Get().FindClass("Video")->m_WndProc, &VQVideoWndProc);
}

class WindowClasses : public ShellWindowTest {};

// The two classes share everything checked here except the background brush, which is why the
// brush is the only expected value in the table.
TEST_F(WindowClasses, RegistrationGivesBothClassesTheirStylesCursorsAndOneObjectSlot) {
    struct Case {
        const char* name;
        int brush;
    };
    for (const Case& c : {Case{"VQKesto", win::WHITE_BRUSH}, Case{"Video", win::NULL_BRUSH}}) {
        SCOPED_TRACE(c.name);
        win::WNDCLASSA wc{};
        ASSERT_TRUE(win::GetClassInfoA(nullptr, c.name, &wc));
        EXPECT_EQ(wc.style, win::CS_DBLCLKS);
        EXPECT_EQ(wc.cbWndExtra, 4);
        // Stock objects and the predefined cursors are shared by the system, so asking for them
        // again gives the same handle and plain equality is a valid check.
        EXPECT_EQ(wc.hbrBackground, static_cast<win::HBRUSH>(win::GetStockObject(c.brush)));
        EXPECT_EQ(wc.hCursor, win::LoadCursorA(nullptr, win::IDC_ARROW));
    }
}

TEST_F(WindowClasses, AFailedRegistrationUnregistersEveryClassAndFails) {
    // The name has to be free before the test can take it: a second class of the same name in the
    // same module would be refused, and it is the program's registration that must meet that
    // refusal.
    VQUnregisterWindowClasses();
    win::WNDCLASSA taken{};
    taken.lpfnWndProc = win::DefWindowProcA;
    taken.lpszClassName = "VQKesto";
    ASSERT_NE(win::RegisterClassA(&taken), 0);
    VQCStartupInfo info{};
    EXPECT_EQ(VQRegisterWindowClasses(info), 0);
    win::WNDCLASSA wc{};
    EXPECT_FALSE(win::GetClassInfoA(nullptr, "Video", &wc)) << "the class registered first is rolled back";
    // The roll-back covers the name that could not be registered as well, so the class the test
    // put there is gone too and needs no cleaning up.
    EXPECT_FALSE(win::GetClassInfoA(nullptr, "VQKesto", &wc));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(WindowClasses, ASecondInstanceRegistersNothing) {
    VQUnregisterWindowClasses();
    VQCStartupInfo info{};
    // A made-up handle that is merely not null. Registration then reports success with 1 although
    // no class was registered, so the result alone doesn't prove that the classes exist.
    info.m_PrevInstance = reinterpret_cast<win::HINSTANCE>(std::intptr_t{1});
    EXPECT_EQ(VQRegisterWindowClasses(info), 1);
    win::WNDCLASSA wc{};
    EXPECT_FALSE(win::GetClassInfoA(nullptr, "VQKesto", &wc));
}

// Adds a third class, "Counted", whose objects are counted. The entry is made after the old
// registration is undone and before the new one, because a class must be known by the time
// registration runs.
class CountedClass : public WindowClasses {
protected:
    void SetUp() override {
        WindowClasses::SetUp();
        // The counter is global to the file, so a leak in one test would otherwise spoil the
        // counts of the next.
        g_LiveObjects = 0;
        VQUnregisterWindowClasses();
        m_Entry = std::make_unique<VQCWindowClassEntry>("Counted", Record("Counted", 1), 0);
        VQCStartupInfo info{};
        ASSERT_EQ(VQRegisterWindowClasses(info), 1);
    }
    void TearDown() override {
        // Reverses the order of SetUp: the classes are unregistered while the entry still exists,
        // and only then is the entry released.
        VQUnregisterWindowClasses();
        m_Entry.reset();
        WindowClasses::TearDown();
    }
    // The style is a signed 32-bit value while the WS_ constants are unsigned. WS_POPUP is the top
    // bit, 0x80000000, so callers cast it and it arrives as a negative number with the same bits.
    static VQCWindowCreateParams Params(std::int32_t style, win::HWND parent = nullptr) {
        VQCWindowCreateParams p;
        p.m_Title = "Counted";
        p.m_Width = 50;
        p.m_Height = 40;
        p.m_Style = style;
        p.m_Parent = parent;
        return p;
    }
    std::unique_ptr<VQCWindowClassEntry> m_Entry;
};

TEST_F(CountedClass, TheObjectIsAttachedOnCreationAndDeletedWithItsWindow) {
    win::HWND w = VQCreateWindowOfClass("Counted", Params(static_cast<std::int32_t>(win::WS_POPUP)));
    ASSERT_NE(w, nullptr);
    // The downcast holds because the factory of "Counted" makes nothing but CountedWindow. Handle,
    // object and OnCreate are all in place by the time the creating call returns.
    auto* object = static_cast<CountedWindow*>(VQGetWindowObject(w));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_Hwnd, w);
    EXPECT_TRUE(object->created);
    EXPECT_EQ(g_LiveObjects, 1);
    // This deletes the object as well, so the pointer above must not be used from here on; only
    // the counter can tell what happened.
    win::DestroyWindow(w);
    EXPECT_EQ(g_LiveObjects, 0);
}

TEST_F(CountedClass, DeletingTheObjectFirstDestroysItsWindow) {
    win::HWND w = VQCreateWindowOfClass("Counted", Params(static_cast<std::int32_t>(win::WS_POPUP)));
    ASSERT_NE(w, nullptr);
    // The opposite direction to the test above. The window goes with its object, and a count of 0
    // instead of -1 shows that destroying the window does not delete the object a second time.
    delete VQGetWindowObject(w);
    EXPECT_FALSE(win::IsWindow(w));
    EXPECT_EQ(g_LiveObjects, 0);
}

TEST_F(CountedClass, AWindowThatCannotBeMadeLeavesNoObject) {
    // A child window without a parent is refused by the window layer.
    EXPECT_EQ(VQCreateWindowOfClass("Counted", Params(static_cast<std::int32_t>(win::WS_CHILD))), nullptr);
    // Whatever the factory made for the refused window has been deleted again. The second attempt
    // fails for another reason, a name without a record, and must leave the same balance.
    EXPECT_EQ(g_LiveObjects, 0);
    EXPECT_EQ(VQCreateWindowOfClass("Unknown", Params(static_cast<std::int32_t>(win::WS_POPUP))), nullptr);
    EXPECT_EQ(g_LiveObjects, 0);
}

// The class can also be used through the plain window call, whose creation parameter may point at
// anything. The window is still made, but it gets no object.
TEST_F(CountedClass, AForeignCreationParameterIsNotTakenForAnObject) {
    int notAnObject = 0;
    win::HWND w = win::CreateWindowExA(0, "Counted", "", win::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                       &notAnObject);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(VQGetWindowObject(w), nullptr);
    win::DestroyWindow(w);
    // Still 0, so nothing was written through the foreign pointer while the window was created or
    // destroyed.
    EXPECT_EQ(notAnObject, 0);
}

TEST_F(WindowClasses, DestroyingTheMainWindowPostsTheQuitMessage) {
    MakeMain();
    win::DestroyWindow(main);
    // The quit message is only posted by the destruction, so the queue has to be pumped before the
    // flag can be set.
    Pump();
    EXPECT_TRUE(quit);
    EXPECT_EQ(VQGetShellMainWindow(), nullptr);
}

TEST_F(WindowClasses, ClosingTheMainWindowClosesItsPageAfterRaisingOnClose) {
    MakeMain();
    win::PostMessageA(main, win::WM_CLOSE, 0, 0);
    Pump();
    // The order is the point: child pages are closed first, then the page's own on_close is
    // raised, and only then is the page closed, which takes the window with it.
    EXPECT_EQ(engine.log, (Strings{"clearpersistent:base", "closechildren:base:1", "on_close:base", "closepage:base"}));
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_TRUE(quit);
}

TEST_F(WindowClasses, AWindowWithoutAPageIgnoresClose) {
    MakeMain();
    // The engine is still there but knows no page, and then the close request is swallowed.
    // Compare the next test, where the engine itself is missing and the window does close.
    engine.pages.clear();
    win::SendMessageA(main, win::WM_CLOSE, 0, 0);
    EXPECT_TRUE(win::IsWindow(main));
}

TEST_F(WindowClasses, WithoutAnEngineTheMainWindowClosesTheOrdinaryWay) {
    MakeMain();
    VQSetEngineServices(nullptr);
    win::SendMessageA(main, win::WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_TRUE(quit);
}

TEST_F(WindowClasses, DestroyingAPageWindowMakesItsParentsPageActiveBeforeOnClose) {
    MakeMain();
    MakePopup();
    engine.caret = true;
    // Creating the two windows leaves entries of its own, so the log is cleared to hold just what
    // the destruction causes.
    engine.log.clear();
    win::DestroyWindow(popup);
    // By the time on_close is raised the active page is already the base page, as the last entry
    // records. A handler that asks for the active page therefore doesn't get the one being
    // destroyed.
    EXPECT_EQ(engine.log, (Strings{"caret:destroyed", "active:base", "engine:on_close:active=base"}));
    Pump();
    EXPECT_FALSE(quit);
}

TEST_F(WindowClasses, TheSplashWindowGoesQuietly) {
    MakeMain();
    VQCWindowCreateParams params;
    params.m_Width = 20;
    params.m_Height = 20;
    params.m_Style = static_cast<std::int32_t>(win::WS_POPUP);
    // The splash window is of the main window's class. What sets it apart is that the engine holds
    // its handle, and so its destruction neither raises events nor ends the program.
    engine.splash = VQCreateWindowOfClass(kVQKestoClass, params);
    ASSERT_NE(engine.splash, nullptr);
    win::DestroyWindow(engine.splash);
    Pump();
    EXPECT_TRUE(engine.log.empty());
    EXPECT_FALSE(quit);
}

TEST_F(WindowClasses, TheMainWindowHasItsStyleAndTheFocus) {
    MakeMain();
    const auto style = static_cast<win::DWORD>(win::GetWindowLongA(main, win::GWL_STYLE));
    // WS_CAPTION consists of two bits, so the whole mask is compared; a test for not zero would
    // also pass with a border alone.
    EXPECT_EQ(style & win::WS_CAPTION, win::WS_CAPTION);
    EXPECT_NE(style & win::WS_SYSMENU, 0u);
    EXPECT_NE(style & win::WS_MINIMIZEBOX, 0u);
    EXPECT_NE(style & win::WS_CLIPCHILDREN, 0u);
    win::RECT rc{};
    win::GetWindowRect(main, &rc);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(win::GetFocus(), main);
}

TEST_F(WindowClasses, TheMainPaletteKeepsTheStaticColoursAndNeverCollapsesTheOthers) {
    // Has the layout of LOGPALETTE, which declares a single entry, but with room for all 256, so
    // that it can be passed by a cast.
    struct {
        win::WORD version = 0x300;
        win::WORD count = 256;
        win::PALETTEENTRY entries[256];
    } logical;
    for (int i = 0; i < 256; ++i)
        logical.entries[i] = win::PALETTEENTRY{static_cast<win::BYTE>(i), 7, static_cast<win::BYTE>(255 - i), 0};
    win::HPALETTE palette = win::CreatePalette(reinterpret_cast<const win::LOGPALETTE*>(&logical));
    ASSERT_NE(palette, nullptr);
    // The hook must be set before the main window is made, since that is when the palette is
    // adjusted. It is cleared right after, because it captures a handle that this test deletes.
    VQGetFoundationHooks().CurrentPalette = [palette] { return palette; };
    MakeMain();
    VQGetFoundationHooks().CurrentPalette = nullptr;
    std::array<win::PALETTEENTRY, 256> after{};
    std::array<win::PALETTEENTRY, 20> system{};
    ASSERT_EQ(win::GetPaletteEntries(palette, 0, 256, after.data()), 256u);
    win::HDC screen = win::GetDC(nullptr);
    win::GetSystemPaletteEntries(screen, 0, 10, system.data());
    win::GetSystemPaletteEntries(screen, 246, 10, system.data() + 10);
    win::ReleaseDC(nullptr, screen);
    for (int i = 0; i < 256; ++i) {
        SCOPED_TRACE(i);
        const win::PALETTEENTRY& e = after[static_cast<std::size_t>(i)];
        if (i < 10 || i >= 246) {
            // The 20 static colours are packed into one array: entries 0 to 9 stay at their index,
            // and 246 to 255 move down by 236 to 10 to 19.
            const win::PALETTEENTRY& s = system[static_cast<std::size_t>(i < 10 ? i : i - 236)];
            EXPECT_EQ(e.peRed, s.peRed);
            EXPECT_EQ(e.peGreen, s.peGreen);
            EXPECT_EQ(e.peBlue, s.peBlue);
        } else {
            // Red was set to the index, so an unchanged red proves that the entry kept both its
            // colour and its place.
            EXPECT_EQ(e.peRed, i);
            EXPECT_EQ(e.peFlags, win::PC_NOCOLLAPSE);
        }
    }
    win::DeleteObject(palette);
}

}  // namespace
}  // namespace shellwin
