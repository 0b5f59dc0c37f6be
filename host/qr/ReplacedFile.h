#pragma once
// A file written under a temporary name beside its path, for a writer that takes a file name, and
// renamed to the path once whole: a failed or cancelled write leaves what was at the path as it
// was, and no temporary file behind.
#include <memory>
#include <string>

class QTemporaryFile;

class TReplacedFile {
 public:
  // kind names the file in error messages, as "XLSX". Throws Exception naming the file when its
  // folder cannot take the temporary file.
  TReplacedFile(const std::string& path, const char* kind);
  ~TReplacedFile();
  TReplacedFile(const TReplacedFile&) = delete;
  TReplacedFile& operator=(const TReplacedFile&) = delete;

  // Where the writer writes.
  std::string TemporaryPath() const;
  // Puts the written file at the path, with the permissions that the file there had, or those of
  // a new file. Throws Exception naming the file when it cannot.
  void Commit();
  [[noreturn]] void Fail(const std::string& reason) const;

 private:
  std::string path_;
  const char* kind_;
  std::unique_ptr<QTemporaryFile> temporary_;
};
