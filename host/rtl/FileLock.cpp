#include "rtl/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/Exceptions.h"

namespace {
[[noreturn]] void RefuseLock(const std::string& lockFile, int error) {
  throw Exception(AnsiString::FromUtf8("O arquivo " + lockFile +
                                       " não pôde ser travado: " + std::strerror(error)));
}
}  // namespace

TFileLock::TFileLock(const std::string& path) {
  const std::string lockFile = path + ".lock";
  descriptor_ = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor_ < 0) RefuseLock(lockFile, errno);
  // A lock of the whole file, which a network file system passes on to the other desktops.
  while (flock(descriptor_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    close(descriptor_);
    RefuseLock(lockFile, error);
  }
}

TFileLock::~TFileLock() {
  close(descriptor_);
}
