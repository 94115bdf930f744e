// List tests: the edit-box tests' page and glyph font, with a data source "Words" registered
// for the test. Its items are the texts of `WordList` (three by default: ant, bee, cat), one row
// each or the end rows given; its record is a 16-bit row extent (its load fails for a record
// that ends too soon and refuses a negative extent), and it notes what the collage asks of it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "EditBoxFixture.h"
#include "objects/VQCCollage.h"
#include "objects/VQCCollageLink.h"
#include "objects/VQCGroupCollage.h"
#include "objects/VQCListData.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace listtest {

// What the next "Words" source shows and what the sources were asked.
struct WordList {
    static std::vector<std::string> texts;
    static std::vector<std::int32_t> endRows;  // empty: one row per item
    static std::int32_t refused;                // an item whose selection the source refuses
    static std::vector<std::pair<std::int32_t, std::int32_t>> notified;  // (reason, proposed item)
    static std::vector<std::pair<std::int32_t, std::int32_t>> chosen;    // (item, code)
    static std::vector<std::int32_t> drawn;                              // items drawn
    static void Reset();
};

class WordSource : public VQCBasicListBox {
public:
    WordSource();
    std::int16_t Load(VQCInStream& stream, VQCCollage* collage) override;
    std::int16_t Character(VQCCollage* collage) override;

private:
    std::int16_t m_Extent = 1;
    std::vector<std::int32_t> m_EndRows;
};

constexpr std::int32_t kCollageId = 20;
constexpr std::int32_t kGroupId = 21;
constexpr std::int32_t kEditId = 6;
constexpr std::int32_t kBarId = 30;
constexpr std::int32_t kLinkId = 23;

// Stands for a group: notes the notifications its collage sends.
class GroupProbe : public VQCGroupCollage {
public:
    std::int16_t Notify(std::int32_t code, std::int32_t, std::int32_t reason, std::int32_t) override {
        codes.emplace_back(code, reason);
        return 1;
    }
    std::vector<std::pair<std::int32_t, std::int32_t>> codes;  // (code, reason)
};

// Stands for the A-Z bar (built for the keyword "AZBar"): the row it picks and the top rows
// it was shown.
class TestLink : public VQCCollageLink {
public:
    std::int32_t GetLinkedRow() override { return linkedRow; }
    void ShowTopRow(std::int32_t row) override { shown.push_back(row); }
    std::int32_t linkedRow = 0;
    std::vector<std::int32_t> shown;
};

class ListTest : public edittest::EditBoxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A collage (id 20) of "Words" on the Linear layout with this row extent.
    titlewriter::CollageRecord Collage(int l, int t, int r, int b, std::int16_t extent = 10);
    // A scroll bar (id 30) at (200, 0)-(216, 200) with 16-pixel part pictures.
    titlewriter::ScrollBarRecord Bar();
    // A group (id 21, in front of everything at (0, 0)-(300, 300)) of the collage, the edit box
    // (id 6), the scroll bar and the link (id 23) as asked, and these collage buttons.
    titlewriter::GroupCollageRecord Group(bool collage, bool editBox, bool scrollBar, bool link,
                                          const std::vector<std::int32_t>& buttons);
    // A collage button (no pictures) at a rectangle with a choose code; its on_click runs the
    // click tests' counted action.
    titlewriter::CollageButtonRecord CollageButton(std::int32_t id, int l, int t, int r, int b, std::int32_t code);
    // The link object (id 23) at (250, 0)-(260, 10).
    titlewriter::ObjectRecord Link();
    VQCCollage* CollageObject() { return ObjectAs<VQCCollage>(kCollageId); }
};

}  // namespace listtest
