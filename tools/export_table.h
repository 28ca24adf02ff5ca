// The exports a script can call, from the one export list: each one's name,
// the kinds of its parameters, and a function that calls it with the
// script's arguments in the types the header gives them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "export_list.h"

namespace vartelix_run {

using Slot = vartelix::export_list::Arg;

// Kinds of parameters, one letter each (export_list.h):
//   i signed 32-bit integer   c colour (unsigned)    u unsigned mask
//   s string                  n p  a point list (count and pointer: one script value)
//   o out-parameter (the host's, not in the script)  b host string variable (likewise)
struct Export {
    const vartelix::export_list::Entry *entry;
    const char *name;
    const char *kinds;
    bool returns;
    bool returns_color;
    void *symbol = nullptr;

    int64_t invoke(const std::vector<Slot> &slots) const { return entry->invoke(symbol, slots.data()); }
    // The parameter at `index` names a file the call reads.
    bool reads_file(size_t index) const { return entry->call_kinds[index] == 'r'; }
};

// Every listed export, in the list's order; symbol is null until resolve_exports().
std::span<Export> exports();
Export *find_export(std::string_view name);

// Looks each export up by name in the library (the one this program is
// linked with, or on Windows vartelix.dll, loaded by name), so that a build
// lacking some of them still runs the others. False when the library cannot
// be loaded.
bool resolve_exports();
const char *library_name();

// "an integer", "a colour", ... for a parameter kind's letter.
const char *kind_name(char k);

}  // namespace vartelix_run
