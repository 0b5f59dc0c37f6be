#pragma once
// A file opened to be read without waiting: opening a FIFO for reading waits until something
// writes to it, so the file is opened without blocking and kept open only when it is a regular
// file. A FIFO, a device or a folder is refused before anything is read from it.
#include <cstdint>
#include <string>

class TRegularFile {
 public:
  enum class TState { tsOpen, tsMissing, tsNotRegular, tsUnreadable };

  explicit TRegularFile(const std::string& path);
  ~TRegularFile();
  TRegularFile(const TRegularFile&) = delete;
  TRegularFile& operator=(const TRegularFile&) = delete;

  TState State() const { return state_; }
  // The system's reason when the file is missing or cannot be opened.
  const std::string& Reason() const { return reason_; }
  // Open: the descriptor, read as a regular file reads, and its size and permissions when it was
  // opened.
  int Descriptor() const { return descriptor_; }
  std::int64_t Size() const { return size_; }
  unsigned Permissions() const { return permissions_; }

 private:
  int descriptor_ = -1;
  TState state_ = TState::tsUnreadable;
  std::string reason_;
  std::int64_t size_ = 0;
  unsigned permissions_ = 0;
};

// The words that say why a file that is no regular file is refused, for messages that name it.
extern const char* const kNotRegularFile;
