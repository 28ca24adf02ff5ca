#include "trace/trace.h"
#include "vxp/comctl.h"

// Nothing of the common controls needs setting up before use here; the call
// is recorded so that start-up can be checked.
void InitCommonControls() noexcept {
    vxp::trace::enter_void("InitCommonControls", [] {});
}
