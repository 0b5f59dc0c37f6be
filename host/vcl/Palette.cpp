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

QColor ColorIn(const QPalette& natural, QPalette::ColorGroup group, QPalette::ColorRole role,
               TColor color) {
  if (group == QPalette::Disabled && IsTextRole(role)) return natural.color(group, role);
  for (const TSystemRole& s : kSystemRoles) {
    if (s.color == color) return natural.color(group, s.role);
  }
  const std::uint32_t rgb = ColorToRgb(color);
  return QColor(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                static_cast<int>(rgb & 0xFF));
}
}  // namespace

void SetWidgetColors(QWidget& widget,
                     std::initializer_list<std::pair<QPalette::ColorRole, TColor>> colors) {
  const QPalette natural = QApplication::palette(&widget);
  QPalette palette = widget.palette();
  for (const auto& [role, color] : colors) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role, ColorIn(natural, group, role, color));
    }
  }
  if (palette != widget.palette()) widget.setPalette(palette);
}
