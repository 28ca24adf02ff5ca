// Finding the exports in the shared library this program is linked with.
#include <dlfcn.h>

#include "export_table.h"

namespace vartelix_run {

// The library is opened again by name, so a build lacking some exports
// still runs the others.
bool resolve_exports() {
    void *handle = dlopen("libvartelix.so", RTLD_NOW | RTLD_NOLOAD);
    Dl_info info{};
    if (!handle && dladdr(reinterpret_cast<void *>(&BeginImage), &info) && info.dli_fname)
        handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    for (auto &e : exports()) e.symbol = handle ? dlsym(handle, e.name) : nullptr;
    // BeginImage is referenced above, so it is there whatever dlopen says.
    find_export("BeginImage")->symbol = reinterpret_cast<void *>(&BeginImage);
    return true;
}

const char *library_name() { return "libvartelix.so"; }

}  // namespace vartelix_run
