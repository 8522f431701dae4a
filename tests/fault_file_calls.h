// A fault backend for the tools' file calls (common/system_files.h): counts the calls that a piece
// of work makes, or fails one of them, by its number, as SQLite's tests fail each I/O call in turn.
#pragma once

#include <cerrno>
#include <cstddef>
#include <optional>
#include <vector>

#include "common/system_files.h"

namespace airdrift::test {

class FaultFileCalls {
 public:
  // Counts every call, and fails the one numbered `failAt` (from 1) with `error`, if given; the
  // system's calls come back when it goes.
  explicit FaultFileCalls(std::optional<std::size_t> failAt = std::nullopt, int error = EIO);
  ~FaultFileCalls();
  FaultFileCalls(const FaultFileCalls&) = delete;
  FaultFileCalls& operator=(const FaultFileCalls&) = delete;

  // The calls made so far, in order.
  const std::vector<common::FileCall>& calls() const;
};

}  // namespace airdrift::test
