/*
 * Finds classes, properties, handlers and fields by name. Each meta class holds its own entries
 * and a link to its parent, and a search walks from the class up to its root, so a derived entry
 * hides an ancestor's of the same name. The registry keeps pointers to meta classes and does not
 * own them.
 */
#include "vcl/TypeInfo.h"

#include <algorithm>
#include <cctype>

bool TCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The cast matters: toupper is undefined for a negative char other than EOF.
    return std::toupper(static_cast<unsigned char>(x)) <
           std::toupper(static_cast<unsigned char>(y));
  });
}

TMetaClass::TMetaClass(const char* name, const TMetaClass* parent, Factory factory,
                       const std::function<void(TMetaClass&)>& describe)
    : name_(name), parent_(parent), factory_(factory) {
  // Runs in the constructor's body, when the maps it fills already exist.
  if (describe) describe(*this);
}

bool TMetaClass::RequiresFields() const {
  for (const TMetaClass* m = this; m; m = m->parent_) {
    if (m->requireFields_) return true;
  }
  return false;
}

TComponent* TMetaClass::Create(TComponent* owner) const {
  if (!factory_) throw EReadError("Class " + AnsiString(name_) + " cannot be created by name");
  return factory_(owner);
}

const TPropertyInfo* TMetaClass::FindProperty(const std::string& name) const {
  for (const TMetaClass* m = this; m; m = m->parent_) {
    auto it = m->properties_.find(name);
    if (it != m->properties_.end()) return &it->second;
  }
  return nullptr;
}

// Own names come first, then each ancestor's; a property redefined in a derived class is listed
// once for each class that has it.
std::vector<std::string> TMetaClass::PropertyNames() const {
  std::vector<std::string> names;
  for (const TMetaClass* m = this; m; m = m->parent_) {
    for (const auto& entry : m->properties_) names.push_back(entry.first);
  }
  return names;
}

const TMethodInfo* TMetaClass::FindMethod(const std::string& name) const {
  for (const TMetaClass* m = this; m; m = m->parent_) {
    auto it = m->methods_.find(name);
    if (it != m->methods_.end()) return &it->second;
  }
  return nullptr;
}

const TFieldAssign* TMetaClass::FindField(const std::string& name) const {
  for (const TMetaClass* m = this; m; m = m->parent_) {
    auto it = m->fields_.find(name);
    if (it != m->fields_.end()) return &it->second;
  }
  return nullptr;
}

void TMetaClass::Property(const char* name, TPropertyInfo info) {
  // A second call with the same name replaces the entry, whereas Handler and Field use emplace and
  // keep the first.
  properties_[name] = std::move(info);
}

namespace {
std::map<std::string, const TMetaClass*, TCaseLess>& Registry() {
  static std::map<std::string, const TMetaClass*, TCaseLess> registry;
  return registry;
}
}  // namespace

void RegisterClass(const TMetaClass& meta) {
  // Stores the address, so the meta class must outlive its use through the registry.
  Registry()[meta.ClassName()] = &meta;
}

const TMetaClass* FindClass(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}
