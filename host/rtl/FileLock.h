#pragma once
// A lock that the writers of one file hold while they read it, change it and write it back, so
// that a change made by another process (a second window of the host, another desktop with the
// same roaming home) between the read and the write is never lost. The lock is taken on a file
// beside it, PATH.lock, which stays: the file itself is replaced by a rename, which would leave a
// lock on it with the file that was replaced.
#include <string>

class TFileLock {
 public:
  // Waits for the lock. Throws Exception naming the file when the lock file cannot be made or
  // locked.
  explicit TFileLock(const std::string& path);
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

 private:
  int descriptor_ = -1;
};
