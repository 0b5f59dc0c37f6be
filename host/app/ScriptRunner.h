#pragma once
// Scripted sessions: plays a script of steps against the real windows with real input events,
// answers the dialogs it is told to, and checks what a person would see.
#include <QObject>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

class QWidget;
class TComponent;
class TControl;
class TMainWindow;

class TScriptRunner : public QObject {
 public:
  explicit TScriptRunner(TMainWindow& window);
  ~TScriptRunner() override;

  // Plays the script; 0 when every step held, else 1 after printing the step that failed.
  int RunFile(const std::string& file, std::ostream& err);
  int RunText(const std::string& text, const std::string& name, std::ostream& err);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TToken {
    std::string text;
    bool quoted;
  };
  TMainWindow& window_;
  std::deque<std::string> messages_;     // shown and not yet expected
  std::vector<std::string> unanswered_;  // dialogs that appeared with no answer given

  static std::vector<TToken> Tokenize(const std::string& line, int lineNumber);
  void Step(const std::vector<TToken>& tokens);
  void Settle();

  TComponent* FindComponent(const std::string& path) const;
  TControl* FindControl(const std::string& path) const;
  QWidget* FocusTarget() const;
  void Click(const std::string& path);
  void Type(const std::string& utf8);
  void Key(const std::string& name);
  void Select(const std::string& path, const std::string& index);
  void Activate(const std::string& formName);
  void Close(const std::string& formName);
  void ExpectProperty(const std::string& path, const std::string& value);
  void ExpectFocus(const std::string& path);
  void ExpectMessage(const std::string& text);
  void CheckNoPendingMessage();
};
