#include "tools/titlewriter/ObjectRecords.h"

#include "tools/titlewriter/Keywords.h"

namespace titlewriter {

namespace {

ObjectRecord Make(std::int16_t type, const ObjectBaseRecord& base, ByteWriter& fields,
                  const std::optional<std::size_t>& cut) {
    ObjectRecord object;
    object.type = type;
    object.base = base;
    object.fields = fields.Take();
    if (cut && *cut < object.fields.size()) object.fields.resize(*cut);
    return object;
}

}  // namespace

ObjectRecord HotspotRecord::Object() const {
    ByteWriter w;
    w.I32(highlightMode).I32(secondValue);
    if (disabled) w.I16(*disabled);
    return Make(type, base, w, cut);
}

ObjectRecord ButtonRecord::Object() const {
    ByteWriter w;
    w.U32(up).U32(down).U32(disabled).I16(initialState).I16(transparent);
    return Make(keyword::Button, base, w, cut);
}

}  // namespace titlewriter
