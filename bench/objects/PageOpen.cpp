// Opening a 640x460 page of 100 Bitmaps that share 10 cached pictures and painting it for the
// first time (page definition, panels, objects, realisation, one slate, one window copy),
// beside the least that drawing needs: CopyFrom of the same pictures into an off-screen port
// and one copy of the port into the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCWindowPort.h"
#include "objects/VQCBitmap.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Host.h"
#include "platform/core/HostSettings.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/files/Volumes.h"
#include "platform/host/headless/HeadlessHost.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace {

namespace kw = titlewriter::keyword;
// The grid fills the page exactly: 10 columns of 64 pixels make 640 and 10 rows of 46 make 460.
// Those page sizes are written out as plain numbers in Setup and for the slate, so a change here
// has to be carried there too.
constexpr int kColumns = 10;
constexpr int kRows = 10;
constexpr int kPictures = 10;
constexpr int kTileW = 64;
constexpr int kTileH = 46;

// Places count Bitmaps row by row, with ids from 1. For i = 37 the column is 7 and the row 3, so
// object 38 sits at (448, 138) and shows tile7. A count of 10 gives just the first row, with each
// picture once.
titlewriter::PanelRecord Tiles(titlewriter::TitleWriter& title, int count) {
    titlewriter::PanelRecord panel;
    panel.panelId = 1;
    for (int i = 0; i < count; ++i) {
        titlewriter::ObjectBaseRecord base;
        base.id = i + 1;
        const int x = (i % kColumns) * kTileW;
        const int y = (i / kColumns) * kTileH;
        // The rectangle gives the top left corner and is only one pixel wide and high; it does not
        // carry the 64x46 size of the picture.
        base.rect = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + 1),
                     static_cast<std::int16_t>(y + 1)};
        // With as many pictures as columns, i % kPictures equals the column, so a column repeats
        // one picture all the way down.
        panel.objects.push_back(titlewriter::BitmapObject(base, title.Str("tile" + std::to_string(i % kPictures))));
    }
    return panel;
}

// The engine started on a title whose base page keeps the 10 pictures loaded, and whose child
// page, in the same folder, shows 100 Bitmaps of them.
struct Setup {
    // The order matters: host, drive C and the registrations first, then the pictures and the
    // title on disk, and the engine last, because it starts on those files. If Start returns 0,
    // started stays false and both benchmarks skip themselves.
    Setup() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bench_pageopen.XXXXXX";
        dir = mkdtemp(pattern);
        win::InstallHeadlessHostAt(dir);
        win::Volume c;
        c.letter = 'C';
        c.type = 3;  // fixed
        // Drive C is rooted in the temporary folder, so files written below through dir are the
        // ones the engine finds under C:\.
        c.root = dir;
        win::VolumeTable::Get().SetVolumes({c}, 'C');
        VQSetMainStarted(1);
        VQSetupLanguageFromVersionBlock();
        VQCTypeRegistry::Init();
        VQRegisterObjectClasses();
        VQCStartupInfo info{nullptr, nullptr, nullptr};
        VQRegisterWindowClasses(info);
        VQWriteDataPath("C:\\");

