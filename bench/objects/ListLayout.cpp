// A collage of 1,000 items of one to three rows each (a source whose item-at-row callback is
// FindListItemAtRow) on the Linear layout, 600 by 400 at 16 pixels a row: realizing it (Attach
// and FitRows); drawing the visible items at the top row 0 and at the last page, each beside
// the source's draw-item callback called directly for the same items and rectangles; 1,000
// hit tests; 1,000 type-ahead searches. The draw-item callback fills its item's rectangle in a
// 640 by 480 8-bit frame, as an item's picture would.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/VQCTypeId.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCCollage.h"
#include "objects/VQCLinearLayout.h"
#include "objects/VQCListData.h"
#include "objects/VQCListLayout.h"
#include "objects/VQCListRegistry.h"
#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace {

// Item i takes 1 + (7 * i) % 3 rows, a repeating pattern of 1, 2 and 3. The first 999 items fill
// 333 * 6 = 1998 rows and the last adds one, giving 1999.
constexpr int kItems = 1000;
constexpr int kRowExtent = 16;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;

// One byte per pixel with rows packed at 640 bytes, so pixel (x, y) is at y * 640 + x.
std::vector<std::uint8_t> g_Frame(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);

// Fills the item's rectangle (clipped to the frame) with the item's colour.
std::int16_t FillItem(VQCListCallContext& context, VQCRect rect, VQCPort*, std::int16_t selected) {
    // Clipping keeps the fill inside the frame. A rectangle wholly above or below gives an empty
    // row range, and one wholly to the side gives a width that is raised to zero before memset
    // takes it as unsigned.
    const int left = std::max<int>(rect.left, 0), right = std::min<int>(rect.right, kFrameWidth);
    const int top = std::max<int>(rect.top, 0), bottom = std::min<int>(rect.bottom, kFrameHeight);
    // Unselected items use the low seven bits of their number, so item 130 gets colour 2 and none
    // can match the 255 of a selected item.
    const auto colour = static_cast<std::uint8_t>(selected != 0 ? 255 : context.GetItem() & 0x7F);
    for (int y = top; y < bottom; ++y)
        std::memset(&g_Frame[static_cast<std::size_t>(y) * kFrameWidth + static_cast<std::size_t>(left)], colour,
                    static_cast<std::size_t>(std::max(right - left, 0)));
    return 1;
}

// Both tables are indexed by item number without a range check, so they must be filled before the
// source is used and hold one entry per item.
std::vector<std::string> g_Texts;
std::vector<std::int32_t> g_EndRows;

VQCStringObj ItemText(VQCListCallContext& context) {
    return VQCStringObj(g_Texts[static_cast<std::size_t>(context.GetItem())].c_str());
}

// The end row is one past the item's last row. The table begins 1, 3, 6, so item 2 covers rows 3
// to 5.
std::int32_t BenchEndRow(VQCBasicListBox*, std::int32_t item) { return g_EndRows[static_cast<std::size_t>(item)]; }

class BenchSource : public VQCBasicListBox {
public:
    BenchSource() {
        m_DrawItem = FillItem;
        SetItemTextCallbacks(ItemText, FindListItemByText);
        SetIndexCallbacks(BenchEndRow, FindListItemAtRow);
        SetCount(kItems);
    }
    std::int16_t Character(VQCCollage* collage) override {
        // The row height is set on the collage's layout, which must therefore exist when this is
        // called. At 16 pixels, a height of 400 holds 25 rows.
        collage->GetLayout()->SetRowExtent(kRowExtent);
        return 1;
    }
};

struct Setup {
    Setup() {
        std::int32_t row = 0;
        for (int i = 0; i < kItems; ++i) {
            char text[16];
            // Padding to four digits makes the text order the same as the item order; the eight
            // characters and the terminator fit in the buffer.
            std::snprintf(text, sizeof text, "item%04d", i);
            g_Texts.emplace_back(text);
            row += 1 + (i * 7) % 3;
            g_EndRows.push_back(row);
        }
        VQLinkLinearLayout();
        // The registered name has to match the source name in the record below, and registration
        // comes before the load that looks it up.
        VQCListSourceRegistry::Register("Bench", [] { return static_cast<VQCListData*>(new BenchSource); });
        // The collage is made by serializing a record and loading it from memory, so it goes
        // through the loading path rather than being put together by setters.
        titlewriter::CollageRecord record;
        record.base.id = 1;
        record.base.rect = {0, 0, 600, 400};
        record.source = "Bench";
        const titlewriter::ObjectRecord object = record.Object();
        titlewriter::ByteWriter w;
        object.base.WriteTo(w);
        w.Bytes(object.fields);
        bytes = w.Take();
        VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        collage = std::make_unique<VQCCollage>();
        // Realize runs only after a successful load. A failure of either leaves loaded false, and
        // the benchmarks then skip with an error.
        loaded = collage->Load(stream, nullptr, VQObj::Collage) != 0 && collage->Realize() != 0;
    }
    // The visible items' rectangles at the collage's top row, as DrawListItems finds them.
    std::vector<std::pair<std::int32_t, VQCRect>> Visible() {
        std::vector<std::pair<std::int32_t, VQCRect>> items;
        VQCListLayout* layout = collage->GetLayout();
        const std::int32_t last = layout->LastItemBeforeRow(collage->GetEndRow());
        // The walk ends at the last visible item, which is included because the test follows the
        // insertion, or at -1 when the list runs out first.
        for (std::int32_t item = layout->FirstItemOfRow(collage->GetTopRow()); item != -1; item = layout->NextItem(item)) {
            VQCRect rect;
            layout->GetItemRect(&rect, item, collage.get());
            items.emplace_back(item, rect);
            if (item == last) break;
        }
        return items;
    }
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<VQCCollage> collage;
    bool loaded = false;
};

