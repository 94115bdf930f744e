/*
 * Implements the operand of script expressions and the owning list that serves as the evaluation
 * stack. The typed getters share one dispatch, Locate, which sends a read to the value's own
 * fields, to a variable element or to a display object, and they fall back to a zero value when
 * the target cannot be found. Resolve and the setters overwrite the value in place, so anything
 * still needed through the reference has to be read before them. A variable lookup is remembered
 * inside the value together with the scope list's change count. Freed value objects pass through a
 * small shared pool behind the allocation operators.
 */
#include "sprites/VQCScriptValue.h"

#include <cmath>
#include <limits>

#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptObjects.h"

namespace {

// The smallest value record: six 32-bit fields, the logical, the number, the point, the
// rectangle, an empty string and the real.
constexpr std::uint32_t kMinValueBytes = 52;

// Drops the fraction toward zero, so 3.9 gives 3 and -3.9 gives -3. The range tests come before
// the cast because converting a double that does not fit is undefined in C++: 3e9 gives
// 2147483647, and NaN gives 0.
std::int32_t TruncateToNumber(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Freed values wait here for the next allocation; the sanitizer build allocates each one anew,
// so that it sees every use of a freed value.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFreedValues = false;
#else
constexpr bool kKeepFreedValues = true;
#endif
// Upper bound of the pool; once this many blocks wait, further ones go back to the heap.
constexpr int kFreedValuesKept = 256;

// Laid over the first bytes of a freed block, so the waiting list needs no memory of its own. The
// old value is already destroyed by then, and its storage may be overwritten.
struct FreedValue {
    FreedValue* next;
};
// Head of a last-in, first-out chain, with g_FreedCount as its length; both have to change
// together. Nothing locks them, so values must be created and deleted on one thread. They have no
// destructors, so the static stack can still free its values here at program exit.
FreedValue* g_FreedValues = nullptr;
int g_FreedCount = 0;

// Hands out raw storage, on which the constructor then builds the value. The size test matters
// because a derived class inherits these operators and may need a larger block than the pool
// holds. Null means the caller has to go to the heap.
void* TakeFreedValue(std::size_t size) {
    if (!kKeepFreedValues || size != sizeof(VQCScriptValue) || g_FreedValues == nullptr) return nullptr;
    FreedValue* block = g_FreedValues;
    g_FreedValues = block->next;
    --g_FreedCount;
    return block;
}

}  // namespace

void* VQCScriptValue::operator new(std::size_t size) {
    if (void* p = TakeFreedValue(size)) return p;
    return ::operator new(size);
}

// Answers null instead of throwing when memory runs out; PushCopy and the list's Load depend on
// that to report 0.
void* VQCScriptValue::operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (void* p = TakeFreedValue(size)) return p;
    return ::operator new(size, std::nothrow);
}

void VQCScriptValue::operator delete(void* p, std::size_t size) noexcept {
    if (p == nullptr) return;
    // Keeps the same size rule as TakeFreedValue, so each block in the chain fits a VQCScriptValue
    // exactly.
    if (kKeepFreedValues && size == sizeof(VQCScriptValue) && g_FreedCount < kFreedValuesKept) {
        auto* block = static_cast<FreedValue*>(p);
        block->next = g_FreedValues;
        g_FreedValues = block;
        ++g_FreedCount;
        return;
    }
    ::operator delete(p);
}

// The language calls this form when a constructor throws after a nothrow new. It gets no size, so
// the size of this class is filled in.
void VQCScriptValue::operator delete(void* p, const std::nothrow_t&) noexcept { operator delete(p, sizeof(VQCScriptValue)); }

// The field initialisers run before the body, so the assignment finds a valid, empty subscript
// list in the new value.
VQCScriptValue::VQCScriptValue(const VQCScriptValue& other) : VQCBase() { *this = other; }

VQCScriptValue& VQCScriptValue::operator=(const VQCScriptValue& other) {
    if (&other == this) return *this;
    m_PageFilter = other.m_PageFilter;
    m_PanelFilter = other.m_PanelFilter;
    m_Id = other.m_Id;
    m_Kind = other.m_Kind;
    m_Type = other.m_Type;
    m_PropertyId = other.m_PropertyId;
    m_Logical = other.m_Logical;
    m_Number = other.m_Number;
    m_Point = other.m_Point;
    m_Rect = other.m_Rect;
    m_String = other.m_String;
    m_Real = other.m_Real;
    // Two empty lists need no call at all. A filled target must still be copied over from an empty
    // source, or its old subscripts would survive the assignment.
    if (other.m_Subscripts.GetSize() != 0 || m_Subscripts.GetSize() != 0) m_Subscripts.Copy(other.m_Subscripts);
    // The remembered lookup travels with its change count, so a copy made on the stack need not
    // search again while the scopes stay the same.
    m_CachedVariable = other.m_CachedVariable;
    m_CachedAt = other.m_CachedAt;
    return *this;
}

