#pragma once
// Records every message box that appears and closes it with its default button, as a person
// reading it and pressing Return would.
#include <QObject>
#include <string>
#include <vector>

class MessageCatcher : public QObject {
 public:
  MessageCatcher();
  ~MessageCatcher() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  std::vector<std::string> texts;
};
