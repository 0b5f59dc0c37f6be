/*
 * Keeps texts in one table shared by the process, under names that ignore case. A registration
 * object adds its entry when constructed and erases it when destroyed; both lookups read that
 * table, and the definition lookup caches its parsed tree in the entry.
 */
#include "vcl/Resources.h"

#include <map>

#include "vcl/Reader.h"
#include "vcl/TypeInfo.h"

namespace {
struct TResource {
  std::string text;
  // Parsed on first use; the text never changes while it stays registered.
  std::shared_ptr<const TDfmObject> definition;
};

std::map<std::string, TResource, TCaseLess>& Table() {
  // Built on the first call, so registrations constructed during static initialization find it
  // ready.
  static std::map<std::string, TResource, TCaseLess> table;
  return table;
}
}  // namespace

TResourceRegistration::TResourceRegistration(const char* name, const unsigned char* data,
                                             std::size_t size)
    : name_(name) {
  Table()[name_] = {std::string(reinterpret_cast<const char*>(data), size), nullptr};
}

TResourceRegistration::~TResourceRegistration() {
  Table().erase(name_);
}

std::optional<std::string> FindResource(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return std::nullopt;
  return it->second.text;
}

std::shared_ptr<const TDfmObject> FindDefinition(const std::string& name) {
  auto it = Table().find(name);
  if (it == Table().end()) return nullptr;
  TResource& resource = it->second;
  if (!resource.definition) {
    // Assigned only once parsing succeeds: a text that throws leaves the cache null and is parsed
    // again next time.
    resource.definition = std::make_shared<const TDfmObject>(ParseDefinition(resource.text, name));
  }
  return resource.definition;
}
