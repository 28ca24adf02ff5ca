// The GDI objects behind the handles: pens, brushes, bitmaps, logical fonts
// and device contexts. Regions add their own kind with their calls.
#pragma once

#include <memory>
#include <vector>

#include "gdi/object_table.h"
#include "gdi/transform.h"
#include "path/path.h"
#include "region/region.h"
#include "raster/painter.h"
#include "raster/surface.h"
#include "vxp/gdi.h"
#include "vxp/gdi_palette.h"
#include "vxp/gdi_text.h"
#include "vxp/types.h"

namespace vxp::gdi {

struct Brush;

struct Pen : Object {
    static constexpr Kind kKind = Kind::Pen;
    Pen(int s, int w, COLORREF c) : Object(kKind), style(s), width(w), color(c) {}
    int style;  // PS_* including the end-cap, join and type bits
    int width;
    COLORREF color;
    // An extended pen made PS_COSMETIC: one pixel under any transform.
    bool cosmetic = false;
    // Made by ExtCreatePen: its end caps, joins and dashes are its own, and
    // the gaps between its dashes are never painted.
    bool extended = false;
    // An extended pen's dash and gap lengths, dash first, in logical units
    // (pixels for a cosmetic pen); empty for a solid one.
    std::vector<double> dashes;
    // What a geometric extended pen paints with when that is not its solid
    // colour (hatched, pattern and null brushes).
    std::shared_ptr<const Brush> brush;
};

// Brush styles.
constexpr int kBrushSolid = 0;   // BS_SOLID
constexpr int kBrushNull = 1;    // BS_NULL
constexpr int kBrushHatched = 2; // BS_HATCHED
constexpr int kBrushPattern = 3; // BS_PATTERN

struct Brush : Object {
    static constexpr Kind kKind = Kind::Brush;
    Brush(int s, COLORREF c, int h = 0) : Object(kKind), style(s), color(c), hatch(h) {}
    int style;
    COLORREF color;
    int hatch;
    // A pattern brush keeps its own copy of the pattern's colours, so the
    // bitmap it was made from may be deleted.
    std::shared_ptr<const raster::Surface> pattern;
    // The pattern in the native values of the last format it was painted
    // on, with its repeated rows: made once, not at every drawing call.
    mutable std::shared_ptr<const raster::PaintSource> painted;
    mutable const raster::PixelFormat *painted_format = nullptr;
};

struct Bitmap : Object {
    static constexpr Kind kKind = Kind::Bitmap;
    explicit Bitmap(std::unique_ptr<raster::Surface> s) : Object(kKind), surface(std::move(s)) {}
    std::unique_ptr<raster::Surface> surface;
    uint32_t selected_into = 0;  // the memory DC holding it, for bitmaps that are not stock
    // A DIB section: the depth its file gave, which GetObjectW reports. Its
    // pixels are held as colours whatever that depth, and it may go into
    // any memory device context.
    int dib_bits = 0;
};

// A logical font as CreateFontA describes it. Which installed font it stands
// for is decided when it is used (text/font_cache.h), so making one costs
// nothing and never fails for an unknown face.
struct Font : Object {
    static constexpr Kind kKind = Kind::Font;
    explicit Font(const LOGFONTA &l) : Object(kKind), lf(l) {}
    LOGFONTA lf;
};

// The drawing state a context carries from call to call, all of which SaveDC
// keeps and RestoreDC puts back (with the clip region, kept beside it).
struct DcSettings {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HPALETTE palette = 0;  // 0: the stock default palette
    int rop2 = R2_COPYPEN;
    int bk_mode = OPAQUE;
    COLORREF bk_color = 0x00FFFFFF;
    COLORREF text_color = 0;
    int fill_mode = ALTERNATE;
    UINT text_align = 0;
    int stretch_mode = 1;      // BLACKONWHITE
    float miter_limit = 10;
    int arc_direction = 1;     // AD_COUNTERCLOCKWISE
    // The current position, in logical units.
    POINT position{0, 0};
    Transform xf;
};

struct DcState : DcSettings {
    std::unique_ptr<region::Region> clip;
};

struct DeviceContext : Object, DcSettings {
    static constexpr Kind kKind = Kind::DC;
    DeviceContext() : Object(kKind) {}
    ~DeviceContext() override;
    bool memory = false;
    HBITMAP bitmap = 0;
    std::vector<DcState> saved;
    path::Path path;
    // The clip region: null while the context has none.
    std::unique_ptr<region::Region> clip;

    // The pixels drawn on: the selected bitmap's, or null (the display).
    raster::Surface *surface() const;

    POINT to_device(POINT p) const { return xf.identity ? p : xf.to_device(p); }
    // The selected pen with its width in device pixels; under a transform a
    // copy of it held here.
    mutable Pen device_pen{0, 0, 0};
};

DeviceContext *dc_of(HDC dc);
Pen *selected_pen(const DeviceContext &dc);
Brush *selected_brush(const DeviceContext &dc);

}  // namespace vxp::gdi
