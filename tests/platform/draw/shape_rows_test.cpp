// The ellipse's rows against its pixel rule, tested at the edges of every
// row: the run's end pixels are inside and the pixels just beyond are not.
// Since the rule only falls as a pixel moves out from the centre, that
// pins each row exactly, for ellipses of any size and rows in any window.
#include <gtest/gtest.h>

#include <random>

#include "draw/shape_spans.h"

namespace {

using i128 = __int128;
using vxp::draw::RowRuns;
using vxp::draw::RowWindow;

// The rule of shape_spans.cpp in doubled offsets from the centre.
bool inside(int64_t A, int64_t B, int64_t X, int64_t Y) {
    X = X < 0 ? -X : X;
    Y = Y < 0 ? -Y : Y;
    const i128 a2 = i128(A) * A, b2 = i128(B) * B, ab = a2 * b2;
    const i128 Xm = X > 0 ? X - 1 : 0, Ym = Y > 0 ? Y - 1 : 0;
    const i128 column_bias = A == 2 ? b2 + 3 * i128(B) : a2;
    return ab - b2 * X * X - a2 * Ym * Ym > column_bias || ab - a2 * Y * Y - b2 * Xm * Xm > b2;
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

}  // namespace
