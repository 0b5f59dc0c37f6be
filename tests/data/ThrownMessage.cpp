/*
 * Runs the action and catches only Exception; other thrown types reach the caller.
 */
#include "ThrownMessage.h"

#include "rtl/Exceptions.h"

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message().ToUtf8();
  }
  return "(no error)";
}
