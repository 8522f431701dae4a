// A file backend for host/platform.h that serves one file from memory and injects faults: it
// takes the place of plugin/host/posix/file_posix.cpp in the test that links it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace airdrift::test {

struct FaultyFile {
  std::string content;
  bool openFails = false;
  // The most each read in turn may give, as a read of the real file would be cut short; a 0 while
  // bytes remain is a read error. Reads after the last entry give what is asked, up to the end.
  std::vector<std::size_t> readLimits;
};

// What the loader did with the file.
struct FileUse {
  int opens = 0;
  int closes = 0;
  int reads = 0;
  std::size_t bytesGiven = 0;
  bool misuse = false;  // a read or close of a file that was not open
};

// Serves `file` to every open until the next call; returns the use so far and starts counting anew.
void ServeFile(FaultyFile file);
FileUse TakeFileUse();

}  // namespace airdrift::test
