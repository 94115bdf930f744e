/*
 * Sets up the script system for each test and carries records from the title writer into the
 * script classes. A record is written to bytes, read back through a stream by the class under
 * test, and then evaluated or run, so the tests also exercise the loaders. The scope list, the
 * value stack, the statement budget and the error log are shared by the whole process; SetUp
 * resets them and TearDown releases the scopes, stack and log. ProbeObject answers property calls
 * from plain fields, and Show turns a value into text for comparison.
 */
#include "ScriptFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/VQCScriptScopes.h"
#include "foundation/VQCErrors.h"
#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace scripttest {

std::int16_t ProbeObject::GetIntProperty(std::int32_t id, std::int32_t* out) {
    // An unknown id and a null target get the same answer, and nothing is written.
    if (id != 1 || out == nullptr) return kPropertyMissing;
    *out = number;
    return kPropertyOk;
}

std::int16_t ProbeObject::SetIntProperty(std::int32_t id, std::int32_t value) {
    if (id != 1) return kPropertyMissing;
    number = value;
    return kPropertyOk;
}

std::int16_t ProbeObject::GetBoolProperty(std::int32_t id, std::int16_t* out) {
    if (id != 8 || out == nullptr) return kPropertyMissing;
    *out = flag;
    return kPropertyOk;
}

std::int16_t ProbeObject::SetBoolProperty(std::int32_t id, std::int16_t value) {
    if (id != 8) return kPropertyMissing;
    flag = value;
    return kPropertyOk;
}

std::int16_t ProbeObject::GetStringProperty(std::int32_t id, VQCStringObj* out) {
    if (id != 24 || out == nullptr) return kPropertyMissing;
    *out = text.c_str();
    return kPropertyOk;
}

std::int16_t ProbeObject::SetStringProperty(std::int32_t id, const VQCStringBase& value) {
    if (id != 24) return kPropertyMissing;
    // A std::string must not be assigned from a null pointer, so a string without text is stored
    // as empty.
    text = value.GetText() != nullptr ? value.GetText() : "";
    return kPropertyOk;
}

std::int16_t ProbeObject::DescribeProperty(std::int32_t id, std::int32_t* nameId) {
    // Written before the id is checked, so even an unknown id gets a name: 24 gives 1299 + 24 =
    // 1323. The return value alone tells whether the property exists.
    if (nameId != nullptr) *nameId = 1299 + id;
    switch (id) {
        case 1: return kPropertyInt;
        case 8: return kPropertyBool;
        case 24: return kPropertyString;
        default: return kPropertyNone;
    }
}

void ScriptTest::SetUp() {
    EngineTest::SetUp();
    VQRegisterSpriteClasses();
    VQInstallScriptSystem();
    // Every test starts with empty title scopes, an empty built-in table and an empty stack.
    VQCScriptScopeList::Get().RemoveProjectScopes();
    // Builds new project scopes. Without the removal just before, variables and functions of an
    // earlier test could still be found.
    ASSERT_EQ(VQEnsureProjectScopes(), 1);
    GetScriptStack().RemoveAll();
    VQSetScriptStatementBudget(-1);
    // The logger gets a drive path with backslashes, so a home of /tmp/h becomes
    // C:\tmp\h\errors.log. Log() opens the same file by its host path, so both places have to
    // agree on the file name.
    std::string log = "C:" + HomeDir() + "/errors.log";
    for (char& c : log)
        if (c == '/') c = '\\';
    SetLogFileName(log.c_str());
    VQSetLogging(true);
}

void ScriptTest::TearDown() {
    // Logging stops before the file name is taken away.
    VQSetLogging(false);
    SetLogFileName(nullptr);
    GetScriptStack().RemoveAll();
    EngineTest::TearDown();
    // Comes after the base class has finished, so the project scopes still exist while the engine
    // is taken down.
    VQCScriptScopeList::Get().RemoveProjectScopes();
}

