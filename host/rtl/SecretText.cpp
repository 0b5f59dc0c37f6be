/*
 * Keeps a secret in an anonymous mapping that is excluded from core dumps before the bytes are
 * copied in. Each object owns its mapping alone: a move hands it over and leaves the source empty,
 * and both the destructor and move assignment wipe and unmap through Release.
 */
#include "rtl/SecretText.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace {
[[noreturn]] void FailWith(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}
}  // namespace

TSecretText::TSecretText(std::string_view text) {
  // mmap refuses a length of zero, so an empty secret has no mapping.
  if (text.empty()) return;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  // Rounded up to whole pages: with pages of 4096, 4097 bytes take 8192.
  const std::size_t length = (text.size() + page - 1) / page * page;
  void* pages = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) FailWith("mmap");
  if (madvise(pages, length, MADV_DONTDUMP) != 0) {
    // munmap may change errno, which FailWith reads.
    const int error = errno;
    munmap(pages, length);
    errno = error;
    FailWith("madvise");
  }
  data_ = static_cast<char*>(pages);
  mapped_ = length;
  size_ = text.size();
  std::memcpy(data_, text.data(), size_);
}

TSecretText::~TSecretText() {
  Release();
}

TSecretText::TSecretText(TSecretText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

TSecretText& TSecretText::operator=(TSecretText&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void TSecretText::Release() noexcept {
  if (!data_) return;
  // Unlike a plain memset, this is not optimized away before the unmapping.
  explicit_bzero(data_, mapped_);
  munmap(data_, mapped_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}
