// TextOutA: one line of glyphs at the top-left corner of its first cell.
//
// The line is laid out once: each character's glyph and its pen position
// (the sum of the drawn advances before it), and the line's measured width
// (the sum GetTextExtentPoint32A gives), which the background cells and the
// underline and strike-out bars span. Then either the outlines go into the
// open path, or the line is drawn: the cells filled with the background
// colour in opaque mode, each glyph's coverage mask blended in the text
// colour, and the underline and strike-out bars on top. Every row of a mask
// reaches the pixels as a span through the drawing target, so clipping is
// the same as for any shape; the mix mode plays no part in text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/target.h"
#include "raster/painter.h"
#include "text/codepage.h"
#include "text/font_cache.h"
#include "text/font_object.h"
#include "text/glyph_probe.h"
#include "text/mask_blend.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

namespace vxp::text {
namespace {

struct Placed {
    uint32_t glyph;
    int x;  // pen position from the line's start
};

// Blends one mask row over a span of the destination.
class MaskBlender final : public raster::SpanSink {
public:
    MaskBlender(raster::Surface &s, COLORREF color) : s_(s) {
        native_ = s.format().from_color(color);
        direct_ = s.format().bits >= 24;
        rgb_ = raster::rgb_native(color);
    }
    void set_glyph(const Glyph *g, int gx, int gy) { g_ = g, gx_ = gx, gy_ = gy; }

