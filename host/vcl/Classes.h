#pragma once
// The component model: objects with a name and an owner that frees them, and the event types.
#include <functional>
#include <memory>
#include <vector>

#include "rtl/AnsiString.h"

class TMetaClass;
class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  static const TMetaClass& StaticClass();
  virtual const TMetaClass& ClassType() const { return StaticClass(); }
  AnsiString ClassName() const;

  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& name);
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const {
    return components_.at(static_cast<std::size_t>(index));
  }
  // The owned component of that name, compared without regard to case; null when none.
  TComponent* FindComponent(const AnsiString& name) const;
  // A component that this one exposes under a name of its own, as a query exposes its dataset.
  virtual TComponent* FindSubComponent(const AnsiString& name) const;

  // Called by the reader for a component defined inside another one.
  virtual void SetParentComponent(TComponent* parent);

  // True while the component's definition is being read: properties set then fire no events.
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  // Runs once the definition has been read and every reference is resolved.
  virtual void Loaded();

 protected:
  // Frees the owned components, the last created first; a form calls it before its own window goes.
  void DestroyComponents();

 private:
  AnsiString name_;
  TComponent* owner_ = nullptr;
  std::vector<TComponent*> components_;
  bool loading_ = false;
};

// Declares the meta class of a component class, so definitions can create and configure it by name.
#define VCL_DECLARE_CLASS(Class)                 \
 public:                                         \
  static const TMetaClass& StaticClass();        \
  const TMetaClass& ClassType() const override { \
    return StaticClass();                        \
  }

template <class T>
T* As(TObject* object) {
  return dynamic_cast<T*>(object);
}
