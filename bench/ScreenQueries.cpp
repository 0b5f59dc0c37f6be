/*
 * Parses a definition, lifts its queries and data sources from any depth into a made-up root, and
 * lets TReader build components from that alone.
 */
#include "ScreenQueries.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "rtl/Exceptions.h"
#include "vcl/Reader.h"

namespace {
bool IsDataAccess(const TDfmObject& node) {
  return SameText(node.className, "TADOIBQuery") || SameText(node.className, "TDataSource");
}

// A match is copied with its whole subtree and not searched further, so what is nested in a query
// stays with it.
void CollectDataAccess(const TDfmObject& node, std::vector<TDfmObject>& found) {
  for (const TDfmObject& child : node.children) {
    if (IsDataAccess(child)) {
      found.push_back(child);
    } else {
      CollectDataAccess(child, found);
    }
  }
}

// Pos counts from 1, so a result of 1 means the name begins with "On".
void DropEvents(TDfmObject& node) {
  auto& p = node.properties;
  p.erase(std::remove_if(p.begin(), p.end(),
                         [](const TDfmProperty& x) { return x.name.Pos("On") == 1; }),
          p.end());
  for (TDfmObject& child : node.children) DropEvents(child);
}
}  // namespace

std::unique_ptr<TComponent> ReadScreenQueries(const std::string& definitionFile) {
  std::ifstream in(definitionFile, std::ios::binary);
  if (!in) throw EReadError(AnsiString::FromUtf8("Cannot read " + definitionFile));
  std::stringstream text;
  text << in.rdbuf();
  TDfmObject root;
  root.name = "LookupQueries";
  root.className = "TComponent";
  // The parsed tree is a temporary that ends with this statement, hence the copies.
  CollectDataAccess(ParseDfm(text.str()), root.children);
  for (TDfmObject& child : root.children) DropEvents(child);
  auto component = std::make_unique<TComponent>(nullptr);
  TReader reader(*component, definitionFile);
  reader.Read(root, false);
  reader.Finish();
  return component;
}