        const auto palette = titlewriter::ReadPaletteFile(std::string(QZ32_SOURCE_DIR) + "/resources/palette/1907.pal");
        std::filesystem::create_directories(dir + "/tiles");
        for (int i = 0; i < kPictures; ++i) {
            // Border and inside get neighbouring palette indices, 20 and 30 for picture 0 up to
            // 200 and 210 for picture 9. From a thirteenth picture on, the value would pass 255
            // and wrap in the cast.
            titlewriter::Picture p(kTileW, kTileH, static_cast<std::uint8_t>(20 + 20 * i));
            p.Fill(4, 4, kTileW - 4, kTileH - 4, static_cast<std::uint8_t>(30 + 20 * i));
            const auto bytes = titlewriter::BmpBytes(p, palette);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, well before the engine starts.
            std::ofstream(dir + "/tiles/tile" + std::to_string(i) + ".dib", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        titlewriter::TitleWriter title;
        titlewriter::TemplateStoreRecord store;
        store.startPages = {0};
        titlewriter::TemplateRecord base;
        base.pageType = kw::BASE_PAGE;
        base.templateId = 1;
        base.width = 640;
        base.height = 460;
        titlewriter::PanelDefRecord def;
        def.panelType = kw::ScrollyPanel;
        def.panelId = 1;
        def.width = 640;
        def.height = 460;
        base.panels = {def};
        // Copied after the panel definition is in place, so the child has the same size and panel
        // and differs only in page type and template id.
        titlewriter::TemplateRecord child = base;
        child.pageType = kw::CHILD_PAGE;
        child.templateId = 2;
        store.templates = {base, child};
        store.WriteTo(title.Definitions());
        // The base page has to be added first: it is the start page 0 and gets 10 Bitmaps, while
        // the child becomes page 1, the one the benchmark opens, with 100.
        for (std::uint32_t t : {1u, 2u}) {
            titlewriter::PageRecord page;
            page.pageType = t == 1 ? kw::BASE_PAGE : kw::CHILD_PAGE;
            page.templateId = t;
            page.name = title.Str("\\tiles\\");
            page.AddPanel(kw::ScrollyPanel, Tiles(title, t == 1 ? kPictures : kColumns * kRows));
            title.AddPage(page.Bytes());
        }
        title.WriteFile(dir + "/qz32.png");

        engine = new VQCTitleEngine;
        VQSetEngine(engine);
        engine->SetCompiledData(1);
        engine->SetTitleContext(new VQCTitleServices);
        started = engine->Start() != 0;
        // Showing the window and draining the queue here keeps the base page's own first paint out
        // of the measurements.
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        Pump();
    }
    // Runs at program exit, since Setup is a static. The global engine pointer is cleared before
    // the engine is deleted, and the error code keeps a failed clean-up of the folder from
    // throwing out of the destructor.
    ~Setup() {
        VQSetEngine(nullptr);
        delete engine;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Handles messages until the queue is empty and then returns; PeekMessageA does not wait for
    // new ones.
    static void Pump() {
        win::MSG msg{};
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) win::DispatchMessageA(&msg);
    }
    std::string dir;
    VQCEngine* engine = nullptr;
    bool started = false;
};

// Built on the first call and shared by both benchmarks. They call it ahead of their timed loops,
// so the engine's start is not measured.
Setup& Once() {
    static Setup setup;
    return setup;
}

void BM_OpenAndPaintPage(benchmark::State& state) {
    Setup& s = Once();
    if (!s.started) {
        state.SkipWithError("the engine did not start");
        return;
    }
    for (auto _ : state) {
        s.engine->BeginBusy();
        if (s.engine->OpenPage(1, 0, 1) == 0) {
            state.SkipWithError("the page did not open");
            return;
        }
        VQCPage* page = s.engine->GetOpenPages().Last();
        // UpdateWindow paints at once instead of leaving the paint message in the queue, which
        // puts the first paint inside the timed part.
        win::UpdateWindow(page->GetHwnd());
        state.PauseTiming();
        // Closing and the messages it leaves behind are handled while the clock is stopped, so the
        // next round again starts with the base page alone.
        ClosePageWindow(page);
        Setup::Pump();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndPaintPage)->Apply(RepeatForRatios)->Unit(benchmark::kMicrosecond);

void BM_CopyPicturesAndOneWindowCopy(benchmark::State& state) {
    Setup& s = Once();
    if (!s.started) {
        state.SkipWithError("the engine did not start");
        return;
    }
    // The base page's Bitmaps hold the ten pictures.
    VQCPanel* panel = s.engine->GetFirstOpenPage()->FindPanel(1);
    std::vector<VQCDib> pictures;
    // The cast is unchecked and relies on panel 1 holding nothing but the Bitmaps that Tiles put
    // there. They are expected in picture order, ten of them, to match the index i % kPictures
    // below.
    for (VQCDisplayObject* o = panel->GetChildren().First(); o != nullptr; o = panel->GetChildren().Next(o))
        pictures.push_back(static_cast<VQCBitmap*>(o)->GetBitmap());
    VQCOffscreenPort slate(640, 460);
    for (auto _ : state) {
        for (int i = 0; i < kColumns * kRows; ++i) {
            VQCOffscreenPort picture;
            picture.AttachDib(pictures[static_cast<std::size_t>(i % kPictures)]);
            // Here the full tile is given, unlike in the object records: i = 99 yields (576, 414,
            // 640, 460), the bottom right corner of the slate.
            const VQCRect at((i % kColumns) * kTileW, (i / kColumns) * kTileH, (i % kColumns + 1) * kTileW,
                             (i / kColumns + 1) * kTileH);
            slate.CopyFrom(&picture, nullptr, &at, 0);
        }
        // The window port is made anew in each round, so its set-up counts towards the baseline,
        // while the slate is made once outside the loop.
        VQCWindowPort window(VQGetMainWindow(), 0, 0);
        window.CopyFrom(&slate, nullptr, nullptr, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPicturesAndOneWindowCopy)->Apply(RepeatForRatios)->Unit(benchmark::kMicrosecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the reporter can be asked for the ratio once the
// runs are over. The two names must match the benchmark functions above.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("open and first paint of 100 Bitmaps (copying them and one window copy)",
                        "BM_OpenAndPaintPage", "BM_CopyPicturesAndOneWindowCopy", 3.0);
    benchmark::Shutdown();
    return 0;
}