void ScriptTest::LoadGlobals(const tw::ScriptGlobalsRecord& globals) {
    const std::vector<std::uint8_t> bytes = BytesOf(globals);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // A fatal failure leaves just this function; the calling test goes on with whatever was
    // loaded.
    ASSERT_EQ(VQReadScriptGlobalsRecord(s), 1);
}

void ScriptTest::LoadGlobals(std::vector<tw::ScriptVariableRecord> variables,
                             std::vector<tw::ScriptFunctionRecord> functions) {
    tw::ScriptGlobalsRecord globals;
    globals.globalVariables = std::move(variables);
    globals.functions = std::move(functions);
    LoadGlobals(globals);
}

// Filters of -1 rule out no scope, so the innermost variable with this id wins, not necessarily a
// title global. Gives null when there is none.
VQCScriptVariable* ScriptTest::Global(std::int32_t id) { return VQFindScriptVariable(id, -1, -1); }

std::unique_ptr<VQCScriptExpression> ScriptTest::Compile(const tw::ScriptExpressionRecord& record) {
    const std::vector<std::uint8_t> bytes = BytesOf(record);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    auto e = std::make_unique<VQCScriptExpression>();
    // Load answers 0 on failure. The null returned below has to be checked by the caller, because
    // ADD_FAILURE does not stop the test.
    if (e->Load(s) == 0) {
        ADD_FAILURE() << "the expression does not load";
        return nullptr;
    }
    return e;
}

std::unique_ptr<VQCScriptProcedure> ScriptTest::Compile(const tw::ScriptProcedureRecord& record, VQCEventObject* owner) {
    const std::vector<std::uint8_t> bytes = record.Bytes();
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    auto p = std::make_unique<VQCScriptProcedure>();
    if (p->Load(s, owner) == 0) {
        ADD_FAILURE() << "the procedure does not load";
        return nullptr;
    }
    return p;
}

VQCScriptValue ScriptTest::Evaluate(const tw::ScriptExpressionRecord& record, std::int16_t* done,
                                    VQCEventObject* context) {
    VQCScriptValue out;
    auto e = Compile(record);
    // On a failed compile the caller gets a default value and done keeps what it held.
    if (!e) return out;
    const std::int16_t answer = e->Evaluate(context, out, 1);
    if (done != nullptr) *done = answer;
    // The evaluation leaves its result on the stack as well as in out; dropping it keeps the stack
    // level for the next call.
    GetScriptStack().Drop();
    return out;
}

std::int16_t ScriptTest::Run(tw::ScriptProcedureRecord body, VQCEventObject* context) {
    auto p = Compile(body);
    // -1 marks a body that did not load, apart from the 0 and 1 a run answers. The procedure dies
    // on return, so tests that look at its scope afterwards call Compile themselves.
    return p ? p->Run(context) : -1;
}

std::string ScriptTest::Log() {
    std::ifstream in(HomeDir() + "/errors.log");
    std::stringstream all;
    // If no log file was written, nothing is copied and the result is an empty string.
    all << in.rdbuf();
    return all.str();
}

}  // namespace scripttest

namespace scripttest {

std::string Show(VQCScriptValue& v) {
    std::ostringstream out;
    // Reads with a null context, so a value that refers to the context object shows the zero of
    // its type. Types without a case print just their type number.
    switch (v.GetTypeField()) {
        case code::kNumber: out << "number " << v.GetNumber(nullptr); break;
        case code::kLogical: out << "logical " << v.GetLogical(nullptr); break;
        case code::kString: {
            const VQCStringObj s = v.GetString(nullptr);
            out << "string " << (s.GetText() != nullptr ? s.GetText() : "");
            break;
        }
        case code::kPoint: {
            const VQCPoint p = v.GetPoint(nullptr);
            out << "point " << p.x << "," << p.y;
            break;
        }
        case code::kRect: {
            const VQCRect r = v.GetRect(nullptr);
            out << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            break;
        }
        case code::kReal: out << "real " << v.GetReal(nullptr); break;
        default: out << "type " << v.GetTypeField(); break;
    }
    return out.str();
}

}  // namespace scripttest