    void span(int y, int x0, int x1) override {
        uint32_t *row = s_.row(y) + x0;
        const uint8_t *cov = g_->coverage.data() + size_t(y - gy_) * size_t(g_->width) + size_t(x0 - gx_);
        int n = x1 - x0;
        if (direct_) {
            blend_span(row, cov, n, rgb_);
            return;
        }
        // Other depths: blend in colours, store the nearest the format holds.
        const raster::PixelFormat &f = s_.format();
        for (int i = 0; i < n; ++i) {
            unsigned a = cov[i];
            if (a == 0) continue;
            if (a == 255) row[i] = native_;
            else row[i] = f.from_color(raster::native_rgb(mix_pixel(raster::rgb_native(f.to_color(row[i])), rgb_, a)));
        }
    }

private:
    raster::Surface &s_;
    uint32_t native_, rgb_;
    bool direct_;
    const Glyph *g_ = nullptr;
    int gx_ = 0, gy_ = 0;
};

void fill_box(draw::Target &t, long long x0, long long y0, long long x1, long long y1, COLORREF color) {
    raster::Surface &s = t.surface();
    raster::SolidPainter painter(s, R2_COPYPEN, s.format().from_color(color));
    auto clampi = [](long long v) { return int(std::clamp<long long>(v, -1, INT32_MAX)); };
    t.paint(painter, [&](raster::SpanSink &sink) {
        raster::fill_rect(s, clampi(x0), clampi(y0), clampi(x1), clampi(y1), sink);
    });
}

POINT device_point(long long ox, long long base, double x, double y) {
    auto clampi = [](long long v) { return LONG(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    return POINT{clampi(ox + std::llround(x)), clampi(base - std::llround(y))};
}

void add_box_to_path(path::Path &p, long long x0, long long y0, long long x1, long long y1) {
    auto c = [](long long v) { return LONG(std::clamp<long long>(v, INT32_MIN, INT32_MAX)); };
    POINT a{c(x0), c(y0)}, b{c(x1), c(y0)}, q{c(x1), c(y1)}, d{c(x0), c(y1)};
    p.move_to(a);
    p.line_to(a, b);
    p.line_to(b, q);
    p.line_to(q, d);
    p.close_figure();
}

void outlines_to_path(gdi::DeviceContext &d, SizedFont &f, const std::vector<Placed> &line,
                      long long x, long long y, long long width, const LOGFONTA &lf) {
    std::vector<OutlineSegment> segs;
    long long base = y + f.ascent();
    for (const Placed &pl : line) {
        segs.clear();
        f.outline(pl.glyph, segs);
        long long ox = x + pl.x;
        POINT last{0, 0};
        for (const OutlineSegment &s : segs) {
            switch (s.kind) {
                case OutlineSegment::Move:
                    last = device_point(ox, base, s.x[0], s.y[0]);
                    d.path.move_to(last);
                    break;
                case OutlineSegment::Line: {
                    POINT p = device_point(ox, base, s.x[0], s.y[0]);
                    d.path.line_to(last, p);
                    last = p;
                    break;
                }
                case OutlineSegment::Cubic: {
                    POINT c1 = device_point(ox, base, s.x[0], s.y[0]);
                    POINT c2 = device_point(ox, base, s.x[1], s.y[1]);
                    POINT e = device_point(ox, base, s.x[2], s.y[2]);
                    d.path.bezier_to(last, c1, c2, e);
                    last = e;
                    break;
                }
                case OutlineSegment::Close: d.path.close_figure(); break;
            }
        }
    }
    if (width > 0 && lf.lfUnderline) {
        long long top = base + f.underline_offset();
        add_box_to_path(d.path, x, top, x + width, top + f.underline_size());
    }
    if (width > 0 && lf.lfStrikeOut) {
        long long top = base + f.strikeout_offset();
        add_box_to_path(d.path, x, top, x + width, top + f.strikeout_size());
    }
}

#if VXP_TEST_CONTROLS
// The device box a line's cells and glyphs cover, for the text probe.
template <class Origin>
void note_hidden_line(gdi::DeviceContext &d, SizedFont &f, const std::vector<Placed> &line, long long x,
                      long long y, long long width, const Origin &origin) {
    long long l = x, t = y, r = x + width, b = y + f.height();
    if (f.shape().angle != 0) l = r = x, t = b = y + f.ascent();
    for (const Placed &pl : line) {
        long long ox, oy;
        origin(pl, ox, oy);
        l = std::min(l, ox), t = std::min(t, oy), r = std::max(r, ox + 1), b = std::max(b, oy + 1);
        const Glyph *g = f.glyph(pl.glyph);
        if (!g || g->width <= 0 || g->height <= 0) continue;
        const long long gx = ox + g->left, gy = oy - g->top;
        l = std::min(l, gx), t = std::min(t, gy);
        r = std::max(r, gx + g->width), b = std::max(b, gy + g->height);
    }
    note_text({d.text_color, l, t, r, b});
}
#else
template <class Origin>
void note_hidden_line(gdi::DeviceContext &, SizedFont &, const std::vector<Placed> &, long long, long long,
                      long long, const Origin &) {}
#endif
}  // namespace
}  // namespace vxp::text

namespace vxp::text {
BOOL draw_line(gdi::DeviceContext &d, int x, int y, const uint32_t *codes, size_t ncodes, const int32_t *dx);
}

using namespace vxp;
using namespace vxp::text;

namespace {

void utf16_codes(const uint16_t *text, int count, const INT *dx, std::vector<uint32_t> &cps,
                 std::vector<int32_t> &steps) {
    for (int i = 0; i < count; ++i) {
        uint32_t c = text[i];
        int32_t step = dx ? dx[i] : 0;
        // Surrogate pairs join; a lone half stands for itself.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            if (dx) step = int32_t(std::clamp<int64_t>(int64_t(step) + dx[i + 1], INT32_MIN, INT32_MAX));
            ++i;
        }
        cps.push_back(c);
        if (dx) steps.push_back(step);
    }
}

}  // namespace

static BOOL TextOutA_body(HDC dc, int x, int y, LPCSTR text, int count) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || count < 0 || (count > 0 && !text)) return FALSE;
    if (count == 0) return TRUE;
    thread_local std::vector<uint32_t> cps;
    cps.clear();
    decode_ansi(text, count, cps);
    return vxp::text::draw_line(*d, x, y, cps.data(), cps.size(), nullptr);
}

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) noexcept {
    return vxp::trace::enter("TextOutA", BOOL(FALSE),
        [&] { return TextOutA_body(dc, x, y, text, count); }, dc, x, y, count);
}

