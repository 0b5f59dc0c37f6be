/*
 * Runs a handler inside nested catches: an exception thrown while showing the first one is
 * dropped, because leaving a noexcept function would end the program.
 */
#include "vcl/Dispatch.h"

#include "rtl/Exceptions.h"
#include "vcl/Forms.h"

void Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    try {
      if (Application) Application->ShowException(e);
    } catch (...) {
    }
  } catch (...) {
    try {
      if (Application) Application->ShowException(Exception("Erro desconhecido."));
    } catch (...) {
    }
  }
}
