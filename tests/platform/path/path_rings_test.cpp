// The rings the fill takes from a path of lines, read straight off its
// points, against those of its flattened figures, for random paths of
// moves, lines, curves and closes made through the path's own recording.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "path/path.h"
#include "path/path_fill.h"

namespace {

using vxp::path::Path;

// The flattened figures of two points or more, as the fill has always
// taken them.
vxp::path::Rings rings_by_flattening(const Path &path) {
    vxp::path::Rings r;
    for (const vxp::path::FlatFigure &f : vxp::path::flatten(path)) {
        if (f.points.size() < 2) continue;
        for (const POINT &p : f.points) {
            r.xy.push_back(p.x);
            r.xy.push_back(p.y);
        }
        r.sizes.push_back(int(f.points.size()));
    }
    return r;
}

TEST(PathRings, MatchTheFlattenedFigures) {
    int lines_only = 0;
    for (uint32_t seed = 1; seed <= 3000; ++seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> coord(-20, 20), step(0, 9);
        const bool curves = seed % 3 == 0;
        Path path;
        path.begin();
        POINT at{0, 0};
        const int n = 1 + int(rng() % 14);
        for (int k = 0; k < n; ++k) {
            POINT p{coord(rng), coord(rng)};
            switch (step(rng)) {
                case 0: case 1: path.move_to(p); at = p; break;
                case 2: path.close_figure(); break;
                case 3:
                    if (curves) {
                        path.bezier_to(at, {coord(rng), coord(rng)}, {coord(rng), coord(rng)}, p);
                        at = p;
                        break;
                    }
                    [[fallthrough]];
                case 4:  // a line from somewhere else starts a figure there
                    path.line_to({coord(rng), coord(rng)}, p);
                    at = p;
                    break;
                default: path.line_to(at, p); at = p; break;
            }
        }
        path.end();
        const vxp::path::Rings expected = rings_by_flattening(path), got = vxp::path::rings_of(path);
        ASSERT_EQ(got.sizes, expected.sizes) << "seed " << seed;
        ASSERT_EQ(got.xy, expected.xy) << "seed " << seed;
        lines_only += !curves;
    }
    EXPECT_GT(lines_only, 0);
}

}  // namespace
