#pragma once
// Keys named as the Brazilian keyboard (ABNT2) shows them to its user: the keys list, tooltips and
// every other text that names a key to a person use these names.
#include <QString>

// The names of the keys of a sequence written in the toolkit's portable form ("Ctrl+Shift+P",
// "PgUp", "Shift+Left"): the modifiers as the keyboard writes them (Ctrl, Shift, Alt), Enter, Esc,
// Delete, Backspace, Insert, Home, End, Page Up, Page Down, Tab, Espaço, and the arrows as "Seta
// para cima", "Seta para baixo", "Seta para a esquerda", "Seta para a direita"; letters, digits,
// signs and F1 to F12 as the key shows them. Several combinations are joined by ", ".
QString KeyNames(const char* portable);
