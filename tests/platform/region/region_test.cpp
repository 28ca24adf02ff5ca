// The banded region and its one operator against a per-pixel model: random
// regions made of random rectangles, every combination, every pixel of a
// grid that reaches past all of them. A mismatch prints the seed and the
// rectangles, ready to become a case of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "region/clip_sink.h"
#include "region/region.h"

namespace {

using vxp::region::Op;
using vxp::region::Region;
using vxp::region::RegionBuilder;

constexpr int kLo = -4, kHi = 28;  // the grid; rectangles lie within [-2, 26)

struct Model {
    std::vector<bool> in = std::vector<bool>(size_t(kHi - kLo) * (kHi - kLo));
    bool at(int x, int y) const { return in[size_t(y - kLo) * (kHi - kLo) + size_t(x - kLo)]; }
    void set(int x, int y, bool v) { in[size_t(y - kLo) * (kHi - kLo) + size_t(x - kLo)] = v; }
};

// What each combination leaves of a pixel inside a, b, both or neither,
// written out as the table rather than computed.
bool model_op(Op op, bool a, bool b) {
    static constexpr bool kTable[][4] = {
        //  neither  b only  a only  both
        {false, false, false, false},  // (no operation 0)
        {false, false, false, true},   // And
        {false, true, true, true},     // Or
        {false, true, true, false},    // Xor
        {false, false, true, false},   // Diff
        {false, false, true, true},    // Copy: the first operand
    };
    return kTable[int(op)][(a ? 2 : 0) + (b ? 1 : 0)];
}

std::string show(const std::vector<RECT> &rects) {
    std::ostringstream s;
    for (const RECT &r : rects) s << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
    return s.str();
}

// The invariants the clip sink and the pixel test rely on, with the
// rectangles on failure.
::testing::AssertionResult well_formed(const Region &r) {
    if (r.is_valid()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not a banded region: " << show(r.rects());
}

struct RandomRegion {
    Region region;
    Model model;
    std::vector<RECT> rects;
};

RandomRegion random_region(std::mt19937 &rng) {
    RandomRegion out;
    std::uniform_int_distribution<int> count(0, 6), coord(-2, 26), flip(0, 3);
    int n = count(rng);
    for (int k = 0; k < n; ++k) {
        int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
        RECT rc{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
        out.rects.push_back(rc);
        // Mostly unions, sometimes a hole cut or an overlap flipped, so the
        // operands themselves are complex.
        Op op = flip(rng) == 0 ? (k % 2 ? Op::Diff : Op::Xor) : Op::Or;
        out.region = region_op(out.region, Region(rc), op);
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) out.model.set(x, y, model_op(op, out.model.at(x, y), true));
    }
    return out;
}

TEST(RegionOp, MatchesThePixelModelOnRandomRegions) {
    const Op ops[] = {Op::And, Op::Or, Op::Xor, Op::Diff, Op::Copy};
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        RandomRegion a = random_region(rng), b = random_region(rng);
        ASSERT_TRUE(well_formed(a.region)) << "seed " << seed;
        // The operands' own pixels first: the model built them the same way.
        for (int y = kLo; y < kHi; ++y)
            for (int x = kLo; x < kHi; ++x)
                ASSERT_EQ(a.region.contains(x, y), a.model.at(x, y))
                    << "seed " << seed << " operand " << show(a.rects) << " at " << x << "," << y;
        for (Op op : ops) {
            Region r = region_op(a.region, b.region, op);
            ASSERT_TRUE(well_formed(r)) << "seed " << seed << " op " << int(op);
            for (int y = kLo; y < kHi; ++y)
                for (int x = kLo; x < kHi; ++x)
                    ASSERT_EQ(r.contains(x, y), model_op(op, a.model.at(x, y), b.model.at(x, y)))
                        << "seed " << seed << " op " << int(op) << " at " << x << "," << y
                        << "\n  a = " << show(a.region.rects()) << "\n  b = " << show(b.region.rects());
        }
    }
}

// Equal pixel sets give equal rectangle lists, however they were made.
TEST(RegionOp, SamePixelsSameRectangles) {
    for (uint32_t seed = 1; seed <= 500; ++seed) {
        std::mt19937 rng(seed);
        RandomRegion a = random_region(rng);
        RegionBuilder b;
        // Spans of one or two pixels, overlapping: in a scrambled order, in
        // row order (as scan conversion gives them, taken band by band), or
        // in row order with a scrambled tail (some taken, some kept aside).
        std::vector<std::array<int, 3>> spans;
        for (int y = kLo; y < kHi; ++y)
            for (int x = kLo; x < kHi; ++x) {
                if (!a.model.at(x, y)) continue;
                bool two = x + 1 < kHi && a.model.at(x + 1, y) && rng() % 2;
                spans.push_back({y, x, x + (two ? 2 : 1)});
            }
        switch (seed % 3) {
            case 0: std::shuffle(spans.begin(), spans.end(), rng); break;
            case 1: break;
            case 2: std::shuffle(spans.begin() + ptrdiff_t(spans.size() / 2), spans.end(), rng); break;
        }
        for (auto &s : spans) b.span(s[0], s[1], s[2]);
        Region built = b.finish();
        ASSERT_TRUE(well_formed(built)) << "seed " << seed;
        EXPECT_TRUE(built == a.region) << "seed " << seed << "\n  built " << show(built.rects())
                                       << "\n  made  " << show(a.region.rects());
    }
}

// Combining into the first operand in place gives the region the operator
// makes anew, for random operands and for a small rectangle laid over a
// region of many bands (how a region is built piece by piece), the row
// index answering for the changed region.
TEST(RegionOp, InPlaceMatchesTheNewRegion) {
    const Op ops[] = {Op::And, Op::Or, Op::Xor, Op::Diff, Op::Copy};
    std::uniform_int_distribution<int> coord(-2, 26);
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        RandomRegion a = random_region(rng);
        Region b;
        if (seed % 2) {
            b = random_region(rng).region;
        } else {
            for (int k = 0; k < 24; ++k) {
                int x = coord(rng), y = coord(rng);
                a.region = region_op(a.region, Region(RECT{x, y, x + 1 + int(rng() % 6), y + 1 + int(rng() % 3)}),
                                     k % 3 ? Op::Or : Op::Xor);
            }
            int x = coord(rng), y = coord(rng);
            b = Region(RECT{x, y, x + 1 + int(rng() % 4), y + 1 + int(rng() % 4)});
        }
        for (Op op : ops) {
            const Region made = region_op(a.region, b, op);
            Region in_place = a.region;
            in_place.contains(0, 0);  // the row index made before the change
            ASSERT_TRUE(region_op_in_place(in_place, b, op)) << "seed " << seed;
            ASSERT_TRUE(well_formed(in_place)) << "seed " << seed << " op " << int(op);
            ASSERT_TRUE(in_place == made) << "seed " << seed << " op " << int(op)
                                          << "\n  a = " << show(a.region.rects()) << "\n  b = " << show(b.rects())
                                          << "\n  in place " << show(in_place.rects())
                                          << "\n  made     " << show(made.rects());
            for (int y = kLo; y < kHi; ++y)
                ASSERT_EQ(in_place.contains(5, y), made.contains(5, y)) << "seed " << seed << " row " << y;
        }
    }
    Region broken = Region::broken(), r(RECT{0, 0, 4, 4});
    EXPECT_FALSE(region_op_in_place(r, broken, Op::Or));
    EXPECT_TRUE(r == Region(RECT{0, 0, 4, 4}));
}