Setup& Once() {
    // One setup serves all the benchmarks, and building a second would append to the global tables
    // again. The collage keeps its top row between benchmarks, so those that depend on it set it
    // first.
    static Setup setup;
    return setup;
}

void BM_Realize(benchmark::State& state) {
    Setup& s = Once();
    if (!s.loaded) return state.SkipWithError("the collage did not load");
    for (auto _ : state) {
        // Attaching the same collage again repeats the layout work without the cost of loading it.
        s.collage->GetLayout()->Attach(s.collage.get());
        s.collage->FitRows();
        benchmark::DoNotOptimize(s.collage->GetLayout()->GetRowCount());
    }
}

void DrawAt(benchmark::State& state, bool lastPage) {
    Setup& s = Once();
    if (!s.loaded) return state.SkipWithError("the collage did not load");
    VQCCollage& collage = *s.collage;
    VQCListLayout* layout = collage.GetLayout();
    // With 1999 rows and 25 visible, the last page starts at row 1974. Rows 0 to 24 hold items 0
    // to 12 and rows 1974 to 1998 hold items 987 to 999, thirteen on each page.
    collage.SetTopRow(lastPage ? layout->GetRowCount() - collage.GetVisibleRows() : 0, &VQCCollage::NoRedraw);
    // The rectangles depend on the top row, so they are gathered after it is set. Gathering them
    // outside the timing leaves only the callbacks in the reference, and the difference is the
    // layout's own work.
    const auto visible = s.Visible();
    const VQCRect clip = collage.GetBounds();
    VQCListData* source = collage.GetDataSource();
    TimeBesideReference(
        state, [&] { benchmark::DoNotOptimize(layout->DrawItems(nullptr, &clip, &collage)); },
        [&] {
            for (const auto& [item, rect] : visible) {
                // Building the call context is part of the reference, since a direct call of the
                // callback needs one too.
                VQCListCallContext context(source, item, &collage);
                benchmark::DoNotOptimize(source->m_DrawItem(context, rect, nullptr, 0));
            }
        });
    state.counters["items"] = static_cast<double>(visible.size());
}

void BM_DrawTopRow0(benchmark::State& state) { DrawAt(state, false); }
void BM_DrawLastPage(benchmark::State& state) { DrawAt(state, true); }

void BM_HitTest1000(benchmark::State& state) {
    Setup& s = Once();
    if (!s.loaded) return state.SkipWithError("the collage did not load");
    VQCCollage& collage = *s.collage;
    // Row 500 is the second row of item 250, which covers rows 499 and 500, so the hit tests start
    // from a view whose first item is partly scrolled off.
    collage.SetTopRow(500, &VQCCollage::NoRedraw);
    // The points are spread over the 600 by 400 area by steps that share no factor with its sides;
    // i = 20 gives (140, 260).
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) benchmark::DoNotOptimize(collage.ItemAt(VQCPoint((i * 37) % 600, (i * 53) % 400)));
}

void BM_FindByText1000(benchmark::State& state) {
    Setup& s = Once();
    if (!s.loaded) return state.SkipWithError("the collage did not load");
    VQCListData* source = s.collage->GetDataSource();
    // Prefixes of 4 to 8 characters of items all over the list, as typing gives them.
    std::vector<VQCStringObj> typed;
    // 7919 shares no factor with 1000, so each item is picked once in scattered order. For i = 1
    // it is item 919 cut to five characters, "item0"; for i = 4 it is item 676 with its full text.
    for (int i = 0; i < 1000; ++i)
        typed.emplace_back(g_Texts[static_cast<std::size_t>((i * 7919) % kItems)].substr(0, 4 + i % 5).c_str());
    for (auto _ : state)
        for (const VQCStringObj& text : typed) benchmark::DoNotOptimize(source->FindItem(text));
    // The counter multiplies 1000 searches by the iterations, divides by the time and inverts the
    // result, giving seconds per search: an iteration of 1 ms shows as 1 microsecond.
    state.counters["per_search"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Realize);
BENCHMARK(BM_DrawTopRow0)->UseManualTime();
BENCHMARK(BM_DrawLastPage)->UseManualTime();
BENCHMARK(BM_HitTest1000);
BENCHMARK(BM_FindByText1000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintPairRatio("DrawListItems at top row 0 beside the direct draw-item calls", "BM_DrawTopRow0", 1.5);
    reporter.PrintPairRatio("DrawListItems at the last page beside the direct draw-item calls", "BM_DrawLastPage", 1.5);
    // Both pages draw the same number of items, so this ratio shows whether the cost of drawing
    // grows with the distance from the start of the list.
    reporter.PrintRatio("DrawListItems at the last page beside top row 0", "BM_DrawLastPage", "BM_DrawTopRow0", 1.1);
    benchmark::Shutdown();
    return 0;
}
