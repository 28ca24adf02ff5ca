// The mapping mode, window and viewport, world transform and the point
// conversions of a device context (vxp/gdi_transform.h).
#include <cmath>

#include "gdi/objects.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

namespace {

// Only these two modes let the caller choose the extents; the extent setters use this to decide
// whether a call has any effect.
bool scalable(const Transform &t) { return t.map_mode == MM_ISOTROPIC || t.map_mode == MM_ANISOTROPIC; }

// Shared frame of the setters that return BOOL: finds the context, lets `f` edit its transform,
// then calls update(). When `f` returns false, update() is skipped, so `f` must refuse before it
// has changed a field.
template <class F>
BOOL change(HDC dc, F &&f) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    if (!f(d->xf)) return FALSE;
    // Drawing and DPtoLP read the combined `identity` and `full` members, which no setter here
    // assigns itself; that is why every accepted change has to end in update().
    d->xf.update();
    return TRUE;
}

Matrix matrix_of(const XFORM &x) {
    return Matrix{double(x.eM11), double(x.eM12), double(x.eM21), double(x.eM22), double(x.eDx), double(x.eDy)};
}

// Accepts a world matrix only if it can be inverted. A scale of 0 along x, for instance, would map
// many logical points to one pixel, and DPtoLP could find no way back. The offsets get their own
// finite test.
bool usable(const Matrix &m) {
    Matrix inv;
    return std::isfinite(m.dx) && std::isfinite(m.dy) && m.invert(inv);
}

}  // namespace

// Doesn't use change(), because it returns the old mode rather than a BOOL. The valid modes are
// one unbroken range starting at 1, so 0 can mean failure.
static int SetMapMode_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    if (!d || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    int old = d->xf.map_mode;
    d->xf.set_map_mode(mode);
    d->xf.update();
    return old;
}

int SetMapMode(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SetMapMode", int(0), [&] { return SetMapMode_body(dc, mode); }, dc, mode);
}

static int GetMapMode_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->xf.map_mode : 0;
}

int GetMapMode(HDC dc) noexcept {
    return vxp::trace::enter("GetMapMode", int(0), [&] { return GetMapMode_body(dc); }, dc);
}

static BOOL SetWindowOrgEx_body(HDC dc, int x, int y, POINT *previous) {
    return change(dc, [&](Transform &t) {
        // The old origin is handed out before the new one is stored, and `previous` may be null.
        // Origins can be set in every mapping mode, so the only failure is a bad context.
        if (previous) *previous = t.window_org;
        t.window_org = POINT{x, y};
        return true;
    });
}

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT *previous) noexcept {
    return vxp::trace::enter("SetWindowOrgEx", BOOL(FALSE),
        [&] { return SetWindowOrgEx_body(dc, x, y, previous); }, dc, x, y);
}

static BOOL SetViewportOrgEx_body(HDC dc, int x, int y, POINT *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.viewport_org;
        t.viewport_org = POINT{x, y};
        return true;
    });
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT *previous) noexcept {
    return vxp::trace::enter("SetViewportOrgEx", BOOL(FALSE),
        [&] { return SetViewportOrgEx_body(dc, x, y, previous); }, dc, x, y);
}

static BOOL OffsetWindowOrgEx_body(HDC dc, int dx, int dy, POINT *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.window_org;
        // The sum is formed in 64 bits to avoid signed overflow, then cut back to LONG: 2147483647
        // moved by 1 wraps to the lowest value instead of being refused.
        t.window_org = POINT{LONG(int64_t(t.window_org.x) + dx), LONG(int64_t(t.window_org.y) + dy)};
        return true;
    });
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT *previous) noexcept {
    return vxp::trace::enter("OffsetWindowOrgEx", BOOL(FALSE),
        [&] { return OffsetWindowOrgEx_body(dc, dx, dy, previous); }, dc, dx, dy);
}

