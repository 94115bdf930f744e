// A page change without transition between two base pages of one template, each a 640 by 460
// panel showing one full-size picture, the pictures already in the picture cache (the benchmark
// holds a use of each); beside the plain copies the change makes (the picture into the panel's
// slate, the slate to the window), in the same iterations. The ratio of the best times and the
// best time itself are printed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngineHome.h"
#include "bench/RatioReporter.h"
#include "engine/VQCAction.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "objects/VQCBitmap.h"
#include "platform/core/Window.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr int kWidth = 640;
constexpr int kHeight = 460;
constexpr std::size_t kBytes = static_cast<std::size_t>(kWidth) * kHeight;

// The engine on a title of two pages, "a" showing picture a and "b" picture b.
class Stage {
public:
    Stage() : m_Home("bench_page_change") {
        for (int n = 0; n < 2; ++n) {
            tw::Picture picture(kWidth, kHeight);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    picture.At(x, y) = static_cast<std::uint8_t>(16 + (x / (20 + 20 * n) + y / 30) % 200);
            m_Home.WritePicture(n == 0 ? "a.dib" : "b.dib", picture);
        }

        tw::TitleWriter title;
        tw::TemplateStoreRecord store = BenchOnePanelStore(title, "Page change bench", kw::ScrollyPanel, kWidth, kHeight);
        for (const char* name : {"a", "b"}) {
            tw::PanelRecord panel;
            panel.panelId = 1;
            tw::ObjectBaseRecord base;
            base.id = 1;
            panel.objects.push_back(tw::BitmapObject(base, title.Str(name)));
            tw::PageRecord record;
            record.pageType = kw::BASE_PAGE;
            record.templateId = 1;
            // The data folder itself, so that the pictures' keys are the ones the holders use.
            record.name = title.Str("\\");
            record.AddPanel(kw::ScrollyPanel, panel);
            title.AddPage(record.Bytes());
        }
        store.WriteTo(title.Definitions());
        title.WriteFile(m_Home.Dir() + "/qz32.png");

        m_Engine = StartShownEngine();
        if (!m_Engine) return;
        m_Held[0].SetFile(VQCStringBase("a"), 0);
        m_Held[1].SetFile(VQCStringBase("b"), 0);
        // What each page shows at the probe point, which differs between the two pictures.
        for (std::int32_t page : {1, 0}) {
            Change(page);
            m_Seen[page] = OnScreen();
        }
        if (m_Seen[0] == m_Seen[1]) m_Engine.reset();
    }
    ~Stage() {
        for (VQCBitmap& held : m_Held) held.Unrealize();
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    bool Ready() const {
        return m_Engine && m_Held[0].GetEntry() != nullptr && m_Held[1].GetEntry() != nullptr;
    }
    // The shown page's picture object, or null.
    VQCBitmap* Shown() const {
        VQCPage* base = m_Engine ? m_Engine->GetFirstOpenPage() : nullptr;
        VQCPanel* panel = base != nullptr ? base->FindPanel(1) : nullptr;
        VQCDisplayObject* object = panel != nullptr ? panel->GetChildren().First() : nullptr;
        return dynamic_cast<VQCBitmap*>(object);
    }
    const VQCBitmap& Held(int n) const { return m_Held[n]; }
    std::int16_t Change(std::int32_t page) {
        VQCChangePageAction action;
        action.SetType(VQAct::CHANGEPAGE);
        action.Set(page, -1);
        const std::int16_t result = action.Execute();
        PumpEngineMessages();
        return result;
    }
    // The screen's pixel at the probe point of the panel.
    std::uint8_t OnScreen() const {
        win::POINT pt{100, 100};
        win::ClientToScreen(VQGetMainWindow(), &pt);
        const win::IndexedPicture screen = win::CaptureScreen();
        if (pt.x < 0 || pt.y < 0 || pt.x >= screen.width || pt.y >= screen.height) return 0;
        return screen.pixels[static_cast<std::size_t>(pt.y) * static_cast<std::size_t>(screen.width) +
                             static_cast<std::size_t>(pt.x)];
    }
    std::uint8_t Seen(std::int32_t page) const { return m_Seen[page]; }

private:
    BenchEngineHome m_Home;
    std::unique_ptr<VQCEngine> m_Engine;
    VQCBitmap m_Held[2];
    std::uint8_t m_Seen[2] = {0, 0};
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_PageChange(benchmark::State& state) {
    Stage& stage = TheStage();
    if (!stage.Ready()) {
        state.SkipWithError("the title did not start or its pictures did not load");
        return;
    }
    std::vector<std::uint8_t> picture(kBytes, 5), slate(kBytes), window(kBytes);
    std::int32_t next = 1;
    std::int64_t changed = 0, missed = 0;
    TimeBesideReference(
        state,
        [&] {
            changed += stage.Change(next);
            const VQCBitmap* shown = stage.Shown();
            if (shown == nullptr || shown->GetEntry() != stage.Held(next).GetEntry()) ++missed;
            next = 1 - next;
        },
        [&] {
            std::memcpy(slate.data(), picture.data(), kBytes);
            std::memcpy(window.data(), slate.data(), kBytes);
        });
    if (changed != static_cast<std::int64_t>(state.iterations())) state.SkipWithError("a change failed");
    else if (missed != 0) state.SkipWithError("a change did not find its picture in the cache");
    else if (stage.OnScreen() != stage.Seen(1 - next)) state.SkipWithError("the last change is not on the screen");
}
BENCHMARK(BM_PageChange)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("A page change 640x460 without transition, pictures cached (its two plain copies)",
                            "BM_PageChange", 3.0);
    reporter.PrintPairBest("A page change 640x460 without transition, pictures cached", "BM_PageChange", 2.0);
    benchmark::Shutdown();
    return 0;
}
