#include "qr/DefinitionText.h"

#include <algorithm>

#include "rtl/Exceptions.h"

namespace {
const char* const kQueryClass = "TADOIBQuery";
const char* const kTitle = "Title";
// The query's texts, in the order of TDesignedParts.
const char* const kTextProperties[] = {"SQL.Strings", "SQL_ORACLE.Strings", "SQL_MSSQL.Strings",
                                       "SQL_IB.Strings"};

bool IsQuery(const TDfmObject& node) {
  return SameText(node.className, kQueryClass);
}

// A property written more than once takes its last value, as the reader does.
TDfmProperty* FindProperty(TDfmObject& node, const char* name) {
  auto at = std::find_if(node.properties.rbegin(), node.properties.rend(),
                         [name](const TDfmProperty& p) { return SameText(p.name, name); });
  return at == node.properties.rend() ? nullptr : &*at;
}

void RemoveProperty(TDfmObject& node, const char* name) {
  auto& props = node.properties;
  props.erase(std::remove_if(props.begin(), props.end(),
                             [name](const TDfmProperty& p) { return SameText(p.name, name); }),
              props.end());
}

void SetProperty(TDfmObject& node, const char* name, TDfmValue value) {
  if (TDfmProperty* p = FindProperty(node, name)) {
    p->value = std::move(value);
    return;
  }
  TDfmProperty p;
  p.name = name;
  p.value = std::move(value);
  node.properties.push_back(std::move(p));
}

TDfmValue TextValue(const AnsiString& text) {
  TDfmValue value;
  value.kind = TDfmValue::Kind::String;
  value.text = text;
  return value;
}

TDfmValue LinesValue(const std::vector<AnsiString>& lines) {
  TDfmValue value;
  value.kind = TDfmValue::Kind::List;
  for (const AnsiString& line : lines) value.list.push_back(TextValue(line));
  return value;
}

std::vector<AnsiString> LinesOf(TDfmObject& node, const char* name) {
  const TDfmProperty* p = FindProperty(node, name);
  return p ? p->value.AsStrings() : std::vector<AnsiString>();
}

std::vector<AnsiString>* TextsOf(TDesignedParts& parts, std::size_t i) {
  std::vector<AnsiString>* texts[] = {&parts.sql, &parts.sqlOracle, &parts.sqlMssql, &parts.sqlIb};
  return texts[i];
}

TDfmObject& QueryOf(TDfmObject& root) {
  auto at = std::find_if(root.children.begin(), root.children.end(), IsQuery);
  if (at == root.children.end()) throw EReadError("The definition has no query (TADOIBQuery)");
  return *at;
}
}  // namespace

TDesignedParts SplitDefinition(const std::string& text) {
  TDesignedParts parts;
  parts.rest = ParseDfm(text);
  TDfmObject& root = parts.rest;
  if (const TDfmProperty* title = FindProperty(root, kTitle)) parts.title = title->value.AsString();
  TDfmObject& query = QueryOf(root);
  for (std::size_t i = 0; i < std::size(kTextProperties); ++i) {
    *TextsOf(parts, i) = LinesOf(query, kTextProperties[i]);
  }
  std::vector<TDfmObject> kept;
  for (TDfmObject& child : root.children) {
    if (IsQuery(child)) {
      kept.push_back(std::move(child));
    } else {
      parts.bands += WriteDfm(child);
    }
  }
  root.children = std::move(kept);
  return parts;
}

std::string JoinDefinition(const TDesignedParts& parts) {
  TDesignedParts changed = parts;
  TDfmObject& root = changed.rest;
  SetProperty(root, kTitle, TextValue(parts.title));
  TDfmObject& query = QueryOf(root);
  for (std::size_t i = 0; i < std::size(kTextProperties); ++i) {
    const std::vector<AnsiString>& lines = *TextsOf(changed, i);
    if (lines.empty()) {
      RemoveProperty(query, kTextProperties[i]);
    } else {
      SetProperty(query, kTextProperties[i], LinesValue(lines));
    }
  }
  // The root and its query on one line, with the bands' first line after them; the root's own
  // "end" closes the text on a line of its own.
  std::string head = WriteDfm(root);
  const std::string closing = "end\n";
  head.erase(head.size() - closing.size());
  std::replace(head.begin(), head.end(), '\n', ' ');
  return head + parts.bands + "\n" + closing;
}

std::string RetitleDefinition(const std::string& text, const AnsiString& title) {
  TDfmObject root = ParseDfm(text);
  SetProperty(root, kTitle, TextValue(title));
  return WriteDfm(root);
}

std::string CanonicalDefinition(const std::string& text) {
  return WriteDfm(ParseDfm(text));
}
