// Loads arbitrary bytes as the title data file: the head, the string pool, the template store
// and the offset table, then every page record the table names, on the headless host.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "sprites/VQScriptSystem.h"

namespace {

// The home is declared before the path because members are initialised in that order and the path
// is built from the home's folder. The script system is installed once the home has set up the
// host and the type registry.
class Setup {
public:
    Setup() : m_Home("fuzz_titledata"), m_File(m_Home.Dir() + "/qz32.png") { VQInstallScriptSystem(); }
    const std::string& File() const { return m_File; }

private:
    EngineFuzzHome m_Home;
    std::string m_File;
};

// Built by the first input and kept until the process exits, so the home folder outlives every
// run.
const Setup& Once() {
    static const Setup setup;
    return setup;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = Once().File();
    if (std::FILE* f = std::fopen(file.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    auto engine = std::make_unique<VQCTitleEngine>();
    VQSetEngine(engine.get());
    engine->SetCompiledData(1);
    engine->SetTitleContext(new VQCTitleServices);
    // Loads without calling Start, so this target exercises the readers and not the start-up of
    // the program.
    if (engine->LoadTitleData() != 0) {
        for (std::int32_t ref = 0; ref < engine->GetPageCount() && ref < 64; ++ref) {
            VQCPageDefinition* definition = engine->CreatePageDefinition();
            if (definition == nullptr) break;
            // Zero means the record was refused, and the definition is then deleted here. After a
            // successful load it is handed to BuildPage and not touched again.
            if (definition->Load(ref) == 0) {
                delete definition;
                continue;
            }
            engine->BuildPage(definition);
        }
        for (std::int32_t i = 0; i < engine->GetPoolCount(); ++i) {
            const VQCStringBase s = engine->GetPoolString(i);
            // A pool string's length must lead to its terminator: "abc" has length 3, so index 3
            // must hold the zero.
            if (s.GetText() != nullptr && s.GetText()[s.GetLength()] != '\0') __builtin_trap();
        }
    }
    // The global pointer is cleared first, so it already reads null while the engine is being
    // destroyed.
    VQSetEngine(nullptr);
    engine.reset();
    return 0;
}
