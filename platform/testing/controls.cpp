// The test-only controls of vxp/testing.h. They sit above every other part
// of the platform, since they reach into the display, the call trace, the
// object table and the text probe; nothing in the platform includes them.
#include "gdi/object_table.h"
#include "raster/display.h"
#include "text/glyph_probe.h"
#include "trace/trace.h"
#include "vxp/testing.h"

namespace vxp::testing {

bool set_display_bits_per_pixel(int bits) { return display::set_bits_per_pixel(bits); }

void fail_call(const std::string &name, int nth, bool every_call) {
    trace::arm_failure(name, nth > 1 ? nth - 1 : 0, every_call);
}

void reset() {
    trace::disarm_failures();
    display::set_bits_per_pixel(32);
}

void start_recording() { trace::start_recording(); }

std::vector<std::string> stop_recording() { return trace::stop_recording(); }

int live_gdi_objects() { return gdi::live_object_count(); }

void hide_glyphs(bool hidden) { text::set_glyphs_hidden(hidden); }

std::vector<TextNote> take_text_notes() {
    std::vector<TextNote> out;
    for (const text::TextNote &n : text::take_text_notes()) out.push_back({n.ink, n.left, n.top, n.right, n.bottom});
    return out;
}

}  // namespace vxp::testing