static BOOL TextOutW_body(HDC dc, int x, int y, const uint16_t *text, int count) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || count < 0 || (count > 0 && !text)) return FALSE;
    if (count == 0) return TRUE;
    thread_local std::vector<uint32_t> cps;
    thread_local std::vector<int32_t> steps;
    cps.clear();
    steps.clear();
    utf16_codes(text, count, nullptr, cps, steps);
    return vxp::text::draw_line(*d, x, y, cps.data(), cps.size(), nullptr);
}

BOOL TextOutW(HDC dc, int x, int y, const uint16_t *text, int count) noexcept {
    return vxp::trace::enter("TextOutW", BOOL(FALSE),
        [&] { return TextOutW_body(dc, x, y, text, count); }, dc, x, y, count);
}

static BOOL ExtTextOutW_body(HDC dc, int x, int y, UINT options, const RECT *rect, const uint16_t *text, UINT count,
                 const INT *dx) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || count > INT32_MAX || (count > 0 && !text)) return FALSE;
    const bool clipped = rect && (options & ETO_CLIPPED);
    int saved = 0;
    if (clipped) {
        saved = SaveDC(dc);
        IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
    }
    if (rect && (options & ETO_OPAQUE)) {
        // The box in the background colour, right and bottom edges left out.
        double ax, ay, bx, by;
        d->xf.to_device_f(rect->left, rect->top, ax, ay);
        d->xf.to_device_f(rect->right, rect->bottom, bx, by);
        auto r = [](double v) { return (long long)std::llround(std::clamp(v, -1e12, 1e12)); };
        draw::Target t(*d);
        if (t.drawable())
            fill_box(t, r(std::min(ax, bx)), r(std::min(ay, by)), r(std::max(ax, bx)), r(std::max(ay, by)),
                     d->bk_color);
    }
    BOOL ok = TRUE;
    if (count > 0) {
        thread_local std::vector<uint32_t> cps;
        thread_local std::vector<int32_t> steps;
        cps.clear();
        steps.clear();
        utf16_codes(text, int(count), dx, cps, steps);
        ok = vxp::text::draw_line(*d, x, y, cps.data(), cps.size(), dx ? steps.data() : nullptr);
    }
    if (clipped && saved) RestoreDC(dc, saved);
    return ok;
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT *rect, const uint16_t *text, UINT count, const INT *dx) noexcept {
    return vxp::trace::enter("ExtTextOutW", BOOL(FALSE),
        [&] { return ExtTextOutW_body(dc, x, y, options, rect, text, count, dx); }, dc, x, y, options, count);
}

