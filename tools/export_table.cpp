/*
 * Builds one table from the constant export list during static initialisation and hands it out as
 * a mutable span, so symbols filled in through exports() are seen through find_export() too.
 */
#include "export_table.h"

#include <array>

namespace vartelix_run {
namespace {

using vartelix::export_list::kExportCount;
using vartelix::export_list::kExports;

std::array<Export, kExportCount> make_table() {
    std::array<Export, kExportCount> table{};
    // Result letter 'v' means nothing is returned; 'c' sets both flags, and symbol keeps its null
    // default.
    for (size_t i = 0; i < kExportCount; ++i)
        table[i] = Export{&kExports[i], kExports[i].name, kExports[i].kinds,
                          kExports[i].result != 'v', kExports[i].result == 'c'};
    return table;
}

std::array<Export, kExportCount> g_exports = make_table();

}  // namespace

std::span<Export> exports() { return g_exports; }

Export *find_export(std::string_view name) {
    for (auto &e : g_exports)
        if (name == e.name) return &e;
    return nullptr;
}

const char *kind_name(char k) {
    switch (k) {
    case 'i': return "an integer";
    case 'c': return "a colour";
    case 'u': return "an unsigned integer";
    case 's': return "a string";
    case 'n': return "a point list";
    default: return "?";
    }
}

}  // namespace vartelix_run
