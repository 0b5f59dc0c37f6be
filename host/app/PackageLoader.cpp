/*
 * Opens shared libraries from one directory with dlopen and keeps each handle under its package
 * name until the library is unloaded. A load checks the three package symbols and the required
 * host packages before it runs the package's initialize. An unload closes and frees the package's
 * forms, runs finalize and only then calls dlclose. The map of loaded packages and the list of
 * their load order must change together; the destructor unloads whatever is left, newest first.
 */
#include "app/PackageLoader.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>

#include "qsl/BtnPesquisa.h"
#include "rtl/Exceptions.h"
#include "vcl/Dispatch.h"
#include "vcl/Forms.h"
#include "vcl/TypeInfo.h"

namespace {
[[noreturn]] void Fail(const std::string& what) {
  throw Exception(AnsiString::FromUtf8(what));
}

std::string RealPath(const std::string& file) {
  std::error_code error;
  const auto path = std::filesystem::canonical(file, error);
  return error ? file : path.string();
}
}  // namespace

TPackageLoader::TPackageLoader(std::string directory) : directory_(std::move(directory)) {}

TPackageLoader::~TPackageLoader() {
  UnloadAll();
}

const std::vector<std::string>& TPackageLoader::ProvidedPackages() {
  static const std::vector<std::string> provided = {"_rtl", "_vcl", "_db",  "_qsl",
                                                    "_qr",  "_lib", "_ger", "_frm"};
  return provided;
}

bool TPackageLoader::IsLoaded(const std::string& name) const {
  return loaded_.count(name) > 0;
}

void TPackageLoader::Load(const std::string& name) {
  if (IsLoaded(name)) return;
  const std::string file = directory_ + "/" + name + ".so";
  if (!std::filesystem::is_regular_file(file))
    Fail("O pacote " + name + " não foi encontrado: " + file);
  // RTLD_NOW makes an unresolved function fail here and not at some later call. RTLD_LOCAL keeps
  // the package's symbols from serving libraries loaded after it, so lookups go through its own
  // handle.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) Fail("O pacote " + name + " não pode ser carregado: " + dlerror());
  auto info = reinterpret_cast<TPackageInfoProc>(dlsym(handle, kPackageInfoSymbol));
  auto initialize = reinterpret_cast<TPackageProc>(dlsym(handle, kPackageInitializeSymbol));
  if (!info || !initialize || !dlsym(handle, kPackageFinalizeSymbol)) {
    dlclose(handle);
    Fail("O arquivo " + file + " não é um pacote deste sistema.");
  }
  const TPackageInfo* package = info();
  const auto& provided = ProvidedPackages();
  const char* const* required = package->requires;
  const char* const* requiredEnd = package->requires + package->requireCount;
  const auto lacking = std::find_if(required, requiredEnd, [&provided](const char* one) {
    return std::find(provided.begin(), provided.end(), one) == provided.end();
  });
  if (lacking != requiredEnd) {
    // The name lives in the package, which goes with dlclose.
    const std::string message =
        "O pacote " + name + " requer o pacote " + *lacking + ", que este sistema não oferece.";
    dlclose(handle);
    Fail(message);
  }
  // Recorded before initialize runs: a package whose load step throws still counts as loaded, and
  // Unload finalizes and closes it.
  loaded_[name] = {handle, RealPath(file)};
  order_.push_back(name);
  initialize();
}

TPackageProc TPackageLoader::Entry(const std::string& name, const std::string& symbol) const {
  void* address = Symbol(name, symbol);
  if (!address) Fail("O pacote " + name + " não exporta a rotina " + symbol + ".");
  return reinterpret_cast<TPackageProc>(address);
}

void* TPackageLoader::Symbol(const std::string& name, const std::string& symbol) const {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) Fail("O pacote " + name + " não está carregado.");
  return dlsym(it->second.handle, symbol.c_str());
}

std::vector<TForm*> TPackageLoader::FormsOf(const TLoaded& package) const {
  std::vector<TForm*> forms;
  if (!Screen) return forms;
  for (TForm* form : Screen->Forms()) {
    Dl_info where{};
    // The class's type information lies in the library that defines the class, so dladdr on its
    // address gives that library's file. Both sides go through RealPath, so a symbolic link does
    // not hide a match.
    if (dladdr(&form->ClassType(), &where) && where.dli_fname &&
        RealPath(where.dli_fname) == package.file) {
      forms.push_back(form);
    }
  }
  return forms;
}

void TPackageLoader::Unload(const std::string& name) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  for (TForm* form : FormsOf(it->second)) Dispatch([form] { form->Close(); });
  // Forms freed by their close action go now; whatever is left is freed here.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  // The list is built anew because closing may have freed some of the forms. The rest go before
  // dlclose, as their destructors may be code of the package.
  for (TForm* form : FormsOf(it->second)) delete form;
  auto finalize = reinterpret_cast<TPackageProc>(dlsym(it->second.handle, kPackageFinalizeSymbol));
  finalize();
  // The keys picked on its screens went with the selections they mirror.
  ForgetPickedKeys();
  dlclose(it->second.handle);
  loaded_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

// Newest first, the reverse of loading. The name passed lies in order_ itself, so Unload must not
// use it once its entry is erased.
void TPackageLoader::UnloadAll() {
  while (!order_.empty()) Unload(order_.back());
}
