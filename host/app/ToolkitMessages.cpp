#include "app/ToolkitMessages.h"

#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct THeldMessage {
  QtMsgType type;
  std::string category;
  QString text;
};

QtMessageHandler previous = nullptr;
bool quietRun = false;
bool starting = true;
std::vector<THeldMessage> held;

bool IsNoise(const QString& text) {
  return text.startsWith("QStandardPaths: XDG_RUNTIME_DIR not set") ||
         text.startsWith("This plugin does not support ");
}

// The toolkit's own words when no window system could be started: the display was missing or
// would not open.
bool NoWindowSystem(QtMsgType type, const QString& text) {
  return type == QtFatalMsg && text.contains("no Qt platform plugin could be initialized");
}

[[noreturn]] void EndWithoutDisplay() {
  const char* display = std::getenv("DISPLAY");
  std::string message =
      display && *display
          ? std::string("backoffice: a tela ") + display + " (DISPLAY) não pôde ser aberta."
          : std::string(
                "backoffice: não há tela onde abrir as janelas (DISPLAY não está definido).");
  message +=
      " Abra o backoffice numa sessão gráfica; sem tela, um relatório sai com"
      " --export ARQUIVO --filters NOME.\n";
  // Nothing else of the run has started: it ends here, without the toolkit's abort.
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
  _exit(2);
}

void Pass(const THeldMessage& message) {
  const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
  previous(message.type, context, message.text);
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (quietRun && IsNoise(text)) return;
  // Once started, messages come from any thread and go out as they come.
  if (!starting) return previous(type, context, text);
  if (NoWindowSystem(type, text)) EndWithoutDisplay();
  if (type != QtFatalMsg) {
    held.push_back({type, context.category ? context.category : "default", text});
    return;
  }
  for (const THeldMessage& message : held) Pass(message);
  held.clear();
  previous(type, context, text);
}
}  // namespace

TToolkitMessages::TToolkitMessages(bool quiet) {
  quietRun = quiet;
  starting = true;
  previous = qInstallMessageHandler(Handle);
}

TToolkitMessages::~TToolkitMessages() {
  Started();
  qInstallMessageHandler(previous);
}

void TToolkitMessages::Started() {
  starting = false;
  for (const THeldMessage& message : held) Pass(message);
  held.clear();
}
