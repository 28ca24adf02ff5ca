// Rows of ellipses and rectangles.
//
// The ellipse rule, checked on fills and one-pixel outlines of boxes from 3
// to 61 pixels (all but the tips of tall thin ellipses agree). In doubled
// coordinates, so that half-pixel centres are whole numbers: A and B are the
// box's width and height less one (twice the semi-axes of the ellipse
// through the outer pixel centres), and a pixel lies at (X, Y) = twice its
// distance from the centre. It is inside when
//   - its column reaches it:  A²B² - B²X² - A²(Y - 1)² > A², or
//   - its row reaches it:     A²B² - A²Y² - B²(X - 1)² > B²
// (with X - 1 and Y - 1 no less than 0). Without the right-hand sides this is
// a midpoint ellipse walk, each step taking the nearer pixel, stepping in x
// where the curve is flat and in y where it is steep; the right-hand sides
// are the platform's bias: they keep out pixels that the pure midpoint test
// lets in by a hair. Ellipses three pixels wide (A = 2) have a rule of their
// own at the tips (three_wide below), checked on every height from 3 to 40.
#include "raster/shape_rows.h"

#include "raster/surface.h"

#include <algorithm>
#include <cmath>

namespace vxp::raster {
namespace {


using i128 = __int128;

// Whether the pixel at doubled offsets (X, Y) is inside (see above). Exact
// for boxes up to 2^30 pixels; beyond, long double is close enough, since
// such an ellipse's edge is far off the surface.
struct EllipseTest {
    int64_t A, B;
    bool exact;
    bool operator()(int64_t X, int64_t Y) const {
        if (A == 2) return three_wide(X, Y);
        int64_t Xm = X > 0 ? X - 1 : 0, Ym = Y > 0 ? Y - 1 : 0;
        if (A < 30000 && B < 30000) {  // every product within 63 bits
            int64_t a2 = A * A, b2 = B * B, ab = a2 * b2;
            return ab - b2 * X * X - a2 * Ym * Ym > a2 || ab - a2 * Y * Y - b2 * Xm * Xm > b2;
        }
        if (exact) {
            i128 a2 = i128(A) * A, b2 = i128(B) * B, ab = a2 * b2;
            return ab - b2 * X * X - a2 * Ym * Ym > a2 || ab - a2 * Y * Y - b2 * Xm * Xm > b2;
        }
        long double a2 = (long double)A * A, b2 = (long double)B * B, ab = a2 * b2;
        return ab - b2 * X * X - a2 * Ym * Ym > a2 || ab - a2 * Y * Y - b2 * Xm * Xm > b2;
    }
    // An ellipse three pixels wide (X is 0 or 2, Y >= 0): the side columns
    // reach the rows with 2Y^2 < B^2, as the general rule has them, and the
    // middle column one row farther at each end, no more.
    bool three_wide(int64_t X, int64_t Y) const {
        const i128 b2 = i128(B) * B;
        auto side = [&](int64_t y) { return 2 * i128(y) * y < b2; };
        if (X == 2) return side(Y);
        return X == 0 && (side(Y) || (Y >= 2 && side(Y - 2)));
    }
};

// The largest X of the parity of A inside on the row at Y, or -1.
int64_t ellipse_half_width2(const EllipseTest &in, int64_t Y, int64_t parity) {
    // The edge in floating point, from both tests solved for X; the exact
    // test then settles the last step either way.
    const double a2 = double(in.A) * double(in.A), b2 = double(in.B) * double(in.B);
    const double Ym = double(Y > 0 ? Y - 1 : 0), Yd = double(Y);
    double est = -1;
    double c = (a2 * b2 - a2 * Ym * Ym - a2) / b2;  // X^2 below this
    if (c > 0) est = std::sqrt(c);
    double r = (a2 * b2 - a2 * Yd * Yd - b2) / b2;  // (X - 1)^2 below this
    if (r > 0) est = std::max(est, 1 + std::sqrt(r));
    int64_t X = est < 0 ? parity : int64_t(est);
    X = std::clamp<int64_t>(X, parity, in.A + 2);
    if ((X & 1) != parity) --X;
    if (X < parity) X = parity;
    while (X > parity && !in(X, Y)) X -= 2;
    if (!in(X, Y)) return -1;
    while (in(X + 2, Y)) X += 2;
    return X;
}

// The half widths of successive rows. Each row starts from the row before
// it, whose edge lies a step or two away on a small ellipse, so most rows
// cost a few exact tests and no square root; where the edge has moved
// farther (the first row, an empty one, the tips of large ellipses) the
// direct solution takes over. Both settle on the same exact test, and the
// test falls as X grows, so both find the same largest X.
class HalfWidths {
public:
    HalfWidths(const EllipseTest &in, int64_t parity) : in_(in), parity_(parity) {}
    int64_t operator()(int64_t Y) {
        int64_t X = last_ >= parity_ ? from_last(Y) : kUnsettled;
        if (X == kUnsettled) X = ellipse_half_width2(in_, Y, parity_);
        last_ = X;
        return X;
    }

private:
    static constexpr int64_t kUnsettled = -2;
    static constexpr int kMaxSteps = 4;

