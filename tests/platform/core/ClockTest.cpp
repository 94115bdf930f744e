// The clock read through the host, Sleep on the virtual clock, and the memory figures.
#include "CoreFixture.h"
#include "platform/core/Clock.h"

using namespace win;
using namespace coretest;

namespace {

class ClockTest : public CoreTest {
protected:
    void TearDown() override {
        SetMemoryStatusOverride(std::nullopt);
        CoreTest::TearDown();
    }
};

TEST_F(ClockTest, TheClocksReadTheHostAndSleepWaitsOnIt) {
    Host().SetNow(0xFFFFFF00u);  // close to the wrap
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFF00u);
    EXPECT_EQ(GetCurrentTime(), 0xFFFFFF00u);
    Sleep(0);
    EXPECT_EQ(GetTickCount(), 0xFFFFFF00u);
    Sleep(0x150);
    EXPECT_EQ(GetTickCount(), 0x50u);  // wrapped
}

TEST_F(ClockTest, MemoryFiguresAreRealUnlessATestSetsThem) {
    MEMORYSTATUS ms;
    GlobalMemoryStatus(&ms);
    EXPECT_GT(ms.dwTotalPhys, 16u * 1024 * 1024);
    EXPECT_LE(ms.dwAvailPhys, ms.dwTotalPhys);
    EXPECT_LE(ms.dwMemoryLoad, 100u);

    SetMemoryStatusOverride(std::size_t{2000} * 1024, std::size_t{500} * 1024);
    GlobalMemoryStatus(&ms);
    EXPECT_EQ(ms.dwTotalPhys / 1024, 2000u);
    EXPECT_EQ(ms.dwAvailPhys / 1024, 500u);
    EXPECT_EQ(ms.dwMemoryLoad, 75u);
    SetMemoryStatusOverride(std::size_t{0});
    GlobalMemoryStatus(&ms);
    EXPECT_EQ(ms.dwTotalPhys, 0u);
    EXPECT_EQ(ms.dwMemoryLoad, 0u);  // no division by zero
}

}  // namespace
