#include "vcl/Resources.h"

#include <map>

#include "vcl/TypeInfo.h"

namespace {
std::map<std::string, std::string, TCaseLess>& Table() {
  static std::map<std::string, std::string, TCaseLess> table;
  return table;
}
}  // namespace

TResourceRegistration::TResourceRegistration(const char* name, const unsigned char* data,
                                             std::size_t size)
    : name_(name) {
  Table()[name_] = std::string(reinterpret_cast<const char*>(data), size);
}

TResourceRegistration::~TResourceRegistration() {
  Table().erase(name_);
}

std::optional<std::string> FindResource(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second;
}
