#pragma once
// Every window of the program opens within the available area of its screen (the screen less
// the desktop's panels), whatever size its code asks for or its saved place gives it: a window
// larger than the screen has controls that nobody can reach.
#include <QObject>

class QWidget;

// Shrinks a window about to show to the screen's available area, its frame included, and moves
// it inside that area.
void FitIntoScreen(QWidget& window);

// Fits every window of the application as it shows.
class TWindowFit : public QObject {
 public:
  TWindowFit();
  bool eventFilter(QObject* watched, QEvent* event) override;
};
