#pragma once
// Builds components from definitions: creates the objects a definition names, sets their
// properties, binds events to the root's handlers and fields by name, and resolves references once
// everything is read.
#include <functional>
#include <string>
#include <vector>

#include "vcl/TypeInfo.h"

class TReader {
 public:
  // source names the definition in error messages.
  TReader(TComponent& root, std::string source);

  TComponent& Root() { return root_; }
  void SetSource(std::string source) { source_ = std::move(source); }
  // Applies one definition to the root: an "object" definition for the first level, "inherited"
  // for every level derived from it.
  void Read(const TDfmObject& definition, bool inheritedLevel);
  // Resolves references and tells every component it is loaded.
  void Finish();

  // The root's published handler of that name as an event closure of the given signature.
  template <class Sig>
  std::function<Sig> Method(const AnsiString& name) {
    const TMethodInfo& info = FindMethod(name, typeid(Sig));
    return std::any_cast<std::function<Sig>>(info.bind(&root_));
  }
  // Work to run once every component exists: references may point forward.
  void Fixup(std::function<void()> apply) { fixups_.push_back({std::move(apply), source_, line_}); }
  // A component by reference: a component of the root, a global component (a data module), or
  // either followed by ".Name" for a component that it owns or exposes.
  TComponent* Resolve(const AnsiString& path) const;

 private:
  struct TFixup {
    std::function<void()> apply;
    std::string source;
    int line;
  };
  TComponent& root_;
  std::string source_;
  std::vector<TFixup> fixups_;
  std::vector<TComponent*> loading_;
  int line_ = 0;

  AnsiString UniqueRootName(const AnsiString& name) const;
  const TMethodInfo& FindMethod(const AnsiString& name, const std::type_info& signature) const;
  void ReadObject(TComponent& target, const TDfmObject& node);
  void ReadChild(const TDfmObject& node, TComponent* parent);
  void SetProperties(TComponent& target, const TDfmObject& node);
  [[noreturn]] void Fail(int line, const AnsiString& what) const;
  [[noreturn]] static void Fail(const std::string& source, int line, const AnsiString& what);
};

// Components that any definition may reference by name, such as the shared data module.
void RegisterGlobalComponent(TComponent* component);
void UnregisterGlobalComponent(TComponent* component);
TComponent* FindGlobalComponent(const AnsiString& name);

// Reads every definition resource of the root's class chain, the farthest ancestor first.
// Throws EReadError naming the definition and its line.
void ReadComponentResources(TComponent& root);
// Parses a definition text whose first line is numbered firstLine; throws EReadError naming the
// source and the line.
TDfmObject ParseDefinition(const std::string& text, const std::string& source, int firstLine = 1);
// Reads a parsed definition onto an existing root (report definitions).
void ReadComponentTree(TComponent& root, const TDfmObject& definition, const std::string& source);