// Fills the fields in record order, which has to match the data. Subscripts are not part of the
// record; AddSubscript supplies them during evaluation.
std::int16_t VQCScriptValue::Load(VQCInStream& s) {
    s >> m_PageFilter >> m_PanelFilter >> m_Id >> m_Kind >> m_Type >> m_PropertyId >> m_Logical >> m_Number;
    s >> m_Point >> m_Rect;
    VQCString text;
    s >> text;
    // An empty text stays without a block, so that copies of the value allocate nothing.
    if (text.GetLength() > 0)
        m_String = text;
    else
        m_String = VQCStringBase();
    s >> m_Real;
    Forget();
    // Needs the id and both filters, so it can run only after the whole record is read. With a
    // property id of 0 the type comes from what was found; otherwise the type in the record
    // stands, since it describes the property and not its holder.
    if (m_Kind == kValueUnresolved) {
        if (VQCScriptVariable* variable = FindVariable(nullptr)) {
            m_Kind = kValueVariable;
            if (m_PropertyId == 0) m_Type = variable->GetType();
        } else {
            m_Kind = kValueObject;
            if (m_PropertyId == 0) m_Type = kScriptObject;
        }
    }
    return 1;
}

VQCScriptVariable* VQCScriptValue::FindVariable(VQCEventObject*) {
    // The answer stands while the scope list and the scopes' variable lists are unchanged.
    const std::uint64_t now = VQCScriptScopeList::Get().GetChangeCount() + 1;
    // A new value holds 0 in m_CachedAt, and the 1 added to the count keeps that from matching a
    // count of 0, so the first call does search. A search that found nothing is remembered too.
    if (m_CachedAt == now) return m_CachedVariable;
    m_CachedVariable = VQFindScriptVariable(m_Id, m_PanelFilter, m_PageFilter);
    m_CachedAt = now;
    return m_CachedVariable;
}

// An explicit page filter wins and needs no context. Without one, the page is that of the panel
// owning the context object, and a null context gives null.
VQCEventObject* VQCScriptValue::FindPage(VQCEventObject* context) {
    if (HasPageFilter() != 0) return VQScriptFindOpenPage(m_PageFilter);
    if (context == nullptr) return nullptr;
    return VQScriptPageOfPanel(context->GetOwner());
}

// A panel filter is looked up within the page that FindPage picks, so the two filters work
// together; without one, the context's own panel is used.
VQCEventObject* VQCScriptValue::FindPanel(VQCEventObject* context) {
    if (HasPanelFilter() != 0) return VQScriptFindPanel(FindPage(context), m_PanelFilter);
    return context != nullptr ? context->GetOwner() : nullptr;
}

VQCEventObject* VQCScriptValue::FindObject(VQCEventObject* context) {
    if (m_Kind != kValueObject) return nullptr;
    // An id of -1 stands for the context object itself, and the filters are then ignored.
    if (m_Id == -1) return context;
    return VQScriptFindObject(FindPanel(context), m_Id);
}

// For a variable that holds object references, the ids come from the subscripted element. In the
// other cases, including a variable that is not found, the value's own id and filters are handed
// out.
void VQCScriptValue::GetObjectRef(std::int32_t& id, std::int32_t& panelId, std::int32_t& pageRef) {
    if (m_Kind == kValueVariable) {
        VQCScriptVariable* variable = FindVariable(nullptr);
        if (variable != nullptr && variable->GetType() == kScriptObject) {
            variable->GetObjectRef(id, panelId, pageRef, m_Subscripts);
            return;
        }
    }
    id = m_Id;
    panelId = m_PanelFilter;
    pageRef = m_PageFilter;
}

