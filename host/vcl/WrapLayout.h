#pragma once
// A row of controls that goes on in a new line where the window is too narrow for it, as words
// wrap in a paragraph: a bar of buttons stays whole in a narrow window.
#include <QLayout>
#include <vector>

class TWrapLayout : public QLayout {
 public:
  explicit TWrapLayout(QWidget* parent);
  ~TWrapLayout() override;
  TWrapLayout(const TWrapLayout&) = delete;
  TWrapLayout& operator=(const TWrapLayout&) = delete;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override;
  bool hasHeightForWidth() const override;
  int heightForWidth(int width) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<QLayoutItem*> items_;
  // Places the items in lines within rect (only measures when place is false); gives the height.
  int Arrange(const QRect& rect, bool place) const;
};
