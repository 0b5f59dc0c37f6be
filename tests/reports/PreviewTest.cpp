// The preview of the third report on the real screen: its page buttons lead only somewhere, the
// page entry and the keys page through it, the toolbar keeps its place, the zoom box zooms by
// percentage, to the page's width and to the whole page and is kept for the next preview, Ctrl++
// and Ctrl+− zoom, Ctrl+P prints, and the search finds a text, marks it and goes on to the next.
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QWindow>

#include "DialogHook.h"
#include "ReportFixture.h"

namespace {
// The colour that marks a text found.
const QRgb kMark = qRgb(255, 214, 0);

// Grabs the widget as it paints itself and stops at the first pixel of exactly the mark's colour.
// Both values are opaque, so comparing them whole works.
bool Marked(QWidget* view) {
  const QImage image = view->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == kMark) return true;
    }
  }
  return false;
}

std::string TextOf(const QLabel* label) {
  return label->text().toStdString();
}

class Preview : public ReportFixture {
 protected:
  // The screen must be open before it can take the filter values and the choice of report. Index 2
  // is the third report, so each test starts with it chosen.
  void SetUp() override {
    ReportFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenScreen());
    Give(AllFilters());
    ASSERT_TRUE(Play("select cbbReportNames 2\n"));
  }

  // Opens the preview of the chosen report and lets act work on it, then closes it; the dialogs
  // that open over it are answered as the hook was told.
  void WithPreview(const std::function<void(QWidget*)>& act) {
    // Without this flag a preview that never opened would pass unnoticed, since the checks in act
    // would simply not run.
    bool shown = false;
    // Registered before the click, because the preview is handled while ClickControl is still
    // under way.
    dialogs_.Await("qrPreview", [&](QWidget* preview) {
      shown = true;
      // The preview takes the keys once it is the focus window (a dialog over its window counts
      // as active before it is).
      preview->activateWindow();
      EXPECT_TRUE(QTest::qWaitFor(
          [preview] { return QGuiApplication::focusWindow() == preview->windowHandle(); }));
      act(preview);
      // Runs even when an ASSERT in act fails, since that returns from the test's lambda alone.
      // The preview is thus closed and the click can come to its end.
      ClickButton(preview, "btnClose");
    });
    ClickControl("sbtPreview");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs_.unexpected.empty());
  }

  // A member, so that a test can also await a dialog that opens over the preview.
  DialogHook dialogs_;

  // T may be a base class of the real widget, as QWidget is where only a tip or a size is read. A
  // missing child is reported by its name and comes back null.
  template <class T>
  static T* Child(QWidget* preview, const char* name) {
    T* child = preview->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

TEST_F(Preview, ThePageButtonsLeadOnlySomewhereAndTheEntryAndTheKeysPageThrough) {
  WithPreview([](QWidget* preview) {
    auto* first = Child<QPushButton>(preview, "btnFirst");
    auto* prior = Child<QPushButton>(preview, "btnPrior");
    auto* next = Child<QPushButton>(preview, "btnNext");
    auto* last = Child<QPushButton>(preview, "btnLast");
    auto* entry = Child<QSpinBox>(preview, "edtPage");
    auto* label = Child<QLabel>(preview, "lblPage");
    auto* zoom = Child<QComboBox>(preview, "cbbZoom");
    // The count is the text after the label's last space: "Página 1 de 3" gives "3".
    const std::string count = TextOf(label).substr(TextOf(label).rfind(' ') + 1);
    const int pages = std::stoi(count);
    // With at least three pages, page 2 is neither the first nor the last, so buttons in both
    // directions must be enabled there.
    ASSERT_GT(pages, 2) << "the third report runs over several pages of the tiny sample";
    auto page = [&](int n) { return "Página " + std::to_string(n) + " de " + count; };
    // Positions are taken relative to the preview, so moving the window does not change them.
    const auto placeOf = [preview](QWidget* w) { return w->mapTo(preview, QPoint()); };
    const QPoint nextAt = placeOf(next), zoomAt = placeOf(zoom);

    EXPECT_EQ(TextOf(label), page(1));
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(prior->isEnabled());
    EXPECT_TRUE(next->isEnabled());
    EXPECT_TRUE(last->isEnabled());

    entry->setFocus();
    // Selecting the old number makes the typed 2 replace it instead of joining it.
    entry->selectAll();
    QTest::keyClicks(entry, "2");
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_EQ(TextOf(label), page(2));
    EXPECT_TRUE(first->isEnabled());
    EXPECT_TRUE(next->isEnabled());

    // The keys go to the preview itself from here on, not to the page entry, which must follow the
    // page all the same.
    QTest::keyClick(preview, Qt::Key_End);
    EXPECT_EQ(TextOf(label), page(pages));
    EXPECT_EQ(entry->value(), pages);
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    EXPECT_TRUE(prior->isEnabled());
    // The toolbar keeps its place whatever the page label says.
    EXPECT_EQ(placeOf(next), nextAt);
    EXPECT_EQ(placeOf(zoom), zoomAt);

    QTest::keyClick(preview, Qt::Key_PageUp);
    EXPECT_EQ(TextOf(label), page(pages - 1));
    QTest::keyClick(preview, Qt::Key_Home);
    EXPECT_EQ(TextOf(label), page(1));
    QTest::keyClick(preview, Qt::Key_PageDown);
    EXPECT_EQ(TextOf(label), page(2));
  });
}

// Each button's tip names its keys as the Brazilian keyboard shows them.
TEST_F(Preview, TheButtonsTipsNameTheirKeysInPortuguese) {
  WithPreview([](QWidget* preview) {
    const std::pair<const char*, const char*> tips[] = {
        {"btnFirst", "Primeira página (Home)"},
        {"btnPrior", "Página anterior (Page Up)"},
        {"btnNext", "Próxima página (Page Down)"},
        {"btnLast", "Última página (End)"},
        {"btnZoomIn", "Aumentar (Ctrl++, Ctrl+=)"},
        {"btnZoomOut", "Diminuir (Ctrl+-)"},
        {"btnFindNext", "Próxima ocorrência (F3)"},
        {"btnFindPrior", "Ocorrência anterior (Shift+F3)"},
        {"btnPrint", "Ctrl+P"},
    };
    for (const auto& [name, tip] : tips) {
      EXPECT_EQ(Child<QWidget>(preview, name)->toolTip().toStdString(), tip) << name;
    }
    EXPECT_EQ(Child<QWidget>(preview, "edtSearch")->toolTip(),
              QString::fromUtf8("Procurar texto nas páginas (Ctrl+F)"));
    EXPECT_EQ(Child<QWidget>(preview, "cbbZoom")->toolTip(), "Zoom (Ctrl++, Ctrl+-)");
  });
}

TEST_F(Preview, OnAOnePageReportNoPageButtonLeadsAnywhere) {
  // The report stays chosen from SetUp; the values given here replace the earlier ones and narrow
  // it to one client, which fits on one page.
  Give(With(AllFilters(), {{"P_CDCLIENTE", Variant("000001")}, {"P_TCDCLIENTE", Variant("")}}));
  WithPreview([](QWidget* preview) {
    EXPECT_EQ(TextOf(Child<QLabel>(preview, "lblPage")), "Página 1 de 1");
    for (const char* name : {"btnFirst", "btnPrior", "btnNext", "btnLast"}) {
      EXPECT_FALSE(Child<QPushButton>(preview, name)->isEnabled()) << name;
    }
    EXPECT_FALSE(Child<QSpinBox>(preview, "edtPage")->isEnabled());
  });
}

TEST_F(Preview, TheZoomBoxZoomsAndTheNextPreviewOpensAtTheLastZoom) {
  WithPreview([](QWidget* preview) {
    auto* zoom = Child<QComboBox>(preview, "cbbZoom");
    auto* view = Child<QWidget>(preview, "qrPageView");
    // The viewport is the area left for the page, without the scroll area's scroll bars.
    auto* room = Child<QScrollArea>(preview, "scrPages")->viewport();
    const auto choose = [zoom](const char* item) {
      const int index = zoom->findText(QString::fromUtf8(item));
      ASSERT_GE(index, 0) << item;
      // Setting the index from code does not emit activated, which Qt keeps for a choice by the
      // user, so the signal is emitted by hand.
      zoom->setCurrentIndex(index);
      emit zoom->activated(index);
    };
    const auto type = [zoom](const char* text) {
      zoom->lineEdit()->selectAll();
      QTest::keyClicks(zoom->lineEdit(), text);
      QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    };
    choose("100%");
    // Kept as a double so that the ratios below are not cut to whole numbers. They allow 0.05 for
    // rounding to pixels.
    const double atFull = view->width();
    choose("200%");
    EXPECT_NEAR(view->width() / atFull, 2.0, 0.05);
    choose("Largura da página");
    EXPECT_LE(view->width(), room->width());
    // The lower bound shows that the page really fills the width: a page left small would pass the
    // check above alone.
    EXPECT_GT(view->width(), room->width() * 0.9);
    EXPECT_GT(view->height(), room->height()) << "the page is longer than it is wide";
    choose("Página inteira");
    EXPECT_LE(view->height(), room->height());
    EXPECT_LE(view->width(), room->width());
    // Typed without a percent sign, which the box must add.
    type("80");
    EXPECT_EQ(zoom->currentText().toStdString(), "80%");
    EXPECT_NEAR(view->width() / atFull, 0.8, 0.05);
    // The steps go by a factor of 1.25: 80 becomes 100, and back to 80. The buttons then take it
    // to 100, 80 and 64.
    QTest::keyClick(preview, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(zoom->currentText().toStdString(), "100%");
    QTest::keyClick(preview, Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(zoom->currentText().toStdString(), "80%");
    ClickButton(preview, "btnZoomIn");
    ClickButton(preview, "btnZoomOut");
    ClickButton(preview, "btnZoomOut");
    EXPECT_EQ(zoom->currentText().toStdString(), "64%");
  });
  // A second preview in the same test, which depends on the first having closed at 64%.
  WithPreview([](QWidget* preview) {
    EXPECT_EQ(Child<QComboBox>(preview, "cbbZoom")->currentText().toStdString(), "64%");
  });
}

TEST_F(Preview, TheSearchMarksEachPlaceOfTheTextInTurn) {
  WithPreview([](QWidget* preview) {
    auto* search = Child<QLineEdit>(preview, "edtSearch");
    auto* found = Child<QLabel>(preview, "lblFound");
    auto* page = Child<QLabel>(preview, "lblPage");
    auto* view = Child<QWidget>(preview, "qrPageView");
    // Replaces whatever was searched before and starts the search with Return.
    const auto look = [search](const char* text) {
      search->setFocus();
      search->selectAll();
      QTest::keyClicks(search, QString::fromUtf8(text));
      QTest::keyClick(search, Qt::Key_Return);
    };
    // Shows that the page itself has no pixel of the mark's colour, without which the later checks
    // would prove nothing.
    EXPECT_FALSE(Marked(view));
    look("total geral");
    EXPECT_EQ(TextOf(found), "1 de 1");
    const std::string label = TextOf(page);
    const std::string count = label.substr(label.rfind(' ') + 1);
    // The page number must equal the count, so the search has moved the preview from page 1 to the
    // last page.
    EXPECT_EQ(label, "Página " + count + " de " + count)
        << "the report's total is on its last page";
    EXPECT_TRUE(Marked(view));

    // The search before left the preview on the last page. The next one starts from the first page
    // and must find place 1.
    ClickButton(preview, "btnFirst");
    look("Total do cliente");
    const std::string first = TextOf(found);
    ASSERT_EQ(first.rfind("1 de ", 0), 0u) << first;
    // What follows "1 de " is the number of places, so "1 de 12" leaves "12".
    const std::string places = first.substr(std::string("1 de ").size());
    // F3 can reach a second place only if there is more than one.
    ASSERT_GT(std::stoi(places), 1);
    QTest::keyClick(preview, Qt::Key_F3);
    EXPECT_EQ(TextOf(found), "2 de " + places);
    QTest::keyClick(preview, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(TextOf(found), "1 de " + places);
    // Going back from the first place wraps round to the last.
    ClickButton(preview, "btnFindPrior");
    EXPECT_EQ(TextOf(found), places + " de " + places);
    EXPECT_TRUE(Marked(view));

    // A text not found must also take away the mark of the search before.
    look("nada disso");
    EXPECT_EQ(TextOf(found), "Não encontrado");
    EXPECT_FALSE(Marked(view));
  });
}

TEST_F(Preview, CtrlPOpensThePrintDialog) {
  bool asked = false;
  WithPreview([this, &asked](QWidget* preview) {
    // Awaited from within the preview and before the key press, since the print dialog opens while
    // the key is being handled.
    dialogs_.Await("qrPrintDialog", [&asked](QWidget* dialog) {
      asked = true;
      // Rejecting it prints nothing and gives control back to the preview, which WithPreview then
      // closes.
      static_cast<QDialog*>(dialog)->reject();
    });
    QTest::keyClick(preview, Qt::Key_P, Qt::ControlModifier);
  });
  EXPECT_TRUE(asked);
}
}  // namespace
