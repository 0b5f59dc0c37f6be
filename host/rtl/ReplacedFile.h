#pragma once
// A file written under a temporary name beside its path (PATH.XXXXXX) and renamed to the path
// once whole: a failed or cancelled write leaves what was at the path as it was, and no temporary
// file behind. The temporary file is flushed to the disk before the rename, and the folder after
// it, so that after a crash of the machine the path holds either the old bytes or the new ones.
//
// A run killed in the middle of a write leaves its temporary file behind. The next write of the
// same path removes such leftovers: files of its own name's form (six letters and digits, among
// them a capital, a small letter and a digit, which a person's "FILE.backup" is not) that no
// writer holds locked and that have not changed for ten minutes. Each writer locks its
// temporary file while it lives, and a killed run's lock goes with it; the age is asked too, since
// another desktop may be writing the same file in a shared folder whose locks this machine may not
// see.
#include <cstddef>
#include <string>

class TReplacedFile {
 public:
  // kind names the file in error messages ("XLSX"), or is empty. The temporary file is made with
  // the permissions that the file at the path has, or those of a new file; a new file in a
  // setgid folder, one that its group shares, is also writable by the group. Throws Exception
  // naming the file when its folder cannot take the temporary file.
  TReplacedFile(const std::string& path, const std::string& kind);
  // Removes the temporary file unless it was committed.
  ~TReplacedFile();
  TReplacedFile(const TReplacedFile&) = delete;
  TReplacedFile& operator=(const TReplacedFile&) = delete;

  // The temporary file, for a writer that takes a file name and writes that file in place.
  const std::string& TemporaryPath() const { return temporary_; }
  // The temporary file open for writing, for a writer that takes an open file.
  int Descriptor() const { return descriptor_; }
  // Appends the bytes to the temporary file. Throws Exception naming the file when it cannot.
  void Write(const char* data, std::size_t size);
  // Flushes the temporary file to the disk, renames it to the path and flushes the folder. Throws
  // Exception naming the file when it cannot.
  void Commit();
  // Flushes the temporary file to the disk, gives it the name `path` in the same folder only when
  // no file has that name yet, and flushes the folder: no other writer's file is ever replaced.
  // False, with the temporary file kept for another name, when a file has that name. Throws
  // Exception naming the file when it cannot.
  bool CommitNew(const std::string& path);
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  std::string path_;
  std::string kind_;
  std::string temporary_;
  int descriptor_ = -1;
  bool committed_ = false;

  void ShareWithFolderGroup(const std::string& folder) const;
};

// After the toolkit replaced the file at path by a rename of its own (QSettings, through a
// temporary file that it flushes before the rename): flushes the folder to the disk and removes
// the file's leftovers, as a TReplacedFile does.
void SettleToolkitReplacement(const std::string& path);