static BOOL OffsetViewportOrgEx_body(HDC dc, int dx, int dy, POINT *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.viewport_org;
        // Same 64-bit sum as for the window origin; the offset is in device units here.
        t.viewport_org = POINT{LONG(int64_t(t.viewport_org.x) + dx), LONG(int64_t(t.viewport_org.y) + dy)};
        return true;
    });
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT *previous) noexcept {
    return vxp::trace::enter("OffsetViewportOrgEx", BOOL(FALSE),
        [&] { return OffsetViewportOrgEx_body(dc, dx, dy, previous); }, dc, dx, dy);
}

static BOOL SetWindowExtEx_body(HDC dc, int x, int y, SIZE *previous) {
    return change(dc, [&](Transform &t) {
        // Filled before any test, so the caller gets the current extent even when the call then
        // changes nothing or fails.
        if (previous) *previous = t.window_ext;
        // With fixed extents the call succeeds and does nothing. This comes before the zero test,
        // so a zero extent in MM_TEXT still returns TRUE.
        if (!scalable(t)) return true;
        // The extents form the ratio between logical and device units, so zero in either direction
        // is refused. Negative values are allowed and flip an axis.
        if (x == 0 || y == 0) return false;
        t.window_ext = SIZE{x, y};
        // Runs after the new extent is stored, since it works on the transform as it now stands;
        // update() follows in change().
        t.fix_isotropic();
        return true;
    });
}

BOOL SetWindowExtEx(HDC dc, int x, int y, SIZE *previous) noexcept {
    return vxp::trace::enter("SetWindowExtEx", BOOL(FALSE),
        [&] { return SetWindowExtEx_body(dc, x, y, previous); }, dc, x, y);
}

static BOOL SetViewportExtEx_body(HDC dc, int x, int y, SIZE *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.viewport_ext;
        // Same order of tests as SetWindowExtEx: fixed modes succeed unchanged, then zero is
        // refused.
        if (!scalable(t)) return true;
        if (x == 0 || y == 0) return false;
        t.viewport_ext = SIZE{x, y};
        t.fix_isotropic();
        return true;
    });
}

BOOL SetViewportExtEx(HDC dc, int x, int y, SIZE *previous) noexcept {
    return vxp::trace::enter("SetViewportExtEx", BOOL(FALSE),
        [&] { return SetViewportExtEx_body(dc, x, y, previous); }, dc, x, y);
}

namespace {
// Multiplies an extent by xn/xd and yn/yd, and writes `e` only if both results are good, so a
// refused call leaves the extent whole.
bool scale_ext(SIZE &e, int xn, int xd, int yn, int yd) {
    if (xd == 0 || yd == 0) return false;
    // Multiplying first keeps precision: 300 by 2/3 is 600 / 3 = 200, where dividing first would
    // give 0. The product of two 32-bit values fits in 64 bits.
    int64_t cx = int64_t(e.cx) * xn / xd, cy = int64_t(e.cy) * yn / yd;
    // Division truncates, so 1 scaled by 1/2 becomes 0 and is refused, as is a result that doesn't
    // survive the cast to LONG.
    if (cx == 0 || cy == 0 || cx != LONG(cx) || cy != LONG(cy)) return false;
    e = SIZE{LONG(cx), LONG(cy)};
    return true;
}
}  // namespace

static BOOL ScaleViewportExtEx_body(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.viewport_ext;
        if (!scalable(t)) return true;
        // A zero divisor matters only in the scalable modes; in the others the line above has
        // already returned success.
        if (!scale_ext(t.viewport_ext, xn, xd, yn, yd)) return false;
        t.fix_isotropic();
        return true;
    });
}

BOOL ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) noexcept {
    return vxp::trace::enter("ScaleViewportExtEx", BOOL(FALSE),
        [&] { return ScaleViewportExtEx_body(dc, xn, xd, yn, yd, previous); }, dc, xn, xd, yn, yd);
}

static BOOL ScaleWindowExtEx_body(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) {
    return change(dc, [&](Transform &t) {
        if (previous) *previous = t.window_ext;
        if (!scalable(t)) return true;
        // scale_ext has either replaced the extent completely or left it alone, which keeps the
        // rule of change() that a refusal alters nothing.
        if (!scale_ext(t.window_ext, xn, xd, yn, yd)) return false;
        t.fix_isotropic();
        return true;
    });
}

