// libFuzzer target: BMP files. Seed it with the corpora's BMP files.
#include "reader_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    vartelix_fuzz::run_bmp(data, size);
    return 0;
}
