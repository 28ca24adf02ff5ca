// The scan converter against a per-pixel model of the coverage rule: pixel
// (x, y) is inside when the point (x, y) is, counting the edges whose
// crossing of row y lies at or left of x (an edge from y0 to y1 crosses the
// rows y0 <= y < y1). The model compares exact integer cross products, so
// it shares no arithmetic with the DDA.
#include <gtest/gtest.h>

#include <functional>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "raster/polygon_fill.h"

namespace {

using vxp::raster::PointF;

struct Grid final : vxp::raster::SpanSink {
    Grid(int w, int h) : w(w), h(h), hits(size_t(w) * h, 0) {}
    void span(int y, int x0, int x1) override {
        ASSERT_TRUE(y >= 0 && y < h && x0 >= 0 && x0 < x1 && x1 <= w)
            << "span out of bounds: y " << y << " [" << x0 << ", " << x1 << ")";
        ASSERT_GE(y, last_y) << "rows out of order";
        if (y == last_y) {
            ASSERT_GT(x0, last_x1) << "spans touching or out of order on row " << y;
        }
        last_y = y;
        last_x1 = x1;
        for (int x = x0; x < x1; ++x) ++hits[size_t(y) * w + x];
    }
    int w, h;
    std::vector<int> hits;
    int last_y = -1, last_x1 = -1;
};

// Points in 1/256 pixel, as the converter keeps them.
using Ring = std::vector<std::pair<int64_t, int64_t>>;

bool model_inside(const std::vector<Ring> &rings, int mode, int64_t px, int64_t py) {
    int64_t x = px * 256, y = py * 256;
    int count = 0;
    for (const Ring &r : rings) {
        for (size_t i = 0; i < r.size(); ++i) {
            auto a = r[(i + r.size() - 1) % r.size()], b = r[i];
            int dir = 1;
            if (a.second == b.second) continue;
            if (a.second > b.second) {
                std::swap(a, b);
                dir = -1;
            }
            if (!(a.second <= y && y < b.second)) continue;
            // crossing <= x  <=>  (a.x - x) * dy + (y - a.y) * dx <= 0
            __int128 s = __int128(a.first - x) * (b.second - a.second) +
                         __int128(y - a.second) * (b.first - a.first);
            if (s <= 0) count += mode == 2 ? dir : 1;
        }
    }
    return mode == 2 ? count != 0 : (count & 1) != 0;
}

std::string describe(const std::vector<Ring> &rings) {
    std::string s = "{";
    for (const Ring &r : rings) {
        s += "{";
        for (auto [x, y] : r) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "{%g, %g}, ", x / 256.0, y / 256.0);
            s += buf;
        }
        s += "}, ";
    }
    return s + "}";
}

// Returns the number of pixels where the converter and the model disagree,
// and prints the polygon as a ready-made case when they do.
int compare(const std::vector<Ring> &rings, int mode, int w, int h, bool integer_input) {
    Grid grid(w, h);
    if (integer_input) {
        std::vector<int32_t> xy;
        std::vector<int> sizes;
        for (const Ring &r : rings) {
            sizes.push_back(int(r.size()));
            for (auto [x, y] : r) {
                xy.push_back(int32_t(x / 256));
                xy.push_back(int32_t(y / 256));
            }
        }
        vxp::raster::fill_polygon_int(xy.data(), sizes.data(), int(sizes.size()), mode, w, h, grid);
    } else {
        std::vector<std::vector<PointF>> in;
        for (const Ring &r : rings) {
            in.emplace_back();
            for (auto [x, y] : r) in.back().push_back({x / 256.0, y / 256.0});
        }
        vxp::raster::fill_polygon(in, mode, w, h, grid);
    }
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int want = model_inside(rings, mode, x, y) ? 1 : 0;
            int got = grid.hits[size_t(y) * w + x];
            if (want != got && bad++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") painted " << got << " times, model says "
                              << want << "\n  case: mode " << mode << ", " << w << "x" << h
                              << ", rings " << describe(rings);
        }
    return bad;
}

