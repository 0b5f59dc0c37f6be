#pragma once
// A page of a tab widget whose contents are made the first time it shows, or when code asks for
// them: a window opens without the cost of the pages nobody looks at. Made late, the contents
// still stand where the page does in the window's Tab order, and, made while the window shows,
// take the accessible names that the window's controls took as it showed.
#include <QWidget>
#include <functional>

class TLazyPage : public QWidget {
 public:
  // Makes the contents inside the page given; called once.
  using TMaker = std::function<QWidget*(QWidget* page)>;
  TLazyPage(TMaker make, QWidget* parent);

  // The contents, made now when they were not.
  QWidget* Contents();

  void setVisible(bool visible) override;

 private:
  TMaker make_;
  QWidget* contents_ = nullptr;

  // Made after the rest of the window, the contents stand last in its Tab order: they go where
  // the page stands, as if made with it.
  void PlaceInTabOrder();
};
