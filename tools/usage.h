// The text of vartelix-run --help.
#pragma once

namespace vartelix_run {

extern const char kUsage[];

}  // namespace vartelix_run
