// A package that requires a host package no host provides.
#include <cstdlib>

#include "vcl/Package.h"

namespace {
const char* const kRequires[] = {"_rtl", "_nope", "_vcl"};
const TPackageInfo kInfo = {"Pkg_NeedsMore", kRequires, 3};
}  // namespace

extern "C" {
const TPackageInfo* PackageInfo() {
  return &kInfo;
}
void Initialize() {
  setenv("PKG_NEEDS_MORE_INITIALIZED", "1", 1);
}
void Finalize() {}
}
