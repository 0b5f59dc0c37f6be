#pragma once
// The list of the keyboard's keys (menu Ajuda > Atalhos do teclado), in a window of its own that
// stays open beside the others; asked again, the one open comes forward.
class QWidget;

void ShowKeys(QWidget* parent);
