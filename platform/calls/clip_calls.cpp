// Region objects and the clip region of a device context.
//
// The context keeps its clip region as it was set, not cut to the bitmap:
// the bitmap's edges clip everything anyway, and a context whose bitmap is
// replaced keeps the region it was given. Where the platform speaks of the
// clip region as the part that can be drawn on (the clip box, the kind of
// region a call reports) it is cut to the bitmap first. A context with no
// clip region combines as if its clip region were the whole bitmap, so a
// first RGN_DIFF leaves the bitmap without the new region.
#include <algorithm>
#include <memory>

#include "calls/path_region.h"
#include "calls/region_object.h"
#include "gdi/objects.h"
#include "raster/surface.h"
#include "trace/trace.h"
#include "vxp/gdi_path.h"

using namespace vxp;
using namespace vxp::gdi;
using vxp::region::Op;
using vxp::region::Region;
using vxp::calls::RegionObject;

namespace {

RECT surface_box(const DeviceContext &d) {
    const raster::Surface *s = d.surface();
    if (!s) return RECT{0, 0, raster::kMaxSide, raster::kMaxSide};
    return RECT{0, 0, s->width(), s->height()};
}

int kind_of(const Region &r) {
    if (r.is_broken()) return ERROR;
    if (r.empty()) return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

Region visible_clip(const DeviceContext &d) {
    Region box(surface_box(d));
    return d.clip ? region::region_op(*d.clip, box, Op::And) : box;
}

Region normalized_rect(int left, int top, int right, int bottom) {
    return Region(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                       std::max(top, bottom)});
}

bool valid_mode(int mode) { return mode >= RGN_AND && mode <= RGN_COPY; }

// Makes the context's clip region its combination with `r`; false, with the
// clip region as it was, when the combination ran out of memory.
bool set_clip(DeviceContext &d, Region r, int mode) {
    Region combined = mode == RGN_COPY ? std::move(r)
                      : d.clip        ? region::region_op(*d.clip, r, Op(mode))
                                      : region::region_op(Region(surface_box(d)), r, Op(mode));
    if (combined.is_broken()) return false;
    d.clip = std::make_unique<Region>(std::move(combined));
    return true;
}

// The kind of what the clip region leaves to draw on.
int clip_kind(const DeviceContext &d) {
    // A region wholly on the bitmap is what can be drawn on as it stands.
    const RECT box = surface_box(d), b = d.clip->bounds();
    if (d.clip->empty() || (b.left >= box.left && b.top >= box.top && b.right <= box.right && b.bottom <= box.bottom))
        return kind_of(*d.clip);
    return kind_of(visible_clip(d));
}

// Combines the context's clip region with `r` and answers the kind of what is
// left to draw on, or ERROR.
int combine_clip(DeviceContext &d, Region r, int mode) {
    return set_clip(d, std::move(r), mode) ? clip_kind(d) : ERROR;
}

RegionObject *region_of(HRGN h) { return get<RegionObject>(h); }

HRGN new_region(Region r) { return add(std::make_unique<RegionObject>(std::move(r))); }

int select_clip(DeviceContext *d, HRGN region, int mode) {
    if (!d || !valid_mode(mode)) return ERROR;
    if (region == 0) {
        // Only a copy may name no region: it removes the clip region.
        if (mode != RGN_COPY) return ERROR;
        d->clip.reset();
        return SIMPLEREGION;
    }
    RegionObject *r = region_of(region);
    if (!r) return ERROR;
    return combine_clip(*d, r->region, mode);
}

}  // namespace

static HRGN CreateRectRgn_body(int left, int top, int right, int bottom) {
    Region r = normalized_rect(left, top, right, bottom);
    return r.is_broken() ? 0 : new_region(std::move(r));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("CreateRectRgn", HRGN(0),
        [&] { return CreateRectRgn_body(left, top, right, bottom); }, left, top, right, bottom);
}

static BOOL SetRectRgn_body(HRGN region, int left, int top, int right, int bottom) {
    RegionObject *r = region_of(region);
    if (!r) return FALSE;
    Region box = normalized_rect(left, top, right, bottom);
    if (box.is_broken()) return FALSE;
    r->region = std::move(box);
    return TRUE;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("SetRectRgn", BOOL(FALSE),
        [&] { return SetRectRgn_body(region, left, top, right, bottom); }, region, left, top, right, bottom);
}

