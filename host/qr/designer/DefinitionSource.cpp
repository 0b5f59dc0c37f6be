/*
 * Turns changes to a parsed definition into replacements of byte spans in its text. Each edit
 * method looks up positions that the parser left in the tree and records replacements in a
 * TSourceEdit; neither the text nor the tree changes. AppliedTo then builds the new text in one
 * go, which has to be parsed anew before its positions can be used. All edits gathered in one
 * TSourceEdit must therefore come from the same TDefinitionSource and be applied to that source's
 * text.
 */
#include "qr/designer/DefinitionSource.h"

#include <algorithm>
#include <numeric>

namespace {
// Two spaces for each level of nesting.
std::string Indent(int depth) {
  return std::string(static_cast<std::size_t>(depth) * 2, ' ');
}

// Every line of a text written at depth 0, moved to that depth.
std::string Indented(const std::string& text, int depth) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t next = end == std::string::npos ? text.size() : end + 1;
    out += Indent(depth) + text.substr(start, next - start);
    start = next;
  }
  return out;
}

// The carriage return counts as blank, so lines ending in CR LF are still seen as whole lines; the
// line feed does not, since the callers look for it.
bool Blank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Searches depth first in the order of the text and compares only what lies below node, never node
// itself. The depth passed in is node's own, so a direct child is found at depth + 1. Both out
// parameters may be null and stay untouched when nothing is found.
const TDfmObject* FindIn(const TDfmObject& node, const AnsiString& name, const TDfmObject** parent,
                         int depth, int* found) {
  for (const TDfmObject& child : node.children) {
    if (SameText(child.name, name)) {
      if (parent) *parent = &node;
      if (found) *found = depth + 1;
      return &child;
    }
    if (const TDfmObject* inner = FindIn(child, name, parent, depth + 1, found)) return inner;
  }
  return nullptr;
}
}  // namespace

void TSourceEdit::Replace(std::size_t begin, std::size_t end, std::string text) {
  replacements_.push_back({begin, end, std::move(text)});
}

std::string TSourceEdit::AppliedTo(const std::string& text) const {
  // From the end of the text back, so that each span is still where the parse found it; of two
  // insertions at one place the one made first ends up first.
  std::vector<std::size_t> order(replacements_.size());
  std::iota(order.begin(), order.end(), 0);
  // Two insertions at 10, first A and then B: B is applied first, then A goes in at 10 before it,
  // and the text reads AB.
  std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
    if (replacements_[a].begin != replacements_[b].begin) {
      return replacements_[a].begin > replacements_[b].begin;
    }
    return a > b;
  });
  std::string out = text;
  for (std::size_t i : order) {
    const TReplacement& r = replacements_[i];
    out.replace(r.begin, r.end - r.begin, r.text);
  }
  return out;
}

// The tree is parsed from text_, not from the parameter, which has been moved from by then. This
// relies on text_ being declared before root_.
TDefinitionSource::TDefinitionSource(std::string text)
    : text_(std::move(text)), root_(ParseDfm(text_)) {}

const TDfmObject* TDefinitionSource::Find(const AnsiString& name) const {
  if (SameText(root_.name, name)) return &root_;
  return FindIn(root_, name, nullptr, 0, nullptr);
}

const TDfmObject* TDefinitionSource::ParentOf(const AnsiString& name) const {
  const TDfmObject* parent = nullptr;
  return FindIn(root_, name, &parent, 0, nullptr) ? parent : nullptr;
}

// Finds the object again by name, so it must be one of this tree with a name of its own. The root
// is at 0, a band at 1, an element on a band at 2.
int TDefinitionSource::DepthOf(const TDfmObject& object) const {
  if (&object == &root_) return 0;
  int depth = 0;
  FindIn(root_, object.name, nullptr, 0, &depth);
  return depth;
}

const TDfmProperty* TDefinitionSource::PropertyOf(const TDfmObject& object,
                                                  const AnsiString& name) {
  // Searches from the back because a later setting of the same property overrides an earlier one.
  auto at = std::find_if(object.properties.rbegin(), object.properties.rend(),
                         [&name](const TDfmProperty& p) { return SameText(p.name, name); });
  return at == object.properties.rend() ? nullptr : &*at;
}

std::size_t TDefinitionSource::LineStart(std::size_t at) const {
  std::size_t start = at;
  while (start > 0 && Blank(text_[start - 1])) --start;
  // In "a", line break, two spaces, "b", the b at 4 gives 2; in "a b" the b at 2 gives 2 itself,
  // because a stands before the blank.
  return start == 0 || text_[start - 1] == '\n' ? start : at;
}

std::size_t TDefinitionSource::LineEnd(std::size_t at) const {
  std::size_t end = at;
  while (end < text_.size() && Blank(text_[end])) ++end;
  // A last line without a line break also gives npos, so InsertLines then supplies the break
  // itself.
  return end < text_.size() && text_[end] == '\n' ? end + 1 : std::string::npos;
}

