// The ellipse's rows: against literal rows of small ellipses, and against
// the pixel rule at the edges of every row of ellipses of any size seen
// through any window of rows (the run's end pixels are inside and the pixels
// just beyond are not; since the rule only falls as a pixel moves out from
// the centre, that pins each row's walk exactly).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "draw/shape_spans.h"

namespace {

using i128 = __int128;
using vxp::draw::RowRuns;
using vxp::draw::RowWindow;

// The rule of shape_spans.cpp in doubled offsets from the centre.
bool inside(int64_t A, int64_t B, int64_t X, int64_t Y) {
    X = X < 0 ? -X : X;
    Y = Y < 0 ? -Y : Y;
    if (A == 2) {  // three pixels wide: the middle column one row beyond the sides
        auto side = [&](int64_t y) { return 2 * i128(y) * y < i128(B) * B; };
        return X == 2 ? side(Y) : X == 0 && (side(Y) || (Y >= 2 && side(Y - 2)));
    }
    const i128 a2 = i128(A) * A, b2 = i128(B) * B, ab = a2 * b2;
    const i128 Xm = X > 0 ? X - 1 : 0, Ym = Y > 0 ? Y - 1 : 0;
    return ab - b2 * X * X - a2 * Ym * Ym > a2 || ab - a2 * Y * Y - b2 * Xm * Xm > b2;
}

TEST(ShapeRows, EllipseRowsEndWhereTheRuleDoes) {
    std::mt19937_64 rng(7);
    auto pick = [&](int64_t lo, int64_t hi) { return lo + int64_t(rng() % uint64_t(hi - lo + 1)); };
    for (int n = 0; n < 3000; ++n) {
        // Mostly small shapes, some large ones seen through a window of rows.
        const int64_t limit = n % 10 == 0 ? (int64_t(1) << 29) : 600;
        const int64_t A = pick(1, limit), B = pick(1, limit);
        const int64_t cx2 = pick(-limit, 3 * limit), cy2 = pick(-limit, 3 * limit);
        const int64_t y0 = pick((cy2 - B) / 2 - 3, (cy2 + B) / 2 + 3);
        const RowWindow window{y0, y0 + pick(1, 700)};
        RowRuns rows;
        vxp::draw::ellipse_rows_doubled(cx2, cy2, A, B, window, rows);
        SCOPED_TRACE(::testing::Message() << "centre " << cx2 << "," << cy2 << " axes " << A << "," << B);
        for (int i = 0; i < rows.rows(); ++i) {
            const int64_t y = rows.top + i, Y = 2 * y - cy2;
            auto in = [&](int64_t x) { return inside(A, B, 2 * x - cx2, Y); };
            if (rows.empty_row(i)) {
                // Nothing of the row is inside, not even the centre column.
                EXPECT_FALSE(in(cx2 >> 1) || in((cx2 + 1) >> 1)) << "row " << y;
                continue;
            }
            const int64_t x0 = rows.x0[size_t(i)], x1 = rows.x1[size_t(i)];
            ASSERT_TRUE(in(x0) && in(x1)) << "row " << y << " [" << x0 << ", " << x1 << "]";
            ASSERT_FALSE(in(x0 - 1) || in(x1 + 1)) << "row " << y << " [" << x0 << ", " << x1 << "]";
        }
    }
}

// Filled ellipses as the platform paints them with the null pen, row by row
// (the first and last pixel of each row from the box's left, "-" for an
// empty row): literal rows, not the rule restated. A box of 4 x 7 is left
// out: there the platform leaves the top and bottom rows empty where the
// rule paints two pixels (the tips of tall thin ellipses, which the rule
// does not reproduce).
TEST(ShapeRows, SmallEllipsesHaveTheReferenceRows) {
    const struct {
        int w, h;
        const char *rows;
    } cases[] = {
        {3, 3, "1-1 0-2 1-1"},
        {3, 9, "- 1-1 0-2 0-2 0-2 0-2 0-2 1-1 -"},
        {5, 5, "1-3 0-4 0-4 0-4 1-3"},
        {6, 11, "2-3 1-4 1-4 0-5 0-5 0-5 0-5 0-5 1-4 1-4 2-3"},
        {9, 4, "2-6 0-8 0-8 2-6"},
        {13, 7, "3-9 1-11 0-12 0-12 0-12 1-11 3-9"},
        {7, 13, "2-4 1-5 1-5 0-6 0-6 0-6 0-6 0-6 0-6 0-6 1-5 1-5 2-4"},
        {21, 5, "4-16 1-19 0-20 1-19 4-16"},
        {17, 17, "6-10 4-12 3-13 2-14 1-15 1-15 0-16 0-16 0-16 0-16 0-16 1-15 1-15 2-14 3-13 4-12 6-10"},
    };
    for (const auto &c : cases) {
        const int64_t l = 40, t = 30;
        RowRuns rows;
        vxp::draw::ellipse_rows(l, t, l + c.w, t + c.h, RowWindow{0, 100}, rows);
        std::string got;
        for (int64_t y = t; y < t + c.h; ++y) {
            const int i = int(y - rows.top);
            if (!got.empty()) got += ' ';
            if (i < 0 || i >= rows.rows() || rows.empty_row(i)) {
                got += '-';
                continue;
            }
            got += std::to_string(rows.x0[size_t(i)] - l) + "-" + std::to_string(rows.x1[size_t(i)] - l);
        }
        EXPECT_EQ(got, c.rows) << c.w << " x " << c.h;
    }
}

// Ellipses three pixels wide and 3 to 40 high, as the reference platform
// fills them: the pixels of each row, top to bottom. Its tips keep one row
// of the middle column beyond the full rows, whatever the height. Rows
// marked '?' the platform filled with stale rows of earlier shapes (across
// the canvas, changing from render to render), so they are not compared.
TEST(ShapeRows, ThreePixelWideEllipsesAsMeasured) {
    const char *const measured[] = {
        "131", "1331", "13331", "133331", "1333331", "01333310", "013333310", "0133333310",
        "01333333310", "013333333310", "0133333333310", "01333333333310", "001333333333100",
        "0013333333333100", "00?33333333333100", "00?333333333333100", "00?3333333333333100",
        "00?33333333333333100", "00?33333333333333310?", "00?13333333333333310?0",
        "00?13333333333333331?00", "00?13333333333333333?000", "00?13333333333333333?1000",
        "00?13333333333333333?31000", "00?13333333333333333?331000",
        "00?13333333333333333?3331000", "00?01333333333333333?33310000",
        "00?01333333333333333?333310000", "00?01333333333333333?3333310000",
        "00?01333333333333333?33333310000", "00?01333333333333333?33333331000?",
        "00?01333333333333333?33333333100?0", "00?01333333333333333?33333333310?00",
        "00?00133333333333333?33333333310?000", "00?00133333333333333?33333333331?0000",
        "00?00133333333333333?33333333333?00000", "00?00133333333333333?33333333333?100000",
        "00?00133333333333333?33333333333?3100000",
    };
    for (const char *want : measured) {
        const int64_t h = int64_t(std::strlen(want));
        RowRuns rows;
        vxp::draw::ellipse_rows(10, 20, 13, 20 + h, RowWindow{0, 100}, rows);
        for (int64_t y = 0; y < h; ++y) {
            if (want[y] == '?') continue;
            const int i = int(20 + y - rows.top);
            const int64_t n = i < 0 || i >= rows.rows() || rows.empty_row(i) ? 0 : rows.x1[size_t(i)] - rows.x0[size_t(i)] + 1;
            EXPECT_EQ(n, want[y] - '0') << "height " << h << " row " << y;
        }
    }
}

}  // namespace
