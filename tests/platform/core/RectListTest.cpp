// The rectangle-list region against a pixel grid: every operation keeps the list disjoint and
// covers exactly the pixels the same operation on the grid gives.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "platform/core/RectList.h"

using namespace win;

namespace {

// Side of the square pixel grid that serves as the reference. Rectangle edges run from 0 to 24,
// and since right and bottom are exclusive, the highest index used is 23.
constexpr int kSize = 24;
using Grid = std::array<std::array<bool, kSize>, kSize>;

// Marks each pixel the list covers and reports in overlap whether one was covered twice. The
// rectangles must lie inside the grid, because the indexes are not checked.
Grid Paint(const RectList& list, bool* overlap) {
    Grid g{};
    *overlap = false;
    for (const RECT& r : list.Rects())
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                if (g[y][x]) *overlap = true;
                g[y][x] = true;
            }
    return g;
}

// Orders two random picks per axis into a rectangle. Equal picks give an empty one, so the
// operations meet empty input too.
RECT RandomRect(std::mt19937& rng) {
    std::uniform_int_distribution<int> d(0, kSize);
    int a = d(rng), b = d(rng), c = d(rng), e = d(rng);
    return RECT{std::min(a, b), std::min(c, e), std::max(a, b), std::max(c, e)};
}

TEST(RectListTest, OperationsMatchAPixelGridAndStayDisjoint) {
    // A fixed seed repeats the same sequence on each run, so the round and step in a failure
    // message can be reproduced.
    std::mt19937 rng(12345);
    for (int round = 0; round < 300; ++round) {
        RectList list;
        Grid want{};
        for (int step = 0; step < 8; ++step) {
            RECT r = RandomRect(rng);
            int op = static_cast<int>(rng() % 3);
            if (op == 0) list.Add(r);
            if (op == 1) list.Subtract(r);
            if (op == 2) list.Intersect(r);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    bool in = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
                    if (op == 0) want[y][x] = want[y][x] || in;
                    if (op == 1) want[y][x] = want[y][x] && !in;
                    if (op == 2) want[y][x] = want[y][x] && in;
                }
            bool overlap = false;
            Grid got = Paint(list, &overlap);
            ASSERT_FALSE(overlap) << "round " << round << " step " << step;
            ASSERT_EQ(got, want) << "round " << round << " step " << step << " op " << op;
            // An empty piece covers no pixel, so the grid comparison would miss it.
            for (const RECT& piece : list.Rects()) ASSERT_FALSE(RectIsEmpty(piece));
        }
    }
}

TEST(RectListTest, BoundsContainsAndOffset) {
    RectList list;
    EXPECT_TRUE(list.Empty());
    EXPECT_TRUE(RectIsEmpty(list.Bounds()));
    list.Add(RECT{2, 3, 5, 6});
    list.Add(RECT{10, 1, 12, 4});
    list.Add(RECT{4, 4, 4, 9});  // empty: ignored
    RECT b = list.Bounds();
    EXPECT_EQ(b.left, 2);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 6);
    EXPECT_TRUE(list.Contains(2, 3));
    EXPECT_FALSE(list.Contains(5, 3));  // right edges are outside
    // Shares only the pixel at x 4, y 5 with the first rectangle.
    EXPECT_TRUE(list.Intersects(RECT{4, 5, 20, 20}));
    // Fits exactly between the two: it starts at the first one's right edge, 5, and ends at the
    // second one's left edge, 10. Touching edges do not intersect.
    EXPECT_FALSE(list.Intersects(RECT{5, 4, 10, 20}));
    // The first rectangle becomes {0, 13, 3, 16}.
    list.Offset(-2, 10);
    EXPECT_TRUE(list.Contains(0, 13));
    RectList other(RECT{0, 0, 100, 100});
    other.Subtract(list);
    // Narrows other to the single pixel (0, 13). That lies in the hole just cut, so nothing
    // remains.
    other.Intersect(RectList(RECT{0, 13, 1, 14}));
    EXPECT_TRUE(other.Empty());
}

}  // namespace