// The row index of a large region answers as the plain search over its
// rectangles does, in gaps between bands, above and below it.
TEST(Region, RowIndexAgreesWithTheSearch) {
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        std::mt19937 rng(seed);
        Region r;
        for (int k = 0; k < 40; ++k) {
            int x = int(rng() % 200), y = int(rng() % 300), w = 1 + int(rng() % 30), h = 1 + int(rng() % 6);
            r = region_op(r, Region(RECT{x, y, x + w, y + h}), k % 5 ? Op::Or : Op::Xor);
        }
        ASSERT_GE(r.rects().size(), 16u) << "seed " << seed << " makes too small a region to index";
        const std::vector<RECT> &v = r.rects();
        for (int y = -3; y < 320; ++y) {
            size_t want = size_t(std::partition_point(v.begin(), v.end(), [y](const RECT &q) {
                                     return q.bottom <= y;
                                 }) - v.begin());
            ASSERT_EQ(r.band_at_or_below(y), want) << "seed " << seed << " row " << y;
        }
        Region moved = r;
        moved.offset(5, -7);
        for (int y = -10; y < 320; y += 3)
            for (int x = -5; x < 240; x += 2)
                ASSERT_EQ(moved.contains(x + 5, y - 7), r.contains(x, y)) << "seed " << seed;
    }
}

