#pragma once
// The area of the main window where MDI child forms live; it raises a form's activation when the
// form becomes the active child window, and runs a form's close when its close button is used.
#include <QIcon>
#include <vector>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class TForm;

class TMdiArea {
 public:
  TMdiArea();
  ~TMdiArea();
  TMdiArea(const TMdiArea&) = delete;
  TMdiArea& operator=(const TMdiArea&) = delete;

  QWidget* Widget() const;
  // Frames the form in a child window of the area.
  QMdiSubWindow* AddForm(TForm* form);
  // Brings the form to the front as the active child window.
  void Activate(TForm* form);
  TForm* ActiveForm() const { return active_; }
  std::vector<TForm*> Forms() const;
  // The form was hidden or destroyed: it is no longer the active child, and its window's place is
  // remembered for the next run.
  void FormGone(TForm* form);
  // Puts the form's window where the person left it in an earlier run, if they did, and inside
  // the area as far as it fits.
  void RestorePlace(TForm* form);
  // Arranges the child windows that are shown: overlapping, each a step below and to the right of
  // the one before, or side by side filling the area.
  void Cascade();
  void Tile();

 private:
  QMdiArea* area_;
  // One title-bar icon for every child window, the product's: the style caches the drawings of an
  // icon by its pixmaps, so each window's own copy of an icon would leave a drawing in the cache.
  QIcon windowIcon_;
  TForm* active_ = nullptr;
  void SubWindowActivated(QMdiSubWindow* window);
};
