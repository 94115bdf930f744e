/*
 * Each Object() writes its class's fields into a local ByteWriter, in stored order, and passes it
 * to Make, which attaches the type and base block and applies the cut. Range controls go through
 * MakeRange instead, because their own leading record stands in for the base block. Optional parts
 * either vanish from the bytes or are announced by a presence word, depending on the class, so the
 * two styles must not be mixed.
 */
#include "tools/titlewriter/ObjectRecords.h"

#include "tools/titlewriter/Keywords.h"

namespace titlewriter {

namespace {

// Empties the writer by taking its bytes. The cut can only shorten: with 10 bytes of fields, a cut
// of 6 keeps the first 6 and a cut of 20 changes nothing. The base block is not counted in it.
ObjectRecord Make(std::int16_t type, const ObjectBaseRecord& base, ByteWriter& fields,
                  const std::optional<std::size_t>& cut) {
    ObjectRecord object;
    object.type = type;
    object.base = base;
    object.fields = fields.Take();
    if (cut && *cut < object.fields.size()) object.fields.resize(*cut);
    return object;
}

// A default base is filled in only to satisfy Make; clearing hasBase marks the object as having
// none.
ObjectRecord MakeRange(std::int16_t type, ByteWriter& fields, const std::optional<std::size_t>& cut) {
    ObjectRecord object = Make(type, ObjectBaseRecord{}, fields, cut);
    object.hasBase = false;
    return object;
}

}  // namespace

// `disabled` starts as 0, not empty, so the word is written by default (10 bytes). Only resetting
// it gives the 8-byte form.
ObjectRecord HotspotRecord::Object() const {
    ByteWriter w;
    w.I32(highlightMode).I32(secondValue);
    if (disabled) w.I16(*disabled);
    return Make(type, base, w, cut);
}

// Shared with CollageButtonRecord, so a field added here also moves that record's later fields.
void ButtonRecord::WriteFields(ByteWriter& w) const {
    w.U32(up).U32(down).U32(disabled).I16(initialState).I16(transparent);
}

ObjectRecord ButtonRecord::Object() const {
    ByteWriter w;
    WriteFields(w);
    return Make(keyword::Button, base, w, cut);
}

ObjectRecord AnimHotspotRecord::Object() const {
    ByteWriter w;
    w.U32(name).I32(parentPanelId).I16(x).I16(y).I32(playMode).I16(transparent).I16(busy).I32(messageValue);
    return Make(keyword::AnimHotspot, base, w, cut);
}

ObjectRecord AnimControlRecord::Object() const {
    ByteWriter w;
    w.U32(flags).Rect(rect[0], rect[1], rect[2], rect[3]).Str16(name).U32(cursor).I16(autoPlay).I16(autoRewind);
    for (std::int16_t v : points) w.I16(v);
    return Make(keyword::AnimControl, base, w, cut);
}

ObjectRecord MovieControlRecord::Object() const {
    ByteWriter w;
    w.Str16(name).I16(x).I16(y).I32(messageValue).I16(closeAtEnd).I16(clicksIgnored);
    return Make(keyword::MovieControl, base, w, cut);
}

// These 34 bytes must come first in each range control's fields.
void RangeControlRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).Rect(rect[0], rect[1], rect[2], rect[3]).U32(cursor).I16(linkFlag).I32(partnerId);
    w.I32(minimum).I32(maximum).I32(start);
}

ObjectRecord ScrollBarRecord::Object() const {
    ByteWriter w;
    range.WriteTo(w);
    for (std::uint32_t part : parts) w.U32(part);
    w.I32(firstTiming).I32(secondTiming).I32(lineStep).I32(accelerationLimit).I16(liveNotify).I32(pageStep);
    // An empty name with `sounds` set still writes its two-byte zero length, which differs from
    // leaving the names out.
    if (sounds) w.Str16(pressSound).Str16(releaseSound);
    return MakeRange(keyword::ScrollBar, w, cut);
}

// Takes no cut, so the fields are always written whole.
ObjectRecord SliderRecord::Object(std::int16_t type) const {
    ByteWriter w;
    range.WriteTo(w);
    w.U32(picture);
    return MakeRange(type, w, std::nullopt);
}

