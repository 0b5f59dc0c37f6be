#include "vcl/TypeInfo.h"

#include <algorithm>

namespace {
// Names are ASCII; other bytes compare as they are.
unsigned char AsciiUpper(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 'a' + 'A') : b;
}
}  // namespace

bool TCaseLess::operator()(const std::string& a, const std::string& b) const {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = AsciiUpper(a[i]);
    const unsigned char y = AsciiUpper(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

TMetaClass::TMetaClass(const char* name, const TMetaClass* parent, Factory factory,
                       const std::function<void(TMetaClass&)>& describe)
    : name_(name), parent_(parent), factory_(factory) {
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
  properties_[name] = std::move(info);
}

namespace {
std::map<std::string, const TMetaClass*, TCaseLess>& Registry() {
  static std::map<std::string, const TMetaClass*, TCaseLess> registry;
  return registry;
}
}  // namespace

void RegisterClass(const TMetaClass& meta) {
  Registry()[meta.ClassName()] = &meta;
}

const TMetaClass* FindClass(const std::string& name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}
