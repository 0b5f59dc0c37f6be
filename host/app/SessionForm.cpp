/*
 * Binds the form's labels and handlers to its metaclass, then fills the labels from the current
 * session when FormCreate runs.
 */
#include "app/SessionForm.h"

#include "ger/Session.h"
#include "vcl/TypeInfo.h"

const TMetaClass& TfrmSessao::StaticClass() {
  static const TMetaClass meta("TfrmSessao", &TForm::StaticClass(), nullptr, [](TMetaClass& m) {
    VCL_FIELD(m, TfrmSessao, lblUsuario);
    VCL_FIELD(m, TfrmSessao, lblFilial);
    VCL_FIELD(m, TfrmSessao, lblBanco);
    VCL_HANDLER(m, TfrmSessao, FormCreate);
    VCL_HANDLER(m, TfrmSessao, FormClose);
  });
  return meta;
}

void TfrmSessao::FormCreate(TObject*) {
  const THostSession& session = Session();
  // The byte 0xE1 is "á" in the single-byte Western encoding.
  lblUsuario->SetCaption("Usu" + AnsiString('\xE1') + "rio: " + session.user);
  lblFilial->SetCaption("Filial: " + SessionBranchText());
  lblBanco->SetCaption("Banco: " + session.database);
}

void TfrmSessao::FormClose(TObject*, TCloseAction& Action) {
  // Hiding keeps the form and its labels in existence, where caFree would destroy them.
  Action = TCloseAction::caHide;
}