    int64_t from_last(int64_t Y) const {
        int64_t X = last_;
        if (in_(X, Y)) {
            for (int i = 0; i < kMaxSteps; ++i, X += 2)
                if (!in_(X + 2, Y)) return X;
            return kUnsettled;
        }
        for (int i = 0; i < kMaxSteps; ++i) {
            X -= 2;
            if (X < parity_) return -1;
            if (in_(X, Y)) return X;
        }
        return kUnsettled;
    }

    const EllipseTest &in_;
    int64_t parity_;
    int64_t last_ = -1;
};

void clip_rows(int64_t &t, int64_t &b, RowWindow win) {
    t = std::max(t, win.y0);
    b = std::min(b, win.y1);
}

}  // namespace

void rect_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out) {
    out.x0.clear();
    out.x1.clear();
    clip_rows(t, b, win);
    out.top = t;
    if (l >= r) return;
    for (int64_t y = t; y < b; ++y) {
        out.x0.push_back(l);
        out.x1.push_back(r - 1);
    }
}

void ellipse_rows(int64_t l, int64_t t, int64_t r, int64_t b, RowWindow win, RowRuns &out) {
    if (r - l <= 2 || b - t <= 2) return rect_rows(l, t, r, b, win, out);
    ellipse_rows_doubled(l + r - 1, t + b - 1, r - l - 1, b - t - 1, win, out);
}

void ellipse_rows_doubled(int64_t cx2, int64_t cy2, int64_t A, int64_t B, RowWindow win, RowRuns &out) {
    out.x0.clear();
    out.x1.clear();
    out.top = win.y0;
    if (A <= 0 || B <= 0) return;
    const EllipseTest in{A, B, A <= kFar && B <= kFar};
    // The rows the ellipse can reach: |2y - cy2| <= B + 1.
    int64_t t = (cy2 - B - 1) >> 1, b = ((cy2 + B + 1) >> 1) + 1;
    int64_t top = t, bottom = b;
    clip_rows(top, bottom, win);
    out.top = top;
    out.x0.resize(size_t(std::max<int64_t>(bottom - top, 0)));
    out.x1.resize(out.x0.size());
    // Rows mirror about the centre row: each is worked out once, for the row
    // nearer the top, and serves its mirror image too.
    HalfWidths half_width(in, cx2 & 1);
    for (int64_t y = top; y < bottom; ++y) {
        const size_t i = size_t(y - top);
        const int64_t mirror = cy2 - y;  // the row as far below the centre
        if (mirror < y && mirror >= top) {
            out.x0[i] = out.x0[size_t(mirror - top)];
            out.x1[i] = out.x1[size_t(mirror - top)];
            continue;
        }
        const int64_t Y = 2 * y - cy2;
        const int64_t X = half_width(Y < 0 ? -Y : Y);
        if (X < 0) {
            out.x0[i] = 1;
            out.x1[i] = 0;
        } else {
            out.x0[i] = (cx2 - X) / 2;
            out.x1[i] = (cx2 + X) / 2;
        }
    }
}

}  // namespace vxp::raster
