/*
 * Turns the mapping mode, origins, extents and world transform into one affine matrix, and applies
 * it to points. Setters change the parts, and update() must follow before a point is converted,
 * since to_device reads only the derived matrix. Points are row vectors, so composed matrices act
 * from left to right.
 */
#include "gdi/transform.h"

#include <algorithm>
#include <cstdlib>

namespace vxp::gdi {

// Halves round upwards: 2.5 gives 3 and -2.5 gives -2. NaN gives 0, and the clamp comes before the
// cast because converting an out-of-range double is undefined.
LONG round_to_long(double v) {
    if (!(v == v)) return 0;
    return LONG(std::clamp(std::floor(v + 0.5), double(INT32_MIN), double(INT32_MAX)));
}

Matrix Matrix::then(const Matrix &b) const {
    Matrix r;
    r.m11 = m11 * b.m11 + m12 * b.m21;
    r.m12 = m11 * b.m12 + m12 * b.m22;
    r.m21 = m21 * b.m11 + m22 * b.m21;
    r.m22 = m21 * b.m12 + m22 * b.m22;
    r.dx = dx * b.m11 + dy * b.m21 + b.dx;
    r.dy = dx * b.m12 + dy * b.m22 + b.dy;
    return r;
}

bool Matrix::invert(Matrix &out) const {
    double det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det)) return false;
    out.m11 = m22 / det;
    out.m12 = -m12 / det;
    out.m21 = -m21 / det;
    out.m22 = m11 / det;
    // Uses the inverted terms just stored in out, so these lines must come after them.
    out.dx = -(dx * out.m11 + dy * out.m21);
    out.dy = -(dx * out.m12 + dy * out.m22);
    return true;
}

void Transform::set_map_mode(int mode) {
    map_mode = mode;
    // Metric modes: y grows upwards, the units fixed by the device's size.
    auto metric = [&](double per_mm) {
        window_ext = SIZE{LONG(std::lround(device_mm.cx * per_mm)), LONG(std::lround(device_mm.cy * per_mm))};
        viewport_ext = SIZE{device_px.cx, -device_px.cy};
        // A tiny device size can round to 0, and the window extent is a divisor.
        if (window_ext.cx == 0) window_ext.cx = 1;
        if (window_ext.cy == 0) window_ext.cy = 1;
    };
    switch (mode) {
        case MM_TEXT: window_ext = viewport_ext = SIZE{1, 1}; break;
        case MM_LOMETRIC: metric(10); break;
        case MM_HIMETRIC: metric(100); break;
        case MM_LOENGLISH: metric(100 / 25.4); break;
        case MM_HIENGLISH: metric(1000 / 25.4); break;
        case MM_TWIPS: metric(1440 / 25.4); break;
        case MM_ISOTROPIC:
            // Entering ISOTROPIC keeps the extents of a metric mode (LOMETRIC's
            // when coming from TEXT), as the platform documents.
            if (window_ext.cx == 1 && window_ext.cy == 1 && viewport_ext.cx == 1 && viewport_ext.cy == 1)
                metric(10);
            // From TEXT, the default device gives a window of 2710 by 2030 and a viewport of 1024
            // by -768, which this trims to -767.
            fix_isotropic();
            break;
        default: break;  // ANISOTROPIC keeps what it had
    }
}

// Shrinks the viewport on the axis with the larger scale and keeps its sign. A window of 100 by
// 100 on a viewport of 200 by 100 has scales 2 and 1, so the viewport width becomes 1 * 100 = 100.
void Transform::fix_isotropic() {
    if (map_mode != MM_ISOTROPIC) return;
    double xs = double(viewport_ext.cx) / window_ext.cx, ys = double(viewport_ext.cy) / window_ext.cy;
    double ax = std::fabs(xs), ay = std::fabs(ys);
    if (ax == ay) return;
    if (ax < ay) {
        double v = ax * window_ext.cy * (ys < 0 ? -1 : 1);
        viewport_ext.cy = LONG(std::clamp(std::floor(v + 0.5), -2147483647.0, 2147483647.0));
    } else {
        double v = ay * window_ext.cx * (xs < 0 ? -1 : 1);
        viewport_ext.cx = LONG(std::clamp(std::floor(v + 0.5), -2147483647.0, 2147483647.0));
    }
    // An extent rounded away to 0 becomes one unit in its old direction, so the axis does not
    // collapse.
    if (viewport_ext.cx == 0) viewport_ext.cx = xs < 0 ? -1 : 1;
    if (viewport_ext.cy == 0) viewport_ext.cy = ys < 0 ? -1 : 1;
}

void Transform::update() {
    Matrix page;
    if (map_mode != MM_TEXT) {
        page.m11 = double(viewport_ext.cx) / window_ext.cx;
        page.m22 = double(viewport_ext.cy) / window_ext.cy;
    }
    // Makes the window origin land on the viewport origin. With origins 100 and 10 and a scale of
    // 0.5, dx is 10 - 50 = -40, and logical 100 maps to 50 - 40 = 10.
    page.dx = viewport_org.x - window_org.x * page.m11;
    page.dy = viewport_org.y - window_org.y * page.m22;
    const Matrix &w = graphics_mode == GM_ADVANCED ? world : Matrix{};
    full = w.then(page).then(base);
    identity = full.is_identity();
}

POINT Transform::to_device(double x, double y) const {
    double ox, oy;
    to_device_f(x, y, ox, oy);
    return POINT{round_to_long(ox), round_to_long(oy)};
}

}  // namespace vxp::gdi
