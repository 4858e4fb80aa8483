// How windows talk to the person in front of them: messages, Yes/No
// questions, errors and the standard dialogs. Windows hold a Prompter& so
// tests can replace the real dialogs with a script.
#pragma once

#include <QColor>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace velmora {

class Prompter {
 public:
  virtual ~Prompter() = default;

  // A message the user closes with OK.
  virtual void Information(const QString& text) = 0;
  // A warning question with Yes and No buttons; true for Yes.
  virtual bool WarningQuestion(const QString& text) = 0;
  // A failure that ended what the user asked for.
  virtual void Error(const QString& text) = 0;

  // File dialogs. `filter` is a list of description and pattern pairs, all
  // separated by "|", e.g. "Race file|*.vsr|All files|*" (several patterns
  // in one pair are separated by ";"). `start` is a folder or a suggested
  // file name. `name` is the dialog's objectName, so that people's tools
  // and scripts can find the dialog that is open. An empty result means the
  // user cancelled. The save dialog does not ask about replacing an existing
  // file: the caller decides.
  virtual QString OpenFile(const QString& filter, const QString& start = {},
                           const QString& name = {}) = 0;
  virtual QString SaveFile(const QString& filter, const QString& start = {},
                           const QString& name = {}) = 0;

  // A colour dialog starting at `initial`; nothing when cancelled.
  virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
  // An open dialog for pictures; empty when cancelled.
  virtual QString ChoosePicture(const QString& start = {}) = 0;

  // True while one of this prompter's messages or dialogs is open. Its event
  // loop goes on delivering timer lines and timers; whoever must not act in
  // the middle of a question keeps them until it closes.
  bool IsOpen() const { return open_ > 0; }
  // `handler` runs each time the last open message or dialog closes; one
  // handler per owner, which removes it with UnwatchClose before it goes.
  void WatchClose(const void* owner, std::function<void()> handler);
  void UnwatchClose(const void* owner);

 protected:
  // Held by an implementation for as long as a message or dialog is open.
  class OpenScope {
   public:
    explicit OpenScope(Prompter& prompter) : prompter_(prompter) { ++prompter_.open_; }
    ~OpenScope();
    OpenScope(const OpenScope&) = delete;
    OpenScope& operator=(const OpenScope&) = delete;

   private:
    Prompter& prompter_;
  };

 private:
  int open_ = 0;
  std::vector<std::pair<const void*, std::function<void()>>> closeWatchers_;
};

// Turns a "description|pattern|..." filter into the form Qt's file dialogs
// take ("description (pattern);;...").
QString QtFileFilter(const QString& filter);

// The text shown for an exception that reached an event handler.
QString ErrorText(const std::exception& error);

// Runs one event handler. A thrown error is shown through the prompter and
// the program goes on; nothing escapes into Qt's event loop.
template <typename Handler>
void RunGuarded(Prompter& prompter, Handler&& handler) noexcept {
  try {
    try {
      std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
      prompter.Error(ErrorText(error));
    } catch (...) {
      prompter.Error(QStringLiteral("An unexpected error occurred."));
    }
  } catch (...) {
    // Showing the error failed as well (out of memory); keep running.
  }
}

}  // namespace velmora
