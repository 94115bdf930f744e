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

class ListTest : public edittest::EditBoxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A collage (id 20) of "Words" on the Linear layout with this row extent.
    titlewriter::CollageRecord Collage(int l, int t, int r, int b, std::int16_t extent = 10);
    // A scroll bar (id 30) at (200, 0)-(216, 200) with 16-pixel part pictures.
    titlewriter::ScrollBarRecord Bar();
    VQCCollage* CollageObject() { return ObjectAs<VQCCollage>(kCollageId); }
};

}  // namespace listtest
