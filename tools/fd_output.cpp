/*
 * Buffers output in a fixed array and writes it to the descriptor when the array is full or the
 * stream is flushed, keeping the errno of the first failed write. After that failure, buffered
 * bytes are dropped and further output is refused.
 */
#include "tools/fd_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/stop_signals.h"

namespace airdrift::tools {

FdOutput::FdOutput(int fd) : fd_(fd) { setp(buffer_.data(), buffer_.data() + buffer_.size()); }

bool FdOutput::Drain() {
  const char* next = pbase();
  // Short writes resume where they stopped; EINTR is retried unless a stop signal is pending.
  while (error_ == 0 && next < pptr()) {
    const ssize_t written = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
    if (written >= 0) {
      next += written;
    } else if (errno != EINTR || StopSignal() != 0) {
      error_ = errno;
    }
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

FdOutput::int_type FdOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize FdOutput::xsputn(const char* bytes, std::streamsize count) {
  if (error_ != 0) return 0;
  std::streamsize done = 0;
  while (done < count) {
    // 70000 bytes into an empty buffer go as 65536, a drain, then 4464; a failed drain returns the
    // count copied so far.
    if (pptr() == epptr() && !Drain()) break;
    const std::streamsize room = epptr() - pptr();
    const std::streamsize part = count - done < room ? count - done : room;
    std::memcpy(pptr(), bytes + done, static_cast<std::size_t>(part));
    pbump(static_cast<int>(part));
    done += part;
  }
  return done;
}

int FdOutput::sync() { return Drain() ? 0 : -1; }

}  // namespace airdrift::tools
