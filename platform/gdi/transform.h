// The logical-to-device mapping of a device context, kept as the parts the
// calls set (mapping mode, window and viewport, world transform) and the
// affine matrix they make together. `identity` is exact: the drawing calls
// test it once and take their untransformed road.
#pragma once

#include <cmath>
#include <cstdint>

#include "vxp/gdi_transform.h"
#include "vxp/types.h"

namespace vxp::gdi {

struct Matrix {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    // This first, then `then`.
    Matrix then(const Matrix &b) const;
    bool invert(Matrix &out) const;
    bool is_identity() const { return m11 == 1 && m12 == 0 && m21 == 0 && m22 == 1 && dx == 0 && dy == 0; }
};

struct Transform {
    int map_mode = MM_TEXT;
    int graphics_mode = GM_COMPATIBLE;
    POINT window_org{0, 0}, viewport_org{0, 0};
    SIZE window_ext{1, 1}, viewport_ext{1, 1};
    Matrix world;
    // Applied after the viewport: what a metafile player puts between the
    // picture's device space and the real pixels.
    Matrix base;
    // The device's size in pixels and millimetres, for the metric modes.
    SIZE device_px{1024, 768}, device_mm{271, 203};

    // Derived by update().
    Matrix full;
    bool identity = true;

    void set_map_mode(int mode);  // sets the fixed extents of the metric modes
    void update();
    // ISOTROPIC keeps one unit as long on both axes: the viewport shrinks.
    void fix_isotropic();

    POINT to_device(POINT p) const { return to_device(double(p.x), double(p.y)); }
    POINT to_device(double x, double y) const;
    void to_device_f(double x, double y, double &ox, double &oy) const {
        ox = x * full.m11 + y * full.m21 + full.dx;
        oy = x * full.m12 + y * full.m22 + full.dy;
    }
    // No rotation or shear: boxes stay boxes.
    bool axis_aligned() const { return full.m12 == 0 && full.m21 == 0; }
    // The device length of a logical length along x, as pen widths scale.
    double scale_length(double w) const { return w * std::hypot(full.m11, full.m12); }
    double scale_height(double h) const { return h * std::hypot(full.m21, full.m22); }
};

LONG round_to_long(double v);

}  // namespace vxp::gdi
