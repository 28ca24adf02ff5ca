// The desktop window and the device contexts the window manager hands out
// for it. There are no other windows: a device context from GetDC is a
// display context like one from CreateDCA("DISPLAY"), remembered so that
// ReleaseDC can tell it from any other.
#include <algorithm>
#include <vector>

#include "trace/trace.h"
#include "vxp/gdi.h"
#include "vxp/user.h"

namespace {

constexpr HWND kDesktop = 0x00010010;

std::vector<HDC> &window_dcs() {
    static std::vector<HDC> dcs;
    return dcs;
}

}  // namespace

static HWND GetDesktopWindow_body() {
    return kDesktop;
}

HWND GetDesktopWindow() noexcept {
    return vxp::trace::enter("GetDesktopWindow", HWND(0), [&] { return GetDesktopWindow_body(); });
}

static HDC GetDC_body(HWND window) {
    if (window != 0 && window != kDesktop) return 0;
    // Room first: a context made must be one this list can hold.
    std::vector<HDC> &dcs = window_dcs();
    if (dcs.capacity() == dcs.size()) dcs.reserve(std::max<size_t>(4, 2 * dcs.size()));
    HDC dc;
    {
        // The display context is made through the GDI calls, the window
        // manager's own business, so it stays out of a call record.
        vxp::trace::Unrecorded quiet;
        dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    }
    if (dc) dcs.push_back(dc);
    return dc;
}

HDC GetDC(HWND window) noexcept {
    return vxp::trace::enter("GetDC", HDC(0), [&] { return GetDC_body(window); }, window);
}

static int ReleaseDC_body(HWND window, HDC dc) {
    if (window != 0 && window != kDesktop) return 0;
    auto &dcs = window_dcs();
    auto it = std::find(dcs.begin(), dcs.end(), dc);
    if (it == dcs.end()) return 0;
    dcs.erase(it);
    vxp::trace::Unrecorded quiet;
    DeleteDC(dc);
    return 1;
}

int ReleaseDC(HWND window, HDC dc) noexcept {
    return vxp::trace::enter("ReleaseDC", int(0), [&] { return ReleaseDC_body(window, dc); }, window, dc);
}
