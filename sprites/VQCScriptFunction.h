// A script function: a procedure body with a number, a parameter scope and a parameter count.
// Calls bind the arguments on the evaluation stack to the parameter variables, run the body
// (or, for a body without code, a built-in) and leave the result on the stack.
#pragma once

#include <cstdint>

#include "engine/VQCEventObject.h"
#include "foundation/VQCList.h"
#include "sprites/VQCScriptProcedure.h"

class VQCInStream;

class VQCScriptFunction : public VQCEventObject {
public:
    VQCScriptFunction() = default;
    ~VQCScriptFunction() override = default;

    // A script function: its parameter scope never enters the scope list at load.
    std::int16_t GetObjectKind() override { return kObjectKindScriptFunction; }
    std::int32_t GetId() const { return m_Id; }
    std::int32_t GetParameterCount() const { return m_ParameterCount; }
    VQCScriptProcedure& GetBody() { return m_Body; }

    // Reads the record; `owner` becomes the owner of the body's actions. 0 when the parameter
    // scope or the body fails.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    // 1 done, 0 failed: a missing or mistyped argument, a missing parameter variable, calls
    // nested past kMaxCallDepth, or a failing body or built-in.
    std::int16_t Call(VQCEventObject* context);

    // Calls that may be in progress at once.
    static constexpr std::int32_t kMaxCallDepth = 64;

private:
    std::int32_t m_Id = 0;
    std::int32_t m_Reserved = 0;
    std::int32_t m_ParameterCount = 0;
    VQCScriptProcedure m_Body;
};

// A scope's owning list of functions.
class VQCScriptFunctionList : public VQCTypedList<VQCScriptFunction> {
public:
    // An int32 count, then that many function records; a record that fails is deleted and the
    // load answers 0.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    // The first function with that id.
    VQCScriptFunction* Find(std::int32_t id);
};
