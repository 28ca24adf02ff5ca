#include "export_table.h"

#include <dlfcn.h>

#include <array>

namespace vartelix_run {
namespace {

using vartelix::export_list::kExportCount;
using vartelix::export_list::kExports;

std::array<Export, kExportCount> make_table() {
    std::array<Export, kExportCount> table{};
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

// The library this program is linked with, opened again by name.
void resolve_exports() {
    void *handle = dlopen("libvartelix.so", RTLD_NOW | RTLD_NOLOAD);
    Dl_info info{};
    if (!handle && dladdr(reinterpret_cast<void *>(&BeginImage), &info) && info.dli_fname)
        handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    for (auto &e : g_exports) e.symbol = handle ? dlsym(handle, e.name) : nullptr;
    // BeginImage is referenced above, so it is there whatever dlopen says.
    find_export("BeginImage")->symbol = reinterpret_cast<void *>(&BeginImage);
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
