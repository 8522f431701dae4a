/*
 * Installs a hook through common::SetFileFault that logs each file call into file-scope state,
 * which the constructor resets and the destructor unhooks.
 */
#include "fault_file_calls.h"

namespace airdrift::test {

namespace {

std::vector<common::FileCall> made;
std::optional<std::size_t> failing;
int failure = 0;

int Fault(common::FileCall call) {
  made.push_back(call);
  // Only the call whose 1-based count equals failAt gets the error; every other call returns 0.
  return failing && made.size() == *failing ? failure : 0;
}

}  // namespace

FaultFileCalls::FaultFileCalls(std::optional<std::size_t> failAt, int error) {
  made.clear();
  failing = failAt;
  failure = error;
  common::SetFileFault(Fault);
}

FaultFileCalls::~FaultFileCalls() { common::SetFileFault(nullptr); }

const std::vector<common::FileCall>& FaultFileCalls::calls() const { return made; }

}  // namespace airdrift::test
