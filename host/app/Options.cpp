/*
 * Gathers what the host needs to start, from the command line, the settings file, the environment
 * and a password file. ParseOptions turns the arguments into a THostOptions, and ApplySettingsFile
 * then fills in what is still empty, so it has to run second for the command line to win.
 * DatabaseLocation and ReadPassword work from the merged result, and so should be called after
 * both. Bad input is reported by exceptions whose messages name the option or file at fault.
 */
#include "app/Options.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "db/Connection.h"
#include "qr/ReportExport.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/RegularFile.h"
#include "rtl/SecretText.h"
#include "sample/SizeProfile.h"

const char* const kUsage =
    "Uso: backoffice [opções]\n"
    "  Sem opções, abre a janela de conexão para escolher o banco de dados.\n"
    "  --db ENDEREÇO      o banco de dados: sqlite:CAMINHO,\n"
    "                     postgresql://USUÁRIO@SERVIDOR:PORTA/BANCO,\n"
    "                     firebird:[USUÁRIO@]CAMINHO (embutido) ou\n"
    "                     firebird://[USUÁRIO@]SERVIDOR[:PORTA]/CAMINHO\n"
    "  --reports PASTA    o diretório de relatórios\n"
    "  --branch CÓDIGO    a filial atual\n"
    "  --fixed-branch     o usuário trabalha só na filial atual\n"
    "  --user NOME        o nome do usuário\n"
    "  --dialect NOME     força o dialeto SQL: default, oracle, mssql, interbase ou postgresql\n"
    "  --password-file A  lê a senha do banco no arquivo A (que só o dono pode ler);\n"
    "                     BACKOFFICE_DB_PASSWORD também serve\n"
    "  --query-timeout S  interrompe uma consulta que passe de S segundos (sem limite por padrão)\n"
    "  --today DD/MM/AAAA conta os períodos relativos dos filtros salvos (mês anterior, ...)\n"
    "                     a partir desse dia, e não de hoje\n"
    "  --demo             usa o banco e os relatórios de demonstração (criados uma vez)\n"
    "  --script ARQUIVO   executa uma sessão roteirizada e termina com o seu resultado\n"
    "  --export ARQUIVO   com --filters NOME: carrega os filtros salvos NOME, gera o seu\n"
    "                     relatório em ARQUIVO (.pdf, .xlsx ou .csv) e termina, sem tela\n"
    "  --filters NOME     os filtros salvos que --export carrega\n"
    "  --make-sample      cria um banco de exemplo em --db ([--size tiny|demo|large] [--seed N]);\n"
    "                     --db indica uma conta que pode gravar, com a senha como acima\n"
    "  --customers N      com --make-sample: N clientes (até 10000000) no lugar dos do tamanho,\n"
    "                     com as vendas na mesma proporção\n"
    "  --reader NOME      com --make-sample: deixa a conta NOME ler o exemplo e nada mais\n"
    "                     (PostgreSQL: um papel de login, criado se faltar; Firebird: um usuário)\n"
    "  -platform NOME     o sistema de janelas (offscreen, xcb, ...)\n"
    "  --help             este texto\n";

namespace {
// --export and --filters go together, and with no scripted session, which has its own exports.
void CheckExportOptions(const THostOptions& o) {
  // Neither option given means no export and nothing to check. Past this line at least one is set,
  // so each of the next two tests finds the half that is missing: --export a.pdf alone stops at
  // the first.
  if (o.exportFile.empty() && o.filters.empty()) return;
  if (o.filters.empty()) throw std::invalid_argument("--export precisa de --filters NOME");
  if (o.exportFile.empty()) throw std::invalid_argument("--filters precisa de --export ARQUIVO");
  if (!o.script.empty()) throw std::invalid_argument("--export não se usa com --script");
  if (!ExportKindOfFile(o.exportFile)) {
    throw std::invalid_argument("--export: " + o.exportFile +
                                " não termina em .pdf, .xlsx ou .csv, os formatos que gera.");
  }
}
}  // namespace

