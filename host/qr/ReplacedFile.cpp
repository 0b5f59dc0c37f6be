/*
 * The constructor creates the temporary file, the caller's writer fills it by name, and Commit
 * moves it into place; without a successful Commit, destroying the object deletes it.
 */
#include "qr/ReplacedFile.h"

#include <sys/stat.h>

#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "rtl/Exceptions.h"

namespace {
// The permissions a new file gets from the process's umask.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  // With a mask of 022 this gives 0644.
  return 0666 & ~mask;
}
}  // namespace

TReplacedFile::TReplacedFile(const std::string& path, const char* kind)
    : path_(path),
      kind_(kind),
      temporary_(std::make_unique<QTemporaryFile>(QString::fromStdString(path) + ".XXXXXX")) {
  if (!temporary_->open()) Fail(temporary_->errorString().toStdString());
  temporary_->close();
}

TReplacedFile::~TReplacedFile() = default;

std::string TReplacedFile::TemporaryPath() const {
  return temporary_->fileName().toStdString();
}

void TReplacedFile::Commit() {
  struct stat existing {};
  const mode_t mode =
      ::stat(path_.c_str(), &existing) == 0 ? existing.st_mode & 07777 : NewFileMode();
  const std::string written = TemporaryPath();
  // Permissions are set before the rename, so the new file does not stand at the path with the
  // temporary's own.
  if (::chmod(written.c_str(), mode) != 0 || std::rename(written.c_str(), path_.c_str()) != 0) {
    Fail(std::strerror(errno));
  }
  // The temporary name is gone after the rename, so the destructor must not remove by it.
  temporary_->setAutoRemove(false);
}

void TReplacedFile::Fail(const std::string& reason) const {
  throw Exception(AnsiString::FromUtf8("Não foi possível gravar o arquivo " + std::string(kind_) +
                                       " " + path_ + ": " + reason));
}
