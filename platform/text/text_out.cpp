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
void note_hidden_line(gdi::DeviceContext &d, SizedFont &f, const std::vector<Placed> &line, long long x,
                      long long y, long long width) {
    long long l = x, t = y, r = x + width, b = y + f.height();
    const long long base = y + f.ascent();
    for (const Placed &pl : line) {
        const Glyph *g = f.glyph(pl.glyph);
        if (!g || g->width <= 0 || g->height <= 0) continue;
        const long long gx = x + pl.x + g->left, gy = base - g->top;
        l = std::min(l, gx), t = std::min(t, gy);
        r = std::max(r, gx + g->width), b = std::max(b, gy + g->height);
    }
    trace::note_text({d.text_color, l, t, r, b});
}
#else
void note_hidden_line(gdi::DeviceContext &, SizedFont &, const std::vector<Placed> &, long long, long long,
                      long long) {}
#endif

}  // namespace
}  // namespace vxp::text

namespace vxp::text {
BOOL draw_line(gdi::DeviceContext &d, int x, int y, const uint32_t *codes, size_t ncodes);
}

using namespace vxp;
using namespace vxp::text;

BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    VXP_TRACE("TextOutA", dc, x, y, count);
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || count < 0 || (count > 0 && !text)) return FALSE;
    if (count == 0) return TRUE;
    thread_local std::vector<uint32_t> cps;
    cps.clear();
    decode_ansi(text, count, cps);
    return vxp::text::draw_line(*d, x, y, cps.data(), cps.size());
}

BOOL TextOutW(HDC dc, int x, int y, const uint16_t *text, int count) {
    VXP_TRACE("TextOutW", dc, x, y, count);
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || count < 0 || (count > 0 && !text)) return FALSE;
    if (count == 0) return TRUE;
    thread_local std::vector<uint32_t> cps;
    cps.clear();
    for (int i = 0; i < count; ++i) {
        uint32_t c = text[i];
        // Surrogate pairs join; a lone half stands for itself.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        cps.push_back(c);
    }
    return vxp::text::draw_line(*d, x, y, cps.data(), cps.size());
}

namespace vxp::text {

BOOL draw_line(gdi::DeviceContext &dd, int x, int y, const uint32_t *codes, size_t ncodes) {
    gdi::DeviceContext *d = &dd;
    LOGFONTA lf = selected_logfont(*d);
    if (!d->xf.identity) {
        // The font's height is logical: the mapped height picks the size.
        POINT at = d->xf.to_device(POINT{x, y});
        x = at.x, y = at.y;
        double h = d->xf.scale_height(double(lf.lfHeight));
        if (!(h == h)) h = 0;
        // A height that maps to nothing is 0, the default size.
        lf.lfHeight = LONG(std::clamp(std::round(h), -1e6, 1e6));
    }
    SizedFont *f = realize(lf);
    if (!f) return FALSE;

    // Lay the line out.
    thread_local std::vector<Placed> line;
    line.clear();
    long long pen = 0, width = 0;
    for (size_t ci = 0; ci < ncodes; ++ci) {
        const uint32_t cp = codes[ci];
        uint32_t g = f->glyph_index(cp);
        line.push_back({g, int(std::min<long long>(pen, INT32_MAX))});
        pen += f->drawn_advance(g);
        width += f->advance(g);
    }

    // The reference point's place on the line, by the text alignment.
    const UINT align = d->text_align;
    if ((align & TA_CENTER) == TA_CENTER) x = int(std::clamp<long long>(x - width / 2, INT32_MIN, INT32_MAX));
    else if (align & TA_RIGHT) x = int(std::clamp<long long>(x - width, INT32_MIN, INT32_MAX));
    if ((align & TA_BASELINE) == TA_BASELINE) y = int(std::clamp<long long>((long long)y - f->ascent(), INT32_MIN, INT32_MAX));
    else if (align & TA_BOTTOM) y = int(std::clamp<long long>((long long)y - f->height(), INT32_MIN, INT32_MAX));

    if (d->path.open()) {
        outlines_to_path(*d, *f, line, x, y, width, lf);
        return TRUE;
    }

    draw::Target t(*d);
    if (!t.drawable()) return TRUE;
    raster::Surface &s = t.surface();
    long long base = (long long)y + f->ascent();
    if (d->bk_mode == OPAQUE) fill_box(t, x, y, x + width, (long long)y + f->height(), d->bk_color);

    if (trace::glyphs_hidden()) {
        note_hidden_line(*d, *f, line, x, y, width);
        return TRUE;
    }
    MaskBlender blender(s, d->text_color);
    t.paint(blender, [&](auto &sink) {
        // A glyph's ink stays within a cell height of its pen position, so a
        // glyph that far off the surface is not rendered at all: a huge font
        // mostly off the canvas costs nothing.
        const long long reach = std::max<long long>(f->height(), 1) * 2;
        if ((long long)y + reach < 0 || (long long)y - reach > s.height()) return;
        for (const Placed &pl : line) {
            const long long px = (long long)x + pl.x;
            if (px + reach < 0 || px - reach > s.width()) continue;
            const Glyph *g = f->glyph(pl.glyph);
            if (!g) continue;
            long long gx = (long long)x + pl.x + g->left, gy = base - g->top;
            if (gx >= s.width() || gy >= s.height() || gx + g->width <= 0 || gy + g->height <= 0) continue;
            int x0 = int(std::max<long long>(gx, 0)), x1 = int(std::min<long long>(gx + g->width, s.width()));
            int y0 = int(std::max<long long>(gy, 0)), y1 = int(std::min<long long>(gy + g->height, s.height()));
            blender.set_glyph(g, int(gx), int(gy));
            for (int row = y0; row < y1; ++row) sink.span(row, x0, x1);
        }
    });
    if (lf.lfUnderline) {
        long long top = base + f->underline_offset();
        fill_box(t, x, top, x + width, top + f->underline_size(), d->text_color);
    }
    if (lf.lfStrikeOut) {
        long long top = base + f->strikeout_offset();
        fill_box(t, x, top, x + width, top + f->strikeout_size(), d->text_color);
    }
    return TRUE;
}

}  // namespace vxp::text
