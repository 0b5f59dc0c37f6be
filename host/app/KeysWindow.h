#pragma once
// The list of the keyboard's keys (menu Ajuda > Atalhos do teclado).
class QWidget;

void ShowKeys(QWidget* parent);
