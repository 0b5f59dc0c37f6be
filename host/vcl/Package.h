#pragma once
// What a run-time package tells the host's package loader about itself.

struct TPackageInfo {
  const char* name;
  // The host packages it requires, in the order they must be loaded.
  const char* const* requires;
  int requireCount;
};

// The plain names under which a package exports its entry points.
extern "C" {
using TPackageInfoProc = const TPackageInfo* (*)();
using TPackageProc = void (*)();
}
constexpr const char* kPackageInfoSymbol = "PackageInfo";
constexpr const char* kPackageInitializeSymbol = "Initialize";
constexpr const char* kPackageFinalizeSymbol = "Finalize";
