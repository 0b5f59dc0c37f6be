#include "qr/DefinitionText.h"

#include <algorithm>

#include "vcl/DfmTree.h"

std::string RetitleDefinition(const std::string& text, const AnsiString& title) {
  TDfmObject root = ParseDfm(text);
  // A property written more than once takes its last value, as the reader does.
  auto& props = root.properties;
  auto at = std::find_if(props.rbegin(), props.rend(),
                         [](const TDfmProperty& p) { return SameText(p.name, "Title"); });
  TDfmValue value;
  value.kind = TDfmValue::Kind::String;
  value.text = title;
  if (at != props.rend()) {
    at->value = std::move(value);
  } else {
    TDfmProperty p;
    p.name = "Title";
    p.value = std::move(value);
    props.push_back(std::move(p));
  }
  return WriteDfm(root);
}