void TDefinitionSource::InsertLines(TSourceEdit& edit, std::size_t after, std::string lines) const {
  const std::size_t end = LineEnd(after);
  if (end != std::string::npos) {
    edit.Insert(end, std::move(lines));
    return;
  }
  // More follows on the line: the lines go in on a line of their own, and what followed goes on.
  if (!lines.empty() && lines.back() == '\n') lines.pop_back();
  edit.Insert(after, "\n" + lines + "\n");
}

void TDefinitionSource::SetProperty(TSourceEdit& edit, const TDfmObject& object,
                                    const AnsiString& name, const TDfmValue& value) const {
  const int depth = DepthOf(object) + 1;
  // Only the value's bytes change, so the name's spelling and the spacing around the equals sign
  // stay as they were.
  if (const TDfmProperty* p = PropertyOf(object, name)) {
    edit.Replace(p->value.begin, p->value.end, WriteDfmValue(value, depth));
    return;
  }
  // An object without properties gets its first one right after its header, ahead of its children.
  InsertLines(edit,
              object.properties.empty() ? object.headerEnd : object.properties.back().value.end,
              Indent(depth) + name.bytes() + " = " + WriteDfmValue(value, depth) + "\n");
}

void TDefinitionSource::RemoveProperty(TSourceEdit& edit, const TDfmObject& object,
                                       const AnsiString& name) const {
  const TDfmProperty* p = PropertyOf(object, name);
  if (!p) return;
  // Its whole line when it has one to itself, else its own bytes.
  const std::size_t start = LineStart(p->begin), end = LineEnd(p->value.end);
  if ((start == 0 || text_[start - 1] == '\n') && end != std::string::npos) {
    edit.Replace(start, end, "");
  } else {
    edit.Replace(p->begin, p->value.end, "");
  }
}

void TDefinitionSource::Remove(TSourceEdit& edit, const TDfmObject& object) const {
  const auto [begin, end] = LinesOf(object, object);
  edit.Replace(begin, end, "");
}

std::pair<std::size_t, std::size_t> TDefinitionSource::LinesOf(const TDfmObject& from,
                                                               const TDfmObject& to) const {
  const std::size_t end = LineEnd(to.end);
  // When something else follows on the last line, the span stops at the object's own end and
  // leaves the rest in place.
  return {LineStart(from.begin), end == std::string::npos ? to.end : end};
}

void TDefinitionSource::InsertChild(TSourceEdit& edit, const TDfmObject& parent, std::size_t index,
                                    std::string lines) const {
  if (index < parent.children.size()) {
    // Before the child: at the start of its line, or on a line of its own before it.
    const std::size_t at = parent.children[index].begin;
    const std::size_t start = LineStart(at);
    const bool ownLine = start == 0 || text_[start - 1] == '\n';
    // Without a line of its own, the child's line is broken before it; the new lines end with a
    // break, so the child then starts a line.
    edit.Insert(start, ownLine ? std::move(lines) : "\n" + lines);
    return;
  }
  // Goes after the last thing the parent holds, which keeps the new lines ahead of the parent's
  // closing end.
  const std::size_t after = !parent.children.empty()     ? parent.children.back().end
                            : !parent.properties.empty() ? parent.properties.back().value.end
                                                         : parent.headerEnd;
  InsertLines(edit, after, std::move(lines));
}

void TDefinitionSource::Insert(TSourceEdit& edit, const TDfmObject& parent, std::size_t index,
                               const TDfmObject& object) const {
  // The writer starts at depth 0, so the lines are shifted: an element put in a band at depth 1
  // gets four spaces.
  InsertChild(edit, parent, index, Indented(WriteDfm(object), DepthOf(parent) + 1));
}

// Carries the object's text over unchanged, indentation included, so it suits a parent at the same
// depth as the old one. The index counts the children as parsed, with the object still in its old
// place.
void TDefinitionSource::Move(TSourceEdit& edit, const TDfmObject& object, const TDfmObject& parent,
                             std::size_t index) const {
  const auto [begin, end] = LinesOf(object, object);
  std::string lines = text_.substr(begin, end - begin);
  // An object whose lines end without a break gets one, or what follows at the new place would
  // join its last line.
  if (lines.empty() || lines.back() != '\n') lines += '\n';
  edit.Replace(begin, end, "");
  InsertChild(edit, parent, index, std::move(lines));
}

TDfmValue IntegerValue(long long value) {
  TDfmValue v;
  v.kind = TDfmValue::Kind::Integer;
  v.integer = value;
  return v;
}

TDfmValue TextValue(const AnsiString& text) {
  TDfmValue v;
  v.kind = TDfmValue::Kind::String;
  v.text = text;
  return v;
}

TDfmValue IdentifierValue(const AnsiString& name) {
  TDfmValue v;
  v.kind = TDfmValue::Kind::Identifier;
  v.text = name;
  return v;
}

TDfmValue SetValue(const std::vector<AnsiString>& names) {
  TDfmValue v;
  v.kind = TDfmValue::Kind::Set;
  v.names = names;
  return v;
}

TDfmValue LinesValue(const std::vector<AnsiString>& lines) {
  TDfmValue v;
  v.kind = TDfmValue::Kind::List;
  // Each line becomes a string value of its own inside the list.
  for (const AnsiString& line : lines) v.list.push_back(TextValue(line));
  return v;
}
