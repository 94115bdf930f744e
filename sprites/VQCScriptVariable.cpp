/*
 * Keeps a script variable's elements in one array per type and turns script subscripts into
 * positions in those arrays. Load fills the arrays; reads and writes then share one path, in which
 * ElementIndex checks the subscripts against the dimensions, and StoredIndex or the cell helpers
 * check the result against the array really held. An index of -1 marks an element that is not
 * there. Strings and object references sit behind owned pointers, so replacing one swaps a heap
 * object. AssignValue drives the setters from a script value, while the list class loads variables
 * and finds them by id.
 */
#include "sprites/VQCScriptVariable.h"

#include <cmath>
#include <limits>
#include <new>

#include "engine/VQCEventObject.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptItemList.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQScriptCodes.h"
#include "sprites/VQScriptObjects.h"

namespace {

// The smallest variable record: id, type and ten empty counts.
constexpr std::uint32_t kMinVariableBytes = 48;

// One shared empty string, so that GetString can return a reference even when the element is
// missing.
const VQCStringObj& EmptyString() {
    static const VQCStringObj empty;
    return empty;
}

// NaN is tested first because it fails both range comparisons and would reach the cast, which is
// undefined for values an int32 cannot hold. In range the cast truncates toward zero: 3.9 gives 3,
// -3.9 gives -3, and 3e9 is held at 2147483647.
std::int32_t ClampToNumber(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

}  // namespace

// These four arrays hold pointers, so they are told to own what they point to. StoreCell and
// SetString rely on that: they put a fresh heap object in a slot and keep no other pointer to it.
VQCScriptVariable::VQCScriptVariable() {
    m_Strings.SetOwnsElements(1);
    m_ObjectIds.SetOwnsElements(1);
    m_ObjectPanels.SetOwnsElements(1);
    m_ObjectPages.SetOwnsElements(1);
}

const VQCLongArray& VQCScriptVariable::NoSubscripts() {
    static const VQCLongArray none;
    return none;
}

// Reads every array whatever the type is, so the order of these calls is the record format. A
// failure returns at once and leaves what was read so far in place, so a variable that answered 0
// is only partly filled.
std::int16_t VQCScriptVariable::Load(VQCInStream& s) {
    s >> m_Id >> m_Type;
    if (s.fail() || m_Type < kScriptNumber || m_Type > kScriptReal) return 0;
    if (m_Dimensions.Load(s) == 0) return 0;
    // The running product fits 32 bits before each multiplication, so the 64-bit result cannot
    // overflow ahead of the check. Dimensions 3 and 4 give 12, and a zero dimension gives 0.
    // Having no dimensions also gives 0, which then stands for a single element.
    std::int64_t count = m_Dimensions.GetSize() > 0 ? 1 : 0;
    for (std::int32_t i = 0; i < m_Dimensions.GetSize(); ++i) {
        const std::int32_t d = m_Dimensions.GetAt(i);
        if (d < 0) return 0;
        count *= d;
        if (count > std::numeric_limits<std::int32_t>::max()) return 0;
    }
    m_ElementCount = static_cast<std::int32_t>(count);
    // The stored arrays hold the initial elements and set each array's size.
    if (m_Logicals.Load(s) == 0 || m_Numbers.Load(s) == 0 || m_Points.Load(s) == 0 || m_Rects.Load(s) == 0)
        return 0;
    if (m_Strings.LoadStrings(s) == 0 || m_Reals.Load(s) == 0) return 0;
    if (m_ObjectIds.Load(s) == 0 || m_ObjectPanels.Load(s) == 0 || m_ObjectPages.Load(s) == 0) return 0;
    return s.fail() ? 0 : 1;
}

// Answers from the array and not from m_ElementCount, since dimensions and elements are read
// separately and Load does not compare them.
std::int32_t VQCScriptVariable::GetStoredCount() const {
    switch (m_Type) {
        case kScriptNumber: return m_Numbers.GetSize();
        case kScriptLogical: return m_Logicals.GetSize();
        case kScriptString: return m_Strings.GetCount();
        case kScriptPoint: return m_Points.GetSize();
        case kScriptRect: return m_Rects.GetSize();
        case kScriptObject: return m_ObjectIds.GetCount();
        case kScriptReal: return m_Reals.GetSize();
        default: return 0;
    }
}

// Folds the subscripts from the outermost inwards. With dimensions 3 and 4, subscripts (2, 3)
// start at 1 and become 1 * 4 + 3 - 1 = 6, while (2) alone counts as (2, 1) and gives 4.
// Subscripts beyond the last dimension are ignored.
std::int32_t VQCScriptVariable::ElementIndex(const VQCLongArray& subscripts) const {
    const std::int32_t given = subscripts.GetSize();
    if (given == 0) return 0;
    const std::int32_t dims = m_Dimensions.GetSize();
    const std::int64_t first = subscripts.GetAt(0);
    // Without dimensions there is no upper limit to test here: subscript 5 gives index 4, and
    // StoredIndex or Cell has to reject it when the array is shorter.
    if (first < 1 || (dims > 0 && first > m_Dimensions.GetAt(0))) return -1;
    std::int64_t index = first - 1;
    for (std::int32_t k = 1; k < dims; ++k) {
        const std::int64_t s = k < given ? subscripts.GetAt(k) : 1;
        const std::int64_t size = m_Dimensions.GetAt(k);
        if (s < 1 || s > size) return -1;
        index = index * size + s - 1;
    }
    return index <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(index) : -1;
}

// The second half of the bounds check: an index that fits the dimensions can still lie past the
// elements that were loaded.
std::int32_t VQCScriptVariable::StoredIndex(const VQCLongArray& subscripts, std::int32_t stored) const {
    const std::int32_t index = ElementIndex(subscripts);
    return index >= 0 && index < stored ? index : -1;
}

// Only a real variable is converted. Any other type reads the number array, which yields 0 when it
// holds no such element.
std::int32_t VQCScriptVariable::GetNumberAt(const VQCLongArray& subscripts) const {
    if (m_Type == kScriptReal) {
        const std::int32_t i = StoredIndex(subscripts, m_Reals.GetSize());
        return i < 0 ? 0 : ClampToNumber(m_Reals.GetAt(i));
    }
    const std::int32_t i = StoredIndex(subscripts, m_Numbers.GetSize());
    return i < 0 ? 0 : m_Numbers.GetAt(i);
}

std::int32_t VQCScriptVariable::GetNumber() const { return GetNumberAt(NoSubscripts()); }

// Converting an int32 to double is exact, so nothing is lost here, unlike the opposite direction
// in GetNumberAt.
double VQCScriptVariable::GetReal(const VQCLongArray& subscripts) const {
    if (m_Type == kScriptNumber) {
        const std::int32_t i = StoredIndex(subscripts, m_Numbers.GetSize());
        return i < 0 ? 0.0 : static_cast<double>(m_Numbers.GetAt(i));
    }
    const std::int32_t i = StoredIndex(subscripts, m_Reals.GetSize());
    return i < 0 ? 0.0 : m_Reals.GetAt(i);
}

std::int16_t VQCScriptVariable::GetLogical(const VQCLongArray& subscripts) const {
    const std::int32_t i = StoredIndex(subscripts, m_Logicals.GetSize());
    return i < 0 ? 0 : m_Logicals.GetAt(i);
}

VQCPoint VQCScriptVariable::GetPoint(const VQCLongArray& subscripts) const {
    const std::int32_t i = StoredIndex(subscripts, m_Points.GetSize());
    return i < 0 ? VQCPoint() : m_Points.GetAt(i);
}

VQCRect VQCScriptVariable::GetRect(const VQCLongArray& subscripts) const {
    const std::int32_t i = StoredIndex(subscripts, m_Rects.GetSize());
    return i < 0 ? VQCRect() : m_Rects.GetAt(i);
}

// The reference leads to the variable's own string. SetString on the same element deletes that
// string, so a caller must not hold the reference across such a call.
const VQCStringBase& VQCScriptVariable::GetString(const VQCLongArray& subscripts) const {
    const std::int32_t i = StoredIndex(subscripts, m_Strings.GetCount());
    const VQCStringObj* s = i < 0 ? nullptr : m_Strings.GetAt(i);
    return s != nullptr ? *s : EmptyString();
}

std::int32_t* VQCScriptVariable::Cell(const VQCIntPtrArray& cells, std::int32_t index) {
    return index >= 0 && index < cells.GetCount() ? cells.GetAt(index) : nullptr;
}

void VQCScriptVariable::StoreCell(VQCIntPtrArray& cells, std::int32_t index, std::int32_t value) {
    void** slot = index >= 0 && index < cells.GetCount() ? cells.GetSlotAddress(index) : nullptr;
    if (slot == nullptr) return;
    // The new cell is allocated before the old one is deleted, so when memory runs out the slot
    // keeps its old value and never points at freed storage. An empty slot needs no test, as
    // deleting null does nothing.
    auto* cell = new (std::nothrow) std::int32_t(value);
    if (cell == nullptr) return;
    delete static_cast<std::int32_t*>(*slot);
    *slot = cell;
}

void VQCScriptVariable::GetObjectRef(std::int32_t& id, std::int32_t& panelId, std::int32_t& pageRef,
                                     const VQCLongArray& subscripts) const {
    // The three parts live in parallel arrays under one index. Each is checked against its own
    // count, so a missing cell gives -1 for that part only.
    const std::int32_t i = ElementIndex(subscripts);
    const std::int32_t* idCell = Cell(m_ObjectIds, i);
    const std::int32_t* panelCell = Cell(m_ObjectPanels, i);
    const std::int32_t* pageCell = Cell(m_ObjectPages, i);
    id = idCell != nullptr ? *idCell : -1;
    panelId = panelCell != nullptr ? *panelCell : -1;
    pageRef = pageCell != nullptr ? *pageCell : -1;
}

std::int32_t VQCScriptVariable::GetObjectId(const VQCLongArray& subscripts) const {
    const std::int32_t* cell = Cell(m_ObjectIds, ElementIndex(subscripts));
    return cell != nullptr ? *cell : -1;
}

// A missing element and a stored -1 give the same answer, here and in the two tests that follow.
std::int16_t VQCScriptVariable::IsObjectIdUnset(const VQCLongArray& subscripts) const {
    const std::int32_t* cell = Cell(m_ObjectIds, ElementIndex(subscripts));
    return cell == nullptr || *cell == -1 ? 1 : 0;
}

std::int16_t VQCScriptVariable::IsPanelUnset(const VQCLongArray& subscripts) const {
    const std::int32_t* cell = Cell(m_ObjectPanels, ElementIndex(subscripts));
    return cell == nullptr || *cell == -1 ? 1 : 0;
}

std::int16_t VQCScriptVariable::IsPageUnset(const VQCLongArray& subscripts) const {
    const std::int32_t* cell = Cell(m_ObjectPages, ElementIndex(subscripts));
    return cell == nullptr || *cell == -1 ? 1 : 0;
}

// Narrows the search in steps. Without a page reference it starts from the panel that owns the
// context; with one, from that open page. A panel id then replaces the starting panel, and the
// object id is looked up last.
VQCEventObject* VQCScriptVariable::GetObject(VQCEventObject* context, const VQCLongArray& subscripts) const {
    std::int32_t id = -1;
    std::int32_t panelId = -1;
    std::int32_t pageRef = -1;
    GetObjectRef(id, panelId, pageRef, subscripts);
    VQCEventObject* page = nullptr;
    VQCEventObject* panel = nullptr;
    if (pageRef == -1) {
        panel = context != nullptr ? context->GetOwner() : nullptr;
        page = VQScriptPageOfPanel(panel);
    } else {
        // A page that is not open has nothing to search.
        page = VQScriptFindOpenPage(pageRef);
        if (page == nullptr) return nullptr;
    }
    if (panelId != -1) panel = VQScriptFindPanel(page, panelId);
    return VQScriptFindObject(panel, id);
}

std::int16_t VQCScriptVariable::IsTrue(const VQCLongArray& subscripts) const {
    // The answer is 0 or 1 except for a logical, whose stored value is passed on as it is.
    switch (m_Type) {
        case kScriptNumber: return GetNumberAt(subscripts) != 0 ? 1 : 0;
        case kScriptLogical: return GetLogical(subscripts);
        case kScriptString: return GetString(subscripts).GetLength() > 0 ? 1 : 0;
        case kScriptPoint: {
            const VQCPoint p = GetPoint(subscripts);
            // Both coordinates must be nonzero, so (0, 5) counts as false.
            return p.x != 0 && p.y != 0 ? 1 : 0;
        }
        case kScriptRect: return GetRect(subscripts).IsEmpty() != 0 ? 0 : 1;
        case kScriptObject: return IsObjectIdUnset(subscripts) != 0 ? 0 : 1;
        case kScriptReal: return GetReal(subscripts) != 0.0 ? 1 : 0;
        default: return 0;
    }
}

std::int16_t VQCScriptVariable::GetPart(std::int32_t part, std::int32_t* out, const VQCLongArray& subscripts) const {
    if (out == nullptr) return 2;
    // The whole is served before the type is examined: it goes through GetNumberAt, so even a
    // point or rectangle variable answers from its number array.
    if (part == kPartWhole) {
        *out = GetNumberAt(subscripts);
        return 0;
    }
    const bool known = part == kPartLeft || part == kPartTop || part == kPartWidth || part == kPartHeight ||
                       part == kPartRight || part == kPartBottom;
    // Unknown codes are refused before the type matters. That keeps answer 1 apart from 7 and lets
    // the rectangle switch treat its default as Bottom.
    if (!known) return 1;
    if (m_Type == kScriptPoint) {
        // A point used through parts is a range from x to y.
        const VQCPoint p = GetPoint(subscripts);
        // For the point (10, 25) Left is 10, Top and Right are both 25 and Width is 15. Height and
        // Bottom do not apply to a range and answer 7.
        switch (part) {
            case kPartLeft: *out = p.x; return 0;
            case kPartTop:
            case kPartRight: *out = p.y; return 0;
            case kPartWidth: *out = static_cast<std::int32_t>(p.y) - p.x; return 0;
            default: return 7;
        }
    }
    if (m_Type == kScriptRect) {
        const VQCRect r = GetRect(subscripts);
        switch (part) {
            case kPartLeft: *out = r.left; return 0;
            case kPartTop: *out = r.top; return 0;
            case kPartWidth: *out = r.GetWidth(); return 0;
            case kPartHeight: *out = r.GetHeight(); return 0;
            case kPartRight: *out = r.right; return 0;
            default: *out = r.bottom; return 0;
        }
    }
    return 7;
}

// Like the point, rectangle and real setters, this does not test m_Type; the size of the array
// decides. An absent element arrives at SetAt as index -1, which must leave the array alone.
void VQCScriptVariable::SetLogical(std::int16_t value, const VQCLongArray& subscripts) {
    m_Logicals.SetAt(StoredIndex(subscripts, m_Logicals.GetSize()), value);
}

void VQCScriptVariable::SetNumberPart(std::int32_t value, const VQCLongArray& subscripts, std::int32_t part) {
    // Coordinates and edges take only the low 16 bits, so 70000 is stored as 4464. A number
    // element gets the full value.
    const auto v16 = static_cast<std::int16_t>(value);
    // A number variable ignores the part. Width, Height and the whole match no test below, so they
    // leave a point or rectangle unchanged, and the remaining types store nothing.
    if (m_Type == kScriptNumber) {
        m_Numbers.SetAt(StoredIndex(subscripts, m_Numbers.GetSize()), value);
    } else if (m_Type == kScriptPoint) {
        VQCPoint* p = m_Points.ElementAt(StoredIndex(subscripts, m_Points.GetSize()));
        if (p == nullptr) return;
        if (part == kPartLeft) p->x = v16;
        if (part == kPartTop || part == kPartRight) p->y = v16;
    } else if (m_Type == kScriptRect) {
        VQCRect* r = m_Rects.ElementAt(StoredIndex(subscripts, m_Rects.GetSize()));
        if (r == nullptr) return;
        if (part == kPartLeft) r->left = v16;
        if (part == kPartTop) r->top = v16;
        if (part == kPartRight) r->right = v16;
        if (part == kPartBottom) r->bottom = v16;
    }
}

void VQCScriptVariable::SetNumber(std::int32_t value, std::int32_t part) { SetNumberPart(value, NoSubscripts(), part); }

void VQCScriptVariable::SetPoint(const VQCPoint& value, const VQCLongArray& subscripts) {
    m_Points.SetAt(StoredIndex(subscripts, m_Points.GetSize()), value);
}

void VQCScriptVariable::SetRect(const VQCRect& value, const VQCLongArray& subscripts) {
    m_Rects.SetAt(StoredIndex(subscripts, m_Rects.GetSize()), value);
}

void VQCScriptVariable::SetReal(double value, const VQCLongArray& subscripts) {
    m_Reals.SetAt(StoredIndex(subscripts, m_Reals.GetSize()), value);
}

void VQCScriptVariable::SetString(const VQCStringBase& value, const VQCLongArray& subscripts) {
    const std::int32_t i = StoredIndex(subscripts, m_Strings.GetCount());
    void** slot = i < 0 ? nullptr : m_Strings.GetSlotAddress(i);
    if (slot == nullptr) return;
    // The copy is made before the old string is deleted. A failed allocation therefore keeps the
    // old text, and value can still be read here even if it refers to the very element being
    // replaced.
    auto* copy = new (std::nothrow) VQCStringObj(value);
    if (copy == nullptr) return;
    delete static_cast<VQCStringObj*>(*slot);
    *slot = copy;
}

void VQCScriptVariable::SetPointFirst(const VQCPoint& value) {
    if (m_Type == kScriptPoint) m_Points.SetAt(0, value);
}

void VQCScriptVariable::SetObjectRef(std::int32_t id, std::int32_t panelId, std::int32_t pageRef,
                                     const VQCLongArray& subscripts) {
    const std::int32_t i = ElementIndex(subscripts);
    StoreCell(m_ObjectIds, i, id);
    StoreCell(m_ObjectPanels, i, panelId);
    StoreCell(m_ObjectPages, i, pageRef);
}

// An answer of 1 means that the type accepts the value, not that something was stored: the setters
// return nothing and skip a missing element. Only an object variable checks the kind of the value;
// the other types ask the value for the form they need.
std::int16_t VQCScriptVariable::AssignValue(VQCScriptValue& value, VQCEventObject* context) {
    const VQCLongArray& first = NoSubscripts();
    switch (m_Type) {
        case kScriptNumber: SetNumberPart(value.GetNumber(context), first, kPartWhole); return 1;
        case kScriptLogical: SetLogical(value.GetLogical(context), first); return 1;
        case kScriptString: SetString(value.GetString(context), first); return 1;
        case kScriptPoint: SetPoint(value.GetPoint(context), first); return 1;
        case kScriptRect: SetRect(value.GetRect(context), first); return 1;
        case kScriptReal: SetReal(value.GetReal(context), first); return 1;
        case kScriptObject: {
            if (value.GetKind() != kValueVariable && value.GetKind() != kValueObject) return 0;
            std::int32_t id = -1;
            std::int32_t panelId = -1;
            std::int32_t pageRef = -1;
            value.GetObjectRef(id, panelId, pageRef);
            SetObjectRef(id, panelId, pageRef, first);
            return 1;
        }
        default: return 0;
    }
}

std::int16_t VQCScriptVariableList::Load(VQCInStream& s) {
    // The scope list is touched before the change, as in Add, and so also when the load then
    // fails.
    VQCScriptScopeList::Get().Touch();
    // The smallest record is 4 bytes each for id and type plus ten 4-byte counts, one for the
    // dimensions and nine for the element arrays: 8 + 40 = 48.
    return VQLoadOwnedRecords<VQCScriptVariable>(s, kMinVariableBytes, *this,
                                                 [&](VQCScriptVariable& v) { return v.Load(s); });
}

VQCScriptVariable* VQCScriptVariableList::Find(std::int32_t id) {
    // Walks the list in order, so with duplicate ids the earlier variable hides the later one.
    for (VQCScriptVariable* v = First(); v != nullptr; v = Next(v))
        if (v->GetId() == id) return v;
    return nullptr;
}

std::int16_t VQCScriptVariableList::Add(VQCScriptVariable* variable) {
    VQCScriptScopeList::Get().Touch();
    return AddItem(variable);
}
