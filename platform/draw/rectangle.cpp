// Rectangle: the box's interior painted with the brush, right and bottom edge
// excluded.
#include <algorithm>

#include "gdi/objects.h"
#include "draw/target.h"
#include "raster/painter.h"
#include "testing/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    VXP_TRACE("Rectangle", dc, left, top, right, bottom);
    DeviceContext *d = dc_of(dc);
    if (!d) return FALSE;
    raster::Surface *s = d->surface();
    if (!s) return TRUE;
    long long l = std::min(left, right), r = std::max(left, right);
    long long t = std::min(top, bottom), b = std::max(top, bottom);
    // With the null pen the interior is one pixel short of right and bottom.
    r -= 1;
    b -= 1;
    Brush *brush = selected_brush(*d);
    if (brush && brush->style == kBrushSolid && l < r && t < b) {
        draw::Target target(*d);
        raster::SolidPainter painter(*s, d->rop2, s->format().from_color(brush->color));
        region::ClipSink sink = target.clipped(painter);
        auto clamp = [](long long v) { return int(std::clamp<long long>(v, -1, 1 << 30)); };
        raster::fill_rect(*s, clamp(l), clamp(t), clamp(r), clamp(b), sink);
    }
    return TRUE;
}
