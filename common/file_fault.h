// The backends' side of SetFileFault (common/system_files.h).
#pragma once

#include "common/system_files.h"

namespace airdrift::common {

// True when a test fails this call; errno is then its error.
bool Faulted(FileCall call);

}  // namespace airdrift::common
