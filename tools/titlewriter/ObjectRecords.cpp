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

ObjectRecord MakeRange(std::int16_t type, ByteWriter& fields, const std::optional<std::size_t>& cut) {
    ObjectRecord object = Make(type, ObjectBaseRecord{}, fields, cut);
    object.hasBase = false;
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

void RangeControlRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).Rect(rect[0], rect[1], rect[2], rect[3]).U32(cursor).I16(linkFlag).I32(partnerId);
    w.I32(minimum).I32(maximum).I32(start);
}

ObjectRecord ScrollBarRecord::Object() const {
    ByteWriter w;
    range.WriteTo(w);
    for (std::uint32_t part : parts) w.U32(part);
    w.I32(firstTiming).I32(secondTiming).I32(lineStep).I32(accelerationLimit).I16(liveNotify).I32(pageStep);
    if (sounds) w.Str16(pressSound).Str16(releaseSound);
    return MakeRange(keyword::ScrollBar, w, cut);
}

ObjectRecord SliderRecord::Object(std::int16_t type) const {
    ByteWriter w;
    range.WriteTo(w);
    w.U32(picture);
    return MakeRange(type, w, std::nullopt);
}

ObjectRecord TechHelpRecord::Object() const {
    ByteWriter w;
    range.WriteTo(w);
    w.I32(pageCount ? *pageCount : static_cast<std::int32_t>(pages.size()));
    for (std::uint32_t page : pages) w.U32(page);
    w.I32(scrollBarId);
    return MakeRange(keyword::TechHelp, w, cut);
}

ObjectRecord LocatorRecord::Object() const {
    ByteWriter w;
    w.U32(picture).I32(panelId);
    return Make(keyword::Locator, base, w, cut);
}

}  // namespace titlewriter
