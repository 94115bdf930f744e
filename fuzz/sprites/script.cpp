// Runs arbitrary bytes as a script: a scope block read for a context object, then a procedure
// record, which runs on that object with a statement budget, on the headless host. The title's
// functions 1 to 10 are the ten built-ins, so a scope that declares them reaches them.
#include <cstdint>

#include "engine/VQCEventObject.h"
#include "foundation/VQCInStream.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace {

constexpr std::int64_t kStatementBudget = 20000;

// A context with one property of each kind.
class Context : public VQCEventObject {
public:
    std::int16_t GetObjectKind() override { return kObjectKindDisplayObject; }
    std::int16_t GetIntProperty(std::int32_t, std::int32_t* out) override {
        if (out != nullptr) *out = m_Number;
        return kPropertyOk;
    }
    std::int16_t SetIntProperty(std::int32_t, std::int32_t value) override {
        m_Number = value;
        return kPropertyOk;
    }
    std::int16_t GetStringProperty(std::int32_t, VQCStringObj* out) override {
        if (out != nullptr) *out = m_Text;
        return kPropertyOk;
    }
    std::int16_t SetStringProperty(std::int32_t, const VQCStringBase& value) override {
        m_Text = value;
        return kPropertyOk;
    }
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t*) override { return id % 2 == 0 ? kPropertyInt : kPropertyString; }

private:
    std::int32_t m_Number = 0;
    VQCStringObj m_Text;
};

class Setup {
public:
    Setup() : m_Home("fuzz_script") {
        VQRegisterSpriteClasses();
        VQInstallScriptSystem();
        for (std::int32_t code = 1; code <= 10; ++code) VQCScriptBuiltinTable::Get().Add(code, code);
    }

private:
    EngineFuzzHome m_Home;
};

void Once() { static const Setup setup; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Once();
    VQSetScriptStatementBudget(kStatementBudget);
    {
        Context context;
        VQCInStream s(data, static_cast<std::int32_t>(size));
        if (context.LoadScope(s) != 0) {
            VQCScriptProcedure procedure;
            if (procedure.Load(s, &context) != 0) procedure.Run(&context);
        }
    }
    GetScriptStack().RemoveAll();
    return 0;
}
