/*
 * Writes a Variant as its kind and value; null is tested first, and an unmatched kind gives an
 * empty string.
 */
#include "ShownValue.h"

#include <sstream>

std::string Shown(const Variant& v) {
  if (v.IsNull()) return "NULL";
  if (v.IsText()) return "text '" + v.AsText().ToUtf8() + "'";
  if (v.IsBool()) return v.AsBool() ? "bool true" : "bool false";
  std::ostringstream out;
  // Seventeen digits tell any two doubles apart.
  out.precision(17);
  if (v.IsNumber()) out << "number " << v.AsNumber();
  if (v.IsDateTime()) out << "date-time " << v.AsDateTime().Value();
  return out.str();
}
