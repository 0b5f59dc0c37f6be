#pragma once
// Loads run-time packages into the host: checks that the host provides every package they
// require, runs their load and unload steps, and finds their entry points by their plain names.
#include <map>
#include <string>
#include <vector>

#include "vcl/Package.h"

class TForm;

class TPackageLoader {
 public:
  // directory holds the package files, NAME.so.
  explicit TPackageLoader(std::string directory);
  ~TPackageLoader();
  TPackageLoader(const TPackageLoader&) = delete;
  TPackageLoader& operator=(const TPackageLoader&) = delete;

  // The host packages this host provides.
  static const std::vector<std::string>& ProvidedPackages();

  // Loads the package unless it is loaded; throws Exception with a clear message when the file is
  // missing, is no package, or requires a host package this host lacks.
  void Load(const std::string& name);
  bool IsLoaded(const std::string& name) const;
  // Closes the package's open windows (their close handlers run), runs its unload step and
  // unloads it, so that no code of it runs again.
  void Unload(const std::string& name);
  void UnloadAll();
  // The package's exported routine of that plain name; throws when it has none.
  TPackageProc Entry(const std::string& name, const std::string& symbol) const;
  // An exported variable of the package, or null.
  void* Symbol(const std::string& name, const std::string& symbol) const;

 private:
  struct TLoaded {
    void* handle;
    std::string file;
  };
  std::string directory_;
  std::map<std::string, TLoaded> loaded_;
  std::vector<std::string> order_;

  // The forms whose class the package defines.
  std::vector<TForm*> FormsOf(const TLoaded& package) const;
};