// The arguments must come without the program's name, since the first one is already read as an
// option. An option given twice keeps its last value, and an unknown one throws.
THostOptions ParseOptions(const std::vector<std::string>& args) {
  THostOptions o;
  // Takes the argument after the option, whatever it looks like, and moves the loop's own index
  // onto it. With "--branch", "12" at 0 and 1, i goes from 0 to 1, "12" is returned, and the loop
  // continues at 2.
  auto value = [&](std::size_t& i) -> std::string {
    if (i + 1 >= args.size())
      throw std::invalid_argument("A opção " + args[i] + " precisa de um valor");
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--db")
      o.db = value(i);
    else if (a == "--reports")
      o.reports = value(i);
    else if (a == "--branch")
      o.branch = value(i);
    else if (a == "--fixed-branch")
      o.fixedBranch = true;
    else if (a == "--user")
      o.user = value(i);
    else if (a == "--dialect")
      o.dialect = value(i);
    else if (a == "--password-file")
      o.passwordFile = value(i);
    else if (a == "--demo")
      o.demo = true;
    else if (a == "--script")
      o.script = value(i);
    else if (a == "--export")
      o.exportFile = value(i);
    else if (a == "--filters")
      o.filters = value(i);
    else if (a == "--make-sample")
      o.makeSample = true;
    else if (a == "--size")
      o.sampleSize = value(i);
    else if (a == "--reader")
      o.reader = value(i);
    else if (a == "--query-timeout") {
      const std::string s = value(i);
      // The upper limit, one day in seconds, also keeps the value within an int for the cast
      // below.
      const std::optional<long long> seconds = ParseInteger(s, 0, 86400);
      if (!seconds) {
        throw std::invalid_argument("--query-timeout: " + s +
                                    " não é um número de segundos de 0 a 86400.");
      }
      o.queryTimeout = static_cast<int>(*seconds);
    } else if (a == "--today") {
      o.today = value(i);
      // The date parsed here only proves that the text is valid; the options keep the text itself.
      TDateTime day;
      if (!TryStrToDate(AnsiString(o.today), day)) {
        throw std::invalid_argument("--today: " + o.today + " não é uma data DD/MM/AAAA.");
      }
    } else if (a == "--seed") {
      const std::string s = value(i);
      // The range is checked as long long, which is wider than unsigned, so the cast after it
      // loses nothing.
      constexpr unsigned kLargest = std::numeric_limits<unsigned>::max();
      const std::optional<long long> seed = ParseInteger(s, 0, kLargest);
      if (!seed) {
        throw std::invalid_argument("--seed: a semente '" + s + "' não é um número de 0 a " +
                                    std::to_string(kLargest));
      }
      o.seed = static_cast<unsigned>(*seed);
    } else if (a == "--customers") {
      const std::string s = value(i);
      const std::optional<long long> customers = ParseInteger(s, 1, sample::kMostCustomers);
      if (!customers) {
        throw std::invalid_argument("--customers: '" + s + "' não é um número de 1 a " +
                                    std::to_string(sample::kMostCustomers));
      }
      o.customers = static_cast<int>(*customers);
    } else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "-platform")  // the window system's own option, read by the toolkit already
      value(i);
    else
      throw std::invalid_argument("Opção desconhecida: " + a);
  }
  // Checked only after the loop, because --export, --filters and --script may come in any order.
  CheckExportOptions(o);
  return o;
}

// On Linux this is usually ~/.config/backoffice/backoffice.ini, or the same path under
// XDG_CONFIG_HOME when that is set.
std::string DefaultSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString() +
         "/backoffice/backoffice.ini";
}

// Values already in o are kept: with --branch 2 and branch=1 in the file, the branch stays 2. A
// path that exists but is not a regular file throws, while one that cannot be opened, such as a
// missing file, leaves o as it was.
void ApplySettingsFile(THostOptions& o, const std::string& file) {
  const TRegularFile probe(file);
  if (probe.State() == TRegularFile::TState::tsNotRegular) {
    throw std::runtime_error("O arquivo de configurações " + file + " " + kNotRegularFile);
  }
  if (probe.State() != TRegularFile::TState::tsOpen) return;
  QSettings settings(QString::fromStdString(file), QSettings::IniFormat);
  auto fill = [&](std::string& target, const char* key) {
    // A key the file does not have reads as an empty string, so the target simply stays empty.
    if (target.empty()) target = settings.value(key).toString().toStdString();
  };
  fill(o.db, "database");
  fill(o.reports, "reports");
  fill(o.branch, "branch");
  fill(o.user, "user");
  fill(o.dialect, "dialect");
  fill(o.passwordFile, "passwordFile");
  // A bool cannot tell "not given" from false, so the file may turn the restriction on but cannot
  // lift one set on the command line.
  if (!o.fixedBranch) o.fixedBranch = settings.value("fixedBranch", false).toBool();
  // Unlike the fields above, a TLS value found in the file is set even if o.tls already holds one.
  // The error is thrown again with the file's name in front, since the setting did not come from
  // an option.
  for (const char* name : TTlsSettings::Names()) {
    const std::string value = settings.value(name).toString().toStdString();
    if (value.empty()) continue;
    try {
      o.tls.Set(name, value);
    } catch (const EDatabaseError& e) {
      throw EDatabaseError(AnsiString::FromUtf8("O arquivo de configurações " + file + ": ") +
                           e.Message());
    }
  }
}

