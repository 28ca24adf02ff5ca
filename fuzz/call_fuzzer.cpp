// libFuzzer entry: each input is one call program (call_program.h).
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "call_program.h"

namespace {

const std::string &out_dir() {
    static const std::string dir = [] {
        char name[] = "/tmp/vartelix-fuzz-XXXXXX";
        if (!mkdtemp(name)) std::abort();
        return std::string(name);
    }();
    return dir;
}

}  // namespace

// The font machinery loads fontconfig's configuration once and releases it
// at exit. Fontconfig keeps some of it where the leak checker does not look,
// so the check libFuzzer runs after an input would report it as lost. The
// suppression hides every allocation made inside fontconfig; fontconfig
// objects the library forgets to release are still caught by the exit-time
// check of random_programs, which replays saved inputs.
extern "C" const char *__lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    vartelix::fuzz::run_call_program(data, size, vartelix::fuzz::ProgramLimits{}, out_dir());
    return 0;
}
