// Device contexts and object selection.
#include <algorithm>
#include <cmath>

#include "gdi/objects.h"
#include "gdi/stock.h"
#include "raster/display.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/kernel.h"

namespace vxp::gdi {

DeviceContext::~DeviceContext() = default;

// Looked up through the handle on each call, so it follows whatever bitmap is selected now. Null
// means there is nothing to draw on.
raster::Surface *DeviceContext::surface() const {
    Bitmap *b = get<Bitmap>(bitmap);
    return b ? b->surface.get() : nullptr;
}

DeviceContext *dc_of(HDC dc) { return get<DeviceContext>(dc); }
// Gives the pen in device units. Under a non-identity transform a pen that isn't cosmetic and has
// width 1 or more is rebuilt in the context's device_pen; otherwise the selected object itself
// comes back. The scaled copy is overwritten by the next such call on the same context, so callers
// must not keep the pointer.
Pen *selected_pen(const DeviceContext &dc) {
    Pen *p = get<Pen>(dc.pen);
    if (!p || dc.xf.identity || p->width < 1 || p->cosmetic) return p;
    dc.device_pen.style = p->style;
    dc.device_pen.color = p->color;
    // Rounds to the nearest pixel and never below 1. Width 3 at scale 2.5 is 7.5 and becomes 8;
    // width 1 at scale 0.2 would round to 0 and is held at 1.
    dc.device_pen.width = int(std::clamp(std::floor(dc.xf.scale_length(p->width) + 0.5), 1.0, 1e6));
    dc.device_pen.extended = p->extended;
    dc.device_pen.brush = p->brush;
    // Assigned even when empty, so that dashes left by an earlier pen don't survive in the shared
    // copy.
    dc.device_pen.dashes.assign(p->dashes.begin(), p->dashes.end());
    if (!p->dashes.empty()) {
        // Dash lengths scale by the same factor as the width but stay fractional, so rounding
        // doesn't add up along the pattern.
        const double unit = dc.xf.scale_length(1.0);
        for (double &len : dc.device_pen.dashes) len *= unit;
    }
    return &dc.device_pen;
}
Brush *selected_brush(const DeviceContext &dc) { return get<Brush>(dc.brush); }

namespace {

// Builds a context with stock objects selected. Each is counted in `selections` just as
// SelectObject would, so the matching release in DeleteDC balances. Only a memory context starts
// with a bitmap.
HDC make_dc(bool memory) {
    auto dc = std::make_unique<DeviceContext>();
    dc->memory = memory;
    dc->pen = stock_object(BLACK_PEN);
    dc->brush = stock_object(WHITE_BRUSH);
    dc->font = stock_object(SYSTEM_FONT);
    for (HGDIOBJ h : {dc->pen, dc->brush, dc->font})
        if (Object *o = lookup(h)) ++o->selections;
    if (memory) {
        dc->bitmap = default_bitmap();
        ++lookup(dc->bitmap)->selections;
    }
    return add(std::move(dc));
}

// Undoes one selection. A bitmap that isn't stock also loses its owner mark, which lets another
// context select it; stock bitmaps never carry that mark. Nothing is deleted here, even when the
// count reaches zero.
void release(HGDIOBJ h) {
    if (Object *o = lookup(h)) {
        --o->selections;
        if (Bitmap *b = get<Bitmap>(h); b && !b->stock) b->selected_into = 0;
    }
}

}  // namespace
}  // namespace vxp::gdi

using namespace vxp;
using namespace vxp::gdi;

static HDC CreateDCA_body(LPCSTR driver, LPCSTR, LPCSTR, const void *) {
    // Only the display is a device here.
    if (!driver || (lstrcmpiA(driver, "DISPLAY") != 0)) return 0;
    // The name test ignores case, so "display" works as well. The other three arguments have no
    // effect.
    return make_dc(false);
}

HDC CreateDCA(LPCSTR driver, LPCSTR arg2, LPCSTR arg3, const void * arg4) noexcept {
    return vxp::trace::enter("CreateDCA", HDC(0), [&] { return CreateDCA_body(driver, arg2, arg3, arg4); });
}

static HDC CreateCompatibleDC_body(HDC dc) {
    // The argument is only checked: 0 is accepted, a stale or foreign handle is not. None of its
    // settings carry over to the new context.
    if (dc != 0 && !dc_of(dc)) return 0;
    return make_dc(true);
}

