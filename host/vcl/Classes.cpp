/*
 * Builds the ownership tree: a component enters its owner's list when constructed and leaves it
 * when destroyed, and an owner deletes what it still owns. Names are kept unique within one owner,
 * without regard to case.
 */
#include "vcl/Classes.h"

#include <algorithm>

#include "rtl/Exceptions.h"
#include "vcl/TypeInfo.h"

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  DestroyComponents();
  if (owner_) {
    auto& siblings = owner_->components_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

void TComponent::DestroyComponents() {
  // The last created first, so children go before their parents.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Taken off the list and cut from its owner first, so the destructor of last does not search
    // this list again.
    components_.pop_back();
    last->owner_ = nullptr;
    delete last;
  }
}

const TMetaClass& TComponent::StaticClass() {
  static const TMetaClass meta("TComponent", nullptr, nullptr, [](TMetaClass& m) {
    m.Property(
        "Name", [](TComponent& c, const TDfmValue& v, TReader&) { c.SetName(v.AsString()); },
        [](const TComponent& c) { return c.Name(); });
    m.Property(
        "Tag", [](TComponent&, const TDfmValue& v, TReader&) { v.AsInteger(); }, nullptr);
  });
  return meta;
}

AnsiString TComponent::ClassName() const {
  return AnsiString(ClassType().ClassName());
}

// Empty names may repeat. Giving a component its own name in another case passes, since the search
// finds the component itself.
void TComponent::SetName(const AnsiString& name) {
  if (owner_ && !name.IsEmpty()) {
    TComponent* other = owner_->FindComponent(name);
    if (other && other != this) {
      throw EInvalidOperation("A component named " + name + " already exists");
    }
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  for (TComponent* c : components_) {
    if (SameText(c->name_, name)) return c;
  }
  return nullptr;
}

TComponent* TComponent::FindSubComponent(const AnsiString&) const {
  return nullptr;
}

void TComponent::SetParentComponent(TComponent*) {}

// Overrides call this first, so that Loading() is false when they apply what the setters held
// back.
void TComponent::Loaded() {
  loading_ = false;
}
