#pragma once
// Meta classes: what a definition may set on a component class, which handlers and component
// fields a form class publishes, and the registry that creates components by class name.
#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "rtl/Exceptions.h"
#include "vcl/Classes.h"
#include "vcl/DfmTree.h"

class TReader;

struct TPropertyInfo {
  std::function<void(TComponent&, const TDfmValue&, TReader&)> set;
  std::function<AnsiString(const TComponent&)> get;  // empty when the property cannot be read
};

struct TMethodInfo {
  std::type_index signature;
  std::function<std::any(TObject*)>
      bind;  // an event closure of that signature, bound to the object
};

using TFieldAssign = std::function<bool(TObject* self, TComponent* value)>;

struct TCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class TMetaClass {
 public:
  using Factory = TComponent* (*)(TComponent* owner);
  TMetaClass(const char* name, const TMetaClass* parent, Factory factory,
             const std::function<void(TMetaClass&)>& describe);

  const std::string& ClassName() const { return name_; }
  const TMetaClass* Parent() const { return parent_; }
  bool CanCreate() const { return factory_ != nullptr; }
  TComponent* Create(TComponent* owner) const;

  // Lookups search this class first, then its ancestors; names compare without regard to case.
  const TPropertyInfo* FindProperty(const std::string& name) const;
  const TMethodInfo* FindMethod(const std::string& name) const;
  const TFieldAssign* FindField(const std::string& name) const;
  // The names of the properties of this class and its ancestors.
  std::vector<std::string> PropertyNames() const;

  void Property(const char* name, TPropertyInfo info);
  void Property(const char* name, decltype(TPropertyInfo::set) set,
                decltype(TPropertyInfo::get) get) {
    Property(name, TPropertyInfo{std::move(set), std::move(get)});
  }

  // Roots of this class (and derived ones) give every component of their definitions a field.
  void RequireFields() { requireFields_ = true; }
  bool RequiresFields() const;

  template <class C, class... A>
  void Handler(const char* name, void (C::*method)(A...)) {
    methods_.emplace(
        name, TMethodInfo{std::type_index(typeid(void(A...))), [method](TObject* self) {
                            C* object = dynamic_cast<C*>(self);
                            return std::any(std::function<void(A...)>([object, method](A... args) {
                              (object->*method)(std::forward<A>(args)...);
                            }));
                          }});
  }

  template <class C, class T>
  void Field(const char* name, T* C::*field) {
    fields_.emplace(name, [field](TObject* self, TComponent* value) {
      T* typed = dynamic_cast<T*>(value);
      C* object = dynamic_cast<C*>(self);
      if (!typed || !object) return false;
      object->*field = typed;
      return true;
    });
  }

 private:
  std::string name_;
  const TMetaClass* parent_;
  Factory factory_;
  bool requireFields_ = false;
  std::map<std::string, TPropertyInfo, TCaseLess> properties_;
  std::map<std::string, TMethodInfo, TCaseLess> methods_;
  std::map<std::string, TFieldAssign, TCaseLess> fields_;
};

template <class T>
TComponent* CreateComponent(TComponent* owner) {
  return new T(owner);
}

// Classes that definitions may name; each library registers its own when it is loaded.
void RegisterClass(const TMetaClass& meta);
const TMetaClass* FindClass(const std::string& name);

// Publishes a form's handler or component field under its own name.
#define VCL_HANDLER(m, Class, name) (m).Handler(#name, &Class::name)
#define VCL_FIELD(m, Class, name) (m).Field(#name, &Class::name)
