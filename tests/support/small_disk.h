// A small tmpfs mounted over a temporary directory and filled on request, for
// tests of what a full disk does to a file. Mounting needs root and a system
// that allows it; where it does not, mounted() is false and the test skips.
#pragma once

#include <string>

#include "support/door_fixture.h"

namespace testsupport {

class SmallDisk {
 public:
  // A tmpfs of sizeBytes (a whole number of pages) at a new directory.
  explicit SmallDisk(long sizeBytes);
  ~SmallDisk();
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Why mounting failed, for the skip message.
  const std::string& whyNot() const { return whyNot_; }
  const std::string& path() const { return path_; }
  // Takes every free byte with a file named FILLER, so that the next write
  // needing a new page fails with ENOSPC.
  void Fill();

 private:
  TempDir dir_;
  std::string path_;
  bool mounted_ = false;
  std::string whyNot_;
};

}  // namespace testsupport