namespace {
// BACKOFFICE_DB_PASSWORD, taken out of the environment when the process first reads it, and kept
// for the reads that follow (a second try from the connection window).
const TSecretText& EnvironmentPassword() {
  static TSecretText kept;
  constexpr const char* kVariable = "BACKOFFICE_DB_PASSWORD";
  if (char* value = std::getenv(kVariable)) {
    kept = TSecretText(value);
    // getenv points into the environment itself, so this clears the very bytes stored there. It
    // comes after kept has taken the value and before unsetenv, which drops the variable without
    // wiping its contents.
    explicit_bzero(value, std::strlen(value));
    unsetenv(kVariable);
  }
  return kept;
}
}  // namespace

// The first source that has a password wins: the options, then the environment, then the file.
// With none of them the result is empty, but once the file is reached any problem with it throws
// instead of passing for "no password".
std::string ReadPassword(const THostOptions& o) {
  if (!o.password.empty()) return o.password;
  if (const TSecretText& env = EnvironmentPassword(); !env.Empty()) return env.Text();
  if (o.passwordFile.empty()) return {};
  const std::string& name = o.passwordFile;
  // Opening does not wait: a FIFO would otherwise hold the start until something writes to it.
  const TRegularFile file(name);
  if (file.State() == TRegularFile::TState::tsNotRegular) {
    throw std::runtime_error("O arquivo de senha " + name + " " + kNotRegularFile);
  }
  if (file.State() != TRegularFile::TState::tsOpen) {
    throw std::runtime_error("O arquivo de senha " + name + " não pode ser lido: " + file.Reason());
  }
  // Any right for the group or for others is refused, not just reading. Mode 0600 leaves no bits
  // under this mask and passes; 0640 leaves 0040 and throws.
  if (file.Permissions() & (S_IRWXG | S_IRWXO)) {
    throw std::runtime_error(
        "O arquivo de senha " + name +
        " pode ser lido por outros; permita a leitura só ao dono (chmod 600).");
  }
  // The first line ends at its line end, whichever it is: "\n", "\r\n" (a file written on
  // Windows) or "\r".
  const char* const kLineEnds = "\r\n";
  std::string text;
  char buffer[512];
  ssize_t got = 0;
  // Reads blocks of up to 512 bytes until one brings a line end or the file is over, so a long
  // first line is put together from several blocks. The search comes before the read, so nothing
  // more is read once the line is complete.
  while (text.find_first_of(kLineEnds) == std::string::npos &&
         (got = read(file.Descriptor(), buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  // Only a failed read makes got negative; the end of the file gives 0 and a line end found leaves
  // the last positive count.
  if (got < 0) {
    throw std::runtime_error("O arquivo de senha " + name +
                             " não pode ser lido: " + std::strerror(errno));
  }
  // The last block may hold text beyond the first line, which is cut here: "abc\r\nxyz" gives
  // "abc". With no line end the search returns npos and the whole text is taken. Spaces are kept
  // as part of the password.
  std::string password = text.substr(0, text.find_first_of(kLineEnds));
  // An empty first line is refused even when later lines have text.
  if (password.empty()) {
    throw std::runtime_error("O arquivo de senha " + name +
                             " não tem senha; escreva-a na primeira linha do arquivo.");
  }
  return password;
}

// Parses the address in o.db and, for PostgreSQL alone, completes its TLS settings from o.tls. A
// parse error is thrown again with "--db: " in front, also when the address came from the settings
// file.
TDbLocation DatabaseLocation(const THostOptions& o) {
  TDbLocation location;
  try {
    location = TDbLocation::Parse(o.db);
  } catch (const EDatabaseError& e) {
    throw EDatabaseError("--db: " + e.Message());
  }
  if (location.engine == TDbEngine::PostgreSQL) {
    for (const char* name : TTlsSettings::Names()) {
      // What the address itself says has priority; a setting from o.tls goes in only where the
      // address left that name empty.
      if (location.tls.Get(name).empty() && !o.tls.Get(name).empty()) {
        location.tls.Set(name, o.tls.Get(name));
      }
    }
  }
  return location;
}
