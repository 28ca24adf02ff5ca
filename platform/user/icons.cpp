// Icons: choosing an entry, scaling it, and drawing it with its mask or its
// alpha.
//
// The entry chosen for a size is the one whose width and height are nearest
// by ratio: the product over both sides of larger / smaller, smallest wins,
// the first entry of the directory on a tie, and among entries of the same
// size the deepest: 20 takes 24 over 16, 40 takes 48 over 32, and 32x48,
// 48x32, 37x21 and 13x50 the first in the file of the sizes between their
// sides, whether the file lists its sizes smallest or largest first.
//
// Scaling follows the platform's stretching of the entry's colours and mask
// (see spans() below): growing repeats pixels, shrinking ANDs the pixels that
// meet, so dark lines and opaque pixels survive.
#include "user/icons.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "codecs/ico_reader.h"
#include "draw/target.h"
#include "gdi/object_table.h"
#include "raster/span_sink.h"
#include "raster/stretch.h"
#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/user.h"

namespace vxp::user {

namespace {

struct Icon : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::Icon;
    Icon() : gdi::Object(kKind) {}
    codecs::IconPicture picture;
};

// larger / smaller over both sides, as a fraction num / den.
struct Fit {
    __int128 num, den;
    bool operator<(const Fit &o) const { return num * o.den < o.num * den; }
    bool operator==(const Fit &o) const { return num * o.den == o.num * den; }
};

Fit fit(int64_t have_w, int64_t have_h, int64_t want_w, int64_t want_h) {
    auto side = [](int64_t a, int64_t b, __int128 &n, __int128 &d) {
        n = std::max(a, b);
        d = std::min(a, b);
    };
    __int128 nw, dw, nh, dh;
    side(have_w, want_w, nw, dw);
    side(have_h, want_h, nh, dh);
    return Fit{nw * nh, dw * dh};
}

int choose(const codecs::IconDirectory &dir, int want_w, int want_h) {
    int best = -1;
    Fit best_fit{0, 1};
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const codecs::IconEntry &e = dir.entries[i];
        if (e.bits <= 0 || e.bits > 32) continue;
        Fit f = fit(e.width, e.height, want_w, want_h);
        if (best < 0 || f < best_fit) {
            best = int(i);
            best_fit = f;
        } else if (f == best_fit) {
            const codecs::IconEntry &b = dir.entries[size_t(best)];
            if (e.width == b.width && e.height == b.height && e.bits > b.bits) best = int(i);
        }
    }
    return best;
}

// The source pixels behind each destination pixel along one axis, as
// [first, last] pairs. Growing, each destination pixel takes the source pixel
// under its centre, stepped in 16.16 fixed point with the step rounded down
// as the platform's stretching does (a centre exactly on a source edge takes
// the pixel before it). Shrinking, each source pixel goes to the destination
// pixel under its centre and the pixels that meet there are combined; a
// centre exactly on the edge between two goes to the one before it (left,
// or above), on both axes alike.
std::vector<std::pair<int, int>> spans(int n, int src) {
    std::vector<std::pair<int, int>> out(static_cast<size_t>(n), {-1, -1});
    if (n >= src) {
        const int64_t step = (int64_t(src) << 16) / n;
        for (int d = 0; d < n; ++d) {
            int s = int((int64_t(d) * step + step / 2) >> 16);
            out[size_t(d)] = {s, s};
        }
        return out;
    }
    for (int s = 0; s < src; ++s) {
        // ceil(centre) - 1, so that a centre on an edge falls before it.
        const int d = int((int64_t(2 * s + 1) * n - 1) / (int64_t(2) * src));
        auto &r = out[size_t(d)];
        if (r.first < 0 || s < r.first) r.first = s;
        if (s > r.second) r.second = s;
    }
    return out;
}

// Combined pixels are ANDed, colours, alpha and mask alike: dark pixels win
// over light ones, opaque over transparent. A destination row is the AND of
// the source rows that meet in it, each taken along the row through the
// column spans; growing, a span is one column, and the row is gathered.
void scale(const codecs::IconPicture &in, int w, int h, codecs::IconPicture &out) {
    const int sw = in.color.width;
    if (!codecs::allocate(out.color, w, h)) return;
    out.color.bits = in.color.bits;
    out.color.alpha = in.color.alpha;
    out.mask.assign(size_t(w) * size_t(h), 0);
    const auto xs = spans(w, sw);
    const auto ys = spans(h, in.color.height);
    const bool one_column_each = w >= sw;
    std::vector<int32_t> columns;
    if (one_column_each)
        for (const auto &span : xs) columns.push_back(span.first);
    for (int y = 0; y < h; ++y) {
        uint32_t *d = out.color.row(y);
        uint8_t *dm = out.mask.data() + size_t(y) * size_t(w);
        for (int sy = ys[size_t(y)].first; sy <= ys[size_t(y)].second; ++sy) {
            const uint32_t *c = in.color.row(sy);
            const uint8_t *m = in.mask.data() + size_t(sy) * size_t(sw);
            const bool first = sy == ys[size_t(y)].first;
            if (one_column_each && first) {
                raster::gather_row(c, columns.data(), w, d);
                for (int x = 0; x < w; ++x) dm[x] = uint8_t(m[columns[size_t(x)]] & 1);
                continue;
            }
            for (int x = 0; x < w; ++x) {
                uint32_t cc = first ? 0xFFFFFFFFu : d[x];
                uint8_t mm = first ? 1 : dm[x];
                for (int sx = xs[size_t(x)].first; sx <= xs[size_t(x)].second; ++sx) {
                    cc &= c[sx];
                    mm &= m[sx];
                }
                d[x] = cc;
                dm[x] = mm;
            }
        }
    }
}

