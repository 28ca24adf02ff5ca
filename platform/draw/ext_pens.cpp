// The pen calls: CreatePen's pens, which only record their style, width and
// colour, and extended pens, cosmetic and geometric pens with their own
// dashes, end caps, joins and brushes.
#include <memory>

#include "gdi/objects.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

using namespace vxp;
using namespace vxp::gdi;

namespace {

// The dash pattern of a style in units of the pen's width (geometric) or of
// one step (cosmetic), dash first; empty for the styles that draw solid.
std::vector<double> style_dashes(int kind, bool geometric) {
    if (geometric) {
        switch (kind) {
            case PS_DASH: return {3, 1};
            case PS_DOT: return {1, 1};
            case PS_DASHDOT: return {3, 1, 1, 1};
            case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
            default: return {};
        }
    }
    switch (kind) {
        case PS_DASH: return {18, 6};
        case PS_DOT: return {3, 3};
        case PS_DASHDOT: return {9, 6, 3, 6};
        case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
        case PS_ALTERNATE: return {1, 1};
        default: return {};
    }
}

// The brush a geometric pen paints with, as a value of its own; null when
// the brush is not one a pen can take or does not decode.
std::shared_ptr<const Brush> pen_brush(const LOGBRUSH &lb) {
    HBRUSH h = 0;
    if (lb.lbStyle == BS_PATTERN)
        h = CreatePatternBrush(HBITMAP(lb.lbHatch));
    else if (lb.lbStyle == BS_DIBPATTERNPT)
        h = CreateDIBPatternBrushPt(reinterpret_cast<const void *>(lb.lbHatch), UINT(lb.lbColor));
    else if (lb.lbStyle == BS_SOLID || lb.lbStyle == BS_HATCHED || lb.lbStyle == BS_NULL)
        h = CreateBrushIndirect(&lb);
    const Brush *made = get<Brush>(h);
    if (!made) return nullptr;
    auto copy = std::make_shared<Brush>(made->style, made->color, made->hatch);
    copy->pattern = made->pattern;
    DeleteObject(h);
    return copy;
}

}  // namespace

static HPEN ExtCreatePen_body(DWORD style, DWORD width, const LOGBRUSH *brush, DWORD style_count,
                              const DWORD *style_lengths) {
    if (!brush) return 0;
    const int kind = int(style & PS_STYLE_MASK);
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if ((style & PS_TYPE_MASK) > PS_GEOMETRIC || kind > PS_ALTERNATE) return 0;
    if ((style & PS_ENDCAP_MASK) > PS_ENDCAP_FLAT || (style & PS_JOIN_MASK) > PS_JOIN_MITER) return 0;
    if (kind == PS_USERSTYLE ? (style_count == 0 || style_count > 16 || !style_lengths) : style_count != 0)
        return 0;
    if (!geometric && (width != 1 || brush->lbStyle != BS_SOLID)) return 0;
    if (geometric && (kind == PS_ALTERNATE || width > 0x7FFFFFFF)) return 0;

    auto pen = std::make_unique<Pen>(int(style), int(width), brush->lbColor);
    pen->extended = true;
    pen->cosmetic = !geometric;
    if (kind == PS_USERSTYLE) {
        // A user style counts in logical units; a cosmetic pen's steps are
        // three pixels each, as the platform draws them.
        double total = 0;
        for (DWORD i = 0; i < style_count; ++i) {
            pen->dashes.push_back(double(style_lengths[i]) * (geometric ? 1 : 3));
            total += pen->dashes.back();
        }
        if (total <= 0) pen->dashes.clear();
        // An odd count repeats with dashes and gaps swapped.
        if (pen->dashes.size() % 2) pen->dashes.insert(pen->dashes.end(), pen->dashes.begin(), pen->dashes.end());
    } else {
        pen->dashes = style_dashes(kind, geometric);
        if (geometric)
            for (double &len : pen->dashes) len *= width > 0 ? double(width) : 1.0;
    }
    if (geometric && brush->lbStyle != BS_SOLID) {
        pen->brush = pen_brush(*brush);
        if (!pen->brush) return 0;
    }
    return add(std::move(pen));
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH *brush, DWORD style_count,
                  const DWORD *style_lengths) noexcept {
    return vxp::trace::enter("ExtCreatePen", HPEN(0),
        [&] { return ExtCreatePen_body(style, width, brush, style_count, style_lengths); }, style, width, style_count);
}

static HPEN CreatePen_body(int style, int width, COLORREF color) {
    int kind = style & PS_STYLE_MASK;
    if (kind > PS_INSIDEFRAME) return 0;
    // Dashes and dots are for cosmetic pens; wider ones are made solid.
    if (width > 1 && kind >= PS_DASH && kind <= PS_DASHDOTDOT) style &= ~PS_STYLE_MASK;
    return add(std::make_unique<Pen>(style, width, color));
}

HPEN CreatePen(int style, int width, COLORREF color) noexcept {
    return vxp::trace::enter("CreatePen", HPEN(0),
        [&] { return CreatePen_body(style, width, color); }, style, width, color);
}
