// The region of rings with only horizontal and vertical edges, made by the
// sweep over their edges' ends, against the general route: the same rings
// scan-converted into a region builder. Seeded random rings of rectangles
// and staircases, both fill modes, on bitmaps that cut them and on bitmaps
// past the sizes one pass of the sort covers. A mismatch prints the seed
// and the rings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "raster/polygon_fill.h"
#include "region/rectilinear.h"
#include "region/region.h"
#include "vxp/gdi.h"

namespace {

using vxp::region::Region;

struct Rings {
    std::vector<int32_t> xy;
    std::vector<int> sizes;
    void add(const std::vector<std::pair<int, int>> &ring) {
        for (auto [x, y] : ring) {
            xy.push_back(x);
            xy.push_back(y);
        }
        sizes.push_back(int(ring.size()));
    }
    std::string show() const {
        std::ostringstream s;
        size_t p = 0;
        for (int n : sizes) {
            s << "[";
            for (int i = 0; i < n; ++i, p += 2) s << "(" << xy[p] << "," << xy[p + 1] << ")";
            s << "]";
        }
        return s.str();
    }
};

Region general_route(const Rings &r, int fill_mode, int w, int h) {
    vxp::region::RegionBuilder b;
    vxp::raster::fill_polygon_int(r.xy.data(), r.sizes.data(), int(r.sizes.size()), fill_mode, w, h, b);
    return b.finish();
}

bool sweep(const Rings &r, int fill_mode, int w, int h, Region &out) {
    return vxp::region::rectilinear_region(r.xy.data(), r.sizes.data(), int(r.sizes.size()), fill_mode,
                                           w, h, out);
}

std::string show(const Region &r) {
    std::ostringstream s;
    for (const RECT &q : r.rects()) s << "{" << q.left << "," << q.top << "," << q.right << "," << q.bottom << "}";
    return s.str();
}

// A rectangle as a path records it: from any corner, either way round,
// sometimes back to its first corner, sometimes flat or a single point.
void add_rectangle(Rings &r, std::mt19937 &rng, int lo_x, int hi_x, int lo_y, int hi_y, int max_side) {
    std::uniform_int_distribution<int> px(lo_x, hi_x), py(lo_y, hi_y), side(0, max_side);
    int x0 = px(rng), y0 = py(rng), x1 = x0 + side(rng), y1 = y0 + side(rng);
    std::vector<std::pair<int, int>> c = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    std::rotate(c.begin(), c.begin() + rng() % 4, c.end());
    if (rng() % 2) std::reverse(c.begin(), c.end());
    if (rng() % 2) c.push_back(c.front());
    r.add(c);
}

// A closed staircase: steps of random length that turn or run on straight
// (points in a line, steps of length 0), back to where it began, so it
// crosses itself and doubles back on its own edges.
void add_staircase(Rings &r, std::mt19937 &rng, int lo, int hi) {
    std::uniform_int_distribution<int> p(lo, hi), steps(1, 12);
    int x = p(rng), y = p(rng);
    const int x0 = x, y0 = y;
    std::vector<std::pair<int, int>> ring = {{x, y}};
    const int n = steps(rng);
    for (int k = 0; k < n; ++k) {
        if (rng() % 2) x = p(rng);
        else y = p(rng);
        ring.push_back({x, y});
    }
    // Back by a vertical then a horizontal step (or the reverse).
    if (rng() % 2) ring.push_back({x, y0});
    else ring.push_back({x0, y});
    r.add(ring);
}

struct Case {
    const char *name;
    int w, h;
    int rectangles, staircases;
    int lo, hi;  // where the shapes lie, reaching past the bitmap
    int max_side;
    uint32_t seeds = 150;
};

TEST(RectilinearRegion, MatchesTheScanConvertedRegion) {
    const Case cases[] = {
        {"few shapes, cut by the edges", 24, 20, 3, 1, -6, 28, 12},
        {"many overlapping rectangles", 40, 30, 120, 0, -4, 40, 15},
        {"staircases crossing themselves", 32, 32, 0, 6, -5, 36, 0},
        {"both at once", 48, 40, 60, 4, -3, 50, 20},
        {"rows past one pass of the sort", 30, 5000, 150, 3, -10, 5010, 900},
        {"columns past one pass of the sort", 5000, 20, 150, 3, -10, 5010, 900},
        {"rows past two passes of the sort", 20, 3000000, 150, 3, 2090000, 2100000, 900, 20},
    };
    for (const Case &c : cases) {
        for (uint32_t seed = 1; seed <= c.seeds; ++seed) {
            std::mt19937 rng(seed);
            Rings rings;
            const bool tall = c.h > c.w;
            for (int k = 0; k < c.rectangles; ++k) {
                if (c.w > 1000 || c.h > 1000)
                    add_rectangle(rings, rng, tall ? -10 : c.lo, tall ? 40 : c.hi, tall ? c.lo : -10,
                                  tall ? c.hi : 30, c.max_side);
                else
                    add_rectangle(rings, rng, c.lo, c.hi, c.lo, c.hi, c.max_side);
            }
            for (int k = 0; k < c.staircases; ++k) add_staircase(rings, rng, c.lo, c.hi);
            for (int mode : {ALTERNATE, WINDING}) {
                Region swept;
                ASSERT_TRUE(sweep(rings, mode, c.w, c.h, swept)) << c.name << " seed " << seed;
                const Region scanned = general_route(rings, mode, c.w, c.h);
                ASSERT_TRUE(swept.is_valid()) << c.name << " seed " << seed << ": " << show(swept);
                ASSERT_TRUE(swept == scanned)
                    << c.name << " seed " << seed << " mode " << mode << "\n  rings " << rings.show()
                    << "\n  swept   " << show(swept) << "\n  scanned " << show(scanned);
            }
        }
    }
}

TEST(RectilinearRegion, LeavesOtherRingsToTheScanConversion) {
    Rings slanted;
    slanted.add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    slanted.add({{2, 2}, {5, 3}, {2, 6}});
    Region out(RECT{1, 1, 2, 2});
    EXPECT_FALSE(sweep(slanted, ALTERNATE, 20, 20, out));
    EXPECT_TRUE(out == Region(RECT{1, 1, 2, 2}));  // untouched

    // Rings of one point and an empty bitmap make no pixels, as the fill.
    Rings dots;
    dots.add({{3, 3}});
    dots.add({{1, 1}, {1, 8}});  // there and back: nothing inside
    ASSERT_TRUE(sweep(dots, WINDING, 20, 20, out));
    EXPECT_TRUE(out.empty());
    Rings square;
    square.add({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(sweep(square, WINDING, 0, 20, out));
    EXPECT_TRUE(out.empty() && !out.is_broken());
    ASSERT_TRUE(sweep(square, ALTERNATE, 20, 20, out));
    EXPECT_TRUE(out == Region(RECT{0, 0, 10, 10}));
}

// Coordinates at the ends of the 32-bit range clamp to the bitmap rather
// than wrap.
TEST(RectilinearRegion, FarCoordinates) {
    Rings r;
    r.add({{INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MIN}, {INT32_MAX, 5}, {INT32_MIN, 5}});
    r.add({{3, -100}, {3, INT32_MAX}, {7, INT32_MAX}, {7, -100}});
    for (int mode : {ALTERNATE, WINDING}) {
        Region out;
        ASSERT_TRUE(sweep(r, mode, 16, 12, out));
        EXPECT_TRUE(out == general_route(r, mode, 16, 12)) << "mode " << mode << ": " << show(out);
    }
}

}  // namespace
