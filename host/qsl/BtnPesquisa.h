#pragma once
// The search button: a speed button beside the control it searches for. Without a click handler
// of its own it runs its own search over its data source for one choice. F2 on the control it
// searches for (on a radio button: on any radio of its group) acts as a click on it. After its
// click confirmed a pick list, its tooltip and that control's tell what the list holds, for as
// long as the selection text holds what the pick list wrote.
#include <optional>
#include <vector>

#include "vcl/Buttons.h"

class TDataSource;

// The key that opens the search of the control that has the focus.
extern const char* const kSearchKeys;

using TBeforePesqEvent = std::function<void(TObject* Sender, bool& Continue)>;

class TBtnPesquisa : public TSpeedButton {
  VCL_DECLARE_CLASS(TBtnPesquisa)
 public:
  explicit TBtnPesquisa(TComponent* owner);

  TControl* Associate() const { return associate_; }
  void SetAssociate(TControl* control) { associate_ = control; }
  AnsiString Title() const { return title_; }
  void SetTitle(const AnsiString& value) { title_ = value; }
  // The rows that the button's own search lists.
  TDataSource* DataSource() const { return dataSource_; }
  void SetDataSource(TDataSource* source) { dataSource_ = source; }
  AnsiString EmptyError() const { return emptyError_; }
  void SetEmptyError(const AnsiString& value) { emptyError_ = value; }

  TBeforePesqEvent OnBeforePesq;
  TNotifyEvent OnAfterPesq;

  void Click() override;

  // The keys that the selection text of the last pick list opened by a click of this button holds
  // now, none when the screen has emptied it since; a button that has not opened one gives those
  // of the button of its name on an earlier screen of the same class. Nothing before any.
  std::optional<std::vector<AnsiString>> PickedKeys() const;
  // What that pick list chose, told at a glance ("3 clientes: ..."), while its selection text
  // still holds what it wrote; empty otherwise.
  AnsiString ChosenSummary() const;

 protected:
  void Loaded() override;

 private:
  TControl* associate_ = nullptr;
  AnsiString title_;
  TDataSource* dataSource_ = nullptr;
  AnsiString emptyError_;
  void Search();
};

// Called by the pick list with the selection text it wrote and the summary of what it chose: the
// search button whose click opened it keeps them; a pick list opened otherwise is kept by nobody.
// The selection text lives in the package that opened the list, until ForgetPickedKeys.
void NotePickedSelection(const AnsiString& selection, const AnsiString& summary);
// The keys picked so far are forgotten, as when the package that kept the selections unloads.
void ForgetPickedKeys();

// The flat speed button of the base screens' button bars.
class TButtonFlat : public TSpeedButton {
  VCL_DECLARE_CLASS(TButtonFlat)
 public:
  explicit TButtonFlat(TComponent* owner);
};
