#include "stroke/nib.h"

#include <cmath>
#include <map>

namespace vxp::stroke {
namespace {

Nib make_nib(int width) {
    Nib nib;
    double r = width / 2.0;
    // Even widths straddle a pixel corner: the pen's centre sits half a pixel
    // up and left of the point, so the extra pixel goes to the top and left.
    double shift = (width % 2 == 0) ? -0.5 : 0.0;
    int n = 64;
    for (int i = 0; i < n; ++i) {
        double a = -2 * M_PI * i / n;
        nib.vertices.push_back({shift + r * std::cos(a), shift + r * std::sin(a)});
    }
    return nib;
}

}  // namespace

const Nib &nib_for(int width) {
    static thread_local std::map<int, Nib> cache;
    auto it = cache.find(width);
    if (it == cache.end()) {
        if (cache.size() >= 64) cache.clear();  // hosts may ask for any width
        it = cache.emplace(width, make_nib(width)).first;
    }
    return it->second;
}

}  // namespace vxp::stroke
