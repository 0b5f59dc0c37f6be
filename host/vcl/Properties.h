/*
 * Pointers to a class's own getters and setters become TPropertyInfo entries, whose first function
 * sets the property from a definition's value and whose second gives it back as text.
 * TReader::SetProperties finds an entry by name and calls the first with the component, the value
 * and itself. Plain values are set at once, an event is bound at once to the root's handler, and a
 * reference waits in the reader until Finish.
 */
#pragma once
// Builders for the usual kinds of property, so a class describes each in one line.
#include <utility>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/Reader.h"

namespace props {

// The cast is unchecked: a property must be described only for C or classes derived from it.
template <class C>
C& Self(TComponent& c) {
  return static_cast<C&>(c);
}
template <class C>
const C& Self(const TComponent& c) {
  return static_cast<const C&>(c);
}

inline AnsiString BoolText(bool b) {
  return b ? "true" : "false";
}

template <class C>
TPropertyInfo Int(int (C::*get)() const, void (C::*set)(int)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader&) { (Self<C>(c).*set)(v.AsInt()); },
          [get](const TComponent& c) { return IntToStr((Self<C>(c).*get)()); }};
}

template <class C>
TPropertyInfo Bool(bool (C::*get)() const, void (C::*set)(bool)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader&) { (Self<C>(c).*set)(v.AsBoolean()); },
          [get](const TComponent& c) { return BoolText((Self<C>(c).*get)()); }};
}

template <class C>
TPropertyInfo Text(AnsiString (C::*get)() const, void (C::*set)(const AnsiString&)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader&) { (Self<C>(c).*set)(v.AsString()); },
          [get](const TComponent& c) { return (Self<C>(c).*get)(); }};
}

template <class C>
TPropertyInfo Color(TColor (C::*get)() const, void (C::*set)(TColor)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader&) {
            TColor color = 0;
            // A number is the colour itself; anything else must be an identifier that IdentToColor
            // knows, or the setter never runs.
            if (v.kind == TDfmValue::Kind::Integer) {
              color = v.AsInt();
            } else if (!IdentToColor(v.AsIdentifier(), color)) {
              throw EReadError("Unknown colour " + v.text);
            }
            (Self<C>(c).*set)(color);
          },
          [get](const TComponent& c) { return ColorToString((Self<C>(c).*get)()); }};
}

// An enumeration written as identifiers, in the order of the enum's values.
template <class C, class E>
TPropertyInfo Enum(E (C::*get)() const, void (C::*set)(E), const std::vector<const char*>& names) {
  // The closure keeps its own copy of the vector but not of the characters, so the names must
  // outlive it, as string literals do.
  return {[set, names](TComponent& c, const TDfmValue& v, TReader&) {
            const AnsiString ident = v.AsIdentifier();
            for (std::size_t i = 0; i < names.size(); ++i) {
              // The position is the value: a match on the third name sets static_cast<E>(2). The
              // enum must therefore count from 0 without gaps.
              if (SameText(ident, names[i])) {
                (Self<C>(c).*set)(static_cast<E>(i));
                return;
              }
            }
            throw EReadError("Unknown value " + ident);
          },
          [get, names](const TComponent& c) {
            // A value past the last name makes at() throw std::out_of_range.
            return AnsiString(names.at(static_cast<std::size_t>((Self<C>(c).*get)())));
          }};
}

// An event, bound by name to a handler that the root publishes.
template <class C, class Sig>
TPropertyInfo Event(std::function<Sig> C::*member) {
  return {[member](TComponent& c, const TDfmValue& v, TReader& r) {
            Self<C>(c).*member = r.template Method<Sig>(v.AsIdentifier());
          },
          nullptr};
}

// A reference to another component, resolved once the whole definition is read.
template <class C, class T>
TPropertyInfo Ref(T* (C::*get)() const, void (C::*set)(T*)) {
  return {[set](TComponent& c, const TDfmValue& v, TReader& r) {
            const AnsiString path = v.AsIdentifier();
            C* self = &Self<C>(c);
            // The closure holds the reader by reference and the component by pointer, so both must
            // live until Finish runs it.
            r.Fixup([self, set, path, &r] {
              TComponent* target = r.Resolve(path);
              // Resolve throws rather than return null, so null here means a component of another
              // class, and target can still be named.
              T* typed = dynamic_cast<T*>(target);
              if (!typed)
                throw EReadError(path + " is a " + target->ClassName() + " of the wrong kind");
              (self->*set)(typed);
            });
          },
          [get](const TComponent& c) {
            T* target = (Self<C>(c).*get)();
            return target ? target->Name() : AnsiString();
          }};
}

// A property that definitions may carry and that changes nothing here.
TPropertyInfo Ignored();

}  // namespace props
