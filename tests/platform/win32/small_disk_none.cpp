// SmallDisk for the Windows test build: there is no small file system to mount
// under Wine, so every test that needs one skips, saying so.
#include "support/small_disk.h"

namespace testsupport {

SmallDisk::SmallDisk(long) : path_(dir_.path().string()), whyNot_("no small file system can be mounted on Windows") {}

SmallDisk::~SmallDisk() = default;

void SmallDisk::Fill() {}

}  // namespace testsupport
