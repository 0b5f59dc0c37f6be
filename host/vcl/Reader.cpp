/*
 * Definitions are applied to a root level by level: Read checks the level and names the root, then
 * ReadObject and ReadChild call each other down the tree, setting an object's properties before
 * creating its children. Fixups and loading components gather in the reader across all levels, and
 * Finish, which must come last, settles them. Errors pass through Fail, which puts the source and
 * line in front.
 */
#include "vcl/Reader.h"

#include <algorithm>

#include "vcl/Controls.h"
#include "vcl/Resources.h"

namespace {
// The list does not own its components; one must be unregistered before it is destroyed.
std::vector<TComponent*>& Globals() {
  static std::vector<TComponent*> globals;
  return globals;
}
}  // namespace

void RegisterGlobalComponent(TComponent* component) {
  Globals().push_back(component);
}

void UnregisterGlobalComponent(TComponent* component) {
  auto& g = Globals();
  g.erase(std::remove(g.begin(), g.end(), component), g.end());
}

// With two of the same name, the one registered first is found.
TComponent* FindGlobalComponent(const AnsiString& name) {
  for (TComponent* c : Globals()) {
    if (SameText(c->Name(), name)) return c;
  }
  return nullptr;
}

TReader::TReader(TComponent& root, std::string source) : root_(root), source_(std::move(source)) {}

void TReader::Fail(int line, const AnsiString& what) const {
  Fail(source_, line, what);
}

void TReader::Fail(const std::string& source, int line, const AnsiString& what) {
  throw EReadError(AnsiString(source) + ", line " + IntToStr(line) + ": " + what);
}

const TMethodInfo& TReader::FindMethod(const AnsiString& name,
                                       const std::type_info& signature) const {
  const TMethodInfo* info = root_.ClassType().FindMethod(name.bytes());
  if (!info) {
    throw EReadError("Unknown handler " + name + " of " +
                     AnsiString(root_.ClassType().ClassName()));
  }
  // Method casts the bound closure to exactly this signature, so a mismatch is reported here, with
  // the handler's name, before the cast.
  if (info->signature != std::type_index(signature)) {
    throw EReadError("Handler " + name + " does not take the arguments of this event");
  }
  return *info;
}

TComponent* TReader::Resolve(const AnsiString& path) const {
  // Positions count from 1 and 0 means no dot. For "Data.Table" dot is 5, head is "Data" and rest
  // starts at 6; the length passed there is more than remains, which SubString cuts off. Only the
  // first dot splits.
  const int dot = path.Pos(".");
  const AnsiString head = dot ? path.SubString(1, dot - 1) : path;
  // The root and its components come before the globals, so a local name hides a global one.
  TComponent* base = SameText(head, root_.Name()) ? &root_ : root_.FindComponent(head);
  if (!base) base = FindGlobalComponent(head);
  if (!base) throw EReadError("Unknown component " + head);
  if (!dot) return base;
  const AnsiString rest = path.SubString(dot + 1, path.Length());
  TComponent* inner = base->FindComponent(rest);
  if (!inner) inner = base->FindSubComponent(rest);
  if (!inner) throw EReadError("Unknown component " + path);
  return inner;
}

AnsiString TReader::UniqueRootName(const AnsiString& name) const {
  // A second form of a class is named as the first with a number, as frmProbe_1.
  const TComponent* owner = root_.Owner();
  AnsiString unique = name;
  // If frmProbe and frmProbe_1 are taken, the result is frmProbe_2. A name the root itself holds
  // counts as free, and a root without an owner keeps the name as given.
  for (int n = 1; owner && owner->FindComponent(unique) && owner->FindComponent(unique) != &root_;
       ++n) {
    unique = name + "_" + IntToStr(n);
  }
  return unique;
}

void TReader::Read(const TDfmObject& definition, bool inheritedLevel) {
  if (definition.inherited != inheritedLevel) {
    Fail(definition.line, inheritedLevel ? "an 'inherited' definition was expected"
                                         : "an 'object' definition was expected");
  }
  line_ = definition.line;
  root_.SetName(UniqueRootName(definition.name));
  // Read runs once for each level, but the root must enter loading_ only once, so that one
  // BeginLoading is met by one Loaded.
  if (std::find(loading_.begin(), loading_.end(), &root_) == loading_.end()) {
    root_.BeginLoading();
    loading_.push_back(&root_);
  }
  ReadObject(root_, definition);
}