HDC CreateCompatibleDC(HDC dc) noexcept {
    return vxp::trace::enter("CreateCompatibleDC", HDC(0), [&] { return CreateCompatibleDC_body(dc); }, dc);
}

static BOOL DeleteDC_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    // Every reference the context holds must be dropped before it goes, or DeleteObject would
    // refuse those objects from then on.
    for (HGDIOBJ h : {d->pen, d->brush, d->font, d->bitmap}) release(h);
    // States saved and never restored hold their own references to a pen, brush and font, so they
    // are released too.
    for (const DcState &st : d->saved)
        for (HGDIOBJ h : {st.pen, st.brush, st.font}) release(h);
    remove(dc);
    return TRUE;
}

BOOL DeleteDC(HDC dc) noexcept {
    return vxp::trace::enter("DeleteDC", BOOL(FALSE), [&] { return DeleteDC_body(dc); }, dc);
}

static int GetDeviceCaps_body(HDC dc, int index) {
    DeviceContext *d = dc_of(dc);
    if (!d) return 0;
    switch (index) {
        case BITSPIXEL:
            // A memory context has the depth of its selected bitmap, which can be 1 on a colour
            // display.
            if (d->memory) {
                raster::Surface *s = d->surface();
                return s ? s->format().bits : 0;
            }
            return display::bits_per_pixel();
        case PLANES: return 1;
        // An index that isn't handled gives 0, the same answer as for a bad handle.
        default: return 0;
    }
}

int GetDeviceCaps(HDC dc, int index) noexcept {
    return vxp::trace::enter("GetDeviceCaps", int(0),
        [&] { return GetDeviceCaps_body(dc, index); }, dc, index);
}

static HGDIOBJ GetStockObject_body(int index) {
    return stock_object(index);
}

HGDIOBJ GetStockObject(int index) noexcept {
    return vxp::trace::enter("GetStockObject", HGDIOBJ(0), [&] { return GetStockObject_body(index); }, index);
}

// The kind of the object picks the slot, and the handle that was there is returned so the caller
// can put it back later. All refusals come before the slot changes, so a failed call leaves the
// selection as it was.
static HGDIOBJ SelectObject_body(HDC dc, HGDIOBJ object) {
    DeviceContext *d = dc_of(dc);
    Object *o = lookup(object);
    if (!d || !o) return 0;
    HGDIOBJ *slot = nullptr;
    switch (o->kind) {
        case Kind::Pen: slot = &d->pen; break;
        case Kind::Brush: slot = &d->brush; break;
        case Kind::Font: slot = &d->font; break;
        case Kind::Bitmap: {
            auto *b = static_cast<Bitmap *>(o);
            // A bitmap goes only into a memory DC, into one DC at a time, and
            // only when it is monochrome or of the display's format.
            if (!d->memory) return 0;
            // Selecting a bitmap again into the context that already holds it passes this test and
            // ends at the early return below.
            if (!b->stock && b->selected_into != 0 && b->selected_into != dc) return 0;
            int bits = b->surface->format().bits;
            // A DIB section is exempt from the depth rule and can be selected at whatever depth
            // its surface has.
            if (!b->dib_bits && bits != 1 && bits != display::bits_per_pixel()) return 0;
            // Marks the owner before the swap. release() clears the mark of the bitmap that
            // leaves, so the two stay in step.
            if (!b->stock) b->selected_into = dc;
            slot = &d->bitmap;
            break;
        }
        // Device contexts and other kinds have no slot to go into.
        default: return 0;
    }
    HGDIOBJ previous = *slot;
    // Must come before release(): for the same bitmap, release() would clear the owner mark just
    // set while the bitmap stays selected.
    if (previous == object) return previous;
    release(previous);
    *slot = object;
    ++o->selections;
    return previous;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) noexcept {
    return vxp::trace::enter("SelectObject", HGDIOBJ(0),
        [&] { return SelectObject_body(dc, object); }, dc, object);
}

