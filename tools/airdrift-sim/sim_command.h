// airdrift-sim's work, from its arguments to its exit status, in a library: main adds only what
// belongs to the process (its stop signals, its closed standard output), and tests run it in the
// test's own process, over the file calls' fault seam (common/system_files.h).
#pragma once

#include <string>
#include <vector>

#include "tools/airdrift-sim/picture_file.h"

namespace airdrift::tools {

// Runs airdrift-sim with `arguments` (those after the program's name): the output and the picture
// go through the file calls' seam, messages straight to streams.err. Returns the exit status
// (common/exit_status.h). After a stop signal, the caller ends by it.
int RunSimCommand(const std::vector<std::string>& arguments, Streams streams);

}  // namespace airdrift::tools
