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

// The display context is made and deleted through the GDI calls; those are
// the window manager's own business, so they stay out of a call record.
struct Unrecorded {
    bool was = vxp::trace::g_recording;
    Unrecorded() { vxp::trace::g_recording = false; }
    ~Unrecorded() { vxp::trace::g_recording = was; }
};

}  // namespace

HWND GetDesktopWindow() {
    VXP_TRACE("GetDesktopWindow");
    return kDesktop;
}

HDC GetDC(HWND window) {
    VXP_TRACE("GetDC", window);
    if (vxp::trace::should_fail("GetDC")) return 0;
    if (window != 0 && window != kDesktop) return 0;
    HDC dc;
    {
        Unrecorded quiet;
        dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    }
    if (dc) window_dcs().push_back(dc);
    return dc;
}

int ReleaseDC(HWND window, HDC dc) {
    VXP_TRACE("ReleaseDC", window, dc);
    if (window != 0 && window != kDesktop) return 0;
    auto &dcs = window_dcs();
    auto it = std::find(dcs.begin(), dcs.end(), dc);
    if (it == dcs.end()) return 0;
    dcs.erase(it);
    Unrecorded quiet;
    DeleteDC(dc);
    return 1;
}
