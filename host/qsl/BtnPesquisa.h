#pragma once
// The search button: a speed button beside the control it searches for. Without a click handler
// of its own it runs its own search over its data source for one choice. F2 on the control it
// searches for (on a radio button: on any radio of its group) acts as a click on it. After its
// click confirmed a pick list, its tooltip and that control's tell what the list holds, for as
// long as the selection text holds what the pick list wrote.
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
  // What the last pick list of its click chose, while its selection text still holds it; empty
  // otherwise.
  AnsiString ChosenSummary() const;

 protected:
  void Loaded() override;

 private:
  TControl* associate_ = nullptr;
  AnsiString title_;
  TDataSource* dataSource_ = nullptr;
  AnsiString emptyError_;
  // The pick list's record; its selection text lives in the screen's package, which outlives the
  // button.
  const AnsiString* chosenIn_ = nullptr;
  AnsiString chosenText_;
  AnsiString chosenSummary_;
  void Search();
};

// The flat speed button of the base screens' button bars.
class TButtonFlat : public TSpeedButton {
  VCL_DECLARE_CLASS(TButtonFlat)
 public:
  explicit TButtonFlat(TComponent* owner);
};