// Sets `variable` or `object` only on the paths that use them, so callers start both at null.
// Source::Variable promises a non-null variable and Source::Object a non-null object, which is why
// the getters use them without a test. A variable of object type is followed one step further, to
// the display object its element names.
VQCScriptValue::Source VQCScriptValue::Locate(VQCEventObject* context, VQCScriptVariable*& variable,
                                              VQCEventObject*& object) {
    if (m_Kind == kValueVariable) {
        variable = FindVariable(context);
        if (variable == nullptr) return Source::Missing;
        if (variable->GetType() != kScriptObject) return Source::Variable;
        object = variable->GetObject(context, m_Subscripts);
        return object != nullptr ? Source::Object : Source::Missing;
    }
    if (m_Kind == kValueObject) {
        object = FindObject(context);
        return object != nullptr ? Source::Object : Source::Missing;
    }
    // A value still marked unresolved also ends here and is read from its own fields.
    return Source::Immediate;
}

std::int32_t VQCScriptValue::GetNumber(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        case Source::Immediate:
            // The stored type picks the field: a real of 2.9 reads as 2 and a logical as 0 or 1.
            // Other types read m_Number as it stands.
            if (m_Type == kScriptReal) return TruncateToNumber(m_Real);
            if (m_Type == kScriptLogical) return m_Logical != 0 ? 1 : 0;
            return m_Number;
        case Source::Variable: {
            if (m_PropertyId == 0) return variable->GetNumberAt(m_Subscripts);
            std::int32_t part = 0;
            // An answer of 0 from GetPart counts as success here; with any other answer the part
            // is discarded and 0 is read.
            return variable->GetPart(m_PropertyId, &part, m_Subscripts) == 0 ? part : 0;
        }
        case Source::Object: {
            std::int32_t value = 0;
            object->GetIntProperty(m_PropertyId, &value);
            return value;
        }
        case Source::Missing: break;
    }
    return 0;
}

std::int16_t VQCScriptValue::GetLogical(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        case Source::Immediate: return m_Logical;
        case Source::Variable: return variable->GetLogical(m_Subscripts);
        case Source::Object: {
            std::int16_t value = 0;
            object->GetBoolProperty(m_PropertyId, &value);
            return value;
        }
        case Source::Missing: break;
    }
    return 0;
}

double VQCScriptValue::GetReal(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        // Only a number is widened. A logical is not converted, so ApplyOperator turns a logical
        // right operand into 1.0 or 0.0 itself.
        case Source::Immediate: return m_Type == kScriptNumber ? static_cast<double>(m_Number) : m_Real;
        case Source::Variable: return variable->GetReal(m_Subscripts);
        case Source::Object: {
            std::int32_t value = 0;
            object->GetIntProperty(m_PropertyId, &value);
            return static_cast<double>(value);
        }
        case Source::Missing: break;
    }
    return 0.0;
}

VQCStringObj VQCScriptValue::GetString(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        case Source::Immediate: return m_String;
        case Source::Variable: return VQCStringObj(variable->GetString(m_Subscripts));
        case Source::Object: {
            VQCStringObj value;
            object->GetStringProperty(m_PropertyId, &value);
            return value;
        }
        case Source::Missing: break;
    }
    return VQCStringObj();
}

VQCPoint VQCScriptValue::GetPoint(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        case Source::Immediate: return m_Point;
        case Source::Variable: return variable->GetPoint(m_Subscripts);
        case Source::Object: return VQScriptObjectPoint(object, m_PropertyId);
        case Source::Missing: break;
    }
    return VQCPoint();
}

VQCRect VQCScriptValue::GetRect(VQCEventObject* context) {
    VQCScriptVariable* variable = nullptr;
    VQCEventObject* object = nullptr;
    switch (Locate(context, variable, object)) {
        case Source::Immediate: return m_Rect;
        case Source::Variable: return variable->GetRect(m_Subscripts);
        case Source::Object: return VQScriptObjectRect(object, m_PropertyId);
        case Source::Missing: break;
    }
    return VQCRect();
}

