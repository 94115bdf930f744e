// The records of the definition block and the page data, each written in the order the
// engine reads them: templates with their panel definitions, event bindings with their action
// lists, the template store's head, script globals and page records.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/titlewriter/ActionRecord.h"
#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace titlewriter {

// The two page-opening actions (OPENPAGE, OpenAsChildOfPrev): a page reference and an
// open-effect index.
ActionRecord OpenPageAction(std::int16_t type, std::int32_t pageRef, std::int32_t openEffect = 0);

struct BindingRecord {
    std::int16_t eventType = 0;
    std::vector<ActionRecord> actions;
    // Overrides the action count written (for malformed files).
    std::optional<std::uint32_t> countOverride;

    void WriteTo(ByteWriter& w) const;
};

// A count, then the bindings.
void WriteBindings(ByteWriter& w, const std::vector<BindingRecord>& bindings);

struct PanelDefRecord {
    std::int16_t panelType = 0;
    std::uint32_t panelId = 0;
    std::optional<std::uint32_t> pageData;  // written with the data flag set
    std::array<std::uint8_t, 3> colour{};
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;

    void WriteTo(ByteWriter& w) const;
};

struct TemplateRecord {
    std::int16_t pageType = 0;
    std::uint32_t templateId = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> anchor;  // template id, panel id
    std::int16_t value1 = 0;
    std::int16_t width = 640;
    std::int16_t height = 480;
    std::optional<std::pair<std::int16_t, std::int16_t>> position;
    std::int16_t value2 = 0;
    std::uint32_t flagWord = 0;
    std::array<std::int16_t, 6> pageWords{};
    std::uint16_t value3 = 0;
    std::uint32_t value4 = 0;
    std::int16_t singleInstance = 0;
    std::int16_t value5 = 0;
    std::optional<std::array<std::int16_t, 4>> rect;  // left, top, right, bottom
    std::vector<std::uint32_t> ids;
    std::vector<std::uint32_t> panelIds;
    std::vector<PanelDefRecord> panels;
    std::vector<BindingRecord> bindings;

    void WriteTo(ByteWriter& w) const;
};

// The script globals: the variables of scopes 0 (system) and 1 (global), the functions of
// scope 1, then the built-in table of (function id, built-in code) pairs.
struct ScriptGlobalsRecord {
    std::vector<ScriptVariableRecord> systemVariables;
    std::vector<ScriptVariableRecord> globalVariables;
    std::vector<ScriptFunctionRecord> functions;
    std::vector<std::pair<std::int32_t, std::int32_t>> builtins;

    void WriteTo(ByteWriter& w) const;
};

// The head of the definition block, ending with the title-wide bindings. String fields are
// references made with TitleWriter::Str.
struct TemplateStoreRecord {
    std::uint32_t titleString1 = 0;
    std::int16_t width = 640;
    std::int16_t height = 480;
    std::uint32_t titleString2 = 0;
    std::uint32_t titleString3 = 0;
    std::array<std::uint8_t, 3> colour{};
    std::int16_t popupCloseSwitch = 0;
    ScriptGlobalsRecord globals;
    std::uint32_t transparentIndex = 255;
    std::vector<std::uint32_t> startPages;
    std::vector<TemplateRecord> templates;
    std::vector<BindingRecord> bindings;

    void WriteTo(ByteWriter& w) const;
};

// A shape-mask record: eight 16-bit fields, then the run words low byte first.
struct ShapeMaskRecord {
    std::int16_t originX = 0;
    std::int16_t originY = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int16_t rowCount = 0;
    std::int16_t scale = 1;
    std::int16_t orientation = 1;
    std::vector<std::uint32_t> runs;
    std::optional<std::uint16_t> runCountOverride;

    void WriteTo(ByteWriter& w) const;
};

// Flag bits of a display object's base block that change what the block holds.
constexpr std::uint32_t kObjectNoRectScrunge = 0x100;
constexpr std::uint32_t kObjectFixedPosition = 0x200;
constexpr std::uint32_t kObjectPolyRegion = 0x800;
// Flag bits of the media objects.
constexpr std::uint32_t kObjectPreload = 0x8;
constexpr std::uint32_t kObjectAutoPlay = 0x20;

// The base block every display-object record starts with. The rectangle is written unless
// the flags have NoRectScrunge, the mask when they have PolyRegion; the scope block ends it.
struct ObjectBaseRecord {
    std::int32_t id = 0;
    std::int32_t linkId = 0;
    std::uint32_t flags = 0;
    std::array<std::int16_t, 4> rect{};  // left, top, right, bottom
    std::uint32_t cursor = 0;            // string reference
    std::int16_t visible = 1;
    std::int32_t zOrder = 0;
    ShapeMaskRecord mask;
    std::int16_t transparent = 0;
    std::vector<BindingRecord> bindings;
    std::optional<ScriptScopeRecord> scope;

    void WriteTo(ByteWriter& w) const;
};

// One display object of a panel record: its type, its base block and the class's own fields.
// Range controls have a record of their own in place of the base block (`hasBase` false).
struct ObjectRecord {
    std::int16_t type = 0;
    ObjectBaseRecord base;
    std::vector<std::uint8_t> fields;
    bool hasBase = true;

    void WriteTo(ByteWriter& w) const;
};

// A "Bitmap" object: the base block, then the picture name's string reference.
ObjectRecord BitmapObject(const ObjectBaseRecord& base, std::uint32_t pictureName);

// A "ParaText" object: the base block, then the paragraph style id, a value whose low byte is
// kept, the line height, the text's length and bytes, and the auto-height word.
ObjectRecord ParaTextObject(const ObjectBaseRecord& base, std::int32_t paraStyle, std::string_view text,
                            std::int16_t autoHeight = 1, std::int32_t lineHeight = -1, std::int32_t kept = 0);

// A panel's own record (what follows its type): panel id, objects, bindings, scope block.
struct PanelRecord {
    std::uint32_t panelId = 0;
    std::vector<ObjectRecord> objects;
    std::vector<BindingRecord> bindings;
    std::optional<ScriptScopeRecord> scope;
    std::optional<std::uint32_t> objectCountOverride;

    std::vector<std::uint8_t> Bytes() const;
};

// The record of a "Display" panel (and of a "NavPanel"): the panel's record, then a u32 byte
// count and the panel's text. A sprite panel's and a "TransSpritePanel"'s record is the
// PanelRecord alone.
struct DisplayPanelRecord {
    PanelRecord panel;
    std::string text;
    std::optional<std::uint32_t> textCountOverride;

    std::vector<std::uint8_t> Bytes() const;
};

// A panel data record of the page data, which a template's panel definition names: the panel
// type, then the panel's record.
std::vector<std::uint8_t> PanelDataRecord(std::int16_t panelType, const PanelRecord& panel);

// A page record of the page data, with its scope block; panels are written as their type and
// record bytes.
struct PageRecord {
    std::int16_t pageType = 0;
    std::uint32_t templateId = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint32_t name = 0;
    std::optional<ScriptScopeRecord> scope;
    std::vector<std::pair<std::int16_t, std::vector<std::uint8_t>>> panels;
    std::vector<BindingRecord> bindings;
    // Appends a panel of `type` with its record.
    void AddPanel(std::int16_t type, const PanelRecord& panel) { panels.emplace_back(type, panel.Bytes()); }
    void AddPanel(std::int16_t type, const DisplayPanelRecord& panel) { panels.emplace_back(type, panel.Bytes()); }
    std::vector<std::uint8_t> extension;

    std::vector<std::uint8_t> Bytes() const;
};

}  // namespace titlewriter
