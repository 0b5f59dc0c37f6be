/*
 * Opens a path without blocking and then asks the open descriptor, not the path, what it is, so
 * that the answer concerns the very file that will be read.
 */
#include "rtl/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char* const kNotRegularFile = "não é um arquivo comum.";

TRegularFile::TRegularFile(const std::string& path) {
  descriptor_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info {};
  if (descriptor_ < 0 || fstat(descriptor_, &info) != 0) {
    // errno comes from open or fstat, whichever failed: the || stops at a failed open.
    state_ = errno == ENOENT ? TState::tsMissing : TState::tsUnreadable;
    reason_ = std::strerror(errno);
    return;
  }
  if (!S_ISREG(info.st_mode)) {
    state_ = TState::tsNotRegular;
    return;
  }
  // Reads of a regular file wait for the disk as they always do.
  fcntl(descriptor_, F_SETFL, fcntl(descriptor_, F_GETFL) & ~O_NONBLOCK);
  state_ = TState::tsOpen;
  size_ = info.st_size;
  permissions_ = info.st_mode & 07777;
}

TRegularFile::~TRegularFile() {
  if (descriptor_ >= 0) close(descriptor_);
}
