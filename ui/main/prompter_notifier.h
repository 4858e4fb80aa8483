// The core's messages and questions shown through a window's prompter.
#pragma once

#include <QString>

#include "notifier.h"
#include "prompter.h"

namespace velmora {

class PrompterNotifier : public Notifier {
 public:
  explicit PrompterNotifier(Prompter& prompter) : prompter_(prompter) {}

  void Inform(const std::string& text) override {
    prompter_.Information(QString::fromStdString(text));
  }
  bool Ask(const std::string& text) override {
    return prompter_.WarningQuestion(QString::fromStdString(text));
  }

 private:
  Prompter& prompter_;
};

}  // namespace velmora
