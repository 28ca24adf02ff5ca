// libFuzzer target: icon and cursor files, with their DIB and PNG entries.
// Seed it with the corpora's ICO and CUR files.
#include "reader_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    vartelix_fuzz::run_ico(data, size);
    return 0;
}
