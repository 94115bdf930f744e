/*
 * Turns the records of a title's definition block and page data into bytes, each outer record
 * writing its own fields and then calling the writers of the records it holds. Lists of records
 * are preceded by a count, and parts such as an anchor or a rectangle appear only when an earlier
 * flag says so, which makes the order of the calls the format itself. The WriteTo methods append
 * to the caller's writer, while the Bytes methods build a separate buffer that can be embedded in
 * a larger record.
 */
#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

ActionRecord OpenPageAction(std::int16_t type, std::int32_t pageRef, std::int32_t openEffect) {
    ByteWriter w;
    w.I32(pageRef).I32(openEffect);
    return ActionRecord{type, w.Take()};
}

void BindingRecord::WriteTo(ByteWriter& w) const {
    w.I16(eventType);
    // The override changes only the number written: with two actions and an override of 5, the
    // count reads 5 but two actions follow.
    w.U32(countOverride.value_or(static_cast<std::uint32_t>(actions.size())));
    for (const ActionRecord& a : actions) w.I16(a.type).Bytes(a.fields);
}

void WriteBindings(ByteWriter& w, const std::vector<BindingRecord>& bindings) {
    w.U32(static_cast<std::uint32_t>(bindings.size()));
    for (const BindingRecord& b : bindings) b.WriteTo(w);
}

void PanelDefRecord::WriteTo(ByteWriter& w) const {
    // The flag tests whether pageData is set, not its value, so a reference of 0 still gives flag
    // 1 and four more bytes.
    w.I16(panelType).U32(panelId).I16(pageData ? 1 : 0);
    if (pageData) w.U32(*pageData);
    w.Colour(colour[0], colour[1], colour[2]).I16(width).I16(height).I16(x).I16(y);
}

void TemplateRecord::WriteTo(ByteWriter& w) const {
    // Each optional part has its own 0 or 1 word directly before it, and nothing is written in its
    // place when it is absent, so later fields move up.
    w.I16(pageType).U32(templateId).I16(anchor ? 1 : 0);
    if (anchor) w.U32(anchor->first).U32(anchor->second);
    w.I16(value1).I16(width).I16(height).I16(position ? 1 : 0);
    if (position) w.I16(position->first).I16(position->second);
    w.I16(value2).U32(flagWord);
    // The array's size is fixed at six, so no count goes before these words, unlike the lists
    // further down.
    for (std::int16_t word : pageWords) w.I16(word);
    w.U16(value3).U32(value4).I16(singleInstance).I16(value5).I16(rect ? 1 : 0);
    if (rect) w.Rect((*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]);
    w.U32(static_cast<std::uint32_t>(ids.size()));
    for (std::uint32_t id : ids) w.U32(id);
    w.U32(static_cast<std::uint32_t>(panelIds.size()));
    for (std::uint32_t id : panelIds) w.U32(id);
    w.U32(static_cast<std::uint32_t>(panels.size()));
    for (const PanelDefRecord& p : panels) p.WriteTo(w);
    WriteBindings(w, bindings);
}

// An empty list still writes its zero count, because the four lists are told apart only by their
// order.
void ScriptGlobalsRecord::WriteTo(ByteWriter& w) const {
    w.U32(static_cast<std::uint32_t>(systemVariables.size()));
    for (const ScriptVariableRecord& v : systemVariables) v.WriteTo(w);
    w.U32(static_cast<std::uint32_t>(globalVariables.size()));
    for (const ScriptVariableRecord& v : globalVariables) v.WriteTo(w);
    w.U32(static_cast<std::uint32_t>(functions.size()));
    for (const ScriptFunctionRecord& f : functions) f.WriteTo(w);
    w.U32(static_cast<std::uint32_t>(builtins.size()));
    for (const auto& [id, code] : builtins) w.I32(id).I32(code);
}

void TemplateStoreRecord::WriteTo(ByteWriter& w) const {
    w.U32(titleString1).I16(width).I16(height).U32(titleString2).U32(titleString3);
    w.Colour(colour[0], colour[1], colour[2]).I16(popupCloseSwitch);
    globals.WriteTo(w);
    w.U32(transparentIndex);
    w.U32(static_cast<std::uint32_t>(startPages.size()));
    for (std::uint32_t p : startPages) w.U32(p);
    w.U32(static_cast<std::uint32_t>(templates.size()));
    for (const TemplateRecord& t : templates) t.WriteTo(w);
    WriteBindings(w, bindings);
}

