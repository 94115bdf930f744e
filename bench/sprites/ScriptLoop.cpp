// The statement interpreter on a counting loop of 10,000 passes (i = i + 1; IF i < N), beside
// the same loop in plain C++ through the same variable accessors, in one run. The ratio of the
// two is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptSystem.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"
#include "tools/titlewriter/TitleRecords.h"

namespace {

namespace tw = titlewriter;
using V = tw::ScriptValueRecord;

// Times a compiled script that counts to 10,000 against a do-while loop that does the same through
// GetNumber and SetNumber. One static Loop does the setup on first use: it writes the globals and
// the procedure body as title records, reads them back through streams and looks up the two
// variables. Both benchmarks share that object and its counter, so each sets the counter to 0 at
// the top of an iteration. main prints the ratio after the run, when the reporter has had the
// results.
constexpr std::int32_t kPasses = 10000;
constexpr std::int32_t kCounter = 1;
constexpr std::int32_t kLimit = 2;

// The title's scopes with the counter and its limit, and the compiled loop.
class Loop {
public:
    Loop() {
        VQInstallScriptSystem();
        tw::ScriptGlobalsRecord globals;
        globals.globalVariables = {tw::ScriptVariableRecord::Number(kCounter, 0),
                                   tw::ScriptVariableRecord::Number(kLimit, kPasses)};
        tw::ByteWriter w;
        globals.WriteTo(w);
        VQCInStream g(w.Data().data(), static_cast<std::int32_t>(w.Size()));
        VQReadScriptGlobalsRecord(g);

        tw::ScriptProcedureRecord body;
        tw::ScriptAssembler a(body);
        a.Label("loop");
        a.Assign(tw::Expr(V::Name(kCounter)), tw::Binary(V::Name(kCounter), titlewriter::script::kAdd, V::Number(1)));
        // The test comes after the increment and "end" is where a failed test goes. Pass 1
        // compares 1 < 10000 and jumps back; pass 10,000 compares 10000 < 10000, fails and leaves
        // with the counter at 10,000.
        a.If(tw::Truth(tw::Binary(V::Name(kCounter), titlewriter::script::kLess, V::Name(kLimit))), "end");
        a.Jump("loop");
        a.Label("end");
        a.Finish();
        const std::vector<std::uint8_t> bytes = body.Bytes();
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        m_Procedure.Load(s, nullptr);
        // Looked up after the globals record that declares both ids has been read. Counter() and
        // Limit() dereference these pointers, so both lookups have to succeed.
        m_Counter = VQFindScriptVariable(kCounter, -1, -1);
        m_Limit = VQFindScriptVariable(kLimit, -1, -1);
    }
    VQCScriptProcedure& Procedure() { return m_Procedure; }
    VQCScriptVariable& Counter() { return *m_Counter; }
    VQCScriptVariable& Limit() { return *m_Limit; }

private:
    VQCScriptProcedure m_Procedure;
    VQCScriptVariable* m_Counter = nullptr;
    VQCScriptVariable* m_Limit = nullptr;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void BM_ScriptLoop(benchmark::State& state) {
    Loop& loop = TheLoop();
    for (auto _ : state) {
        loop.Counter().SetNumber(0, 0);
        benchmark::DoNotOptimize(loop.Procedure().Run(nullptr));
    }
    // The counter still holds the result of the last iteration here, so a script that stopped
    // early is reported as an error instead of a fast time.
    if (loop.Counter().GetNumber() != kPasses) state.SkipWithError("the loop did not count to its limit");
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_ScriptLoop)->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

void BM_NativeLoop(benchmark::State& state) {
    Loop& loop = TheLoop();
    VQCScriptVariable& counter = loop.Counter();
    VQCScriptVariable& limit = loop.Limit();
    for (auto _ : state) {
        counter.SetNumber(0, 0);
        // A do-while, because the script also increments before it compares: both run the body
        // 10,000 times from 0. The limit is read through its variable on each pass, as the script
        // does, and not folded in as a constant.
        do {
            counter.SetNumber(counter.GetNumber() + 1, 0);
            benchmark::ClobberMemory();
        } while (counter.GetNumber() < limit.GetNumber());
    }
    state.SetItemsProcessed(state.iterations() * kPasses);
}
BENCHMARK(BM_NativeLoop)->Unit(benchmark::kMicrosecond)->Apply(RepeatForRatios);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("script loop of 10,000 passes (plain C++ on the same variables)", "BM_ScriptLoop",
                        "BM_NativeLoop");
    benchmark::Shutdown();
    return 0;
}
