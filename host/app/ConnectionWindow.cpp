/*
 * Builds the dialog that edits one database connection and turns its fields into start options.
 * The constructor makes the widgets, Load fills them from the user settings, and Offer may then
 * write the values of given options over them. Conectar runs accept, which closes the dialog only
 * when Problem finds nothing; after that, Apply copies the fields into the options, with the
 * address joined by Url, and Remember saves them under the keys that Load reads. Url joins the
 * parts without escaping them, so it relies on the checks in Problem having passed.
 */
#include "app/ConnectionWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/Demo.h"
#include "db/Connection.h"
#include "db/TlsSettings.h"
#include "vcl/UserSettings.h"

namespace {
// The value is at once the index in kind_, the page number in pages_ and the position in
// kKindNames. A new kind has to take the same place in all of them, and the loop in Load counts
// four.
enum TKind { kDemo, kSqlite, kPostgres, kFirebird };
// These names are what the settings store, not the index. If one is renamed, a connection saved
// under the old name is no longer recognised and the window opens on the demonstration.
const char* const kKindNames[] = {"demo", "sqlite", "postgresql", "firebird"};

// The parent given here may be temporary: AddChooserRow moves the field into its row.
QLineEdit* Field(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

// Firebird's own port, left out of the address when the server listens on it.
constexpr int kFirebirdPort = 3050;

// The range keeps the value usable in an address without further checks. setValue clamps to it, so
// a stored 0 shows as 1 and 70000 as 65535.
QSpinBox* PortField(QWidget* parent, const char* name) {
  auto* port = new QSpinBox(parent);
  port->setObjectName(name);
  port->setRange(1, 65535);
  port->setGroupSeparatorShown(false);
  return port;
}

// A row of the form: a field with a button that chooses its file or folder, its label's Alt letter
// going to the field.
QWidget* AddChooserRow(QFormLayout* form, const QString& caption, QLineEdit* edit, bool folder,
                       const QString& title) {
  // The row takes over the field's parent, so that parent must be read before the field is moved
  // into the row. Field and button then share one widget, which the caller can disable as a whole.
  auto* row = new QWidget(edit->parentWidget());
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  edit->setParent(row);
  layout->addWidget(edit);
  auto* choose = new QPushButton(QString::fromUtf8("Procurar..."), row);
  // A push button in a dialog is auto-default unless told otherwise; with the focus on it, Enter
  // would open the chooser instead of pressing Conectar.
  choose->setAutoDefault(false);
  layout->addWidget(choose);
  // The lambda outlives this call, so it holds copies. With the field as context, the connection
  // ends when the field is destroyed.
  QObject::connect(choose, &QPushButton::clicked, edit, [edit, folder, title] {
    // A file chooser opens in the folder of the present file: /home/ana/loja.db starts it in
    // /home/ana. A folder chooser starts at the text itself.
    const QString start = QFileInfo(edit->text()).absolutePath();
    const QString chosen =
        folder ? QFileDialog::getExistingDirectory(edit->window(), title, edit->text())
               : QFileDialog::getOpenFileName(edit->window(), title, start);
    // Cancelling the chooser returns an empty string, and the field keeps its text.
    if (!chosen.isEmpty()) edit->setText(chosen);
  });
  // Given only a caption, addRow would make the row the label's buddy, and the row is a plain
  // container that cannot be typed in. So the label is made here and tied to the field.
  auto* label = new QLabel(caption, row->parentWidget());
  label->setBuddy(edit);
  form->addRow(label, row);
  return row;
}

// The window's forms (the kind, its page, the common fields) line up as one: their labels take
// the widest label's width, and the pages add no margin of their own.
void AlignForms(QWidget& window) {
  // The search is recursive, so it also finds the forms on pages that are not showing. It must run
  // after the pages and their rows exist.
  const QList<QFormLayout*> forms = window.findChildren<QFormLayout*>();
  std::vector<QWidget*> labels;
  int width = 0;
  for (QFormLayout* form : forms) {
    // A form nested in the window's own layout reports the window as its parent widget, while a
    // page's form reports the page. That tells the two apart.
    if (form->parentWidget() != &window) form->setContentsMargins(0, 0, 0, 0);
    for (int row = 0; row < form->rowCount(); ++row) {
      QLayoutItem* item = form->itemAt(row, QFormLayout::LabelRole);
      if (!item || !item->widget()) continue;
      labels.push_back(item->widget());
      width = std::max(width, item->widget()->sizeHint().width());
    }
  }
  // A second pass is needed because the widest label is known only after the last form: widths of
  // 60, 110 and 85 all become 110.
  for (QWidget* label : labels) label->setMinimumWidth(width);
}

// Problem, Remember, Url and Apply read the line edits through this, except the password, whose
// spaces may count. A field of blanks is therefore empty to the check, and the text checked is the
// text used.
QString Text(const QLineEdit* edit) {
  return edit->text().trimmed();
}

// What an address cannot carry in a part of it, as the message names it.
std::string Refused(const QLineEdit* edit, const char* characters, const char* what) {
  // The order of the given characters decides which one is named, not their order in the field:
  // with "@?", the text "a?b@c" is reported for its @.
  for (const char* c = characters; *c; ++c) {
    if (Text(edit).contains(QChar(*c))) {
      return std::string(what) + " não pode conter " + *c + ".";
    }
  }
  return {};
}
}  // namespace

TConnectionWindow::TConnectionWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("appConnection");
  setWindowTitle(QString::fromUtf8("Conexão - Backoffice"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  kind_ = new QComboBox(this);
  kind_->setObjectName("cbbKind");
  kind_->addItems({QString::fromUtf8("Banco de demonstração"), QString::fromUtf8("Arquivo SQLite"),
                   "PostgreSQL", "Firebird"});
  form->addRow(QString::fromUtf8("&Banco de dados"), kind_);
  layout->addLayout(form);

  pages_ = new QStackedWidget(this);
  auto* demo = new QLabel(
      QString::fromUtf8("O banco de demonstração e os seus relatórios, criados na primeira vez\n"
                        "na sua pasta de dados."),
      pages_);
  // The pages go in by TKind order, since KindChanged uses the kind as the page index.
  pages_->addWidget(demo);
  pages_->addWidget(MakeSqlitePage());
  pages_->addWidget(MakePostgresPage());
  pages_->addWidget(MakeFirebirdPage());
  layout->addWidget(pages_);

  auto* common = new QFormLayout;
  password_ = Field(this, "edtPassword");
  password_->setEchoMode(QLineEdit::Password);
  common->addRow(QString::fromUtf8("&Senha"), password_);
  reports_ = Field(this, "edtReports");
  reportsRow_ = AddChooserRow(common, QString::fromUtf8("&Relatórios"), reports_, true,
                              QString::fromUtf8("Diretório de relatórios"));
  branch_ = Field(this, "edtBranch");
  // The limit also cuts text set by the program, so a longer branch from the settings or the
  // options shows only its first four characters.
  branch_->setMaxLength(4);
  common->addRow(QString::fromUtf8("&Filial"), branch_);
  layout->addLayout(common);

  // Buttons of the window's own captions: a standard one takes the toolkit's text again when a
  // translation is installed, as a start does. Cancelar goes with Esc; its C is Conectar's.
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* connectButton =
      buttons->addButton(QString::fromUtf8("&Conectar"), QDialogButtonBox::AcceptRole);
  connectButton->setObjectName("btnConnect");
  connectButton->setDefault(true);
  buttons->addButton(QString::fromUtf8("Cancelar"), QDialogButtonBox::RejectRole)
      ->setObjectName("btnCancel");
  // accept is virtual, so this reaches the override below and its check, although it names
  // QDialog's.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // Connected only now because KindChanged uses the pages, the password and the report row, which
  // must exist by then.
  connect(kind_, qOverload<int>(&QComboBox::currentIndexChanged), this,
          [this](int kind) { KindChanged(kind); });
  Load();
  // Load sends no change signal when the saved kind is the one already selected, as with the
  // demonstration at index 0, so the first state is set by hand.
  KindChanged(kind_->currentIndex());
  // The labels are aligned before the size is taken, because their new width can alter the height
  // the window asks for.
  AlignForms(*this);
  resize(520, sizeHint().height());
}

QWidget* TConnectionWindow::MakeSqlitePage() {
  auto* page = new QWidget(pages_);
  auto* form = new QFormLayout(page);
  sqliteFile_ = Field(page, "edtSqliteFile");
  AddChooserRow(form, QString::fromUtf8("&Arquivo"), sqliteFile_, false,
                QString::fromUtf8("Arquivo SQLite"));
  return page;
}

QWidget* TConnectionWindow::MakePostgresPage() {
  auto* page = new QWidget(pages_);
  auto* form = new QFormLayout(page);
  pgHost_ = Field(page, "edtPgHost");
  pgPort_ = PortField(page, "edtPgPort");
  pgDatabase_ = Field(page, "edtPgDatabase");
  pgUser_ = Field(page, "edtPgUser");
  form->addRow(QString::fromUtf8("Ser&vidor"), pgHost_);
  form->addRow(QString::fromUtf8("&Porta"), pgPort_);
  form->addRow(QString::fromUtf8("Ba&nco"), pgDatabase_);
  form->addRow(QString::fromUtf8("&Usuário"), pgUser_);
  pgTlsMode_ = new QComboBox(page);
  pgTlsMode_->setObjectName("cbbPgTlsMode");
  // The empty data marks the choice of no mode: Url then sets no sslmode, and Remember stores an
  // empty string, which Load brings back to this entry.
  pgTlsMode_->addItem(QString::fromUtf8("padrão"), QString());
  for (const char* mode : TTlsSettings::Modes()) pgTlsMode_->addItem(mode, QString(mode));
  pgTlsMode_->setToolTip(
      QString::fromUtf8("padrão: verify-full com o certificado da autoridade, require sem ele; "
                        "neste computador, o da biblioteca do PostgreSQL"));
  form->addRow(QString::fromUtf8("&Modo TLS"), pgTlsMode_);
  pgRootCert_ = Field(page, "edtPgRootCert");
  AddChooserRow(form, QString::fromUtf8("Certificado da &autoridade"), pgRootCert_, false,
                QString::fromUtf8("Certificado da autoridade"));
  return page;
}

QWidget* TConnectionWindow::MakeFirebirdPage() {
  auto* page = new QWidget(pages_);
  auto* form = new QFormLayout(page);
  fbHost_ = Field(page, "edtFbHost");
  fbHost_->setPlaceholderText(QString::fromUtf8("vazio: o arquivo neste computador"));
  fbPort_ = PortField(page, "edtFbPort");
  fbFile_ = Field(page, "edtFbFile");
  fbUser_ = Field(page, "edtFbUser");
  form->addRow(QString::fromUtf8("Ser&vidor"), fbHost_);
  form->addRow(QString::fromUtf8("&Porta"), fbPort_);
  // A file of this computer is opened embedded, through no port.
  connect(fbHost_, &QLineEdit::textChanged, fbPort_,
          [this](const QString& host) { fbPort_->setEnabled(!host.trimmed().isEmpty()); });
  AddChooserRow(form, QString::fromUtf8("&Arquivo do banco"), fbFile_, false,
                QString::fromUtf8("Banco Firebird"));
  form->addRow(QString::fromUtf8("&Usuário"), fbUser_);
  return page;
}

// The enabled state of the password is also read by Apply, which passes the text only while the
// field is enabled. A password typed for PostgreSQL is thus left out after a switch to SQLite, yet
// is still there on switching back.
void TConnectionWindow::KindChanged(int kind) {
  pages_->setCurrentIndex(kind);
  // The demonstration brings its own reports; a file of this computer asks no password.
  password_->setEnabled(kind == kPostgres || kind == kFirebird);
  reportsRow_->setEnabled(kind != kDemo);
}

// The database part has no single field, so the chosen kind decides. The kind box itself is the
// fallback and serves the demonstration, which has no field to correct.
void TConnectionWindow::FocusFieldOf(TStartPart part) {
  QWidget* field = kind_;
  switch (part) {
    case TStartPart::spReports:
      field = reports_;
      break;
    case TStartPart::spBranch:
      field = branch_;
      break;
    case TStartPart::spDatabase:
      switch (kind_->currentIndex()) {
        case kSqlite:
          field = sqliteFile_;
          break;
        case kPostgres:
          field = pgHost_;
          break;
        case kFirebird:
          // Without a host the file is opened on this computer, so the file is the likelier thing
          // to correct.
          field = Text(fbHost_).isEmpty() ? fbFile_ : fbHost_;
          break;
        default:
          break;
      }
      break;
  }
  field->setFocus(Qt::OtherFocusReason);
}

// Needs the widgets to exist already. Missing keys give the defaults written beside them. The
// report folder can still end up empty, when ShippedReportsCopy fails, and Problem then asks for
// it.
void TConnectionWindow::Load() {
  const TUserSettings settings = UserSettings();
  settings->beginGroup("connection");
  const QString kind = settings->value("kind", kKindNames[kDemo]).toString();
  // An unknown name matches nothing and leaves the box on its first entry, the demonstration.
  for (int i = 0; i < 4; ++i) {
    if (kind == kKindNames[i]) kind_->setCurrentIndex(i);
  }
  sqliteFile_->setText(settings->value("sqlite/file").toString());
  pgHost_->setText(settings->value("postgresql/host", "localhost").toString());
  pgPort_->setValue(settings->value("postgresql/port", 5432).toInt());
  pgDatabase_->setText(settings->value("postgresql/database").toString());
  pgUser_->setText(settings->value("postgresql/user").toString());
  // findData gives -1 for a mode that is not in the list; the maximum turns that into 0, the
  // "padrão" entry, instead of an empty box.
  pgTlsMode_->setCurrentIndex(
      std::max(0, pgTlsMode_->findData(settings->value("postgresql/sslmode").toString())));
  pgRootCert_->setText(settings->value("postgresql/sslrootcert").toString());
  fbHost_->setText(settings->value("firebird/host").toString());
  fbPort_->setValue(settings->value("firebird/port", kFirebirdPort).toInt());
  // Setting an empty host on an empty field sends no textChanged, so the port's state is set here
  // as well.
  fbPort_->setEnabled(!Text(fbHost_).isEmpty());
  fbFile_->setText(settings->value("firebird/file").toString());
  fbUser_->setText(settings->value("firebird/user").toString());
  reports_->setText(settings->value("reports").toString());
  // A first start offers the shipped reports, in a copy of the person's own.
  if (Text(reports_).isEmpty()) reports_->setText(QString::fromStdString(ShippedReportsCopy()));
  branch_->setText(settings->value("branch").toString());
}

void TConnectionWindow::Offer(const THostOptions& options) {
  if (options.demo) kind_->setCurrentIndex(kDemo);
  TDbLocation location;
  // An address that cannot be read must not stop the window that is there to correct it. The
  // engine None falls to the default case, and the database fields keep what Load gave them.
  try {
    location = DatabaseLocation(options);
  } catch (const std::exception&) {
    location.engine = TDbEngine::None;
  }
  const QString path = QString::fromStdString(location.path);
  const QString user = QString::fromStdString(location.user);
  switch (location.engine) {
    case TDbEngine::SQLite:
      kind_->setCurrentIndex(kSqlite);
      sqliteFile_->setText(path);
      break;
    case TDbEngine::PostgreSQL:
      kind_->setCurrentIndex(kPostgres);
      pgHost_->setText(QString::fromStdString(location.host));
      if (location.port > 0) pgPort_->setValue(location.port);
      pgDatabase_->setText(path);
      pgUser_->setText(user);
      pgTlsMode_->setCurrentIndex(
          std::max(0, pgTlsMode_->findData(QString::fromStdString(location.tls.mode))));
      pgRootCert_->setText(QString::fromStdString(location.tls.rootCert));
      break;
    case TDbEngine::Firebird:
      kind_->setCurrentIndex(kFirebird);
      fbHost_->setText(QString::fromStdString(location.host));
      // Url leaves out the port when it is 3050, so an address without one means 3050. Keeping a
      // remembered 3051 here would point to another server.
      fbPort_->setValue(location.port > 0 ? location.port : kFirebirdPort);
      fbFile_->setText(path);
      fbUser_->setText(user);
      break;
    default:
      break;
  }
  // An empty report folder or branch in the options names nothing, so the remembered one stays.
  if (!options.reports.empty()) reports_->setText(QString::fromStdString(options.reports));
  if (!options.branch.empty()) branch_->setText(QString::fromStdString(options.branch));
}

// The fields of all kinds are saved, not just those of the chosen one, so that switching kinds at
// a later start finds the others as they were. The keys must stay the same as in Load.
void TConnectionWindow::Remember() const {
  const TUserSettings settings = UserSettings();
  settings->beginGroup("connection");
  settings->setValue("kind", kKindNames[kind_->currentIndex()]);
  settings->setValue("sqlite/file", Text(sqliteFile_));
  settings->setValue("postgresql/host", Text(pgHost_));
  settings->setValue("postgresql/port", pgPort_->value());
  settings->setValue("postgresql/database", Text(pgDatabase_));
  settings->setValue("postgresql/user", Text(pgUser_));
  settings->setValue("postgresql/sslmode", pgTlsMode_->currentData().toString());
  settings->setValue("postgresql/sslrootcert", Text(pgRootCert_));
  settings->setValue("firebird/host", Text(fbHost_));
  settings->setValue("firebird/port", fbPort_->value());
  settings->setValue("firebird/file", Text(fbFile_));
  settings->setValue("firebird/user", Text(fbUser_));
  settings->setValue("reports", Text(reports_));
  settings->setValue("branch", Text(branch_));
}

// Reports one problem at a time, the first in the order below. The branch, the password and the
// Firebird user may be empty and are not asked for.
std::string TConnectionWindow::Problem() const {
  const int kind = kind_->currentIndex();
  // Each row applies only when its first member is true; the order of the rows is the order in
  // which the messages appear.
  const struct {
    bool when;
    const QLineEdit* field;
    const char* message;
  } required[] = {
      {kind == kSqlite, sqliteFile_, "Informe o arquivo SQLite."},
      {kind == kPostgres, pgHost_, "Informe o servidor PostgreSQL."},
      {kind == kPostgres, pgDatabase_, "Informe o banco PostgreSQL."},
      {kind == kPostgres, pgUser_, "Informe o usuário do PostgreSQL."},
      {kind == kFirebird, fbFile_, "Informe o arquivo do banco Firebird."},
      {kind != kDemo, reports_, "Informe o diretório de relatórios."},
  };
  for (const auto& r : required) {
    if (r.when && Text(r.field).isEmpty()) return r.message;
  }
  // What the database address cannot carry.
  std::string refused;
  // Url puts separators such as @, : and / between the parts, so a part holding one would shift
  // the borders. A user "ana@x" on "srv" would give "ana@x@srv", where the host is no longer
  // clear.
  if (kind == kPostgres) {
    for (const std::string& part :
         {Refused(pgHost_, "@?", "O servidor"), Refused(pgDatabase_, "/@?", "O banco"),
          Refused(pgUser_, "@:/?", "O usuário"),
          Refused(pgRootCert_, ";", "O certificado da autoridade")}) {
      // All the parts have been checked by now; only the first refusal is kept.
      if (refused.empty()) refused = part;
    }
  } else if (kind == kFirebird) {
    for (const std::string& part :
         {Refused(fbHost_, "@/:", "O servidor"), Refused(fbUser_, "@:/", "O usuário")}) {
      if (refused.empty()) refused = part;
    }
  }
  return refused;
}

// On a problem QDialog::accept is not called, so the window stays open with its fields untouched.
void TConnectionWindow::accept() {
  const std::string problem = Problem();
  if (problem.empty()) return QDialog::accept();
  QMessageBox::warning(this, windowTitle(), QString::fromStdString(problem));
}

// Expects fields that Problem has passed. The demonstration gives an empty address, which
// SetUpDemo later fills with its own database.
std::string TConnectionWindow::Url() const {
  switch (kind_->currentIndex()) {
    case kSqlite:
      // Made absolute so that the address does not depend on the folder the program runs in:
      // "loja.db" in /home/ana becomes "sqlite:/home/ana/loja.db".
      return "sqlite:" + QFileInfo(Text(sqliteFile_)).absoluteFilePath().toStdString();
    case kPostgres: {
      TTlsSettings tls;
      const QString mode = pgTlsMode_->currentData().toString();
      if (!mode.isEmpty()) tls.Set("sslmode", mode.toStdString());
      if (!Text(pgRootCert_).isEmpty()) {
        tls.Set("sslrootcert", QFileInfo(Text(pgRootCert_)).absoluteFilePath().toStdString());
      }
      const std::string query = tls.Query();
      return "postgresql://" + Text(pgUser_).toStdString() + "@" + Text(pgHost_).toStdString() +
             ":" + std::to_string(pgPort_->value()) + "/" + Text(pgDatabase_).toStdString() +
             (query.empty() ? "" : "?" + query);
    }
    case kFirebird: {
      const std::string user = Text(fbUser_).isEmpty() ? "" : Text(fbUser_).toStdString() + "@";
      const std::string file = Text(fbFile_).toStdString();
      // Without a host the address has no "//" and no port, and the path is resolved on this
      // computer.
      if (Text(fbHost_).isEmpty()) {
        return "firebird:" + user + QFileInfo(Text(fbFile_)).absoluteFilePath().toStdString();
      }
      const std::string port =
          fbPort_->value() == kFirebirdPort ? "" : ":" + std::to_string(fbPort_->value());
      return "firebird://" + user + Text(fbHost_).toStdString() + port +
             (file[0] == '/' ? "" : "/") + file;
    }
    default:
      return {};
  }
}

// Options that the window has no field for keep their values. For the demonstration the report
// folder is left alone too, and SetUpDemo fills it if it is empty.
void TConnectionWindow::Apply(THostOptions& options) const {
  const int kind = kind_->currentIndex();
  options.demo = kind == kDemo;
  options.db = Url();
  if (kind != kDemo) options.reports = Text(reports_).toStdString();
  options.branch = Text(branch_).toStdString();
  options.password = password_->isEnabled() ? password_->text().toStdString() : std::string();
}
