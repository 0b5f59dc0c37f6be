/*
 * Makes the table a component that a definition can fill through Messages.Strings, and looks its
 * texts up by scanning those lines from the first, so the earliest line wins when a key stands
 * twice.
 */
#include "qsl/Messages.h"

#include "vcl/Properties.h"

const TMetaClass& TMessages::StaticClass() {
  static const TMetaClass meta("TMessages", &TComponent::StaticClass(), &CreateComponent<TMessages>,
                               [](TMetaClass& m) {
                                 m.Property(
                                     "Messages.Strings",
                                     [](TComponent& c, const TDfmValue& v, TReader&) {
                                       static_cast<TMessages&>(c).SetMessages(v.AsStrings());
                                     },
                                     nullptr);
                                 m.Property("Left", props::Ignored());
                                 m.Property("Top", props::Ignored());
                               });
  return meta;
}

AnsiString TMessages::Msg(const AnsiString& key) const {
  for (const AnsiString& line : lines_) {
    // Pos counts from 1 and gives 0 for a line without a bar, which is skipped. Only the first bar
    // splits: "A1|Sim|Não" has the key "A1" and the text "Sim|Não".
    const int bar = line.Pos("|");
    if (bar > 0 && SameText(line.SubString(1, bar - 1), key)) {
      return line.SubString(bar + 1, line.Length() - bar);
    }
  }
  return {};
}
