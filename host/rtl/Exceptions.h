#pragma once
// Failures are exceptions, each carrying the text that the user is shown.
#include <exception>

#include "rtl/AnsiString.h"

class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : message_(std::move(message)) {}
  const AnsiString& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  AnsiString message_;
};

// The silent abort: the handler stops and nothing more is shown.
class EAbort : public Exception {
 public:
  EAbort() : Exception(AnsiString::FromUtf8("Operação cancelada.")) {}
};

class EConvertError : public Exception {
  using Exception::Exception;
};

class EInvalidOperation : public Exception {
  using Exception::Exception;
};

class EReadError : public Exception {
  using Exception::Exception;
};

class EDatabaseError : public Exception {
  using Exception::Exception;
};

// Stops the current handler silently.
[[noreturn]] void Abort();
