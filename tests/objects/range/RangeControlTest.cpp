/*
 * Tests the value arithmetic of VQCRangeControl on controls that stand alone, with no page around
 * them. A record is written to bytes and read back through a stream, so the control's own Load
 * runs; other cases set the range directly. The checks cover clamping, conversion between values
 * and pixels, paging, and the link between two controls, which either end has to survive losing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RangeFixture.h"
#include "foundation/VQCInStream.h"
#include "objects/VQCRangeControl.h"

namespace rangetest {
namespace {

// A range control that counts what it is told and lets the test set its page step.
class Probe : public VQCRangeControl {
public:
    std::int16_t ValueChanged() override {
        ++changes;
        return 1;
    }
    void SetPageStepForTest(std::int32_t n) { m_PageStep = n; }
    void SetPixelLengthForTest(std::int32_t n) { m_PixelLength = n; }
    int changes = 0;
};

// Returns Load's own result: 1 for a complete record, 0 when the bytes run out. The byte vector is
// a named local, so the memory given to the stream stays valid until Load has returned.
std::int16_t LoadProbe(Probe& probe, const titlewriter::RangeControlRecord& record) {
    titlewriter::ByteWriter w;
    record.WriteTo(w);
    const std::vector<std::uint8_t> bytes = w.Take();
    VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return probe.Load(stream, nullptr, VQObj::ScrollBar);
}

titlewriter::RangeControlRecord Record(std::int32_t minimum, std::int32_t maximum, std::int32_t start) {
    titlewriter::RangeControlRecord r;
    r.id = 7;
    r.rect = {1, 2, 30, 40};
    r.minimum = minimum;
    r.maximum = maximum;
    r.start = start;
    return r;
}

struct ClampCase {
    const char* name;
    std::int32_t minimum, maximum, start;
    std::int32_t loaded;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ClampCase.
void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.name; }

class RangeClampTest : public ::testing::TestWithParam<ClampCase> {};

TEST_P(RangeClampTest, LoadsTheStartValueWithinTheRange) {
    const ClampCase& c = GetParam();
    Probe probe;
    ASSERT_EQ(LoadProbe(probe, Record(c.minimum, c.maximum, c.start)), 1);
    EXPECT_EQ(probe.GetValue(), c.loaded);
    EXPECT_EQ(probe.GetId(), 7);
    EXPECT_EQ(probe.GetObjectRect(), VQCRect(1, 2, 30, 40));
    EXPECT_NE(probe.TestFlags(kObjResetResources), 0);
    // Any later value is kept within the range by the same rule.
    probe.SetValue(c.start);
    EXPECT_EQ(probe.GetValue(), c.loaded);
}

// The upper bound is applied first and the lower one last, so an inverted range yields its
// minimum: with 5..3 a start of 9 is cut to 3, then raised to 5. The other order would end at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeClampTest,
    ::testing::Values(ClampCase{"inside", 0, 10, 7, 7}, ClampCase{"at_maximum", 0, 10, 10, 10},
                      ClampCase{"above_maximum", 0, 10, 50, 10}, ClampCase{"below_minimum", 0, 10, -3, 0},
                      ClampCase{"minimum_wins_low", 5, 3, 0, 5}, ClampCase{"minimum_wins_between", 5, 3, 4, 5},
                      ClampCase{"minimum_wins_high", 5, 3, 9, 5}, ClampCase{"empty_range", 4, 4, 9, 4}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(RangeControl, ARecordThatEndsTooSoonFailsToLoad) {
    titlewriter::ByteWriter w;
    Record(0, 10, 3).WriteTo(w);
    std::vector<std::uint8_t> bytes = w.Take();
    bytes.resize(bytes.size() - 2);
    VQCInStream stream(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    Probe probe;
    EXPECT_EQ(probe.Load(stream, nullptr, VQObj::ScrollBar), 0);
}

TEST(RangeControl, AnEmptyRangeHasSpanOne) {
    Probe probe;
    probe.SetRange(4, 4);
    EXPECT_EQ(probe.GetSpan(), 1);
    probe.SetPixelLengthForTest(15);
    // The span is the divisor here, so it must not be zero: 4 * 15 / 1 = 60.
    EXPECT_EQ(probe.ValueToPixels(4), 60);
    probe.SetRange(0, 10);
    EXPECT_EQ(probe.GetSpan(), 10);
}

TEST(RangeControl, PageDownAtTheMaximumStaysThereAndStillTellsTheChange) {
    Probe probe;
    ASSERT_EQ(LoadProbe(probe, Record(0, 20, 20)), 1);
    probe.SetPageStepForTest(5);
    // Cleared so that the count covers only the five calls below, whatever loading added to it.
    probe.changes = 0;
    probe.PageDown();
    EXPECT_EQ(probe.GetValue(), 20);
    EXPECT_EQ(probe.changes, 1);
    probe.PageUp();
    probe.LineUp();
    EXPECT_EQ(probe.GetValue(), 14);
    probe.Home();
    EXPECT_EQ(probe.GetValue(), 0);
    probe.End();
    EXPECT_EQ(probe.GetValue(), 20);
    // One for each call: the value went 20, 15, 14, 0 and 20.
    EXPECT_EQ(probe.changes, 5);
}

struct PixelCase {
    std::int32_t value, pixels;
};

TEST(RangeControl, ValuesAndPixelsTakeHalvesUpwards) {
    Probe probe;
    probe.SetRange(0, 10);
    probe.SetPixelLengthForTest(15);
    // 3 -> 4.5 and 1 -> 1.5 go up; the value itself is scaled, not its distance from the minimum.
    for (const PixelCase& c : {PixelCase{3, 5}, PixelCase{1, 2}, PixelCase{0, 0}, PixelCase{10, 15}, PixelCase{-1, -1}})
        EXPECT_EQ(probe.ValueToPixels(c.value), c.pixels) << "value " << c.value;
    // The way back divides by the pixel length: 5 * 10 / 15 = 3.33 gives 3, and 1 * 10 / 15 = 0.67
    // gives 1.
    for (const PixelCase& c : {PixelCase{3, 5}, PixelCase{1, 1}, PixelCase{10, 15}, PixelCase{0, 0}})
        EXPECT_EQ(probe.PixelsToValue(c.pixels), c.value) << "pixels " << c.pixels;
    probe.SetRange(5, 15);
    // 5 * 15 / 10 = 7.5 goes up to 8, although 5 is the minimum of this range.
    EXPECT_EQ(probe.ValueToPixels(5), 8);
    // Without a pixel length there is nothing to divide by.
    probe.SetPixelLengthForTest(0);
    EXPECT_EQ(probe.PixelsToValue(7), 0);
}

TEST(RangeControl, LinkTakesThePartnersRangePageStepAndValue) {
    Probe partner;
    ASSERT_EQ(LoadProbe(partner, Record(0, 50, 20)), 1);
    partner.SetPageStepForTest(7);
    Probe control;
    ASSERT_EQ(LoadProbe(control, Record(0, 5, 3)), 1);
    control.Link(&partner);
    std::int32_t minimum = -1, maximum = -1;
    control.GetRange(&minimum, &maximum);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 50);
    // Linking drops the 3 that was loaded; the partner's 20 is only a start value until OnOpen.
    EXPECT_EQ(control.GetValue(), 0);
    EXPECT_EQ(control.GetStartValue(), 20);
    EXPECT_EQ(control.GetLinkedPartner(), &partner);
    EXPECT_EQ(partner.GetLinkedBy(), &control);
    // Opening applies the start value the partner gave.
    control.OnOpen();
    EXPECT_EQ(control.GetValue(), 20);
    control.PageDown();
    EXPECT_EQ(control.GetValue(), 27);
}

TEST(RangeControl, APartnerThatGoesIsForgotten) {
    Probe control;
    {
        // The block ends the partner while the control lives on, so the control's pointer has to
        // be cleared by then.
        Probe partner;
        control.Link(&partner);
        EXPECT_EQ(control.GetLinkedPartner(), &partner);
    }
    EXPECT_EQ(control.GetLinkedPartner(), nullptr);
    Probe partner;
    {
        Probe linker;
        linker.Link(&partner);
    }
    EXPECT_EQ(partner.GetLinkedBy(), nullptr);
}

TEST(RangeControl, AnOpenedControlKeepsAValueItAlreadyHas) {
    Probe probe;
    ASSERT_EQ(LoadProbe(probe, Record(0, 50, 10)), 1);
    probe.SetValue(30);
    probe.OnOpen();
    EXPECT_EQ(probe.GetValue(), 30);
    // The start value follows the current value, so the loaded 10 is gone after opening.
    EXPECT_EQ(probe.GetStartValue(), 30);
}

}  // namespace
}  // namespace rangetest
