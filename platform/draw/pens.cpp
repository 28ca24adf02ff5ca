// The pen call. A pen only records its style, width and colour; the stroke
// code reads them when a line is drawn.
#include "gdi/object_table.h"
#include "gdi/objects.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    VXP_TRACE("CreatePen", style, width, color);
    if (trace::should_fail("CreatePen")) return 0;
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) return 0;
    // Dashes and dots are for cosmetic pens; wider ones are made solid.
    if (width > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT) style &= ~PS_STYLE_MASK;
    return add(std::make_unique<Pen>(style, width, color));
}