static HGDIOBJ GetCurrentObject_body(HDC dc, UINT kind) {
    DeviceContext *d = dc_of(dc);
    if (!d) return 0;
    switch (kind) {
        case OBJ_PEN: return d->pen;
        case OBJ_BRUSH: return d->brush;
        case OBJ_FONT: return d->font;
        case OBJ_BITMAP: return d->bitmap;
        default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) noexcept {
    return vxp::trace::enter("GetCurrentObject", HGDIOBJ(0),
        [&] { return GetCurrentObject_body(dc, kind); }, dc, kind);
}

static BOOL DeleteObject_body(HGDIOBJ object) {
    Object *o = lookup(object);
    // A device context goes through DeleteDC, which also gives back the references it holds.
    if (!o || o->kind == Kind::DC) return FALSE;
    // Stock objects are shared, so deleting one reports success and leaves it in place.
    if (o->stock) return TRUE;
    // As documented: an object still selected into a device context is not deleted.
    if (o->selections > 0) return FALSE;
    remove(object);
    return TRUE;
}

BOOL DeleteObject(HGDIOBJ object) noexcept {
    return vxp::trace::enter("DeleteObject", BOOL(FALSE), [&] { return DeleteObject_body(object); }, object);
}

// The Kind value itself serves as the type code; only device contexts need a further split, into
// memory and display ones.
static DWORD GetObjectType_body(HGDIOBJ object) {
    Object *o = lookup(object);
    if (!o) return 0;
    if (o->kind == Kind::DC) return static_cast<DeviceContext *>(o)->memory ? OBJ_MEMDC : OBJ_DC;
    return DWORD(o->kind);
}

DWORD GetObjectType(HGDIOBJ object) noexcept {
    return vxp::trace::enter("GetObjectType", DWORD(0), [&] { return GetObjectType_body(object); }, object);
}

static int SetROP2_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    // The modes form one unbroken range, so two comparisons suffice. 0 lies outside it and is free
    // to mean failure, as it does in the other mode setters here.
    if (!d || mode < R2_BLACK || mode > R2_WHITE) return 0;
    int old = d->rop2;
    d->rop2 = mode;
    return old;
}

int SetROP2(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SetROP2", int(0), [&] { return SetROP2_body(dc, mode); }, dc, mode);
}
static int GetROP2_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->rop2 : 0;
}

int GetROP2(HDC dc) noexcept {
    return vxp::trace::enter("GetROP2", int(0), [&] { return GetROP2_body(dc); }, dc);
}

static int SetBkMode_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = d->bk_mode;
    d->bk_mode = mode;
    return old;
}

int SetBkMode(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SetBkMode", int(0), [&] { return SetBkMode_body(dc, mode); }, dc, mode);
}
static int GetBkMode_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->bk_mode : 0;
}

int GetBkMode(HDC dc) noexcept {
    return vxp::trace::enter("GetBkMode", int(0), [&] { return GetBkMode_body(dc); }, dc);
}

static COLORREF SetBkColor_body(HDC dc, COLORREF color) {
    DeviceContext *d = dc_of(dc);
    // Colours fail with CLR_INVALID rather than 0, because 0 is black, a valid old colour.
    if (!d) return CLR_INVALID;
    COLORREF old = d->bk_color;
    d->bk_color = color;
    return old;
}

COLORREF SetBkColor(HDC dc, COLORREF color) noexcept {
    return vxp::trace::enter("SetBkColor", COLORREF(CLR_INVALID),
        [&] { return SetBkColor_body(dc, color); }, dc, color);
}
static COLORREF GetBkColor_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->bk_color : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) noexcept {
    return vxp::trace::enter("GetBkColor", COLORREF(CLR_INVALID), [&] { return GetBkColor_body(dc); }, dc);
}

static COLORREF SetTextColor_body(HDC dc, COLORREF color) {
    DeviceContext *d = dc_of(dc);
    if (!d) return CLR_INVALID;
    COLORREF old = d->text_color;
    d->text_color = color;
    return old;
}

COLORREF SetTextColor(HDC dc, COLORREF color) noexcept {
    return vxp::trace::enter("SetTextColor", COLORREF(CLR_INVALID),
        [&] { return SetTextColor_body(dc, color); }, dc, color);
}
static COLORREF GetTextColor_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->text_color : CLR_INVALID;
}

COLORREF GetTextColor(HDC dc) noexcept {
    return vxp::trace::enter("GetTextColor", COLORREF(CLR_INVALID),
        [&] { return GetTextColor_body(dc); }, dc);
}

static int SetPolyFillMode_body(HDC dc, int mode) {
    DeviceContext *d = dc_of(dc);
    if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
    int old = d->fill_mode;
    d->fill_mode = mode;
    return old;
}

