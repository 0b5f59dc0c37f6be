// The host's start on settings it cannot work with: a fixed branch that the database lacks stops
// it, naming the branch, and through the connection window the window comes back after the
// message, on the field the message is about; a report folder that is a file opens the screen,
// whose report buttons say why.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <fstream>
#include <functional>
#include <system_error>

#include "HostFixture.h"
#include "MessageCatcher.h"
#include "ger/Session.h"
#include "rtl/Exceptions.h"

namespace {
// Three ways of starting the host are tried on the settings in options_. Refusal builds a THost
// directly and turns an exception into text that a test can compare. ConnectThroughWindow is
// driven by a ConnectionWindowPlayer, which must exist before the call because it answers each
// showing of the window from inside it. The last test starts the host with StartHost and plays a
// script on the open screen. Tests change options_ before the start, and host_ holds the host that
// came of it.
class Start : public HostFixture {
 protected:
  std::string PackageDirectory() const {
    return QCoreApplication::applicationDirPath().toStdString();
  }
  // Why the host does not start on the options, or "(started)".
  std::string Refusal() {
    try {
      host_ = std::make_unique<THost>(options_, PackageDirectory());
    } catch (const Exception& e) {
      return e.Message().ToUtf8();
    } catch (const std::exception& e) {
      return e.what();
    }
    // A started host is dropped at once, so Refusal can be called again with other options.
    host_.reset();
    return "(started)";
  }
};

TEST_F(Start, AFixedBranchThatTheDatabaseLacksStopsTheStartNamingIt) {
  options_.fixedBranch = true;
  // The database holds "0001": a code is matched as it holds it, never fitted.
  for (const char* code : {"1", "9999", ""}) {
    SCOPED_TRACE(code);
    options_.branch = code;
    EXPECT_EQ(Refusal(), "A filial fixa '" + std::string(code) +
                             "' não está cadastrada no banco de dados " + options_.db + ".");
  }
  // Only the code differs from the refused starts, so those refusals came from the code alone.
  options_.branch = "0001";
  EXPECT_EQ(Refusal(), "(started)");
}

// Plays the person at the connection window: each time it shows, the next of the steps fills it
// and connects.
class ConnectionWindowPlayer : public QObject {
 public:
  explicit ConnectionWindowPlayer(std::vector<std::function<void(QDialog&)>> steps)
      : steps_(std::move(steps)) {
    // Filtering the whole application catches the window although the test has no pointer to it
    // before it shows.
    qApp->installEventFilter(this);
  }
  ~ConnectionWindowPlayer() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QDialog*>(watched);
    if (event->type() != QEvent::Show || !window || window->objectName() != "appConnection") {
      return false;
    }
    // The step is fixed as the window shows, and shown also counts showings beyond the last step.
    const std::size_t step = shown++;
    // The zero timer lets the window finish handling its Show event before it is filled and
    // closed. With the window as context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, window, [this, window, step] {
      if (step < steps_.size()) {
        steps_[step](*window);
        window->accept();
      } else {
        // With no step left the window is rejected, so an unexpected return ends in a failed
        // expectation instead of a wait without end.
        window->reject();
      }
    });
    return false;
  }
  std::size_t shown = 0;

 private:
  std::vector<std::function<void(QDialog&)>> steps_;
};

TEST_F(Start, AFixedBranchThatTheDatabaseLacksBringsTheConnectionWindowBackAfterItsMessage) {
  // The window's field takes the bare path: "sqlite:/tmp/a" becomes "/tmp/a".
  const std::string file = options_.db.substr(std::string("sqlite:").size());
  THostOptions given;
  given.fixedBranch = true;
  auto connect = [&](const char* branch) {
    // branch is copied because it is a parameter of connect, gone by the time the step runs; file
    // outlives the steps and is held by reference.
    return [&, branch](QDialog& window) {
      window.findChild<QComboBox*>("cbbKind")->setCurrentIndex(1);
      window.findChild<QLineEdit*>("edtSqliteFile")->setText(QString::fromStdString(file));
      window.findChild<QLineEdit*>("edtReports")->setText(QString::fromStdString(options_.reports));
      window.findChild<QLineEdit*>("edtBranch")->setText(branch);
    };
  };
  ConnectionWindowPlayer person({connect("9999"), connect("0002")});
  MessageCatcher messages;
  host_ = ConnectThroughWindow(given, PackageDirectory());
  ASSERT_NE(host_, nullptr);
  EXPECT_EQ(person.shown, 2u);
  // Exactly one message: the first step's 9999 is refused, the second step's 0002 starts the host.
  EXPECT_EQ(messages.texts, std::vector<std::string>{"A filial fixa '9999' não está cadastrada no "
                                                     "banco de dados sqlite:" +
                                                     file + "."});
  EXPECT_EQ(Session().branch, AnsiString("0002"));
  EXPECT_TRUE(Session().fixedBranch);
}