ObjectRecord TechHelpRecord::Object() const {
    ByteWriter w;
    range.WriteTo(w);
    // An override changes only the stated count: with three pages and a pageCount of 5, the record
    // says 5 and still holds three names.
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

ObjectRecord SpriteRecord::Object() const {
    ByteWriter w;
    w.I32(frameCount).Str16(baseName).I16(loadFirst).I16(loadLast).I16(startPosition[0]).I16(startPosition[1]);
    w.Rect(clipTo[0], clipTo[1], clipTo[2], clipTo[3]).Rect(spare[0], spare[1], spare[2], spare[3]);
    w.Rect(boundary[0], boundary[1], boundary[2], boundary[3]);
    w.I32(startFrame).I32(msPerFrame).I32(spriteFlags).I32(fileType).I32(pathType).I32(linkType).I32(atEnd);
    w.I32(atBoundary).I32(whenHit).I32(stateFlags).I32(anchor).I32(speedX).I32(speedY).I32(loops).I32(placement);
    // The last word tells whether a poly boundary follows, so it has to agree with the write just
    // below.
    w.I16(hotPoint[0]).I16(hotPoint[1]).I16(poly ? 1 : 0);
    if (poly) poly->WriteTo(w);
    w.I32(static_cast<std::int32_t>(pathPoints.size()));
    for (const auto& p : pathPoints) w.I16(p[0]).I16(p[1]);
    w.I32(static_cast<std::int32_t>(procedures.size()));
    for (const ScriptProcedureRecord& p : procedures) p.WriteTo(w);
    return Make(keyword::Sprite, base, w, cut);
}

std::vector<std::uint8_t> SpritePanelRecord(const PanelRecord& panel) {
    return PanelDataRecord(keyword::SpritePanel, panel);
}

// Ids and offsets each have their own count, and nothing here requires the two to match.
ObjectRecord ClipRectRecord::Object() const {
    ByteWriter w;
    w.I32(baseSeconds).I32(randomRange).I32(static_cast<std::int32_t>(spriteIds.size()));
    for (std::int32_t id : spriteIds) w.I32(id);
    w.I32(static_cast<std::int32_t>(offsets.size()));
    for (const auto& p : offsets) w.I16(p[0]).I16(p[1]);
    return Make(keyword::ClipRect, base, w, cut);
}

// The alignment's presence decides both the extra field and the type number, which keeps layout
// and type in step.
ObjectRecord EditBoxRecord::Object() const {
    ByteWriter w;
    w.U32(focused).U32(normal).U32(disabled).I32(charStyle);
    if (alignment) w.I32(*alignment);
    return Make(alignment ? keyword::NonEditBox : keyword::EditBox, base, w, cut);
}

ObjectRecord CollageRecord::Object() const {
    ByteWriter w;
    w.U8(background[0]).U8(background[1]).U8(background[2]).I32(reserved).Str16(source).Str16(layout);
    // The two nested records are appended raw, with no length before either.
    w.Bytes(sourceRecord).Bytes(layoutRecord);
    return Make(keyword::Collage, base, w, cut);
}

// The base comes from the inner button, but the cut is this record's own; button.cut plays no
// part.
ObjectRecord CollageButtonRecord::Object() const {
    ByteWriter w;
    button.WriteFields(w);
    w.I16(shown).I32(chooseCode);
    return Make(keyword::CollageButton, button.base, w, cut);
}

namespace {

// An absent id takes 2 bytes and a present one 6: id 5 becomes 00 01 00 00 00 05.
void OptionalId(ByteWriter& w, const std::optional<std::int32_t>& id) {
    w.I16(id ? 1 : 0);
    if (id) w.I32(*id);
}

}  // namespace

ObjectRecord GroupCollageRecord::Object() const {
    ByteWriter w;
    OptionalId(w, collage);
    OptionalId(w, editBox);
    OptionalId(w, scrollBar);
    w.U32(buttonCount.value_or(static_cast<std::uint32_t>(buttons.size())));
    for (std::int32_t id : buttons) w.I32(id);
    OptionalId(w, link);
    return Make(type, base, w, cut);
}

// The empty writer leaves `fields` empty.
ObjectRecord BaseOnlyObject(std::int16_t type, const ObjectBaseRecord& base) {
    ByteWriter w;
    return Make(type, base, w, std::nullopt);
}

}  // namespace titlewriter