std::int32_t VQCScriptValue::GetType(VQCEventObject* context) {
    // The stored type already answers for everything except a property reached through a variable,
    // where the type depends on what the variable holds at this moment.
    if (m_Kind != kValueVariable || m_PropertyId == 0) return m_Type;
    VQCScriptVariable* variable = FindVariable(context);
    // A part of a point, rectangle or number is a number.
    if (variable == nullptr || variable->GetType() != kScriptObject) return kScriptNumber;
    VQCEventObject* object = variable->GetObject(context, m_Subscripts);
    std::int32_t nameId = 0;
    const std::int16_t kind = object != nullptr ? object->DescribeProperty(m_PropertyId, &nameId) : kPropertyNone;
    switch (kind) {
        case kPropertyInt: return kScriptNumber;
        case kPropertyBool: return kScriptLogical;
        case kPropertyString:
            // These properties are described as strings although their values are points or
            // rectangles, so they are told apart by id before the plain string answer.
            if (m_PropertyId == kPropertyPosition || m_PropertyId == kPropertyStartPosition ||
                m_PropertyId == kPropertyHotPoint)
                return kScriptPoint;
            if (m_PropertyId == kPropertyBoundary || m_PropertyId == kPropertyClipTo) return kScriptRect;
            return kScriptString;
        default: VQScriptReleaseCapture(); return kScriptNoType;
    }
}

std::int16_t VQCScriptValue::IsTrue(VQCEventObject* context) {
    switch (m_Type) {
        case kScriptNumber: return GetNumber(context) != 0 ? 1 : 0;
        case kScriptLogical: return GetLogical(context);
        case kScriptString: return GetString(context).GetLength() > 0 ? 1 : 0;
        case kScriptPoint: {
            const VQCPoint p = GetPoint(context);
            // Both coordinates have to be non-zero: (5, 3) is true, (5, 0) is false.
            return p.x != 0 && p.y != 0 ? 1 : 0;
        }
        case kScriptRect: return GetRect(context).IsEmpty() != 0 ? 0 : 1;
        case kScriptObject: {
            VQCScriptVariable* variable = FindVariable(context);
            return variable != nullptr ? variable->IsTrue(m_Subscripts) : 0;
        }
        case kScriptReal: return GetReal(context) != 0.0 ? 1 : 0;
        default: return 0;
    }
}

// Each case reads through the getters while m_Kind still names the reference; setting the kind
// first would make Locate return the stale stored field. An object type ends as an object
// reference and not as an immediate, and is left untouched when its variable cannot be found.
void VQCScriptValue::Resolve(VQCEventObject* context) {
    switch (m_Type) {
        case kScriptNumber: m_Number = GetNumber(context); break;
        case kScriptLogical: m_Logical = GetLogical(context); break;
        case kScriptString: m_String = GetString(context); break;
        case kScriptPoint: m_Point = GetPoint(context); break;
        case kScriptRect: m_Rect = GetRect(context); break;
        case kScriptReal: m_Real = GetReal(context); break;
        case kScriptObject: {
            if (m_Kind != kValueVariable) return;
            VQCScriptVariable* variable = FindVariable(context);
            if (variable == nullptr) return;
            switch (variable->GetType()) {
                case kScriptNumber: m_Number = variable->GetNumberAt(m_Subscripts); break;
                case kScriptLogical: m_Logical = variable->IsTrue(m_Subscripts); break;
                case kScriptString: m_String = variable->GetString(m_Subscripts); break;
                case kScriptPoint: m_Point = variable->GetPoint(m_Subscripts); break;
                case kScriptRect: m_Rect = variable->GetRect(m_Subscripts); break;
                case kScriptReal: m_Real = variable->GetReal(m_Subscripts); break;
                case kScriptObject: {
                    std::int32_t id = -1;
                    std::int32_t panelId = -1;
                    std::int32_t pageRef = -1;
                    variable->GetObjectRef(id, panelId, pageRef, m_Subscripts);
                    m_Id = id;
                    // Filters already set on this value take precedence over those of the element:
                    // with a panel filter of 7 and an element naming panel 3, the value keeps 7.
                    if (m_PanelFilter == -1) m_PanelFilter = panelId;
                    if (m_PageFilter == -1) m_PageFilter = pageRef;
                    Forget();
                    break;
                }
                default: break;
            }
            m_Kind = kValueObject;
            return;
        }
        default: break;
    }
    m_Kind = kValueImmediate;
}

std::int16_t VQCScriptValue::AddSubscript(VQCScriptValue& subscript, VQCEventObject* context) {
    if (m_Kind != kValueVariable) return 0;
    // The subscript is read now and stored as a number, so a later change to the variable it came
    // from does not move this reference.
    m_Subscripts.SetAtGrow(m_Subscripts.GetSize(), subscript.GetNumber(context));
    return 1;
}

// Like the other immediate setters, this leaves the id, filters, property and subscripts as they
// were; with an immediate kind Locate does not look at them.
void VQCScriptValue::SetNumber(std::int32_t value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptNumber;
    m_Number = value;
}

