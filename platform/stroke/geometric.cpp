#include "stroke/geometric.h"

#include <algorithm>
#include <cmath>

#include "stroke/nib.h"
#include "vxp/gdi.h"

namespace vxp::stroke {
namespace {

using raster::PointF;

struct Vec {
    double x, y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }

PointF pf(Vec v) { return PointF{v.x, v.y}; }

void add_piece(std::vector<ConvexPiece> &pieces, std::initializer_list<Vec> vs) {
    ConvexPiece p;
    for (Vec v : vs) p.v[p.n++] = pf(v);
    pieces.push_back(p);
}

void add_dot(std::vector<ConvexPiece> &pieces, Vec at, int width) {
    ConvexPiece dot;
    const POINT p{LONG(std::lround(at.x)), LONG(std::lround(at.y))};
    dot.dot = width;
    dot.at = p;
    pieces.push_back(dot);
}

constexpr double kEps = 1e-9;
double round_half_up(double v) { return std::floor(v + 0.5 + kEps); }
double ceil_away(double v) { return v >= 0 ? std::ceil(v - kEps) : -std::ceil(-v - kEps); }

// The offsets of a segment's two long sides from its points, placed on
// whole pixels as the round pen's bodies are (stroker.cpp): `near` toward
// smaller x (larger y for a horizontal segment) by the half width rounded,
// `far` the full width beyond it.
struct Sides {
    Vec near, far;
};
Sides sides_of(Vec d, int width) {
    double ux = d.y, uy = -d.x;
    if (ux > 0 || (ux == 0 && uy < 0)) ux = -ux, uy = -uy;
    const double h = width / 2.0;
    const Vec o{round_half_up(ux * h), round_half_up(uy * h)};
    return {o, Vec{o.x - ceil_away(ux * width), o.y - ceil_away(uy * width)}};
}

double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dotp(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// One stroked polyline (no two consecutive points equal).
void polyline_pieces(const std::vector<Vec> &pts, bool closed, const GeometricPen &pen,
                     std::vector<ConvexPiece> &pieces) {
    const double hw = pen.width / 2.0;
    const size_t n = pts.size();
    if (n == 1) {
        // A zero-length figure: the cap's shape around the point.
        if (pen.cap == PS_ENDCAP_ROUND) add_dot(pieces, pts[0], pen.width);
        else if (pen.cap == PS_ENDCAP_SQUARE)
            add_piece(pieces, {pts[0] + Vec{-hw, -hw}, pts[0] + Vec{hw, -hw}, pts[0] + Vec{hw, hw}, pts[0] + Vec{-hw, hw}});
        return;
    }
    const size_t segs = closed ? n : n - 1;
    auto unit = [&](size_t i) {
        Vec d = pts[(i + 1) % n] - pts[i];
        double len = std::hypot(d.x, d.y);
        return d * (1 / len);
    };
    for (size_t i = 0; i < segs; ++i) {
        Vec a = pts[i], b = pts[(i + 1) % n], d = unit(i);
        if (!closed && pen.cap == PS_ENDCAP_SQUARE) {
            if (i == 0) a = a - d * hw;
            if (i + 1 == segs) b = b + d * hw;
        }
        const Sides sd = sides_of(d, pen.width);
        add_piece(pieces, {a + sd.far, b + sd.far, b + sd.near, a + sd.near});
    }
    if (!closed && pen.cap == PS_ENDCAP_ROUND) {
        add_dot(pieces, pts[0], pen.width);
        add_dot(pieces, pts[n - 1], pen.width);
    }
    // Joins: at every inner point, and at every point of a closed figure.
    for (size_t k = closed ? 0 : 1; k < (closed ? n : n - 1); ++k) {
        const size_t before = (k + segs - 1) % segs;
        const Vec p = pts[k], d1 = unit(before), d2 = unit(k);
        if (pen.join == PS_JOIN_ROUND) {
            add_dot(pieces, p, pen.width);
            continue;
        }
        const double turn = cross(d1, d2), along = dotp(d1, d2);
        if (std::fabs(turn) < 1e-12 && along > 0) continue;  // straight on
        // The outer side, away from the turn, and each segment's side there.
        const double s = turn > 0 ? -1 : 1;
        const Vec out1{-d1.y * s, d1.x * s}, out2{-d2.y * s, d2.x * s};
        const Sides s1 = sides_of(d1, pen.width), s2 = sides_of(d2, pen.width);
        const Vec c1 = p + (dotp(s1.near, out1) > dotp(s1.far, out1) ? s1.near : s1.far);
        const Vec c2 = p + (dotp(s2.near, out2) > dotp(s2.far, out2) ? s2.near : s2.far);
        // The miter's length over the pen's width is 1 / sin(half the angle
        // between the segments), sqrt(2 / (1 + cos)) of their outer normals.
        const double cos_between = dotp(out1, out2);
        const bool miter = pen.join == PS_JOIN_MITER && std::fabs(turn) > 1e-12 &&
                           std::sqrt(2 / (1 + cos_between)) <= pen.miter_limit;
        if (miter) {
            const Vec tip = c1 + d1 * (cross(c2 - c1, d2) / turn);
            add_piece(pieces, {p, c1, tip, c2});
        } else {
            add_piece(pieces, {p, c1, c2});
        }
    }
}

// The stretch [t0, t1] of the segment from `a` along `d` (of length `len`)
// that lies within the pen's reach of the area pieces can paint; false when
// none does.
bool visible_part(Vec a, Vec d, double len, const GeometricPen &pen, double &t0, double &t1) {
    const double m = pen.width + 2.0;
    const double lo[2] = {pen.area.left - m, pen.area.top - m}, hi[2] = {pen.area.right + m, pen.area.bottom + m};
    const double p[2] = {a.x, a.y}, v[2] = {d.x, d.y};
    t0 = 0, t1 = len;
    for (int k = 0; k < 2; ++k) {
        if (std::fabs(v[k]) < 1e-12) {
            if (p[k] < lo[k] || p[k] > hi[k]) return false;
            continue;
        }
        double e0 = (lo[k] - p[k]) / v[k], e1 = (hi[k] - p[k]) / v[k];
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
    }
    return t0 < t1;
}

// Walks the figure's length through the dash pattern and strokes each dash
// that can show.
void dashed_pieces(const std::vector<Vec> &pts, bool closed, const GeometricPen &pen,
                   std::vector<ConvexPiece> &pieces) {
    const std::vector<double> &dashes = *pen.dashes;
    double period = 0;
    for (double d : dashes) period += d;
    // A whole pattern shorter than a pixel shows as a solid line.
    if (!(period >= 1)) return polyline_pieces(pts, closed, pen, pieces);
    const size_t n = pts.size(), segs = closed ? n : n - 1;
    // Caps other than flat: how far they reach past a dash's body.
    const double inset = pen.cap == PS_ENDCAP_FLAT ? 0 : pen.width / 2.0;
    size_t entry = 0;
    double left = dashes[0];
    size_t made = 0;
    // Each dash costs rows as many as the pen is wide, up to the area's
    // size: the number of dashes made is bounded so that all of them cost
    // a few times the area's edge length in rows of that width.
    const size_t edge = size_t(std::max<LONG>(pen.area.right - pen.area.left, 0) +
                               std::max<LONG>(pen.area.bottom - pen.area.top, 0));
    const size_t budget = (4 * edge + 1024) * 8 / std::clamp<size_t>(size_t(pen.width), 8, edge + 8);
    std::vector<Vec> dash;
    auto finish = [&](std::vector<Vec> &run) {
        // Inset the run's ends by the caps' reach, down to its middle.
        double len = 0;
        for (size_t i = 1; i < run.size(); ++i) len += std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
        auto along = [&](double at) {
            for (size_t i = 1; i < run.size(); ++i) {
                double l = std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
                if (at <= l || i + 1 == run.size()) return l > 0 ? run[i - 1] + (run[i] - run[i - 1]) * (at / l) : run[i];
                at -= l;
            }
            return run.back();
        };
        std::vector<Vec> out;
        if (inset > 0) {
            // The dash's body starts where the dash does and stops a width
            // short of its end; the caps reach half a width past both ends.
            const double body = len - 2 * inset;
            out.push_back(run.front());
            double walked = 0;
            for (size_t i = 1; i + 1 < run.size() && body > 0; ++i) {
                walked += std::hypot(run[i].x - run[i - 1].x, run[i].y - run[i - 1].y);
                if (walked < body) out.push_back(run[i]);
            }
            if (body > 0) out.push_back(along(body));
        } else {
            if (len <= 0) return;
            out = run;
        }
        polyline_pieces(out, false, pen, pieces);
    };
    // Moves `len` along the pattern, drawing nothing: the stretches of a
    // segment that lie off the area a piece can paint.
    auto skip = [&](double len) {
        if (len <= 0) return;
        if (!dash.empty()) {
            finish(dash);
            dash.clear();
        }
        len = std::fmod(len, period);
        while (len > 0) {
            const double step = std::min(len, left);
            len -= step;
            left -= step;
            if (left <= 1e-9) {
                entry = (entry + 1) % dashes.size();
                left = dashes[entry];
            }
        }
    };
    for (size_t i = 0; i < segs; ++i) {
        const Vec from = pts[i], b = pts[(i + 1) % n];
        const double whole = std::hypot(b.x - from.x, b.y - from.y);
        const Vec d = (b - from) * (1 / whole);
        double t0 = 0, t1 = whole;
        if (!visible_part(from, d, whole, pen, t0, t1)) {
            skip(whole);
            continue;
        }
        skip(t0);
        Vec a = from + d * t0;
        double seg = t1 - t0;
        while (seg > 0) {
            if (made > budget) {
                // Past the budget the rest of the figure shows as solid, one
                // piece a segment: a user style of a few units on a pen far
                // wider than the surface would otherwise lay down millions
                // of dashes that each cover it.
                if (!dash.empty()) finish(dash), dash.clear();
                polyline_pieces({a, a + d * seg}, false, pen, pieces);
                break;
            }
            const double step = std::min(seg, left);
            const Vec next = a + d * step;
            if (entry % 2 == 0) {
                if (dash.empty()) dash.push_back(a);
                dash.push_back(next);
            }
            a = next;
            seg -= step;
            left -= step;
            if (left <= 1e-9) {
                if (entry % 2 == 0 && !dash.empty()) finish(dash), ++made;
                dash.clear();
                entry = (entry + 1) % dashes.size();
                left = dashes[entry];
            }
        }
        skip(whole - t1);
    }
    if (!dash.empty()) finish(dash);
}

}  // namespace

void geometric_pieces(const POINT *points, size_t n, bool closed, const GeometricPen &pen,
                      std::vector<ConvexPiece> &pieces) {
    std::vector<Vec> pts;
    pts.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec v{double(points[i].x), double(points[i].y)};
        if (pts.empty() || v.x != pts.back().x || v.y != pts.back().y) pts.push_back(v);
    }
    if (closed && pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
    if (pts.empty()) return;
    if (pts.size() < 3) closed = closed && pts.size() > 2;
    if (pen.dashes && !pen.dashes->empty()) dashed_pieces(pts, closed, pen, pieces);
    else polyline_pieces(pts, closed, pen, pieces);
}

}  // namespace vxp::stroke