// Paints the icon's pixels of each span: the mask ANDed and the colours
// XORed onto the destination, or the colours blended by their alpha.
class IconSink final : public raster::SpanSink {
public:
    IconSink(raster::Surface &dst, const codecs::IconPicture &p, int x0, int y0, UINT flags)
        : dst_(dst), p_(p), x0_(x0), y0_(y0), flags_(flags) {}
    void span(int y, int x0, int x1) override {
        const raster::PixelFormat &f = dst_.format();
        uint32_t *row = dst_.row(y);
        const int sy = y - y0_;
        const uint32_t *c = p_.color.row(sy);
        const uint8_t *m = p_.mask.data() + size_t(sy) * size_t(p_.color.width);
        for (int x = x0; x < x1; ++x) {
            const int sx = x - x0_;
            COLORREF under = f.to_color(row[x]);
            uint32_t d = raster::rgb_native(under);
            if (p_.color.alpha && (flags_ & DI_NORMAL) == DI_NORMAL) {
                const uint32_t s = c[sx], a = s >> 24;
                uint32_t out = 0;
                // The colour is premultiplied first and each term rounded on
                // its own.
                for (int k = 0; k < 24; k += 8) {
                    uint32_t sc = (s >> k) & 0xFF, dc = (d >> k) & 0xFF;
                    out |= ((sc * a + 127) / 255 + (dc * (255 - a) + 127) / 255) << k;
                }
                d = out;
            } else {
                if (flags_ & DI_MASK) d &= m[sx] ? 0xFFFFFFu : 0u;
                if (flags_ & DI_IMAGE) d ^= c[sx] & 0xFFFFFFu;
            }
            row[x] = f.from_color(raster::native_rgb(d));
        }
    }

private:
    raster::Surface &dst_;
    const codecs::IconPicture &p_;
    int x0_, y0_;
    UINT flags_;
};

}  // namespace

HICON load_icon(const std::vector<uint8_t> &file, int width, int height, UINT flags) {
    codecs::IconDirectory dir;
    if (!codecs::read_icon_directory(file.data(), file.size(), dir)) return 0;
    if (width < 0 || height < 0) return 0;
    if (flags & LR_DEFAULTSIZE) {
        if (width == 0) width = kIconSize;
        if (height == 0) height = kIconSize;
    }
    int want_w = width, want_h = height;
    if (want_w == 0 || want_h == 0) {
        // Without a size the first entry's own size counts.
        want_w = want_w ? want_w : dir.entries[0].width;
        want_h = want_h ? want_h : dir.entries[0].height;
    }
    int pick = choose(dir, want_w, want_h);
    if (pick < 0) return 0;
    auto icon = std::make_unique<Icon>();
    if (!codecs::read_icon_entry(file.data(), file.size(), dir.entries[size_t(pick)],
                                 icon->picture))
        return 0;
    const int w = width ? width : icon->picture.color.width;
    const int h = height ? height : icon->picture.color.height;
    if (w != icon->picture.color.width || h != icon->picture.color.height) {
        if (!codecs::size_allowed(w, h)) return 0;
        codecs::IconPicture scaled;
        scale(icon->picture, w, h, scaled);
        if (scaled.color.pixels.empty()) return 0;
        icon->picture = std::move(scaled);
    }
    return gdi::add(std::move(icon));
}

}  // namespace vxp::user

using namespace vxp;

static BOOL DrawIconEx_body(HDC dc, int x, int y, HICON icon, int width, int height, UINT step,
                HBRUSH flicker_free, UINT flags) {
    auto *i = gdi::get<user::Icon>(icon);
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!i || !d) return FALSE;
    if ((flags & DI_NORMAL) == 0) return FALSE;
    const codecs::IconPicture *p = &i->picture;
    if (width == 0) width = (flags & DI_DEFAULTSIZE) ? user::kIconSize : p->color.width;
    if (height == 0) height = (flags & DI_DEFAULTSIZE) ? user::kIconSize : p->color.height;
    if (width < 0 || height < 0) return FALSE;
    codecs::IconPicture scaled;
    if (width != p->color.width || height != p->color.height) {
        if (!codecs::size_allowed(width, height)) return FALSE;
        user::scale(*p, width, height, scaled);
        if (scaled.color.pixels.empty()) return FALSE;
        p = &scaled;
    }
    draw::Target target(*d);
    if (!target.drawable()) return FALSE;
    raster::Surface &s = target.surface();
    user::IconSink sink(s, *p, x, y, flags);
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(int64_t(x) + width, s.width());
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(int64_t(y) + height, s.height());
    if (x0 >= x1) return TRUE;
    target.paint(sink, [&](auto &out) {
        for (int64_t row = y0; row < y1; ++row) out.span(int(row), int(x0), int(x1));
    });
    return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flicker_free, UINT flags) noexcept {
    return vxp::trace::enter("DrawIconEx", BOOL(FALSE),
        [&] { return DrawIconEx_body(dc, x, y, icon, width, height, step, flicker_free, flags); },
        dc, x, y, icon, width, height, step, flicker_free, flags);
}

static BOOL DestroyIcon_body(HICON icon) {
    if (!gdi::get<user::Icon>(icon)) return FALSE;
    return gdi::remove(icon) ? TRUE : FALSE;
}

BOOL DestroyIcon(HICON icon) noexcept {
    return vxp::trace::enter("DestroyIcon", BOOL(FALSE), [&] { return DestroyIcon_body(icon); }, icon);
}

static int GetSystemMetrics_body(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON: return user::kIconSize;
        default: return 0;
    }
}

int GetSystemMetrics(int index) noexcept {
    return vxp::trace::enter("GetSystemMetrics", int(0), [&] { return GetSystemMetrics_body(index); }, index);
}
