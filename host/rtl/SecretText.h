#pragma once
// A secret that the process keeps for a while, such as the database password it opens the
// connection with again: its bytes live on memory pages of their own that the kernel leaves out
// of a core dump (MADV_DONTDUMP), and they are overwritten before the pages go back.
#include <cstddef>
#include <string>
#include <string_view>

class TSecretText {
 public:
  TSecretText() = default;
  // Throws std::system_error when the pages cannot be had or kept out of a dump.
  explicit TSecretText(std::string_view text);
  ~TSecretText();
  TSecretText(TSecretText&& other) noexcept;
  TSecretText& operator=(TSecretText&& other) noexcept;
  TSecretText(const TSecretText&) = delete;
  TSecretText& operator=(const TSecretText&) = delete;

  bool Empty() const { return size_ == 0; }
  std::string_view View() const { return {data_, size_}; }
  // A copy for an interface that takes a string; it lives in ordinary memory.
  std::string Text() const { return std::string(View()); }

 private:
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;

  void Release() noexcept;
};