// Seeded random polygons against the per-pixel model, in three shapes of
// input: a few small rings with some points far outside; rows crossed by
// hundreds of edges (counted rather than sorted); and few edges over many
// rows with points near the origin (edges set up in 64 bits) and very far
// from it (in wider arithmetic). Each case draws its rings from its own
// seed, so a failure prints a ring list that replays alone.
TEST(PolygonFill, SeededRandomPolygonsMatchThePerPixelModel) {
    // A point at (centre + offset) in 1/256 pixel, with a fraction on a
    // coarse grid for the fractional input so that crossings fall on pixels.
    auto point = [](std::mt19937 &rng, int64_t x, int64_t y, bool integer_input) -> std::pair<int64_t, int64_t> {
        int64_t fx = integer_input ? 0 : int64_t(rng() % 4) * 64;
        int64_t fy = integer_input ? 0 : int64_t(rng() % 4) * 64;
        return {x * 256 + fx, y * 256 + fy};
    };
    struct Case {
        const char *what;
        uint32_t seed;
        int w, h, iterations, max_failures;
        // The rings of iteration `iter`.
        std::function<std::vector<Ring>(std::mt19937 &, int iter, bool integer_input, int w, int h)> rings;
    };
    const Case cases[] = {
        {"small rings, some points far out", 20261222, 48, 40, 3000, 5,
         [&](std::mt19937 &rng, int iter, bool integer_input, int w, int h) {
             std::vector<Ring> rings(1 + rng() % 3);
             for (Ring &r : rings) {
                 int n = 2 + int(rng() % 10);
                 for (int i = 0; i < n; ++i) {
                     int64_t span = iter % 7 == 0 ? 4000 : 64;
                     int64_t x = int64_t(rng() % (2 * span)) - span / 2 + w / 2;
                     int64_t y = int64_t(rng() % (2 * span)) - span / 2 + h / 2;
                     r.push_back(point(rng, x, y, integer_input));
                 }
             }
             return rings;
         }},
        {"many edges on a row", 20261226, 64, 48, 40, 3,
         [&](std::mt19937 &rng, int iter, bool integer_input, int w, int h) {
             std::vector<Ring> rings(1 + iter % 3);
             for (Ring &r : rings) {
                 int n = 80 + int(rng() % 240);
                 for (int i = 0; i < n; ++i) {
                     int64_t span = i % 17 == 0 ? 5000 : 80;
                     int64_t x = int64_t(rng() % (2 * span)) - span / 2 + w / 2;
                     int64_t y = int64_t(rng() % (2 * span)) - span / 2 + h / 2;
                     r.push_back(point(rng, x, y, integer_input));
                 }
             }
             return rings;
         }},
        {"few edges on a tall canvas, points far out", 20261227, 24, 420, 240, 3,
         [&](std::mt19937 &rng, int iter, bool integer_input, int w, int h) {
             std::vector<Ring> rings(1 + iter % 2);
             for (Ring &r : rings) {
                 int n = 3 + int(rng() % (rings.size() == 1 ? 14 : 6));
                 for (int i = 0; i < n; ++i) {
                     int64_t span_x = iter % 5 == 0 ? 30000000 : 30, span_y = iter % 9 == 0 ? 3000000000 : 700;
                     int64_t x = int64_t(rng() % uint64_t(2 * span_x)) - span_x + w / 2;
                     int64_t y = int64_t(rng() % uint64_t(2 * span_y)) - span_y + h / 2;
                     auto p = point(rng, x, y, integer_input);
                     if (!integer_input || std::abs(y) < (int64_t(1) << 31)) r.push_back(p);
                 }
             }
             return rings;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::mt19937 rng(c.seed);
        int failures = 0;
        for (int iter = 0; iter < c.iterations && failures < c.max_failures; ++iter) {
            int mode = 1 + iter % 2;
            bool integer_input = (iter / 2) % 2 == 0;
            if (compare(c.rings(rng, iter, integer_input, c.w, c.h), mode, c.w, c.h, integer_input)) ++failures;
        }
        EXPECT_EQ(failures, 0);
    }
}

TEST(PolygonFill, CasesOfTheCoverageRule) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> points;
        int mode;
    };
    const Case cases[] = {
        {"axis square keeps its left and top edge, drops right and bottom", {{2, 2}, {10, 2}, {10, 9}, {2, 9}}, 1},
        {"triangle with a vertex on a pixel corner", {{0, 0}, {20, 0}, {0, 20}}, 1},
        {"self-intersecting star, even-odd leaves the centre empty", {{15, 2}, {24, 28}, {2, 12}, {28, 12}, {6, 28}}, 1},
        {"same star, winding fills the centre", {{15, 2}, {24, 28}, {2, 12}, {28, 12}, {6, 28}}, 2},
        {"collinear points and a spike back along an edge", {{2, 2}, {10, 2}, {20, 2}, {20, 20}, {20, 8}, {20, 25}, {2, 25}}, 1},
        {"two points enclose nothing", {{3, 3}, {25, 25}}, 1},
        {"vertices far outside in every direction", {{-100000, -5}, {2000000000, 10}, {15, 2000000000}, {-2000000000, -2000000000}}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Ring r;
        for (auto [x, y] : c.points) r.push_back({int64_t(x) * 256, int64_t(y) * 256});
        EXPECT_EQ(compare({r}, c.mode, 32, 32, true), 0);
        EXPECT_EQ(compare({r}, c.mode, 32, 32, false), 0);
    }
    // The square's exact pixels, not only agreement with the model.
    Grid g(16, 16);
    int32_t sq[] = {2, 2, 10, 2, 10, 9, 2, 9};
    int n = 4;
    vxp::raster::fill_polygon_int(sq, &n, 1, 1, 16, 16, g);
    int painted = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (g.hits[y * 16 + x]) {
                ++painted;
                EXPECT_TRUE(x >= 2 && x < 10 && y >= 2 && y < 9) << x << "," << y;
            }
    EXPECT_EQ(painted, 8 * 7);
}

}  // namespace
