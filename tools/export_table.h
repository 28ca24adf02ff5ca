// The exports a script can call: each one's name, the kinds of its
// parameters, and a function that calls it with the script's arguments in
// the types the header gives them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "vartelix.h"

namespace vartelix_run {

// One argument of the C call, after the script's values are matched to the
// export's parameters.
struct Slot {
    int64_t number = 0;
    const char *text = nullptr;
    const vx_point *points = nullptr;
    int32_t *out = nullptr;
    vx_bstr *bstr = nullptr;
};

using Invoker = int64_t (*)(void *symbol, const std::vector<Slot> &slots);

// Kinds of parameters, one letter each:
//   i signed 32-bit integer   c colour (unsigned)    u unsigned mask
//   s string                  n p  a point list (count and pointer: one script value)
//   o out-parameter (the host's, not in the script)  b host string variable (likewise)
struct Export {
    const char *name;
    const char *kinds;
    bool returns;
    Invoker invoker;
    void *symbol = nullptr;
};

// All 58, in the header's order; symbol is null until resolve_exports().
std::span<Export> exports();
Export *find_export(std::string_view name);

// Looks each export up by name in the library this program is linked with,
// so that a build lacking some of them still runs the others.
void resolve_exports();

// "an integer", "a colour", ... for a parameter kind's letter.
const char *kind_name(char k);

}  // namespace vartelix_run
