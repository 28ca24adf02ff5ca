// The platform's record of calls and the failures tests ask for.
//
// Every public call starts with VXP_TRACE(name, args...). When recording is
// on, that adds "name(a,b,...)" to the record; when a test has asked for the
// call to fail, vxp::trace::should_fail(name) answers true for that call and
// the call takes its documented failure path.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vxp::trace {

extern bool g_recording;
extern bool g_failures_armed;

void record(const char *name, std::initializer_list<long long> args);
bool should_fail_slow(const char *name);

inline bool should_fail(const char *name) { return g_failures_armed && should_fail_slow(name); }

}  // namespace vxp::trace

#define VXP_TRACE(name, ...)                                                        \
    do {                                                                            \
        if (::vxp::trace::g_recording) ::vxp::trace::record(name, {__VA_ARGS__});   \
    } while (0)
