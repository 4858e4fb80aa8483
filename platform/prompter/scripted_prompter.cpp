/*
 * Each prompt first goes through Record, which logs the request and runs any pending
 * WhileNextIsOpen action once, inside an OpenScope on this prompter. The answering prompts then
 * call Next, which takes the front of that kind's queue. When the queue is empty, Next counts the
 * prompt as unanswered and returns No, an empty path or no colour.
 */
#include "scripted_prompter.h"

#include <utility>

namespace velmora::testing {

// Queues are first in, first out. An empty queue gives `fallback` and is the only place
// unanswered_ grows.
template <typename T>
T ScriptedPrompter::Next(std::deque<T>& queue, T fallback) {
  if (queue.empty()) {
    ++unanswered_;
    return fallback;
  }
  T answer = queue.front();
  queue.pop_front();
  return answer;
}

QStringList ScriptedPrompter::Texts(Kind kind) const {
  QStringList texts;
  for (const Request& request : requests_) {
    if (request.kind == kind)
      texts << request.text;
  }
  return texts;
}

void ScriptedPrompter::Record(Request request) {
  requests_.push_back(std::move(request));
  const OpenScope open(*this);
  // std::exchange empties whileOpen_ before the action runs. A prompt the action raises therefore
  // finds no action, and a new one the action sets waits for the next prompt.
  if (std::function<void()> action = std::exchange(whileOpen_, nullptr))
    action();
}

void ScriptedPrompter::ClearRequests() {
  requests_.clear();
  // Only the log and the count reset; answers still queued are used by later prompts.
  unanswered_ = 0;
}

void ScriptedPrompter::Information(const QString& text) {
  Record({Kind::Information, text});
}

bool ScriptedPrompter::WarningQuestion(const QString& text) {
  Record({Kind::Question, text});
  return Next(answers_, false);
}

void ScriptedPrompter::Error(const QString& text) {
  Record({Kind::Error, text});
}

QString ScriptedPrompter::OpenFile(const QString& filter, const QString& start,
                                   const QString& name) {
  Record({Kind::OpenFile, filter, name, start});
  return Next(openFiles_, QString());
}

QString ScriptedPrompter::SaveFile(const QString& filter, const QString& start,
                                   const QString& name) {
  Record({Kind::SaveFile, filter, name, start});
  return Next(saveFiles_, QString());
}

std::optional<QColor> ScriptedPrompter::ChooseColor(const QColor& initial) {
  // A colour request records the initial colour's name as its text.
  Record({Kind::Color, initial.name()});
  return Next(colors_, std::optional<QColor>());
}

QString ScriptedPrompter::ChoosePicture(const QString&) {
  // The start folder is not recorded, only the kind.
  Record({Kind::Picture, QString()});
  return Next(pictures_, QString());
}

}  // namespace velmora::testing
