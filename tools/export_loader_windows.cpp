// Loading vartelix.dll by name and finding its exports, as a script host
// does: the program has no import library and no link-time reference to it.
#include <windows.h>

#include "export_table.h"

namespace vartelix_run {

bool resolve_exports() {
    HMODULE library = LoadLibraryA(library_name());
    for (auto &e : exports())
        e.symbol = library ? reinterpret_cast<void *>(GetProcAddress(library, e.name)) : nullptr;
    return library != nullptr;
}

const char *library_name() { return "vartelix.dll"; }

}  // namespace vartelix_run