BOOL ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, SIZE *previous) noexcept {
    return vxp::trace::enter("ScaleWindowExtEx", BOOL(FALSE),
        [&] { return ScaleWindowExtEx_body(dc, xn, xd, yn, yd, previous); }, dc, xn, xd, yn, yd);
}

static BOOL GetWindowOrgEx_body(HDC dc, POINT *out) {
    DeviceContext *d = dc_of(dc);
    if (!d || !out) return FALSE;
    *out = d->xf.window_org;
    return TRUE;
}

BOOL GetWindowOrgEx(HDC dc, POINT *out) noexcept {
    return vxp::trace::enter("GetWindowOrgEx", BOOL(FALSE), [&] { return GetWindowOrgEx_body(dc, out); }, dc);
}
static BOOL GetViewportOrgEx_body(HDC dc, POINT *out) {
    DeviceContext *d = dc_of(dc);
    if (!d || !out) return FALSE;
    *out = d->xf.viewport_org;
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, POINT *out) noexcept {
    return vxp::trace::enter("GetViewportOrgEx", BOOL(FALSE),
        [&] { return GetViewportOrgEx_body(dc, out); }, dc);
}
static BOOL GetWindowExtEx_body(HDC dc, SIZE *out) {
    DeviceContext *d = dc_of(dc);
    if (!d || !out) return FALSE;
    *out = d->xf.window_ext;
    return TRUE;
}

BOOL GetWindowExtEx(HDC dc, SIZE *out) noexcept {
    return vxp::trace::enter("GetWindowExtEx", BOOL(FALSE), [&] { return GetWindowExtEx_body(dc, out); }, dc);
}
static BOOL GetViewportExtEx_body(HDC dc, SIZE *out) {
    DeviceContext *d = dc_of(dc);
    if (!d || !out) return FALSE;
    *out = d->xf.viewport_ext;
    return TRUE;
}

BOOL GetViewportExtEx(HDC dc, SIZE *out) noexcept {
    return vxp::trace::enter("GetViewportExtEx", BOOL(FALSE),
        [&] { return GetViewportExtEx_body(dc, out); }, dc);
}

// The mode decides whether the world transform can be edited: both functions that change it
// require GM_ADVANCED. Since going back demands an identity matrix, a context in the compatible
// mode never keeps a world transform set through them.
static int SetGraphicsMode_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    if (!d || (mode != GM_COMPATIBLE && mode != GM_ADVANCED)) return 0;
    // Back to the compatible mode only with the identity world transform.
    if (mode == GM_COMPATIBLE && !d->xf.world.is_identity()) return 0;
    int old = d->xf.graphics_mode;
    d->xf.graphics_mode = mode;
    d->xf.update();
    return old;
}

int SetGraphicsMode(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SetGraphicsMode", int(0),
        [&] { return SetGraphicsMode_body(dc, mode); }, dc, mode);
}

static int GetGraphicsMode_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->xf.graphics_mode : 0;
}

int GetGraphicsMode(HDC dc) noexcept {
    return vxp::trace::enter("GetGraphicsMode", int(0), [&] { return GetGraphicsMode_body(dc); }, dc);
}

static BOOL SetWorldTransform_body(HDC dc, const XFORM *xf) {
    return change(dc, [&](Transform &t) {
        // In the compatible mode the call fails even for an identity matrix.
        if (!xf || t.graphics_mode != GM_ADVANCED) return false;
        Matrix m = matrix_of(*xf);
        // Tested on a local copy, so a matrix without an inverse leaves the current transform in
        // force.
        if (!usable(m)) return false;
        t.world = m;
        return true;
    });
}

BOOL SetWorldTransform(HDC dc, const XFORM *xf) noexcept {
    return vxp::trace::enter("SetWorldTransform", BOOL(FALSE),
        [&] { return SetWorldTransform_body(dc, xf); }, dc);
}

