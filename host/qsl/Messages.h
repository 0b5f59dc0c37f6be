#pragma once
// The message table: lines "KEY|text", looked up by key.
#include <vector>

#include "vcl/Classes.h"

class TMessages : public TComponent {
  VCL_DECLARE_CLASS(TMessages)
 public:
  explicit TMessages(TComponent* owner) : TComponent(owner) {}
  const std::vector<AnsiString>& Messages() const { return lines_; }
  void SetMessages(const std::vector<AnsiString>& lines) { lines_ = lines; }
  // The text after the bar of the first line whose key equals key, letters compared without regard
  // to case; the empty text when no line has that key.
  AnsiString Msg(const AnsiString& key) const;

 private:
  std::vector<AnsiString> lines_;
};