void ShapeMaskRecord::WriteTo(ByteWriter& w) const {
    w.I16(originX).I16(originY).I16(width).I16(height).I16(rowCount).I16(scale);
    // The run count comes before the orientation, although the struct declares them the other way
    // round.
    w.U16(runCountOverride.value_or(static_cast<std::uint16_t>(runs.size()))).I16(orientation);
    // Splitting each run by hand gives low byte first, against the big-endian order of the other
    // fields: 0x01020304 goes out as 04 03 02 01.
    for (std::uint32_t run : runs)
        w.U8(static_cast<std::uint8_t>(run)).U8(static_cast<std::uint8_t>(run >> 8)).U8(static_cast<std::uint8_t>(run >> 16))
            .U8(static_cast<std::uint8_t>(run >> 24));
}

void ObjectBaseRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).I32(linkId).U32(flags);
    // The flags are already written at this point and are the only sign of which parts follow.
    // With flags 0x900 the rectangle is left out and the mask is present; with 0 it is the
    // reverse.
    if ((flags & kObjectNoRectScrunge) == 0) w.Rect(rect[0], rect[1], rect[2], rect[3]);
    w.U32(cursor).I16(visible).I32(zOrder);
    if ((flags & kObjectPolyRegion) != 0) mask.WriteTo(w);
    w.I16(transparent);
    WriteBindings(w, bindings);
    WriteScopeBlock(w, scope);
}

void ObjectRecord::WriteTo(ByteWriter& w) const {
    w.I16(type);
    if (hasBase) base.WriteTo(w);
    w.Bytes(fields);
}

ObjectRecord BitmapObject(const ObjectBaseRecord& base, std::uint32_t pictureName) {
    ObjectRecord object;
    object.type = 1;  // "Bitmap"
    object.base = base;
    ByteWriter w;
    w.U32(pictureName);
    object.fields = w.Take();
    return object;
}

ObjectRecord ParaTextObject(const ObjectBaseRecord& base, std::int32_t paraStyle, std::string_view text,
                            std::int16_t autoHeight, std::int32_t lineHeight, std::int32_t kept) {
    ObjectRecord object;
    object.type = 4;  // "ParaText"
    object.base = base;
    ByteWriter w;
    // The kept value goes before the line height, the reverse of the parameter order. The length
    // counts bytes of text, with no terminator added.
    w.I32(paraStyle).I32(kept).I32(lineHeight).U32(static_cast<std::uint32_t>(text.size()));
    w.Bytes(text.data(), text.size()).I16(autoHeight);
    object.fields = w.Take();
    return object;
}

std::vector<std::uint8_t> PanelRecord::Bytes() const {
    ByteWriter w;
    w.U32(panelId).U32(objectCountOverride.value_or(static_cast<std::uint32_t>(objects.size())));
    for (const ObjectRecord& o : objects) o.WriteTo(w);
    WriteBindings(w, bindings);
    WriteScopeBlock(w, scope);
    return w.Take();
}

std::vector<std::uint8_t> DisplayPanelRecord::Bytes() const {
    ByteWriter w;
    // An override here alters only the text's byte count; the object count inside the panel has
    // its own override.
    w.Bytes(panel.Bytes()).U32(textCountOverride.value_or(static_cast<std::uint32_t>(text.size())));
    w.Bytes(text.data(), text.size());
    return w.Take();
}

std::vector<std::uint8_t> PanelDataRecord(std::int16_t panelType, const PanelRecord& panel) {
    ByteWriter w;
    w.I16(panelType).Bytes(panel.Bytes());
    return w.Take();
}

std::vector<std::uint8_t> PageRecord::Bytes() const {
    ByteWriter w;
    w.I16(pageType).U32(templateId).I16(x).I16(y).U32(name);
    WriteScopeBlock(w, scope);
    w.U32(static_cast<std::uint32_t>(panels.size()));
    // These bytes were fixed when AddPanel ran, so later changes to the source panel record do not
    // reach the page. No length is written before them.
    for (const auto& [type, record] : panels) w.I16(type).Bytes(record);
    WriteBindings(w, bindings);
    w.Bytes(extension);
    return w.Take();
}

}  // namespace titlewriter