static BOOL ModifyWorldTransform_body(HDC dc, const XFORM *xf, DWORD mode) {
    return change(dc, [&](Transform &t) {
        if (t.graphics_mode != GM_ADVANCED) return false;
        Matrix m;
        switch (mode) {
            // Ignores `xf`, which may be null here, and needs no test because the identity can
            // always be inverted.
            case MWT_IDENTITY: t.world = Matrix{}; return true;
            case MWT_LEFTMULTIPLY:
                if (!xf) return false;
                // The new matrix acts first, then the old world. With a world that moves x by 10
                // and an `xf` that doubles, x = 5 becomes 10, then 20.
                m = matrix_of(*xf).then(t.world);
                break;
            case MWT_RIGHTMULTIPLY:
                if (!xf) return false;
                // The old world acts first, then the new matrix: the same x = 5 becomes 15, then
                // 30.
                m = t.world.then(matrix_of(*xf));
                break;
            default: return false;
        }
        // The product is tested, not just `xf`, because repeated scaling can drive a world
        // transform built from good matrices out of range.
        if (!usable(m)) return false;
        t.world = m;
        return true;
    });
}

BOOL ModifyWorldTransform(HDC dc, const XFORM *xf, DWORD mode) noexcept {
    return vxp::trace::enter("ModifyWorldTransform", BOOL(FALSE),
        [&] { return ModifyWorldTransform_body(dc, xf, mode); }, dc, mode);
}

static BOOL GetWorldTransform_body(HDC dc, XFORM *xf) {
    DeviceContext *d = dc_of(dc);
    if (!d || !xf) return FALSE;
    // Readable in either graphics mode. The matrix is held in doubles and narrowed to float, so
    // values built up by multiplying can come back slightly rounded.
    const Matrix &m = d->xf.world;
    *xf = XFORM{float(m.m11), float(m.m12), float(m.m21), float(m.m22), float(m.dx), float(m.dy)};
    return TRUE;
}

BOOL GetWorldTransform(HDC dc, XFORM *xf) noexcept {
    return vxp::trace::enter("GetWorldTransform", BOOL(FALSE),
        [&] { return GetWorldTransform_body(dc, xf); }, dc);
}

static BOOL LPtoDP_body(HDC dc, POINT *points, int count) {
    DeviceContext *d = dc_of(dc);
    // A count of 0 succeeds even with a null array; a null array with points to convert fails
    // before anything is read.
    if (!d || count < 0 || (count > 0 && !points)) return FALSE;
    // Converts in place with the same to_device() that MoveToEx uses for path points, so results
    // agree with what a path records.
    for (int i = 0; i < count; ++i) points[i] = d->to_device(points[i]);
    return TRUE;
}

BOOL LPtoDP(HDC dc, POINT *points, int count) noexcept {
    return vxp::trace::enter("LPtoDP", BOOL(FALSE),
        [&] { return LPtoDP_body(dc, points, count); }, dc, count);
}

static BOOL DPtoLP_body(HDC dc, POINT *points, int count) {
    DeviceContext *d = dc_of(dc);
    if (!d || count < 0 || (count > 0 && !points)) return FALSE;
    Matrix inv;
    // Inverted once for all points and before the first is written, so a failure leaves the
    // caller's array untouched. `full` covers the page mapping as well as the world transform.
    if (!d->xf.full.invert(inv)) return FALSE;
    for (int i = 0; i < count; ++i) {
        double x = points[i].x, y = points[i].y;
        // Points are row vectors, so x takes m11 and m21. If `full` doubles and then adds 10, the
        // inverse has m11 = 0.5 and dx = -5, and device x = 30 gives 15 - 5 = 10. Rounding means a
        // round trip through LPtoDP need not be exact when the scale shrinks.
        points[i] = POINT{round_to_long(x * inv.m11 + y * inv.m21 + inv.dx),
                          round_to_long(x * inv.m12 + y * inv.m22 + inv.dy)};
    }
    return TRUE;
}

BOOL DPtoLP(HDC dc, POINT *points, int count) noexcept {
    return vxp::trace::enter("DPtoLP", BOOL(FALSE),
        [&] { return DPtoLP_body(dc, points, count); }, dc, count);
}
