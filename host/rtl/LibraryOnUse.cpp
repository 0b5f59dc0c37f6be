/*
 * Opens a shared library on first need and finds functions in it. The mutex lets concurrent first
 * callers share one handle, which nothing here closes.
 */
#include "rtl/LibraryOnUse.h"

#include <dlfcn.h>

#include <stdexcept>

std::string TLibraryOnUse::Load() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // A failed load leaves handle_ null, so the next call tries again.
  if (handle_) return {};
  // Its symbols stay its own: the toolkit's driver, loaded later, finds the library by its name.
  handle_ = dlopen(file_, RTLD_NOW | RTLD_LOCAL);
  if (handle_) return {};
  const char* why = dlerror();
  return std::string("Não foi possível carregar a biblioteca ") + what_ + " " + file_ + ": " +
         (why ? why : "motivo desconhecido") + ".";
}

void* TLibraryOnUse::Function(const char* name) {
  if (const std::string failure = Load(); !failure.empty()) throw std::runtime_error(failure);
  // Read without the mutex: once Load has succeeded, handle_ no longer changes.
  void* function = dlsym(handle_, name);
  if (!function) {
    throw std::runtime_error(std::string("A biblioteca ") + what_ + " " + file_ +
                             " não tem a função " + name + ".");
  }
  return function;
}

bool TLibraryOnUse::InProcess() const {
  void* held = dlopen(file_, RTLD_LAZY | RTLD_NOLOAD);
  // A successful RTLD_NOLOAD adds a reference, given back here.
  if (held) dlclose(held);
  return held != nullptr;
}
