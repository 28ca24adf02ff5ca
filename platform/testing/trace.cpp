/*
 * Keeps a log of calls and a table of armed failures keyed by call name, and implements the test
 * controls that drive both. Two global flags let callers skip the slow paths cheaply, so code that
 * changes the table must keep g_failures_armed in step with it.
 */
#include "testing/trace.h"

#include <map>
#include <string>
#include <vector>

#include "gdi/object_table.h"
#include "raster/display.h"
#include "vxp/testing.h"

namespace vxp::trace {

bool g_recording = false;
bool g_failures_armed = false;

namespace {
struct Failure {
    int countdown;  // calls still to pass before the one that fails
    bool every_call;
};
std::map<std::string, Failure> &failures() {
    static std::map<std::string, Failure> f;
    return f;
}
std::vector<std::string> &log() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

void record(const char *name, std::initializer_list<long long> args) {
    std::string entry = name;
    entry += '(';
    bool first = true;
    for (long long a : args) {
        if (!first) entry += ',';
        entry += std::to_string(a);
        first = false;
    }
    entry += ')';
    log().push_back(std::move(entry));
}

bool should_fail_slow(const char *name) {
    auto it = failures().find(name);
    if (it == failures().end()) return false;
    Failure &f = it->second;
    // With nth = 3 the countdown starts at 2, so two calls pass and the third fails.
    if (f.countdown > 0) {
        --f.countdown;
        return false;
    }
    // An every_call entry stays at countdown 0 and fails each later call until reset. A one-shot
    // entry is erased, which leaves f dangling, so every_call is read first.
    if (!f.every_call) {
        failures().erase(it);
        g_failures_armed = !failures().empty();
    }
    return true;
}

}  // namespace vxp::trace

namespace vxp::testing {

bool set_display_bits_per_pixel(int bits) { return display::set_bits_per_pixel(bits); }

void fail_call(const std::string &name, int nth, bool every_call) {
    // Arming a name again replaces its entry.
    trace::failures()[name] = {nth > 1 ? nth - 1 : 0, every_call};
    trace::g_failures_armed = true;
}

void reset() {
    trace::failures().clear();
    trace::g_failures_armed = false;
    display::set_bits_per_pixel(32);
}

void start_recording() {
    trace::log().clear();
    trace::g_recording = true;
}

std::vector<std::string> stop_recording() {
    trace::g_recording = false;
    std::vector<std::string> out;
    // Swapping also leaves the log empty.
    out.swap(trace::log());
    return out;
}

int live_gdi_objects() { return gdi::live_object_count(); }

}  // namespace vxp::testing
