#pragma once
// The host's own child window that shows the session: user, branch and database.
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TfrmSessao : public TForm {
  VCL_DECLARE_CLASS(TfrmSessao)
 public:
  explicit TfrmSessao(TComponent* owner) : TForm(owner) {}

  TLabel* lblUsuario = nullptr;
  TLabel* lblFilial = nullptr;
  TLabel* lblBanco = nullptr;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
};
