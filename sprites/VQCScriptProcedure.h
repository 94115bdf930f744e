// A compiled script body: code words walked by a small statement interpreter, with the
// conditions, assignments, expression statements and actions the statements refer to by
// position. Sprites, script functions and the Command action all run scripts through Run.
#pragma once

#include <cstdint>

#include "engine/VQCAction.h"
#include "engine/VQCEventObject.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "foundation/VQCValueArrays.h"
#include "sprites/VQCScriptAssignment.h"
#include "sprites/VQCScriptExpression.h"
#include "sprites/VQCScriptExpressionStatement.h"

class VQCInStream;

class VQCScriptProcedure : public VQCEventObject {
public:
    VQCScriptProcedure() = default;
    ~VQCScriptProcedure() override = default;

    // A script body: its own scope never enters the scope list at load.
    std::int16_t GetObjectKind() override { return kObjectKindScriptBody; }

    // Reads the record; `owner` becomes the owner of the actions. 1 done, 0 failed, also for
    // bodies nested (through functions and Command actions) more than kMaxNesting deep.
    std::int16_t Load(VQCInStream& stream, VQCEventObject* owner);
    // Runs the statements on the context object with the procedure's own scope in the scope
    // list; answers 1, 0 when a statement failed, or the result of RETURN.
    std::int16_t Run(VQCEventObject* context);
    // Copies everything but the own scope; 0 when memory ran out.
    std::int16_t CopyFrom(const VQCScriptProcedure& source);
    std::int16_t HasCode() const { return m_Code.GetSize() > 0 ? 1 : 0; }
    std::int16_t MatchesParameter(std::int32_t value) const { return m_Parameter == value ? 1 : 0; }
    std::int32_t GetParameter() const { return m_Parameter; }

    std::int32_t GetEventKind() const { return m_EventKind; }
    const VQCStringBase& GetName() const { return m_Name; }
    const VQCRect& GetRegion() const { return m_Region; }
    std::int32_t GetFlags() const { return m_Flags; }
    void SetFlags(std::int32_t flags) { m_Flags = flags; }
    const VQCLongArray& GetCode() const { return m_Code; }
    VQCActionList& GetActions() { return m_Actions; }

    static constexpr std::int32_t kMaxNesting = 32;

private:
    std::int32_t m_EventKind = 0;
    VQCLongArray m_Code;
    VQCScriptConditionList m_Conditions;
    VQCScriptAssignmentList m_Assignments;
    VQCScriptExpressionStatementList m_Statements;
    VQCActionList m_Actions;
    std::int32_t m_Flags = 0;
    VQCStringObj m_Name;
    VQCRect m_Region;
    std::int32_t m_Parameter = 0;
};

// Statements that runs may carry out from now on, across all runs; below 0 (the default)
// there is no limit. Once the budget is spent every run ends with 0.
void VQSetScriptStatementBudget(std::int64_t statements);
