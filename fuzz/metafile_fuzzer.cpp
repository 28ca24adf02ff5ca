// libFuzzer entry for the metafile readers and player: each input is one
// file, drawn by ImageDrawEMF (or ImageDrawWMF when built with
// VARTELIX_FUZZ_WMF) stretched, kept in proportion and into a reversed box.
// Built with the platform's test controls (-DVARTELIX_TEST_CONTROLS=ON), a
// GDI object left behind by a drawing aborts, so leaks of the platform's own
// objects count as findings too.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "vartelix.h"
#if VXP_TEST_CONTROLS
#include "vxp/testing.h"
#endif

namespace {

const std::string &input_path() {
    static const std::string path = [] {
        char name[] = "/tmp/vartelix-metafile-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
#ifdef VARTELIX_FUZZ_WMF
        return std::string(name) + "/input.wmf";
#else
        return std::string(name) + "/input.emf";
#endif
    }();
    return path;
}

void draw(const char *path, int l, int t, int r, int b, int keep) {
#ifdef VARTELIX_FUZZ_WMF
    ImageDrawWMF(path, l, t, r, b, keep);
#else
    ImageDrawEMF(path, l, t, r, b, keep);
#endif
}

}  // namespace

extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &path = input_path();
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    BeginImage(48, 36, 0xFFFFFF);
#if VXP_TEST_CONTROLS
    const int objects = vxp::testing::live_gdi_objects();
#endif
    draw(path.c_str(), 2, 3, 45, 30, 0);
    draw(path.c_str(), 2, 3, 45, 30, 1);
    draw(path.c_str(), 40, 30, -5, 1, 1);
#if VXP_TEST_CONTROLS
    if (vxp::testing::live_gdi_objects() != objects) std::abort();
#endif
    EndImage(nullptr);
    return 0;
}
