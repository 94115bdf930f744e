/*
 * Small building blocks shared by the demo parts: a palette lookup, object and action records, and
 * a file writer. Clickable things are made as pairs, a visible object at z order 1 and a
 * HandHotspot over the same rectangle at z order 2 that carries the action. Sign and AddLink both
 * build such pairs and so use up two object ids each.
 */
#include "DemoHelpers.h"

#include <climits>
#include <fstream>

#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace demo {

namespace {

// A hotspot above the objects at z order 1, with the hand cursor, whose click runs `action`.
titlewriter::ObjectRecord HandHotspot(titlewriter::TitleWriter& title, std::int32_t id, std::array<std::int16_t, 4> rect,
                                      const titlewriter::ActionRecord& action) {
    titlewriter::HotspotRecord hotspot;
    hotspot.base = Base(id, rect, 2);
    hotspot.base.cursor = title.Str("hand");
    hotspot.base.bindings = {titlewriter::BindingRecord{titlewriter::keyword::on_click, {action}, {}}};
    return hotspot.Object();
}

}  // namespace

// Finds the palette index with the smallest squared distance. For 192 grey, an entry of 204 grey
// scores 3 * 12 * 12 = 432 and beats 153 grey with 3 * 39 * 39 = 4563. On a tie the lower index
// stays, because only a smaller distance replaces it. A negative `avoid` excludes no entry, an
// empty palette gives 0, and the palette may hold at most 256 entries for the index to fit the
// result.
std::uint8_t Nearest(const std::vector<titlewriter::Rgb>& palette, titlewriter::Rgb want, int avoid) {
    int best = 0;
    int bestDistance = INT_MAX;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        if (static_cast<int>(i) == avoid) continue;
        int d = 0;
        for (int c = 0; c < 3; ++c) d += (palette[i][c] - want[c]) * (palette[i][c] - want[c]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<std::uint8_t>(best);
}

// The rectangle is left, top, right, bottom, not a size. The cursor and the bindings keep the
// record's defaults until the caller sets them.
titlewriter::ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::int32_t zOrder) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    base.zOrder = zOrder;
    return base;
}

titlewriter::ActionRecord ChangePage(std::uint32_t page, std::int32_t transition) {
    titlewriter::ByteWriter w;
    // The order is part of the record: the page first, then the transition, 32 bits each.
    w.I32(static_cast<std::int32_t>(page)).I32(transition);
    return titlewriter::ActionRecord{titlewriter::keyword::CHANGEPAGE, w.Take()};
}

// Takes the ids firstId and firstId + 1, so the caller's next free id is firstId + 2.
std::vector<titlewriter::ObjectRecord> Sign(titlewriter::TitleWriter& title, std::int32_t firstId,
                                            std::array<std::int16_t, 4> rect, const std::string& picture,
                                            const titlewriter::ActionRecord& action) {
    return {titlewriter::BitmapObject(Base(firstId, rect, 1), title.Str(picture)), HandHotspot(title, firstId + 1, rect, action)};
}

void AddLink(titlewriter::TitleWriter& title, titlewriter::PanelRecord& panel, std::int32_t& nextId,
             std::array<std::int16_t, 4> rect, std::int32_t style, const std::string& text,
             const titlewriter::ActionRecord& action) {
    // nextId is the caller's counter and moves on by two: from 20, the text gets 20, the hotspot
    // 21, and 22 is left for the next link.
    panel.objects.push_back(titlewriter::ParaTextObject(Base(nextId++, rect, 1), style, text, 0));
    panel.objects.push_back(HandHotspot(title, nextId++, rect, action));
}

titlewriter::ActionRecord SetFileAction(std::int32_t objectId, const std::string& name) {
    constexpr std::int32_t kFileProperty = 24;
    titlewriter::ScriptProcedureRecord p;
    titlewriter::ScriptAssembler a(p);
    a.Assign(titlewriter::Expr(titlewriter::ScriptValueRecord::Object(objectId, kFileProperty, titlewriter::script::kString)),
             titlewriter::Expr(titlewriter::ScriptValueRecord::String(name)));
    a.Finish();
    return titlewriter::CommandAction(p);
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps Windows from turning each byte 0x0A into two. If the file can't be opened,
    // the write does nothing and the stream stays failed, so the result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace demo