static int CombineRgn_body(HRGN dst, HRGN src1, HRGN src2, int mode) {
    RegionObject *d = region_of(dst), *a = region_of(src1);
    if (!d || !a || !valid_mode(mode)) return ERROR;
    RegionObject *b = mode == RGN_COPY ? a : region_of(src2);
    if (!b) return ERROR;
    if (d == a && b != a && mode != RGN_COPY) {
        // Adding to a region piece by piece: only the bands the piece reaches change.
        if (!region::region_op_in_place(d->region, b->region, Op(mode))) return ERROR;
        return kind_of(d->region);
    }
    Region combined = mode == RGN_COPY ? a->region : region::region_op(a->region, b->region, Op(mode));
    if (combined.is_broken()) return ERROR;  // the destination keeps what it held
    d->region = std::move(combined);
    return kind_of(d->region);
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) noexcept {
    return vxp::trace::enter("CombineRgn", int(ERROR),
        [&] { return CombineRgn_body(dst, src1, src2, mode); }, dst, src1, src2, mode);
}

static BOOL PtInRegion_body(HRGN region, int x, int y) {
    RegionObject *r = region_of(region);
    return r && r->region.contains(x, y) ? TRUE : FALSE;
}

BOOL PtInRegion(HRGN region, int x, int y) noexcept {
    return vxp::trace::enter("PtInRegion", BOOL(FALSE),
        [&] { return PtInRegion_body(region, x, y); }, region, x, y);
}

static int SelectClipPath_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    if (!d || !d->path.finished() || !valid_mode(mode))
        return FALSE;
    if (!set_clip(*d, calls::path_region(*d), mode)) return FALSE;  // the path stays for another try
    d->path.clear();
    return TRUE;
}

int SelectClipPath(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SelectClipPath", int(0),
        [&] { return SelectClipPath_body(dc, mode); }, dc, mode);
}

static int SelectClipRgn_body(HDC dc, HRGN region) {
    return select_clip(dc_of(dc), region, RGN_COPY);
}

int SelectClipRgn(HDC dc, HRGN region) noexcept {
    return vxp::trace::enter("SelectClipRgn", int(ERROR),
        [&] { return SelectClipRgn_body(dc, region); }, dc, region);
}

static int ExtSelectClipRgn_body(HDC dc, HRGN region, int mode) {
    return select_clip(dc_of(dc), region, mode);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) noexcept {
    return vxp::trace::enter("ExtSelectClipRgn", int(ERROR),
        [&] { return ExtSelectClipRgn_body(dc, region, mode); }, dc, region, mode);
}

static int GetClipBox_body(HDC dc, RECT *box) {
    DeviceContext *d = dc_of(dc);
    if (!d || !box) return ERROR;
    Region visible = visible_clip(*d);
    *box = visible.bounds();
    return kind_of(visible);
}

int GetClipBox(HDC dc, RECT *box) noexcept {
    return vxp::trace::enter("GetClipBox", int(ERROR), [&] { return GetClipBox_body(dc, box); }, dc);
}

static int GetClipRgn_body(HDC dc, HRGN region) {
    DeviceContext *d = dc_of(dc);
    RegionObject *r = region_of(region);
    if (!d || !r) return -1;
    if (!d->clip) return 0;
    r->region = *d->clip;
    return 1;
}

int GetClipRgn(HDC dc, HRGN region) noexcept {
    return vxp::trace::enter("GetClipRgn", int(-1), [&] { return GetClipRgn_body(dc, region); }, dc, region);
}

namespace {

// A logical rectangle as device pixels: its mapped corners, normalised.
Region device_rect(const DeviceContext &d, int left, int top, int right, int bottom) {
    POINT a = d.to_device(POINT{left, top}), b = d.to_device(POINT{right, bottom});
    return normalized_rect(a.x, a.y, b.x, b.y);
}

}  // namespace

static int IntersectClipRect_body(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext *d = dc_of(dc);
    if (!d) return ERROR;
    return combine_clip(*d, device_rect(*d, left, top, right, bottom), RGN_AND);
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("IntersectClipRect", int(ERROR),
        [&] { return IntersectClipRect_body(dc, left, top, right, bottom); }, dc, left, top, right, bottom);
}

static int ExcludeClipRect_body(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext *d = dc_of(dc);
    if (!d) return ERROR;
    return combine_clip(*d, device_rect(*d, left, top, right, bottom), RGN_DIFF);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) noexcept {
    return vxp::trace::enter("ExcludeClipRect", int(ERROR),
        [&] { return ExcludeClipRect_body(dc, left, top, right, bottom); }, dc, left, top, right, bottom);
}

static int OffsetClipRgn_body(HDC dc, int dx, int dy) {
    DeviceContext *d = dc_of(dc);
    if (!d) return ERROR;
    if (d->clip) {
        // Offsets are logical lengths.
        POINT o = d->to_device(POINT{0, 0}), p = d->to_device(POINT{dx, dy});
        d->clip->offset(p.x - o.x, p.y - o.y);
    }
    return kind_of(visible_clip(*d));
}

int OffsetClipRgn(HDC dc, int dx, int dy) noexcept {
    return vxp::trace::enter("OffsetClipRgn", int(ERROR),
        [&] { return OffsetClipRgn_body(dc, dx, dy); }, dc, dx, dy);
}
