// The script system installed as the program's entry installs it, on a headless layer: the
// title's scopes fresh for each test, and helpers that compile writer records into the script
// classes and run them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptExpression.h"
#include "sprites/VQCScriptProcedure.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace scripttest {

namespace tw = titlewriter;
namespace code = titlewriter::script;

// A display object as a script sees it: integer, bool and string properties by id, each a
// plain field; property 5 is read-only.
class ProbeObject : public VQCEventObject {
public:
    std::int16_t GetObjectKind() override { return kObjectKindDisplayObject; }
    std::int16_t GetIntProperty(std::int32_t id, std::int32_t* out) override;
    std::int16_t SetIntProperty(std::int32_t id, std::int32_t value) override;
    std::int16_t GetBoolProperty(std::int32_t id, std::int16_t* out) override;
    std::int16_t SetBoolProperty(std::int32_t id, std::int16_t value) override;
    std::int16_t GetStringProperty(std::int32_t id, VQCStringObj* out) override;
    std::int16_t SetStringProperty(std::int32_t id, const VQCStringBase& value) override;
    std::int16_t DescribeProperty(std::int32_t id, std::int32_t* nameId) override;

    std::int32_t number = 0;   // property 1
    std::int16_t flag = 0;     // property 8
    std::string text;          // property 24
};

class ScriptTest : public enginetest::EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Reads the globals record into the title's scopes.
    void LoadGlobals(const tw::ScriptGlobalsRecord& globals);
    void LoadGlobals(std::vector<tw::ScriptVariableRecord> variables, std::vector<tw::ScriptFunctionRecord> functions = {});
    VQCScriptVariable* Global(std::int32_t id);

    // Compiles a record; a record that does not load fails the test and gives null.
    std::unique_ptr<VQCScriptExpression> Compile(const tw::ScriptExpressionRecord& record);
    std::unique_ptr<VQCScriptProcedure> Compile(const tw::ScriptProcedureRecord& record, VQCEventObject* owner = nullptr);

    // Evaluates with resolving and pops the result; `done` receives the evaluation's answer.
    VQCScriptValue Evaluate(const tw::ScriptExpressionRecord& record, std::int16_t* done = nullptr,
                            VQCEventObject* context = nullptr);
    // Assembles `body` into a procedure and runs it.
    std::int16_t Run(tw::ScriptProcedureRecord body, VQCEventObject* context = nullptr);

    // The lines the error reporter logged since SetUp.
    std::string Log();
};

// Subscripts for the variable accessors: At{2, 3}.
class At {
public:
    At(std::initializer_list<std::int32_t> subscripts) {
        m_Array.SetSize(static_cast<std::int32_t>(subscripts.size()));
        std::int32_t i = 0;
        for (std::int32_t s : subscripts) m_Array.SetAt(i++, s);
    }
    operator const VQCLongArray&() const { return m_Array; }  // NOLINT: implicit by design

private:
    VQCLongArray m_Array;
};

// Records of the writer as bytes.
template <class Record>
std::vector<std::uint8_t> BytesOf(const Record& record) {
    tw::ByteWriter w;
    record.WriteTo(w);
    return w.Take();
}

}  // namespace scripttest

namespace scripttest {
// A value as text: its type word and content ("number 7", "point 3,8", ...).
std::string Show(VQCScriptValue& value);
}  // namespace scripttest
