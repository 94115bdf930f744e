// The built-in functions: script functions without code whose calls run one of ten operations
// of the run time, chosen through the one table of (function id, built-in code) entries that
// the title data fills.
#pragma once

#include <cstdint>
#include <vector>

class VQCEventObject;
class VQCInStream;
class VQCScriptVariableList;

// Built-in codes.
constexpr std::int32_t kBuiltinRandom = 1;
constexpr std::int32_t kBuiltinShuffle = 2;
constexpr std::int32_t kBuiltinPoint = 3;
constexpr std::int32_t kBuiltinRect = 4;
constexpr std::int32_t kBuiltinPointInObject = 5;
constexpr std::int32_t kBuiltinReadIniNumber = 6;
constexpr std::int32_t kBuiltinReadIniText = 7;
constexpr std::int32_t kBuiltinWriteIniNumber = 8;
constexpr std::int32_t kBuiltinWriteIniText = 9;
constexpr std::int32_t kBuiltinNumberToText = 10;

class VQCScriptBuiltin {
public:
    VQCScriptBuiltin(std::int32_t functionId, std::int32_t code) : m_FunctionId(functionId), m_Code(code) {}
    std::int32_t GetFunctionId() const { return m_FunctionId; }
    std::int32_t GetCode() const { return m_Code; }
    // Runs the operation of the entry's code on the parameter variables (the last variable is
    // the last argument); a result is pushed on the evaluation stack. 1 done, 0 for a code
    // outside 1 to 10, a missing argument or a result that cannot be made.
    std::int16_t Run(VQCScriptVariableList& parameters, VQCEventObject* context) const;

private:
    std::int32_t m_FunctionId;
    std::int32_t m_Code;
};

class VQCScriptBuiltinTable {
public:
    static VQCScriptBuiltinTable& Get();
    // An int32 count, then (function id, built-in code) pairs, appended to the table.
    std::int16_t Load(VQCInStream& stream);
    // The built-in of the first entry with that function id; 0 when there is none.
    std::int16_t Call(std::int32_t functionId, VQCScriptVariableList& parameters, VQCEventObject* context) const;
    void Add(std::int32_t functionId, std::int32_t code) { m_Entries.emplace_back(functionId, code); }
    void RemoveAll() { m_Entries.clear(); }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Entries.size()); }

private:
    std::vector<VQCScriptBuiltin> m_Entries;
};

// Whether an INI file name from the title data stays inside the program directory: not
// empty, no drive, no leading separator and no ".." part.
bool VQIsSafeScriptIniName(const char* name);