namespace vxp::text {
namespace {

// Where a line starts on the device, and how a logical step along x (the
// spacing array's) measures there. Sets the font's height to the mapped one.
struct DeviceStart {
    double x, y;
    double step_scale = 1;
    // How much wider than tall the transform draws: glyphs widen by it.
    double stretch = 1;
};

DeviceStart device_start(const gdi::DeviceContext &d, int x, int y, LOGFONTA &lf) {
    DeviceStart at{double(x), double(y)};
    if (d.xf.identity) return at;
    d.xf.to_device_f(x, y, at.x, at.y);
    // The font's height is logical: the mapped height picks the size.
    double h = d.xf.scale_height(double(lf.lfHeight));
    if (!(h == h)) h = 0;
    // The mapped height is cut toward zero: one that maps to less than a
    // pixel is 0, the default size, and a metafile shrunk that far shows
    // its small text as blots of full-size glyphs.
    lf.lfHeight = LONG(std::clamp(std::trunc(h), -1e6, 1e6));
    at.step_scale = d.xf.scale_length(1);
    // The mapping mode sizes glyphs by its height alone; a world or
    // player transform that stretches one axis more widens them.
    const gdi::Matrix &w = d.xf.graphics_mode == GM_ADVANCED ? d.xf.world : gdi::Matrix{};
    const gdi::Matrix m = w.then(d.xf.base);
    const double sx = std::hypot(m.m11, m.m12), sy = std::hypot(m.m21, m.m22);
    if (sx > 0 && sy > 0 && std::isfinite(sx / sy)) at.stretch = sx / sy;
    return at;
}

// Lays the line out along its baseline: each character's glyph and pen
// position into `line`. Returns the line's measured width.
long long lay_out(SizedFont &f, bool symbols, const uint32_t *codes, size_t ncodes, const int32_t *dx,
                  double step_scale, std::vector<Placed> &line) {
    line.clear();
    long long pen = 0, width = 0;
    double at = 0;
    for (size_t ci = 0; ci < ncodes; ++ci) {
        // A symbol font's characters sit at U+F020..U+F0FF; where the chosen
        // font has no symbol map they find nothing and show the missing glyph.
        const uint32_t cp = symbols && codes[ci] < 0x100 ? 0xF000 | codes[ci] : codes[ci];
        uint32_t g = f.glyph_index(cp);
        line.push_back({g, int(std::clamp<long long>(pen, INT32_MIN, INT32_MAX))});
        if (dx) {
            // The spacing array decides each step, not the font.
            at += double(dx[ci]) * step_scale;
            pen = (long long)std::llround(std::clamp(at, -1e15, 1e15));
            width = pen;
        } else {
            pen += f.drawn_advance(g);
            width += f.advance(g);
        }
    }
    return width;
}

// Where a laid-out line goes on the device.
struct Placement {
    int angle;          // the escapement, in tenths of a degree
    double ux, uy;      // the baseline's direction
    double bx, by;      // the start of the baseline
    int x, y;           // the top-left corner of an unturned line's first cell
    long long base;     // y + the font's ascent: an unturned line's baseline

