#pragma once
// The names that assistive technology (a screen reader, through the accessibility bus) reads for
// the controls, filled alike in every window where the toolkit has none: a field takes the text
// of the label that points at it (a label's buddy, a definition's FocusControl); a button whose
// caption has no word ("<", "+") takes its hint; a field without a label its placeholder text,
// its hint or the caption of the tab it stands in. Captions lose their Alt-letter marks. Names
// that code sets stay as they are. A window's names are filled as it shows.
class QWidget;

class TAccessibleNames {
 public:
  // Fills the names of every window shown from now on in the application; once is enough.
  static void Install();
  // Fills the names of a window that is showing again, for the controls made since it showed;
  // nothing unless Install ran.
  static void Refill(QWidget& window);
};
