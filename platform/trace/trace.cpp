/*
 * Holds the call record and the armed failures that the call wrappers consult through two flags.
 * Arming stores a countdown under a call's name, and the armed flag drops when the last entry is
 * used up or all are disarmed. Recording starts from an empty log, and stopping hands that log
 * over.
 */
#include "trace/trace.h"

#if VXP_TEST_CONTROLS

#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>

namespace vxp::trace {

bool g_recording = false;
bool g_failures_armed = false;

namespace {
struct Failure {
    int countdown;  // calls still to pass before the one that fails
    bool every_call;
};
// The transparent comparison finds a C-string name without building a std::string, which could
// throw.
std::map<std::string, Failure, std::less<>> &failures() {
    static std::map<std::string, Failure, std::less<>> f;
    return f;
}
std::vector<std::string> &log() {
    static std::vector<std::string> l;
    return l;
}
}  // namespace

void record(const char *name, std::initializer_list<long long> args) try {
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
} catch (const std::bad_alloc &) {
    // A record that cannot be kept is left out; the call goes on.
}

bool should_fail_slow(const char *name) {
    auto it = failures().find(name);
    if (it == failures().end()) return false;
    Failure &f = it->second;
    // With a countdown of 2, two calls pass and the third fails; an every_call entry then stays at
    // 0 and fails each later call too.
    if (f.countdown > 0) {
        --f.countdown;
        return false;
    }
    if (!f.every_call) {
        failures().erase(it);
        g_failures_armed = !failures().empty();
    }
    return true;
}

void arm_failure(const std::string &name, int countdown, bool every_call) {
    failures()[name] = {countdown, every_call};
    g_failures_armed = true;
}

void disarm_failures() {
    failures().clear();
    g_failures_armed = false;
}

void start_recording() {
    log().clear();
    g_recording = true;
}

std::vector<std::string> stop_recording() {
    g_recording = false;
    std::vector<std::string> out;
    out.swap(log());
    return out;
}

}  // namespace vxp::trace

#endif  // VXP_TEST_CONTROLS
