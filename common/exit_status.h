// The exit statuses of both tools, one list: a script that runs either tells the same three
// outcomes apart by the same numbers.
#pragma once

namespace airdrift::common {

enum ExitStatus : int {
  kExitFine = 0,      // the work was done and found nothing wrong
  kExitFindings = 1,  // the work was done and found something wrong: a key file's problems, a
                      // scenario's statement that does not hold
  kExitNotDone = 2,   // the work could not be done: bad usage, input that cannot be read or is
                      // malformed, output that cannot be written
};

}  // namespace airdrift::common