int SetPolyFillMode(HDC dc, int mode) noexcept {
    return vxp::trace::enter("SetPolyFillMode", int(0),
        [&] { return SetPolyFillMode_body(dc, mode); }, dc, mode);
}
static int GetPolyFillMode_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    return d ? d->fill_mode : 0;
}

int GetPolyFillMode(HDC dc) noexcept {
    return vxp::trace::enter("GetPolyFillMode", int(0), [&] { return GetPolyFillMode_body(dc); }, dc);
}

static BOOL MoveToEx_body(HDC dc, int x, int y, POINT *previous) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    // Written before the move, and in logical units like the new position.
    if (previous) *previous = d->position;
    d->position = POINT{x, y};
    // The position stays logical while an open path collects device points, so a later change of
    // transform doesn't move what the path already has.
    if (d->path.open()) d->path.move_to(d->to_device(d->position));
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, POINT *previous) noexcept {
    return vxp::trace::enter("MoveToEx", BOOL(FALSE),
        [&] { return MoveToEx_body(dc, x, y, previous); }, dc, x, y);
}

static BOOL GetCurrentPositionEx_body(HDC dc, POINT *position) {
    DeviceContext *d = dc_of(dc);
    if (!d || !position) return FALSE;
    *position = d->position;
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, POINT *position) noexcept {
    return vxp::trace::enter("GetCurrentPositionEx", BOOL(FALSE),
        [&] { return GetCurrentPositionEx_body(dc, position); }, dc);
}

// Pushes a copy of the settings and returns the new depth, which is the positive number RestoreDC
// takes to come back to this state.
static int SaveDC_body(HDC dc) {
    DeviceContext *d = dc_of(dc);
    // A bound on the stack keeps a looping picture from growing it forever.
    if (!d || d->saved.size() >= 4096) return 0;
    DcState st;
    // Copies the settings part of the context in one assignment; the clip region is owned by
    // pointer and needs its own copy below.
    static_cast<DcSettings &>(st) = *d;
    // The saved state counts as a further selection, so a pen that is later swapped out of the
    // context can't be deleted while a saved state still names it.
    for (HGDIOBJ h : {st.pen, st.brush, st.font})
        if (Object *o = lookup(h)) ++o->selections;
    // A deep copy, so later clipping on the context can't alter the saved region. No region stays
    // null, meaning unclipped.
    if (d->clip) st.clip = std::make_unique<region::Region>(*d->clip);
    d->saved.push_back(std::move(st));
    return int(d->saved.size());
}

int SaveDC(HDC dc) noexcept {
    return vxp::trace::enter("SaveDC", int(0), [&] { return SaveDC_body(dc); }, dc);
}

// Goes back to one saved state and discards it together with all newer ones. A positive number is
// a depth from SaveDC; a negative one counts back from the newest.
static BOOL RestoreDC_body(HDC dc, int saved) {
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    const int depth = int(d->saved.size());
    // At depth 3, -1 gives 3, the newest, and -2 gives 2: state 3 is dropped, state 2 restored,
    // and state 1 stays on the stack.
    const int target = saved < 0 ? depth + saved + 1 : saved;
    if (saved == 0 || target < 1 || target > depth) return FALSE;
    // Skipped states are never restored, so the references they hold are given back here.
    while (int(d->saved.size()) > target) {
        for (HGDIOBJ h : {d->saved.back().pen, d->saved.back().brush, d->saved.back().font}) release(h);
        d->saved.pop_back();
    }
    DcState st = std::move(d->saved.back());
    d->saved.pop_back();
    // The saved objects come back selected: their references pass from the
    // saved state to the context, and the ones selected now are let go.
    for (HGDIOBJ h : {d->pen, d->brush, d->font}) release(h);
    // Has to follow the releases, as it overwrites the handles they need. A pen both selected and
    // saved has a count of 2; the release leaves 1, which now belongs to the context.
    static_cast<DcSettings &>(*d) = st;
    // The saved region moves over and the current one is freed. A state saved without a clip
    // leaves the context unclipped.
    d->clip = std::move(st.clip);
    return TRUE;
}

BOOL RestoreDC(HDC dc, int saved) noexcept {
    return vxp::trace::enter("RestoreDC", BOOL(FALSE), [&] { return RestoreDC_body(dc, saved); }, dc, saved);
}
