/*
 * Translates a control's colours into palette entries for its widget. SetWidgetColors works out
 * the wanted colour for each role and group through ColorIn, compares them with what the widget
 * shows, and sets a palette only when at least one differs.
 */
#include "vcl/Palette.h"

#include <QApplication>
#include <QWidget>

namespace {
struct TSystemRole {
  TColor color;
  QPalette::ColorRole role;
};

constexpr TSystemRole kSystemRoles[] = {
    {clWindow, QPalette::Base},
    {clWindowText, QPalette::WindowText},
    {clBtnFace, QPalette::Window},
    {clBtnText, QPalette::ButtonText},
    {clInfoBk, QPalette::ToolTipBase},
    {clInfoText, QPalette::ToolTipText},
    {clGrayText, QPalette::PlaceholderText},
    {clHighlight, QPalette::Highlight},
    {clHighlightText, QPalette::HighlightedText},
};

bool IsTextRole(QPalette::ColorRole role) {
  return role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
}

// The disabled check comes first, so it wins over system and plain colours alike, but only for
// text roles: a disabled background still takes the colour asked for.
QColor ColorIn(const QPalette& natural, QPalette::ColorGroup group, QPalette::ColorRole role,
               TColor color) {
  if (group == QPalette::Disabled && IsTextRole(role)) return natural.color(group, role);
  for (const TSystemRole& s : kSystemRoles) {
    if (s.color == color) return natural.color(group, s.role);
  }
  // A plain colour has red in the high byte here: 0xFF8000 becomes red 255, green 128, blue 0.
  const std::uint32_t rgb = ColorToRgb(color);
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}
}  // namespace

void SetWidgetColors(QWidget& widget,
                     std::initializer_list<std::pair<QPalette::ColorRole, TColor>> colors) {
  constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                              QPalette::Disabled};
  // The natural palette comes from the application and not from the widget, so colours set by an
  // earlier call do not pass for the system's.
  const QPalette natural = QApplication::palette(&widget);
  // Most controls show the colours they have already: then no palette is made at all.
  const QPalette& shown = widget.palette();
  bool same = true;
  for (const auto& [role, color] : colors) {
    for (QPalette::ColorGroup group : kGroups) {
      same = same && shown.brush(group, role) == QBrush(ColorIn(natural, group, role, color));
    }
  }
  if (same) return;
  // Starting from the shown palette keeps the roles that the caller did not name.
  QPalette palette = shown;
  for (const auto& [role, color] : colors) {
    for (QPalette::ColorGroup group : kGroups) {
      palette.setColor(group, role, ColorIn(natural, group, role, color));
    }
  }
  widget.setPalette(palette);
}