TEST(Region, BoundsAndEmptyShapes) {
    EXPECT_TRUE(Region(RECT{5, 5, 5, 9}).empty());
    EXPECT_TRUE(Region(RECT{5, 9, 8, 2}).empty()) << "a reversed rectangle holds nothing";
    Region r = region_op(Region(RECT{0, 4, 3, 6}), Region(RECT{10, 1, 12, 2}), Op::Or);
    RECT b = r.bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 6);
    RECT e = Region().bounds();
    EXPECT_EQ(e.left | e.top | e.right | e.bottom, 0);
}

TEST(Region, OffsetNearTheEndsOfTheRangeDoesNotWrap) {
    Region r(RECT{INT32_MAX - 10, 0, INT32_MAX, 5});
    r.offset(20, 0);
    EXPECT_TRUE(r.empty());
    Region s(RECT{-5, -5, 5, 5});
    s.offset(3, -2);
    EXPECT_TRUE(s.contains(-2, -7));
    EXPECT_FALSE(s.contains(-3, -7));
}

// A broken region (one whose making ran out of memory) holds nothing, is no
// empty region, and spreads through every operation.
TEST(Region, BrokenRegionsStayBroken) {
    const Region broken = Region::broken(), box(RECT{0, 0, 4, 4});
    EXPECT_TRUE(broken.is_valid());
    EXPECT_TRUE(broken.empty());
    EXPECT_FALSE(broken == Region()) << "broken is not the empty result";
    for (Op op : {Op::And, Op::Or, Op::Xor, Op::Diff, Op::Copy}) {
        EXPECT_TRUE(region_op(broken, box, op).is_broken()) << int(op);
        EXPECT_TRUE(region_op(box, broken, op).is_broken()) << int(op);
    }
    EXPECT_FALSE(region_op(box, box, Op::Diff).is_broken()) << "an empty result is not broken";
}

// The clip sink passes on exactly the pixels of each span inside the region.
TEST(ClipSink, PassesExactlyTheCoveredPartOfEachSpan) {
    struct Grid final : vxp::raster::SpanSink {
        Model hits;
        int overlaps = 0;
        void span(int y, int x0, int x1) override {
            for (int x = x0; x < x1; ++x) {
                if (hits.at(x, y)) ++overlaps;
                hits.set(x, y, true);
            }
        }
    };
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        std::mt19937 rng(seed);
        RandomRegion clip = random_region(rng);
        Grid grid;
        vxp::region::ClipSink sink(&clip.region, grid);
        Model drawn;
        // Rows in order and out of order, as several shapes would give them.
        for (int k = 0; k < 40; ++k) {
            int y = kLo + int(rng() % (kHi - kLo));
            int x0 = kLo + int(rng() % (kHi - kLo)), x1 = kLo + int(rng() % (kHi - kLo));
            if (x0 > x1) std::swap(x0, x1);
            bool fresh = true;
            for (int x = x0; x < x1; ++x) fresh = fresh && !drawn.at(x, y);
            if (!fresh) continue;
            for (int x = x0; x < x1; ++x) drawn.set(x, y, true);
            sink.span(y, x0, x1);
        }
        EXPECT_EQ(grid.overlaps, 0);
        for (int y = kLo; y < kHi; ++y)
            for (int x = kLo; x < kHi; ++x)
                ASSERT_EQ(grid.hits.at(x, y), drawn.at(x, y) && clip.model.at(x, y))
                    << "seed " << seed << " at " << x << "," << y;
    }
}

}  // namespace
