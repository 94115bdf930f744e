/*
 * Runs the functions built into the script language and maps a title's function ids to them. Load
 * fills the table with pairs of id and code, Call finds the entry for an id, and Run takes the
 * arguments from the end of the parameter list. A function with a result pushes one value on the
 * script stack; shuffling and writing to an ini file push nothing. The ini functions work on files
 * below the program directory and check the name before they build a path.
 */
#include "sprites/VQCScriptBuiltin.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/VQCEventObject.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCSettings.h"
#include "foundation/VQRandom.h"
#include "platform/files/Profile.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptObjects.h"

namespace {

// Includes the terminating zero, so a script gets at most 511 characters of an ini text.
constexpr int kIniTextBytes = 512;

// The parameter variables by argument number, counted back from the last variable.
class Arguments {
public:
    // Walks back from the last variable, so earlier ones in the list are ignored: with a count of
    // 3 and variables a, b, c, d, the arguments are b, c, d. If the list is too short, the first
    // places stay null and Complete answers false.
    Arguments(VQCScriptVariableList& parameters, std::int32_t count) {
        m_Variables.resize(static_cast<std::size_t>(count), nullptr);
        VQCScriptVariable* v = parameters.GetLast();
        for (std::int32_t i = count; i-- > 0 && v != nullptr; v = parameters.GetPrev(v)) m_Variables[i] = v;
    }
    bool Complete() const {
        for (const VQCScriptVariable* v : m_Variables)
            if (v == nullptr) return false;
        return true;
    }
    // Argument n, 1-based.
    VQCScriptVariable& operator[](std::int32_t n) const { return *m_Variables[static_cast<std::size_t>(n - 1)]; }
    std::int32_t Number(std::int32_t n) const { return (*this)[n].GetNumber(); }
    const char* Text(std::int32_t n) const {
        const char* text = (*this)[n].GetString(VQCScriptVariable::NoSubscripts()).GetText();
        return text != nullptr ? text : "";
    }

private:
    std::vector<VQCScriptVariable*> m_Variables;
};

// The default covers the rectangle and the four ini functions. A new function with another number
// of arguments needs its own case, or Run would take the wrong variables or refuse the call.
std::int32_t ArgumentCount(std::int32_t code) {
    switch (code) {
        case kBuiltinRandom:
        case kBuiltinNumberToText: return 1;
        case kBuiltinPoint:
        case kBuiltinPointInObject: return 2;
        case kBuiltinShuffle: return 3;
        default: return 4;
    }
}

std::int16_t Push(std::unique_ptr<VQCScriptValue> value) {
    if (!value) return 0;
    GetScriptStack().Push(std::move(value));
    return 1;
}

std::unique_ptr<VQCScriptValue> NewValue() { return std::unique_ptr<VQCScriptValue>(new (std::nothrow) VQCScriptValue); }

// Joins the two texts as they are, without adding a separator. Callers check the name with
// VQIsSafeScriptIniName first.
std::string IniPath(const char* name) {
    const VQCStringObj directory = VQGetProgramDirectory();
    std::string path(directory.GetText() != nullptr ? directory.GetText() : "");
    path += name;
    return path;
}

// Elements 1 to m of the target get m different numbers from 1 to n in random order: a pool
// of 1 to n that gives up the drawn entry and moves its last entry into the gap. Only the
// moved entries are kept, so a large pool costs nothing. The draws stop at the smallest of m,
// n and the target's elements (those it declares and those it holds).
void Shuffle(VQCScriptVariable& target, std::int32_t m, std::int32_t n) {
    if (n <= 0 || m <= 0) return;
    std::int32_t draws = m < n ? m : n;
    if (target.GetElementCount() < draws) draws = target.GetElementCount();
    if (target.GetStoredCount() < draws) draws = target.GetStoredCount();
    std::unordered_map<std::int32_t, std::int32_t> moved;
    // An entry that was never moved still holds its starting number, i + 1.
    auto at = [&](std::int32_t i) {
        const auto it = moved.find(i);
        return it != moved.end() ? it->second : i + 1;
    };
    VQCLongArray subscript;
    subscript.SetSize(1);
    for (std::int32_t j = 1; j <= draws; ++j) {
        const std::int32_t size = n - j + 1;
        // VQRandom counts from 1, the pool from 0. With n = 5, drawing k = 1 gives 2 and moves the
        // last entry, 5, into place 1; drawing k = 1 again from the remaining four gives 5.
        const std::int32_t k = static_cast<std::int32_t>(VQRandom(static_cast<std::uint32_t>(size))) - 1;
        const std::int32_t drawn = at(k);
        moved[k] = at(size - 1);
        // Must follow the move: if the last entry itself was drawn, k equals size - 1 and this
        // removes the entry just written. The map grows by one entry per draw at most.
        moved.erase(size - 1);
        subscript.SetAt(0, j);
        target.SetNumberPart(drawn, subscript, 0);
    }
}

}  // namespace

// Accepts a relative name, subdirectories included, and refuses a null or empty name, a leading
// slash of either kind, a colon, and any part that is exactly "..". So "sub\game.ini" passes and
// "sub\..\game.ini" does not, while "..game.ini" passes because its part is longer than two
// characters.
bool VQIsSafeScriptIniName(const char* name) {
    if (name == nullptr || name[0] == '\0') return false;
    if (name[0] == '\\' || name[0] == '/' || std::strchr(name, ':') != nullptr) return false;
    const char* part = name;
    for (const char* p = name;; ++p) {
        // The terminating zero also closes a part, so a name that ends in ".." is caught too.
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (p - part == 2 && part[0] == '.' && part[1] == '.') return false;
            if (*p == '\0') break;
            part = p + 1;
        }
    }
    return true;
}

