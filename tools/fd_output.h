// An output stream buffer over a file descriptor (standard output) that keeps why its first write
// failed: std::cout only knows that it did, and errno is long overwritten when the tool looks.
// After a failure the rest is dropped, so a run that cannot be shown can stop at its next frame.
#pragma once

#include <array>
#include <streambuf>

namespace airdrift::tools {

class FdOutput : public std::streambuf {
 public:
  explicit FdOutput(int fd);
  FdOutput(const FdOutput&) = delete;
  FdOutput& operator=(const FdOutput&) = delete;

  // The errno of the first failed write, or 0. A write interrupted by a stop signal
  // (tools/stop_signals.h) fails with EINTR; any other interruption is retried.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  bool Drain();  // writes what is buffered; false once a write has failed

  int fd_;
  int error_ = 0;
  std::array<char, 1 << 16> buffer_;
};

}  // namespace airdrift::tools