TEST_F(Start, AFailedConnectionBringsTheWindowBackOnTheFieldAtFaultWithConectarAsItWas) {
  const std::string file = options_.db.substr(std::string("sqlite:").size());
  struct Case {
    const char* fault;
    std::string sqliteFile, reports, branch;
    const char* field;
  };
  // Each case spoils one setting and keeps the other two good, so only one field can be at fault.
  const Case cases[] = {
      {"no such database", dir_.path().toStdString() + "/absent/none.sqlite", options_.reports,
       "0001", "edtSqliteFile"},
      {"no such report folder", file, dir_.path().toStdString() + "/absent", "0001", "edtReports"},
      {"a branch the database lacks", file, options_.reports, "9999", "edtBranch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    THostOptions given;
    given.fixedBranch = true;
    std::string focusAgain, connectAgain;
    auto fill = [](const std::string& sqliteFile, const std::string& reports,
                   const std::string& branch) {
      // The strings are copied, since the step runs after fill has returned.
      return [=](QDialog& window) {
        window.findChild<QComboBox*>("cbbKind")->setCurrentIndex(1);
        window.findChild<QLineEdit*>("edtSqliteFile")->setText(QString::fromStdString(sqliteFile));
        window.findChild<QLineEdit*>("edtReports")->setText(QString::fromStdString(reports));
        window.findChild<QLineEdit*>("edtBranch")->setText(QString::fromStdString(branch));
        // Focus is left on the branch, so in the first two cases finding it on another field shows
        // that it was moved there.
        window.findChild<QLineEdit*>("edtBranch")->setFocus();
      };
    };
    auto again = [&](QDialog& window) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
      QWidget* focus = window.focusWidget();
      focusAgain = focus ? focus->objectName().toStdString() : "(none)";
      auto* box = window.findChild<QDialogButtonBox*>();
      for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
          connectAgain = button->text().toStdString();
      }
      // Filling comes last: it moves the focus itself and would spoil what was just read.
      fill(file, options_.reports, "0001")(window);
    };
    ConnectionWindowPlayer person({fill(c.sqliteFile, c.reports, c.branch), again});
    MessageCatcher messages;
    host_ = ConnectThroughWindow(given, PackageDirectory());
    ASSERT_NE(host_, nullptr);
    EXPECT_EQ(person.shown, 2u);
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(focusAgain, c.field);
    EXPECT_EQ(connectAgain, "&Conectar");
    host_.reset();
  }
}

TEST_F(Start, AReportFolderThatIsAFileOpensTheScreenAndEveryButtonNamesIt) {
  options_.reports = dir_.path().toStdString() + "/reports.txt";
  std::ofstream(options_.reports) << "not a folder\n";
  StartHost();
  // The reason is taken from the error code ENOTDIR, so the expected text follows the system's own
  // wording.
  const std::string refusal =
      "O diretório de relatórios '" + options_.reports +
      "' não pôde ser lido: " + std::error_code(ENOTDIR, std::generic_category()).message();
  // Every filter acceptable, so that each button comes to the report.
  std::string script =
      "open Pkg_Svc47100\nexpect cbbReportNames.ItemIndex \"-1\"\n"
      "click depDataIni\ntype \"01022025\"\nclick depDataFim\ntype \"28022025\"\n";
  // Each click must bring the same message, so the first refusal does not silence the later
  // buttons.
  for (const char* button : {"sbtPrint", "sbtPreview", "sbtSalvarComo", "sbtReportEdit"}) {
    script += std::string("click ") + button + "\nexpect message \"" + refusal + "\"\n";
  }
  EXPECT_TRUE(Play(script));
}
}  // namespace
