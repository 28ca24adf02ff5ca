// The brush calls (solid, hatch and pattern brushes), and how any brush
// becomes a painter's source.
//
// Making a brush only records its style and colour (or takes a copy of the
// pattern's colours): the conversion to the surface's native values happens
// when a drawing call builds its painter, because one brush may be selected
// into contexts of different depths.
#include "draw/brush_source.h"

#include "gdi/object_table.h"
#include "raster/pixel_format.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

namespace vxp::draw {

// Turns logical brushes into paint sources. The creation calls below check their arguments, build
// a Brush and return the handle that add gives it; a drawing call later passes the brush here with
// its destination surface. Solid and hatched sources are worked out afresh on every call, while a
// pattern's converted tile is kept on the brush itself, so painting can update a brush that is
// passed as const.
bool brush_source(const gdi::Brush *brush, const gdi::DeviceContext &dc,
                  const raster::Surface &dst, raster::PaintSource &out) {
    if (!brush) return false;
    const raster::PixelFormat &f = dst.format();
    switch (brush->style) {
        case gdi::kBrushSolid:
            out = raster::PaintSource::solid(f.from_color(brush->color));
            return true;
        case gdi::kBrushHatched:
            // Starts from a fresh source so that nothing from an earlier use of out survives in
            // the fields not set below.
            out = raster::PaintSource{};
            out.kind = raster::PaintSource::Kind::Hatch;
            out.value = f.from_color(brush->color);
            // The gap colour and opacity belong to the device context, so a hatch source cannot be
            // kept on the brush.
            out.background = f.from_color(dc.bk_color);
            out.opaque = dc.bk_mode == OPAQUE;
            out.hatch = brush->hatch;
            return true;
        case gdi::kBrushPattern: {
            const raster::Surface *p = brush->pattern.get();
            if (!p || p->width() <= 0 || p->height() <= 0) return false;
            // One converted tile is kept, keyed by the address of the format; a brush used
            // alternately on two formats is converted again at each switch.
            if (!brush->painted || brush->painted_format != &f) {
                auto made = std::make_shared<raster::PaintSource>();
                made->kind = raster::PaintSource::Kind::Pattern;
                made->tile_width = p->width();
                made->tile_height = p->height();
                made->tile.resize(size_t(p->width()) * size_t(p->height()));
                const raster::PixelFormat &pf = p->format();
                // Pixels are packed row by row without padding: in a tile 8 wide, pixel (3, 2)
                // lands at 2 * 8 + 3 = 19.
                size_t i = 0;
                for (int y = 0; y < p->height(); ++y) {
                    const uint32_t *row = p->row(y);
                    for (int x = 0; x < p->width(); ++x)
                        made->tile[i++] = f.from_color(pf.to_color(row[x]));
                }
                // Needs the finished tile, so it follows the loop.
                raster::make_tile_rows(*made, f.mask);
                brush->painted = std::move(made);
                brush->painted_format = &f;
            }
            // Handed out as a copy because callers may move from it, as the flood fill does, and
            // the kept tile must stay whole.
            out = *brush->painted;
            return true;
        }
        // Null brushes end here, with out untouched.
        default: return false;
    }
}

}  // namespace vxp::draw

using namespace vxp;
using namespace vxp::gdi;

static HBRUSH CreateSolidBrush_body(COLORREF color) {
    return add(std::make_unique<Brush>(kBrushSolid, color));
}

HBRUSH CreateSolidBrush(COLORREF color) noexcept {
    return vxp::trace::enter("CreateSolidBrush", HBRUSH(0),
        [&] { return CreateSolidBrush_body(color); }, color);
}

static HBRUSH CreateHatchBrush_body(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    return add(std::make_unique<Brush>(kBrushHatched, color, hatch));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) noexcept {
    return vxp::trace::enter("CreateHatchBrush", HBRUSH(0),
        [&] { return CreateHatchBrush_body(hatch, color); }, hatch, color);
}

static HBRUSH CreateBrushIndirect_body(const LOGBRUSH *lb) {
    if (!lb) return 0;
    switch (lb->lbStyle) {
        case BS_SOLID: return add(std::make_unique<Brush>(kBrushSolid, lb->lbColor));
        // A null brush is a real object with a handle, which keeps 0 for failure.
        case BS_NULL: return add(std::make_unique<Brush>(kBrushNull, COLORREF(0)));
        // The hatch range is checked by the call itself.
        case BS_HATCHED: return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
        default: return 0;
    }
}

HBRUSH CreateBrushIndirect(const LOGBRUSH *lb) noexcept {
    return vxp::trace::enter("CreateBrushIndirect", HBRUSH(0), [&] { return CreateBrushIndirect_body(lb); });
}

static HBRUSH CreatePatternBrush_body(HBITMAP bitmap) {
    Bitmap *b = get<Bitmap>(bitmap);
    if (!b || !b->surface) return 0;
    // The brush must outlive its bitmap: dib_pattern_brush deletes the bitmap right after this
    // call. Being const, the copy can also be shared, as pen_brush does.
    std::shared_ptr<const raster::Surface> copy(b->surface->clone());
    if (!copy) return 0;
    auto brush = std::make_unique<Brush>(kBrushPattern, COLORREF(0));
    brush->pattern = std::move(copy);
    return add(std::move(brush));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) noexcept {
    return vxp::trace::enter("CreatePatternBrush", HBRUSH(0),
        [&] { return CreatePatternBrush_body(bitmap); }, bitmap);
}