void TReader::ReadObject(TComponent& target, const TDfmObject& node) {
  bool matches = false;
  // The definition may name the target's class or any ancestor of it.
  for (const TMetaClass* m = &target.ClassType(); m && !matches; m = m->Parent()) {
    matches = SameText(AnsiString(m->ClassName()), node.className);
  }
  if (!matches) {
    Fail(node.line, node.name + " is a " + AnsiString(target.ClassType().ClassName()) + ", not a " +
                        node.className);
  }
  SetProperties(target, node);
  for (const TDfmObject& child : node.children) ReadChild(child, &target);
}

void TReader::ReadChild(const TDfmObject& node, TComponent* parent) {
  line_ = node.line;
  TComponent* component = nullptr;
  if (node.inherited) {
    // The root owns every component created here, whatever its parent, so the search needs no
    // path.
    component = root_.FindComponent(node.name);
    if (!component) Fail(node.line, "Unknown component " + node.name + " in 'inherited'");
  } else {
    const TMetaClass* meta = FindClass(node.className.bytes());
    if (!meta || !meta->CanCreate()) Fail(node.line, "Unknown class " + node.className);
    // For the same reason a name must be unique in the whole tree, not just among its siblings.
    if (root_.FindComponent(node.name)) Fail(node.line, "Duplicate component " + node.name);
    {
      // The block ends place's life before the children are read, each with a parent of its own.
      const TWidgetParent place(parent);
      component = meta->Create(&root_);
    }
    component->BeginLoading();
    // Parents are listed before their children, which is the order in which Finish calls Loaded.
    loading_.push_back(component);
    try {
      component->SetName(node.name);
      component->SetParentComponent(parent);
    } catch (const Exception& e) {
      Fail(node.line, e.Message());
    }
    // A component without a field is an error only where the root's class requires fields; a field
    // of another type always is.
    const TFieldAssign* field = root_.ClassType().FindField(node.name.bytes());
    if (!field && root_.ClassType().RequiresFields()) {
      Fail(node.line, AnsiString(root_.ClassType().ClassName()) + " has no field " + node.name);
    }
    if (field && !(*field)(&root_, component)) {
      Fail(node.line, "Field " + node.name + " does not hold a " + node.className);
    }
  }
  ReadObject(*component, node);
}

void TReader::SetProperties(TComponent& target, const TDfmObject& node) {
  for (const TDfmProperty& p : node.properties) {
    // A fixup that the setter queues takes its line from here.
    line_ = p.line;
    const TPropertyInfo* info = target.ClassType().FindProperty(p.name.bytes());
    if (!info || !info->set) {
      Fail(p.line,
           "Unknown property " + p.name + " of " + AnsiString(target.ClassType().ClassName()));
    }
    try {
      info->set(target, p.value, *this);
    } catch (const Exception& e) {
      Fail(p.line, p.name + ": " + e.Message());
    }
  }
}

void TReader::Finish() {
  // References are resolved before any Loaded runs, so Loaded can use them; if one fails, no
  // Loaded is called. Each fixup reports its own source, as source_ by now names the last level
  // read.
  for (const TFixup& f : fixups_) {
    try {
      f.apply();
    } catch (const Exception& e) {
      Fail(f.source, f.line, e.Message());
    }
  }
  fixups_.clear();
  for (TComponent* c : loading_) c->Loaded();
  loading_.clear();
}

namespace {
std::vector<const TMetaClass*> ClassChain(const TMetaClass& leaf) {
  std::vector<const TMetaClass*> chain;
  // Inserting at the front puts the farthest ancestor first.
  for (const TMetaClass* m = &leaf; m; m = m->Parent()) chain.insert(chain.begin(), m);
  return chain;
}
}  // namespace

TDfmObject ParseDefinition(const std::string& text, const std::string& source, int firstLine) {
  try {
    return ParseDfm(text, firstLine);
  } catch (const EReadError& e) {
    throw EReadError(AnsiString(source) + ", " + e.Message());
  }
}

void ReadComponentResources(TComponent& root) {
  // One reader serves all levels, so a reference in an ancestor's definition can name a component
  // that a derived one adds.
  TReader reader(root, "");
  bool first = true;
  for (const TMetaClass* meta : ClassChain(root.ClassType())) {
    const std::string resource = AnsiString(meta->ClassName()).UpperCase().bytes();
    const auto definition = FindDefinition(resource);
    // A class without a definition is skipped and leaves first alone, so the first definition
    // found must be an 'object', whichever class it belongs to.
    if (!definition) continue;
    reader.SetSource(resource);
    reader.Read(*definition, !first);
    first = false;
  }
  reader.Finish();
}

void ReadComponentTree(TComponent& root, const TDfmObject& definition, const std::string& source) {
  TReader reader(root, source);
  reader.Read(definition, false);
  reader.Finish();
}
