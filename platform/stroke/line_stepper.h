// Stepping a cosmetic line from one whole-pixel point to another.
//
// The line lights one pixel per step along its major axis (the axis of the
// larger distance), starting at the first point and stopping one step short
// of the last, so chained segments never light their shared point twice.
// On the minor axis each pixel is the exact position rounded to the nearest
// whole pixel, and an exact half goes to the smaller coordinate, in every
// octant and in both directions: (0,0)->(10,3) lights (5,1), not (5,2). A
// line drawn backwards therefore lights the same pixels as forwards except
// for which end is left out. Checked pixel for pixel in every octant.
//
// Positions are 32-bit, so a segment may be four billion pixels long. The
// stepper works in 64-bit steps and lets the caller skip straight to the
// part it can see: `first`/`last` bound the step indices handed out, and the
// minor position at the first of them is found by one wide division.
#pragma once

#include <algorithm>
#include <cstdint>

#include "vxp/types.h"

namespace vxp::stroke {

struct LineSteps {
    int64_t count = 0;       // pixels the whole segment lights
    bool x_major = true;
    int64_t major0 = 0, minor0 = 0;
    int major_step = 1;      // +1 or -1
    int minor_step = 1;      // +1 or -1
    int64_t n = 0, ad = 0;   // major and minor distances (|d|)
    int64_t bias = 0;        // n - 1 rounding halves down the axis, n rounding them up

    LineSteps(POINT a, POINT b) {
        int64_t dx = int64_t(b.x) - a.x, dy = int64_t(b.y) - a.y;
        x_major = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
        int64_t dmaj = x_major ? dx : dy, dmin = x_major ? dy : dx;
        major0 = x_major ? a.x : a.y;
        minor0 = x_major ? a.y : a.x;
        major_step = dmaj < 0 ? -1 : 1;
        minor_step = dmin < 0 ? -1 : 1;
        n = dmaj < 0 ? -dmaj : dmaj;
        ad = dmin < 0 ? -dmin : dmin;
        count = n;
        // off(i) = round(ad * i / n), halves toward the smaller coordinate:
        // rounded down when the minor axis grows, up when it shrinks.
        bias = dmin >= 0 ? n - 1 : n;
    }

    // The minor offset (in steps of minor_step) and the remainder at step i.
    void at(int64_t i, int64_t &off, int64_t &err) const {
        // Segments on a canvas fit 64 bits; the wide division is a call.
        if (ad < (int64_t(1) << 30) && i < (int64_t(1) << 30) && n < (int64_t(1) << 61)) {
            const int64_t num = 2 * ad * i + bias, den = 2 * n;
            off = num / den;
            err = num % den;
            return;
        }
        __int128 num = __int128(2) * ad * i + bias;
        __int128 den = __int128(2) * n;
        off = int64_t(num / den);
        err = int64_t(num % den);
    }

    // Calls plot(x, y, i) for steps i in [first, last) (clamped to the
    // segment), in order.
    template <class Plot>
    void run(int64_t first, int64_t last, Plot &&plot) const {
        first = std::max<int64_t>(first, 0);
        last = std::min<int64_t>(last, count);
        if (first >= last) return;
        int64_t off, err;
        at(first, off, err);
        const int64_t two_n = 2 * n, two_ad = 2 * ad;
        int64_t major = major0 + major_step * first;
        int64_t minor = minor0 + minor_step * off;
        for (int64_t i = first; i < last; ++i) {
            if (x_major)
                plot(major, minor, i);
            else
                plot(minor, major, i);
            major += major_step;
            err += two_ad;
            if (err >= two_n) {
                err -= two_n;
                minor += minor_step;
            }
        }
    }

    // The step indices whose major coordinate lies in [lo, hi).
    void major_range(int64_t lo, int64_t hi, int64_t &first, int64_t &last) const {
        if (major_step > 0) {
            first = lo - major0;
            last = hi - major0;
        } else {
            first = major0 - (hi - 1);
            last = major0 - lo + 1;
        }
    }
};

}  // namespace vxp::stroke