std::int16_t VQCScriptBuiltin::Run(VQCScriptVariableList& parameters, VQCEventObject* context) const {
    // Relies on the random function having the lowest code and number-to-text the highest; a code
    // added outside that range is refused here.
    if (m_Code < kBuiltinRandom || m_Code > kBuiltinNumberToText) return 0;
    const Arguments args(parameters, ArgumentCount(m_Code));
    if (!args.Complete()) return 0;
    auto result = NewValue();
    if (!result) return 0;
    switch (m_Code) {
        case kBuiltinRandom: {
            const std::int32_t n = args.Number(1);
            // A limit of zero or less gives 1 without a draw.
            result->SetNumber(n > 0 ? static_cast<std::int32_t>(VQRandom(static_cast<std::uint32_t>(n))) : 1);
            return Push(std::move(result));
        }
        case kBuiltinShuffle: {
            // The target names, by its id part, the variable that receives the numbers.
            const std::int32_t id = args[1].GetObjectId(VQCScriptVariable::NoSubscripts());
            // Arguments 2 and 3 are how many elements to fill and the highest number. If no
            // variable has the id, nothing is written and the call still succeeds.
            if (VQCScriptVariable* target = VQFindScriptVariable(id, -1, -1)) Shuffle(*target, args.Number(2), args.Number(3));
            return 1;
        }
        case kBuiltinPoint: result->SetPoint(VQCPoint(args.Number(1), args.Number(2))); return Push(std::move(result));
        case kBuiltinRect:
            result->SetRect(VQCRect(args.Number(1), args.Number(2), args.Number(3), args.Number(4)));
            return Push(std::move(result));
        case kBuiltinPointInObject: {
            VQCEventObject* object = args[1].GetObject(context, VQCScriptVariable::NoSubscripts());
            const VQCPoint point = args[2].GetPoint(VQCScriptVariable::NoSubscripts());
            // An object that cannot be found counts as not hit; the script gets a logical 0
            // instead of a failed call.
            result->SetLogical(object != nullptr ? VQScriptHitTest(object, point) : 0);
            return Push(std::move(result));
        }
        case kBuiltinReadIniNumber: {
            const std::int32_t fallback = args.Number(3);
            std::int32_t n = fallback;
            // A refused name yields the script's own default, the same answer as for a missing
            // key.
            if (VQIsSafeScriptIniName(args.Text(4)))
                n = static_cast<std::int32_t>(
                    win::GetPrivateProfileIntA(args.Text(1), args.Text(2), fallback, IniPath(args.Text(4)).c_str()));
            result->SetNumber(n);
            return Push(std::move(result));
        }
        case kBuiltinReadIniText: {
            char text[kIniTextBytes] = {};
            if (VQIsSafeScriptIniName(args.Text(4)))
                win::GetPrivateProfileStringA(args.Text(1), args.Text(2), args.Text(3), text, kIniTextBytes,
                                              IniPath(args.Text(4)).c_str());
            else
                std::snprintf(text, sizeof text, "%s", args.Text(3));
            result->SetString(text);
            return Push(std::move(result));
        }
        case kBuiltinWriteIniNumber:
        case kBuiltinWriteIniText: {
            // A refused name writes nothing but answers 1, so the call does not count as failed.
            if (!VQIsSafeScriptIniName(args.Text(4))) return 1;
            char number[16] = {};
            // Sixteen bytes are enough: the longest 32-bit number, -2147483648, takes 11
            // characters and the zero.
            std::snprintf(number, sizeof number, "%d", static_cast<int>(args.Number(3)));
            const char* value = m_Code == kBuiltinWriteIniNumber ? number : args.Text(3);
            win::WritePrivateProfileStringA(args.Text(1), args.Text(2), value, IniPath(args.Text(4)).c_str());
            return 1;
        }
        // Number-to-text has no case of its own and arrives here, as would any code within the
        // range that was added without one.
        default: {
            char number[16] = {};
            std::snprintf(number, sizeof number, "%d", static_cast<int>(args.Number(1)));
            result->SetString(number);
            return Push(std::move(result));
        }
    }
}

// One table serves the whole program and is made on the first call.
VQCScriptBuiltinTable& VQCScriptBuiltinTable::Get() {
    static VQCScriptBuiltinTable table;
    return table;
}

std::int16_t VQCScriptBuiltinTable::Load(VQCInStream& s) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 8)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        std::int32_t code = 0;
        s >> id >> code;
        // Entries added before a failed read stay in the table, although the load answers 0.
        if (s.fail()) return 0;
        Add(id, code);
    }
    return 1;
}

std::int16_t VQCScriptBuiltinTable::Call(std::int32_t functionId, VQCScriptVariableList& parameters,
                                         VQCEventObject* context) const {
    // The first entry with the id is the one that runs. An unknown id answers 0, the same as a
    // function that could not run.
    for (const VQCScriptBuiltin& b : m_Entries)
        if (b.GetFunctionId() == functionId) return b.Run(parameters, context);
    return 0;
}
