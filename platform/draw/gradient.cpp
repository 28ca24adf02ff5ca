// Gradient fills. Rectangles take the pixels from the upper-left vertex to
// (not including) the lower-right one, the colour running linearly across
// (or down) from one vertex's colour to the other's. Triangles take the
// pixels whose centres lie inside, each coloured by its barycentric share
// of the three vertices' colours. Neither uses the mix mode; both go
// through the clip region.
//
// A mesh only stores colours, so where meshes overlap the last one shows.
// The meshes of a call are painted last first, each only where no later one
// has painted: a call costs the pixels it covers once, however many meshes
// lie over one another.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "draw/target.h"
#include "raster/pixel_format.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/gdi_shapes.h"

using namespace vxp;

namespace {

// Paints colour ramps over rectangles and triangles, one computed colour per pixel.
// GdiGradientFill checks the whole mesh first, then maps each element's vertices to device space
// and hands them to fill_rect or fill_triangle. Those work out which pixels are covered and wrap a
// colour function in a GradientSink, which Target::paint drives with spans. Elements are painted
// in mesh order, so a later one overwrites an earlier one where they overlap.
struct Vertex {
    double x, y;
    double c[3];  // red, green, blue, 0 to 255
};

Vertex device_vertex(const gdi::DeviceContext &d, const TRIVERTEX &v) {
    Vertex out;
    d.xf.to_device_f(v.x, v.y, out.x, out.y);
    // Vertex channels are 16 bits wide and the high byte is the 8-bit value: 0x8000 becomes 128
    // and 0xFF00 becomes 255.
    out.c[0] = v.Red >> 8;
    out.c[1] = v.Green >> 8;
    out.c[2] = v.Blue >> 8;
    return out;
}

// Stores one colour per pixel, made by `color(x, y)`.
template <class ColorAt>
class GradientSink final : public raster::SpanSink {
public:
    GradientSink(raster::Surface &s, ColorAt at) : s_(s), at_(at) {}
    // Writes straight into the row with no bounds check, so the spans must already lie within the
    // surface; both fill functions clamp theirs first.
    void span(int y, int x0, int x1) override {
        uint32_t *row = s_.row(y);
        for (int x = x0; x < x1; ++x) row[x] = s_.format().from_color(at_(x, y));
    }

private:
    raster::Surface &s_;
    ColorAt at_;
};

// The runs of each row that a later mesh has painted, sorted and apart.
class Coverage {
public:
    explicit Coverage(int rows) : rows_(size_t(rows)) {}
    // Hands on the parts of [x0, x1) on row y not painted yet, then marks
    // the whole run painted.
    void pass(int y, int x0, int x1, raster::SpanSink &out) {
        if (x0 >= x1) return;
        std::vector<std::pair<int, int>> &row = rows_[size_t(y)];
        auto it = std::lower_bound(row.begin(), row.end(), std::pair<int, int>{x0, x0},
                                   [](const auto &a, const auto &b) { return a.second < b.first; });
        int at = x0, lo = x0, hi = x1;
        auto first = it;
        for (; it != row.end() && it->first <= x1; ++it) {
            if (it->first > at) out.span(y, at, it->first);
            at = std::max(at, it->second);
            lo = std::min(lo, it->first), hi = std::max(hi, it->second);
        }
        if (at < x1) out.span(y, at, x1);
        // The runs met, joined with this one, become one run.
        it = row.erase(first, it);
        row.insert(it, {lo, hi});
    }

private:
    std::vector<std::vector<std::pair<int, int>>> rows_;
};

// Passes a mesh's runs through the coverage, or straight on without one.
class UncoveredSink final : public raster::SpanSink {
public:
    UncoveredSink(Coverage *coverage, raster::SpanSink &out) : coverage_(coverage), out_(out) {}
    void span(int y, int x0, int x1) override {
        if (coverage_) coverage_->pass(y, x0, x1, out_);
        else out_.span(y, x0, x1);
    }

private:
    Coverage *coverage_;
    raster::SpanSink &out_;
};

// Rounds down: halfway from 0 to 255 is 127.5, stored as 127. The clamp keeps each channel within
// a byte before RGB packs it.
COLORREF mix_color(const double *a, const double *b, double t) {
    auto ch = [&](int i) { return unsigned(std::clamp(std::floor(a[i] + (b[i] - a[i]) * t), 0.0, 255.0)); };
    return RGB(ch(0), ch(1), ch(2));
}

void fill_rect(draw::Target &target, const Vertex &a, const Vertex &b, bool across, Coverage *coverage) {
    raster::Surface &s = target.surface();
    const double l = std::floor(std::min(a.x, b.x) + 0.5), r = std::floor(std::max(a.x, b.x) + 0.5);
    const double t = std::floor(std::min(a.y, b.y) + 0.5), bot = std::floor(std::max(a.y, b.y) + 0.5);
    const int x0 = int(std::clamp(l, 0.0, double(s.width()))), x1 = int(std::clamp(r, 0.0, double(s.width())));
    const int y0 = int(std::clamp(t, 0.0, double(s.height()))), y1 = int(std::clamp(bot, 0.0, double(s.height())));
    if (x0 >= x1 || y0 >= y1) return;
    // The colour runs from the vertex on the left (or top) to the other.
    const bool a_first = across ? a.x <= b.x : a.y <= b.y;
    const Vertex &first = a_first ? a : b, &second = a_first ? b : a;
    const double from = across ? l : t, span = across ? r - l : bot - t;
    auto at = [&](int x, int y) {
        const double pos = (across ? x : y) - from;
        return mix_color(first.c, second.c, span > 1 ? pos / span : 0);
    };
    GradientSink<decltype(at)> colours(s, at);
    UncoveredSink sink(coverage, colours);
    target.paint(sink, [&](raster::SpanSink &out) {
        for (int y = y0; y < y1; ++y) out.span(y, x0, x1);
    });
}

void fill_triangle(draw::Target &target, const Vertex &a, const Vertex &b, const Vertex &c,
                   Coverage *coverage) {
    raster::Surface &s = target.surface();
    const double det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!std::isfinite(det) || std::fabs(det) < 1e-9) return;
    auto weights = [&](double px, double py, double &wa, double &wb, double &wc) {
        wb = ((px - a.x) * (c.y - a.y) - (c.x - a.x) * (py - a.y)) / det;
        wc = ((b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y)) / det;
        wa = 1 - wb - wc;
    };
    auto at = [&](int x, int y) {
        double wa, wb, wc;
        weights(x + 0.5, y + 0.5, wa, wb, wc);
        auto ch = [&](int i) {
            return unsigned(std::clamp(std::floor(wa * a.c[i] + wb * b.c[i] + wc * c.c[i]), 0.0, 255.0));
        };
        return RGB(ch(0), ch(1), ch(2));
    };
    const double w = s.width(), h = s.height();
    const int y0 = int(std::clamp(std::floor(std::min({a.y, b.y, c.y})), 0.0, h));
    const int y1 = int(std::clamp(std::ceil(std::max({a.y, b.y, c.y})), 0.0, h));
    const int x0 = int(std::clamp(std::floor(std::min({a.x, b.x, c.x})), 0.0, w));
    const int x1 = int(std::clamp(std::ceil(std::max({a.x, b.x, c.x})), 0.0, w));
    GradientSink<decltype(at)> colours(s, at);
    UncoveredSink sink(coverage, colours);
    const Vertex *v[3] = {&a, &b, &c};
    target.paint(sink, [&](raster::SpanSink &out) {
        for (int y = y0; y < y1; ++y) {
            // Where the row's centre line crosses the edges: the run of
            // centres between the outermost crossings.
            const double yc = y + 0.5;
            double lo = HUGE_VAL, hi = -HUGE_VAL;
            for (int i = 0; i < 3; ++i) {
                const Vertex &p = *v[i], &q = *v[(i + 1) % 3];
                if (p.y == q.y || yc < std::min(p.y, q.y) || yc > std::max(p.y, q.y)) continue;
                const double xc = p.x + (q.x - p.x) * (yc - p.y) / (q.y - p.y);
                lo = std::min(lo, xc), hi = std::max(hi, xc);
            }
            if (!(lo <= hi)) continue;
            const int from = int(std::clamp(std::ceil(lo - 0.5), double(x0), double(x1)));
            const int to = int(std::clamp(std::floor(hi - 0.5) + 1, double(x0), double(x1)));
            if (from < to) out.span(y, from, to);
        }
    });
}

}  // namespace