void VQCScriptValue::SetLogical(std::int16_t value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptLogical;
    m_Logical = value;
}

void VQCScriptValue::SetString(const VQCStringBase& value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptString;
    m_String = value;
}

void VQCScriptValue::SetPoint(const VQCPoint& value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptPoint;
    m_Point = value;
}

void VQCScriptValue::SetRect(const VQCRect& value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptRect;
    m_Rect = value;
}

void VQCScriptValue::SetReal(double value) {
    m_Kind = kValueImmediate;
    m_Type = kScriptReal;
    m_Real = value;
}

// Leaves the filters and subscripts alone; the filters are set separately by SetFilters.
void VQCScriptValue::SetReference(std::int32_t kind, std::int32_t type, std::int32_t id, std::int32_t propertyId) {
    m_Kind = kind;
    m_Type = type;
    m_Id = id;
    m_PropertyId = propertyId;
    Forget();
}

void VQCScriptValue::SetFilters(std::int32_t panelFilter, std::int32_t pageFilter) {
    m_PanelFilter = panelFilter;
    m_PageFilter = pageFilter;
    Forget();
}

// --- lists ----------------------------------------------------------------------------------

void VQCScriptValueList::Push(std::unique_ptr<VQCScriptValue> value) {
    // The list takes ownership and later deletes the value. A null pointer is ignored, so the list
    // gains no empty entry from it.
    if (value) m_Values.push_back(value.release());
}

std::int16_t VQCScriptValueList::PushCopy(const VQCScriptValue& value) {
    auto* copy = new (std::nothrow) VQCScriptValue(value);
    if (copy == nullptr) return 0;
    m_Values.push_back(copy);
    return 1;
}

std::unique_ptr<VQCScriptValue> VQCScriptValueList::Pop() {
    if (m_Values.empty()) return nullptr;
    // Ownership moves to the smart pointer before the entry is unlinked, so the value has an owner
    // throughout.
    std::unique_ptr<VQCScriptValue> top(m_Values.back());
    m_Values.pop_back();
    return top;
}

std::int16_t VQCScriptValueList::Remove(VQCScriptValue* value) {
    // Searches from the top down and matches by address, so an equal copy elsewhere in the list is
    // left alone. The order of the remaining values is kept.
    for (std::size_t i = m_Values.size(); i-- > 0;) {
        if (m_Values[i] != value) continue;
        m_Values.erase(m_Values.begin() + static_cast<std::ptrdiff_t>(i));
        delete value;
        return 1;
    }
    return 0;
}

void VQCScriptValueList::Drop() {
    if (m_Values.empty()) return;
    delete m_Values.back();
    m_Values.pop_back();
}

VQCScriptValue* VQCScriptValueList::GetAt(std::int32_t index) const {
    // The list still owns the value returned; the pointer dies with its entry.
    return index >= 0 && index < GetCount() ? m_Values[static_cast<std::size_t>(index)] : nullptr;
}

std::int16_t VQCScriptValueList::Copy(const VQCScriptValueList& other) {
    // Without this test, copying a list onto itself would empty it before the loop reads it.
    if (&other == this) return 1;
    RemoveAll();
    for (const VQCScriptValue* v : other.m_Values)
        if (PushCopy(*v) == 0) return 0;
    return 1;
}

// Empties the member first, so the list holds no pointer to a deleted value while the deletions
// run.
void VQCScriptValueList::RemoveAll() {
    std::vector<VQCScriptValue*> values;
    values.swap(m_Values);
    for (VQCScriptValue* v : values) delete v;
}

// Appends to what the list already holds. On failure the records read so far stay in it.
std::int16_t VQCScriptValueList::Load(VQCInStream& s) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, kMinValueBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto value = std::unique_ptr<VQCScriptValue>(new (std::nothrow) VQCScriptValue);
        if (!value) return 0;
        value->Load(s);
        // The value's Load answers 1 even on a short read, so the stream is asked instead. The
        // test comes before Push, so a half-read record is deleted and not listed.
        if (s.fail()) return 0;
        Push(std::move(value));
    }
    return 1;
}

// Built on the first call and kept until the program ends; callers share this one list, so code
// that pushes values must also take them off.
VQCScriptValueList& GetScriptStack() {
    static VQCScriptValueList stack;
    return stack;
}