    // A glyph's pen position on the device.
    void origin(const Placed &pl, long long &ox, long long &oy) const {
        if (angle == 0) {
            ox = (long long)x + pl.x, oy = base;
            return;
        }
        ox = (long long)std::llround(std::clamp(bx + ux * pl.x, -1e15, 1e15));
        oy = (long long)std::llround(std::clamp(by + uy * pl.x, -1e15, 1e15));
    }
};

// Places the line by the escapement and the text alignment, the reference
// point at (rx, ry) on the device.
Placement place(const SizedFont &f, UINT align, double rx, double ry, long long width) {
    Placement p{};
    p.angle = f.shape().angle;
    const double turn = p.angle * 3.14159265358979323846 / 1800;
    p.ux = p.angle ? std::cos(turn) : 1, p.uy = p.angle ? -std::sin(turn) : 0;
    // The way down from the baseline.
    const double vx = -p.uy, vy = p.ux;
    // The reference point's place on the line, by the text alignment.
    long long along = 0, down = f.ascent();
    if ((align & TA_CENTER) == TA_CENTER) along = -(width / 2);
    else if (align & TA_RIGHT) along = -width;
    // The baseline's own bit decides alone: an alignment with it but not the
    // bottom's (0x10) still sits on the baseline.
    if (align & (TA_BASELINE & ~TA_BOTTOM)) down = 0;
    else if (align & TA_BOTTOM) down = -f.descent();
    p.bx = rx + p.ux * double(along) + vx * double(down);
    p.by = ry + p.uy * double(along) + vy * double(down);
    auto clampi = [](double v) { return int(std::clamp<double>(std::floor(v + 0.5), INT32_MIN, INT32_MAX)); };
    p.x = clampi(p.bx);
    p.y = int(std::clamp<long long>((long long)clampi(p.by) - f.ascent(), INT32_MIN, INT32_MAX));
    p.base = (long long)p.y + f.ascent();
    return p;
}

// Moves the current position to the far end of the line (to its start for
// right-aligned text), in logical units.
void advance_current_position(gdi::DeviceContext &d, UINT align, const DeviceStart &start, const Placement &p,
                              long long width) {
    const double step = (align & TA_CENTER) == TA_CENTER ? 0 : (align & TA_RIGHT) ? -double(width) : double(width);
    double px = start.x + p.ux * step, py = start.y + p.uy * step;
    gdi::Matrix inv;
    if (!d.xf.identity && d.xf.full.invert(inv)) {
        const double lx = px * inv.m11 + py * inv.m21 + inv.dx, ly = px * inv.m12 + py * inv.m22 + inv.dy;
        px = lx, py = ly;
    }
    d.position = POINT{gdi::round_to_long(px), gdi::round_to_long(py)};
}

// Paints a placed line: the background cells in opaque mode, the glyphs'
// masks in the text colour, then the underline and strike-out bars.
void paint_line(gdi::DeviceContext &d, SizedFont &f, const LOGFONTA &lf, const std::vector<Placed> &line,
                const Placement &p, long long width) {
    draw::Target t(d);
    if (!t.drawable()) return;
    raster::Surface &s = t.surface();
    const int x = p.x, y = p.y;
    if (d.bk_mode == OPAQUE && p.angle == 0) fill_box(t, x, y, x + width, (long long)y + f.height(), d.bk_color);
    if (glyphs_hidden()) {
        note_hidden_line(d, f, line, x, y, width,
                         [&p](const Placed &pl, long long &ox, long long &oy) { p.origin(pl, ox, oy); });
        return;
    }
    MaskBlender blender(s, d.text_color);
    t.paint(blender, [&](auto &sink) {
        // A glyph's ink stays within a cell height of its pen position, so a
        // glyph that far off the surface is not rendered at all: a huge font
        // mostly off the canvas costs nothing.
        const long long reach = std::max<long long>(f.height(), 1) * 2;
        for (const Placed &pl : line) {
            long long px, py;
            p.origin(pl, px, py);
            if (py + reach < 0 || py - reach > s.height()) continue;
            if (px + reach < 0 || px - reach > s.width()) continue;
            const Glyph *g = f.glyph(pl.glyph);
            if (!g) continue;
            long long gx = px + g->left, gy = py - g->top;
            if (gx >= s.width() || gy >= s.height() || gx + g->width <= 0 || gy + g->height <= 0) continue;
            int x0 = int(std::max<long long>(gx, 0)), x1 = int(std::min<long long>(gx + g->width, s.width()));
            int y0 = int(std::max<long long>(gy, 0)), y1 = int(std::min<long long>(gy + g->height, s.height()));
            blender.set_glyph(g, int(gx), int(gy));
            for (int row = y0; row < y1; ++row) sink.span(row, x0, x1);
        }
    });
    if (p.angle != 0) return;  // turned lines draw no underline or strike-out bar
    if (lf.lfUnderline) {
        long long top = p.base + f.underline_offset();
        fill_box(t, x, top, x + width, top + f.underline_size(), d.text_color);
    }
    if (lf.lfStrikeOut) {
        long long top = p.base + f.strikeout_offset();
        fill_box(t, x, top, x + width, top + f.strikeout_size(), d.text_color);
    }
}

}  // namespace

BOOL draw_line(gdi::DeviceContext &d, int x, int y, const uint32_t *codes, size_t ncodes, const int32_t *dx) {
    LOGFONTA lf = selected_logfont(d);
    const UINT align = d.text_align;
    if (align & TA_UPDATECP) x = d.position.x, y = d.position.y;
    const DeviceStart start = device_start(d, x, y, lf);
    SizedFont *f = realize(lf, start.stretch);
    if (!f) return FALSE;
    thread_local std::vector<Placed> line;
    const long long width = lay_out(*f, lf.lfCharSet == SYMBOL_CHARSET, codes, ncodes, dx, start.step_scale, line);
    const Placement p = place(*f, align, start.x, start.y, width);
    if (align & TA_UPDATECP) advance_current_position(d, align, start, p, width);
    if (d.path.open()) {
        outlines_to_path(d, *f, line, p.x, p.y, width, lf);
        return TRUE;
    }
    paint_line(d, *f, lf, line, p, width);
    return TRUE;
}

}  // namespace vxp::text
