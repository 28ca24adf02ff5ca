// Icons: choosing an entry, scaling it, and drawing it with its mask or its
// alpha.
//
// The entry chosen for a size is the one whose width and height are nearest:
// the sum of the two differences, smallest wins, the first in the directory
// on a tie, except that an entry as far off on each side as the one chosen
// (16 and 32 for 24) wins if it is deeper. Among 32-bit entries of 16 and
// 32, 23 takes 16, 25 takes 32 and 24 the first listed; a 4-bit 16 loses 24
// to a 32-bit 32, but not 13x50, where the two are off by 3+34 and 19+18.
//
// Scaling follows the platform's stretching of the entry's colours and mask
// (see spans() below): growing repeats pixels, shrinking ANDs the pixels that
// meet, so dark lines and opaque pixels survive.
#include "user/icons.h"

#include <algorithm>
#include <cstdlib>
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

int choose(const codecs::IconDirectory &dir, int want_w, int want_h) {
    int best = -1;
    int64_t best_dw = 0, best_dh = 0;
    for (size_t i = 0; i < dir.entries.size(); ++i) {
        const codecs::IconEntry &e = dir.entries[i];
        if (e.bits <= 0 || e.bits > 32) continue;
        const int64_t dw = std::abs(int64_t(e.width) - want_w), dh = std::abs(int64_t(e.height) - want_h);
        const bool same_gaps = best >= 0 && dw == best_dw && dh == best_dh;
        const bool deeper = same_gaps && e.bits > dir.entries[size_t(best)].bits;
        if (best < 0 || dw + dh < best_dw + best_dh || deeper) {
            best = int(i);
            best_dw = dw, best_dh = dh;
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

// The source pixel of each of n destination pixels along one axis of a
// picture that grows (or keeps its size): the spans' single pixels.
std::vector<int32_t> grown_index(int n, int src) {
    std::vector<int32_t> out;
    out.reserve(size_t(n));
    for (const auto &span : spans(n, src)) out.push_back(span.first);
    return out;
}

// Paints the icon's pixels of each span: the mask ANDed and the colours
// XORed onto the destination, or the colours blended by their alpha.
// Destination pixel (x, y) of the box shows the picture's pixel
// (columns[x - x0], rows[y - y0]).
class IconSink final : public raster::SpanSink {
public:
    IconSink(raster::Surface &dst, const codecs::IconPicture &p, const std::vector<int32_t> &columns,
             const std::vector<int32_t> &rows, int x0, int y0, UINT flags)
        : dst_(dst), p_(p), columns_(columns), rows_(rows), x0_(x0), y0_(y0), flags_(flags) {}
    void span(int y, int x0, int x1) override {
        const raster::PixelFormat &f = dst_.format();
        // Direct colour stores a colour as its own 0x00RRGGBB value.
        const bool direct = f.bits == 24 || f.bits == 32;
        uint32_t *row = dst_.row(y);
        const int sy = rows_[size_t(y - y0_)];
        const uint32_t *c = p_.color.row(sy);
        const uint8_t *m = p_.mask.data() + size_t(sy) * size_t(p_.color.width);
        const int32_t *sxs = columns_.data() + (x0 - x0_);
        const bool blend = p_.color.alpha && (flags_ & DI_NORMAL) == DI_NORMAL;
        if (direct && !blend) {
            // Each destination pixel becomes (pixel & keep) ^ image, the two
            // gathered from the picture's row once for the rows that repeat
            // it; a flag left out keeps every bit (DI_MASK) or XORs none
            // (DI_IMAGE).
            if (sy != gathered_row_ || x0 != gathered_x0_ || x1 != gathered_x1_) {
                const uint32_t masked_off = (flags_ & DI_MASK) ? 0u : 0xFFFFFFu;
                const uint32_t image = (flags_ & DI_IMAGE) ? 0xFFFFFFu : 0u;
                keep_.resize(size_t(x1 - x0));
                image_.resize(size_t(x1 - x0));
                for (int i = 0; i < x1 - x0; ++i) {
                    const int sx = sxs[i];
                    keep_[size_t(i)] = ((0u - uint32_t(m[sx] != 0)) | masked_off) & 0xFFFFFFu;
                    image_[size_t(i)] = c[sx] & image;
                }
                gathered_row_ = sy, gathered_x0_ = x0, gathered_x1_ = x1;
            }
            uint32_t *out = row + x0;
            const uint32_t *keep = keep_.data(), *image = image_.data();
            for (int i = 0; i < x1 - x0; ++i) out[i] = (out[i] & keep[i]) ^ image[i];
            return;
        }
        for (int x = x0; x < x1; ++x) {
            const int sx = sxs[x - x0];
            uint32_t d = direct ? row[x] & 0xFFFFFFu : raster::rgb_native(f.to_color(row[x]));
            if (blend) {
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
            row[x] = direct ? d & 0xFFFFFFu : f.from_color(raster::native_rgb(d));
        }
    }

private:
    raster::Surface &dst_;
    const codecs::IconPicture &p_;
    const std::vector<int32_t> &columns_, &rows_;
    int x0_, y0_;
    UINT flags_;
    // The keep and image values of the span last gathered, and where from.
    std::vector<uint32_t> keep_, image_;
    int gathered_row_ = -1, gathered_x0_ = 0, gathered_x1_ = 0;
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
    // A picture that grows is drawn straight from the entry through index
    // tables; one that shrinks on either side is scaled first, its meeting
    // pixels combined.
    codecs::IconPicture scaled;
    if (width != p->color.width || height != p->color.height) {
        if (!codecs::size_allowed(width, height)) return FALSE;
        if (width < p->color.width || height < p->color.height) {
            user::scale(*p, width, height, scaled);
            if (scaled.color.pixels.empty()) return FALSE;
            p = &scaled;
        }
    }
    const std::vector<int32_t> columns = user::grown_index(width, p->color.width);
    const std::vector<int32_t> rows = user::grown_index(height, p->color.height);
    draw::Target target(*d);
    if (!target.drawable()) return FALSE;
    raster::Surface &s = target.surface();
    user::IconSink sink(s, *p, columns, rows, x, y, flags);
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