static BOOL GdiGradientFill_body(HDC dc, const TRIVERTEX *vertex, uint32_t vertices, const void *mesh, uint32_t meshes,
                     uint32_t mode) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || (meshes > 0 && (!vertex || !mesh)) || mode > GRADIENT_FILL_TRIANGLE) return FALSE;
    const uint32_t *m = static_cast<const uint32_t *>(mesh);
    const uint32_t per = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    for (uint64_t i = 0; i < uint64_t(meshes) * per; ++i)
        if (m[i] >= vertices) return FALSE;
    draw::Target target(*d);
    if (!target.drawable()) return TRUE;
    Coverage coverage(meshes > 1 ? target.surface().height() : 0);
    for (uint32_t i = meshes; i-- > 0;) {
        const uint32_t *g = m + size_t(i) * per;
        Coverage *c = meshes > 1 ? &coverage : nullptr;
        if (mode == GRADIENT_FILL_TRIANGLE) {
            fill_triangle(target, device_vertex(*d, vertex[g[0]]), device_vertex(*d, vertex[g[1]]),
                          device_vertex(*d, vertex[g[2]]), c);
        } else {
            fill_rect(target, device_vertex(*d, vertex[g[0]]), device_vertex(*d, vertex[g[1]]),
                      mode == GRADIENT_FILL_RECT_H, c);
        }
    }
    return TRUE;
}

BOOL GdiGradientFill(HDC dc, const TRIVERTEX *vertex, uint32_t vertices, const void *mesh, uint32_t meshes, uint32_t mode) noexcept {
    return vxp::trace::enter("GdiGradientFill", BOOL(FALSE),
        [&] { return GdiGradientFill_body(dc, vertex, vertices, mesh, meshes, mode); },
        dc, vertices, meshes, mode);
}
