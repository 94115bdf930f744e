// One idle pass of a 640 by 480 sprite panel with a full-screen backdrop and 32 sprites of 64
// by 64 that move on every pass (tick, collide, merge, redraw off screen, copy to the screen),
// beside a memcpy of one 640 by 480 frame, in one run. The ratio of the two is printed at the
// end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchEngineHome.h"
#include "bench/RatioReporter.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "platform/core/Host.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "sprites/VQCSprite.h"
#include "sprites/VQCSpritePanel.h"
#include "sprites/VQSpritesRegistration.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleWriter.h"

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

// Builds a small title on disk, opens it in the engine and times OnIdle of its sprite panel
// against a plain copy of the same number of bytes. The static Stage writes the pictures and the
// title file, starts the engine and keeps a pointer to the panel; if a step fails, that pointer
// stays null and the benchmark reports an error. Each timed pass first moves the headless host's
// clock on by 25 ms, so the sprites' motion follows a simulated clock and not the speed of the
// machine.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSprites = 32;
constexpr int kSide = 64;
constexpr win::DWORD kPassMs = 25;

// The engine on a title whose start page is the sprite panel.
class Stage {
public:
    Stage() : m_Home("bench_sprite_panel") {
        VQRegisterSpriteClasses();
        tw::Picture back(kWidth, kHeight);
        // A pattern of 40-pixel squares whose value rises along both axes: the pixel at (100, 50)
        // gets 16 + (2 + 1) = 19. At this size the sum reaches at most 15 + 11 = 26, so the values
        // run from 16 to 42.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) back.At(x, y) = static_cast<std::uint8_t>(16 + (x / 40 + y / 40) % 200);
        m_Home.WritePicture("stage/back.dib", back);
        tw::Picture ball(kSide, kSide, 255);
        ball.Fill(8, 8, kSide - 8, kSide - 8, 120);
        m_Home.WritePicture("stage/ball0001.dib", ball);

        tw::TitleWriter title;
        tw::TemplateStoreRecord store = BenchOnePanelStore(title, "Sprite bench", kw::SpritePanel, kWidth, kHeight);
        tw::PanelRecord panel;
        panel.panelId = 1;
        tw::ObjectBaseRecord backBase;
        backBase.id = 1;
        panel.objects.push_back(tw::BitmapObject(backBase, title.Str("back")));
        for (int i = 0; i < kSprites; ++i) {
            tw::SpriteRecord s;
            // Ids 10 to 41, clear of the backdrop's id 1.
            s.base.id = 10 + i;
            s.base.flags = 0x20;  // AutoPlay
            s.frameCount = 1;
            s.baseName = "ball";
            // Eight columns and four rows. Sprite 10 is in column 2, row 1 and starts at (172,
            // 130). The last column starts at 552 and the last row at 350, so sprites of 64 begin
            // inside the panel and, at steps of 76 and 110, without overlap.
            s.startPosition = {static_cast<std::int16_t>(20 + (i % 8) * 76), static_cast<std::int16_t>(20 + (i / 8) * 110)};
            s.spriteFlags |= kSpritePathed | kSpriteTransparent;
            s.stateFlags |= kSpriteEnabled;
            s.pathType = 1;
            s.atBoundary = 2;
            // Each sprite gets its own speed. speedX runs from 80 to 297 and is never 0, while
            // speedY falls from 60 through 0 at sprite 12 to -95 at sprite 31, so the sprites
            // drift apart and cross.
            s.speedX = 80 + 7 * i;
            s.speedY = 60 - 5 * i;
            panel.objects.push_back(s.Object());
        }
        tw::PageRecord record;
        record.pageType = kw::BASE_PAGE;
        record.templateId = 1;
        record.name = title.Str("\\stage\\");
        record.AddPanel(kw::SpritePanel, panel);
        title.AddPage(record.Bytes());
        store.WriteTo(title.Definitions());
        title.WriteFile(m_Home.Dir() + "/qz32.png");

        // The title file has to be complete before the engine starts on it.
        m_Engine = StartShownEngine();
        if (!m_Engine) return;
        VQCPage* first = m_Engine->GetFirstOpenPage();
        m_Panel = first != nullptr ? dynamic_cast<VQCSpritePanel*>(first->FindPanel(1)) : nullptr;
        m_Host = dynamic_cast<win::HeadlessHost*>(&win::GetHost());
    }
    // The global engine pointer is cleared before the engine is destroyed, so that it never points
    // at a half-destroyed engine. m_Home is a member and goes after this body, when the engine no
    // longer needs its files.
    ~Stage() {
        VQSetEngine(nullptr);
        m_Engine.reset();
    }
    VQCSpritePanel* Panel() const { return m_Panel; }
    void Advance() {
        if (m_Host != nullptr) m_Host->Advance(kPassMs);
    }

private:
    BenchEngineHome m_Home;
    std::unique_ptr<VQCEngine> m_Engine;
    VQCSpritePanel* m_Panel = nullptr;
    win::HeadlessHost* m_Host = nullptr;
};

Stage& TheStage() {
    static Stage stage;
    return stage;
}

void BM_SpritePanelPass(benchmark::State& state) {
    Stage& stage = TheStage();
    VQCSpritePanel* panel = stage.Panel();
    // The expected count is the 32 sprites without the backdrop, which is a bitmap object.
    if (panel == nullptr || panel->GetSprites().GetCount() != kSprites) {
        state.SkipWithError("the sprite panel did not open");
        return;
    }
    std::int32_t count = 1;
    std::int64_t moved = 0;
    for (auto _ : state) {
        stage.Advance();
        moved += panel->OnIdle(count++);
    }
    // OnIdle's results are summed, and a total of 0 turns a run of idle passes that did nothing
    // into an error.
    if (moved == 0) state.SkipWithError("no pass moved a sprite");
    // 640 * 480 = 307,200 bytes an iteration, the same figure as in BM_FrameMemcpy.
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_SpritePanelPass)->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

void BM_FrameMemcpy(benchmark::State& state) {
    std::vector<std::uint8_t> from(static_cast<std::size_t>(kWidth) * kHeight, 7);
    std::vector<std::uint8_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("sprite panel pass, 32 sprites of 64 x 64 on 640 x 480 (memcpy of one frame)",
                        "BM_SpritePanelPass", "BM_FrameMemcpy");
    benchmark::Shutdown();
    return 0;
}
