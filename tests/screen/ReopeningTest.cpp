// What a screen opened again shares with the one closed before it: the icons of its buttons and of
// its window, and the palettes its controls draw with. The style caches its drawings by icon and
// by palette, so what a new screen does not share leaves new drawings in the cache with every
// opening.
#include <QMdiSubWindow>
#include <QToolButton>
#include <map>

#include "HostFixture.h"
#include "vcl/Buttons.h"
#include "vcl/GlyphStore.h"

namespace {
// What the style keys its drawings of the open screen by, for each control by name.
struct TDrawingKeys {
  std::map<std::string, qint64> icons;
  std::map<std::string, qint64> palettes;
  qint64 windowIcon = 0;
  bool windowIconGiven = false;  // rather than a copy of the style's made for the window
};

class Reopening : public HostFixture {
 protected:
  TDrawingKeys Keys() {
    TDrawingKeys keys;
    TForm* form = ScreenForm();
    if (!form) {
      ADD_FAILURE() << "the screen is not open";
      return keys;
    }
    keys.windowIcon = form->SubWindow()->windowIcon().cacheKey();
    keys.windowIconGiven = form->SubWindow()->testAttribute(Qt::WA_SetWindowIcon);
    for (int i = 0; i < form->ComponentCount(); ++i) {
      auto* control = dynamic_cast<TControl*>(form->Components(i));
      if (!control) continue;
      const std::string name = control->Name().ToUtf8();
      keys.palettes[name] = control->Widget()->palette().cacheKey();
      if (auto* button = qobject_cast<QToolButton*>(control->Widget())) {
        keys.icons[name] = button->icon().cacheKey();
      }
      if (auto* calendar = control->Widget()->findChild<QToolButton*>("calendarButton",
                                                                      Qt::FindDirectChildrenOnly)) {
        keys.icons[name + ".calendarButton"] = calendar->icon().cacheKey();
      }
    }
    return keys;
  }
};

TEST_F(Reopening, AScreenOpenedAgainDrawsWithTheIconsAndPalettesOfTheOneClosedBefore) {
  StartHost();
  ASSERT_TRUE(Play("open Pkg_Svc47100\n"));
  const TDrawingKeys first = Keys();
  const std::size_t glyphs = SharedGlyphCount();
  ASSERT_TRUE(Play("close frmConsumoServ\nopen Pkg_Svc47100\n"));
  const TDrawingKeys second = Keys();

  EXPECT_TRUE(first.windowIconGiven);
  EXPECT_TRUE(second.windowIconGiven);
  EXPECT_EQ(second.windowIcon, first.windowIcon);
  // Six search buttons, four report buttons and the two date fields' calendar buttons.
  EXPECT_EQ(first.icons.size(), 12u);
  for (const auto& [name, key] : first.icons) {
    SCOPED_TRACE(name);
    EXPECT_NE(key, 0);
    EXPECT_EQ(second.icons.at(name), key);
  }
  // Buttons of one glyph share it within a screen too; another glyph is another icon.
  EXPECT_EQ(first.icons.at("btpFilial"), first.icons.at("btpCliente"));
  EXPECT_NE(first.icons.at("btpFilial"), first.icons.at("btpLoja"));
  EXPECT_EQ(SharedGlyphCount(), glyphs);
  // The controls the style draws from its cache: the report list, group boxes, radio buttons and
  // search buttons, each in the system's colours.
  for (const char* name :
       {"cbbReportNames", "grbDadosRel", "grbFilial", "grbLoja", "rdbLojaTodos", "btpFilial"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(second.palettes.at(name), first.palettes.at(name));
  }
}
}  // namespace
