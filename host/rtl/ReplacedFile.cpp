#include "rtl/ReplacedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "rtl/Exceptions.h"

namespace {
constexpr std::size_t kMarkLength = 6;
constexpr std::time_t kLeftoverAgeSeconds = 600;  // ten minutes
constexpr char kMarkCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Whether the mark after the path's name has the form that temporary files are given.
bool IsMark(const std::string& mark) {
  bool capital = false, small = false, digit = false;
  for (const char c : mark) {
    capital = capital || (c >= 'A' && c <= 'Z');
    small = small || (c >= 'a' && c <= 'z');
    digit = digit || (c >= '0' && c <= '9');
  }
  return mark.size() == kMarkLength && capital && small && digit &&
         mark.find_first_not_of(kMarkCharacters) == std::string::npos;
}

std::string NewMark() {
  thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kMarkCharacters - 2);
  std::string mark;
  do {
    mark.clear();
    for (std::size_t i = 0; i < kMarkLength; ++i) mark += kMarkCharacters[pick(random)];
  } while (!IsMark(mark));
  return mark;
}

// Locks the file's first byte for writing, as long as the descriptor's open file lives: a lock of
// the open file, which the process's other descriptors of the same file (those of a writer that
// takes a file name) leave in place. One byte, away from those that SQLite locks in a database
// written under the temporary name. False when another holds it.
bool LockFirstByte(int descriptor) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = 1;
  if (fcntl(descriptor, F_OFD_SETLK, &lock) == 0) return true;
  // A file system that takes no locks leaves the age alone to tell a leftover.
  return errno != EAGAIN && errno != EACCES;
}

// Removes the file of the folder named `name` when it is a leftover: a regular file of this user,
// unchanged for kLeftoverAgeSeconds, that nobody holds locked.
void RemoveIfLeftover(const std::string& folder, const std::string& name) {
  const std::string file = folder + "/" + name;
  const int descriptor =
      open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return;
  struct stat info {};
  const bool leftover =
      fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      std::time(nullptr) - info.st_mtime >= kLeftoverAgeSeconds && LockFirstByte(descriptor);
  // Removed under the lock: a writer that made it would have kept it locked.
  if (leftover) unlink(file.c_str());
  close(descriptor);
}

void RemoveLeftovers(const std::string& folder, const std::string& name) {
  DIR* const entries = opendir(folder.c_str());
  if (!entries) return;
  const std::string prefix = name + ".";
  while (const dirent* entry = readdir(entries)) {
    const std::string entryName = entry->d_name;
    if (entryName.size() == prefix.size() + kMarkLength && entryName.rfind(prefix, 0) == 0 &&
        IsMark(entryName.substr(prefix.size()))) {
      RemoveIfLeftover(folder, entryName);
    }
  }
  closedir(entries);
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The rename itself reaches the disk with the folder. The file is in place whatever the flush
// says: a file system that cannot flush a folder says so and has nothing to flush.
void FlushFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}
}  // namespace

TReplacedFile::TReplacedFile(const std::string& path, const std::string& kind)
    : path_(path), kind_(kind) {
  const std::string folder = FolderOf(path);
  const std::string name = std::filesystem::path(path).filename().string();
  RemoveLeftovers(folder, name);
  struct stat existing {};
  const bool replaces = stat(path.c_str(), &existing) == 0;
  // Made with the permissions asked for: the system takes the umask off a new file's.
  const mode_t mode = replaces ? existing.st_mode & 07777 : 0666;
  for (;;) {
    temporary_ = path + "." + NewMark();
    descriptor_ =
        open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor_ >= 0) break;
    if (errno != EEXIST) Fail(std::strerror(errno));
  }
  // Locked for as long as it lives; a leftover's removal never takes a file this new.
  LockFirstByte(descriptor_);
  if (replaces && fchmod(descriptor_, mode) != 0) Fail(std::strerror(errno));
  if (!replaces) ShareWithFolderGroup(folder);
}

void TReplacedFile::ShareWithFolderGroup(const std::string& folder) const {
  struct stat folderInfo {};
  struct stat made {};
  if (stat(folder.c_str(), &folderInfo) != 0 || !(folderInfo.st_mode & S_ISGID) ||
      fstat(descriptor_, &made) != 0) {
    return;
  }
  // The system has given the file the folder's group already.
  const mode_t shared = (made.st_mode & 07777) | S_IRGRP | S_IWGRP;
  if (fchmod(descriptor_, shared) != 0) Fail(std::strerror(errno));
}

TReplacedFile::~TReplacedFile() {
  if (descriptor_ < 0) return;
  if (!committed_) unlink(temporary_.c_str());
  close(descriptor_);
}

void TReplacedFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(descriptor_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail(std::strerror(errno));
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

void TReplacedFile::Commit() {
  if (fsync(descriptor_) != 0 || rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail(std::strerror(errno));
  }
  committed_ = true;
  FlushFolder(FolderOf(path_));
}

bool TReplacedFile::CommitNew(const std::string& path) {
  path_ = path;
  if (fsync(descriptor_) != 0) Fail(std::strerror(errno));
  // A link is made only where no file has the name, whoever else makes one at the same moment.
  if (link(temporary_.c_str(), path.c_str()) != 0) {
    if (errno == EEXIST) return false;
    Fail(std::strerror(errno));
  }
  committed_ = true;
  unlink(temporary_.c_str());
  FlushFolder(FolderOf(path));
  return true;
}

void TReplacedFile::Fail(const std::string& reason) const {
  throw Exception(AnsiString::FromUtf8("Não foi possível gravar o arquivo " +
                                       (kind_.empty() ? "" : kind_ + " ") + path_ + ": " + reason));
}

void SettleToolkitReplacement(const std::string& path) {
  FlushFolder(FolderOf(path));
  RemoveLeftovers(FolderOf(path), std::filesystem::path(path).filename().string());
}
