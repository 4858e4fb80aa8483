// The splash window shown while Velmora starts: a picture, a status line
// and a progress bar while the start-up tasks run, then, three seconds
// later, its timer shows the main window and the splash goes away for good.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QTimer;

namespace velmora {

class Prompter;

// What start-up names and captions.
inline constexpr char kApplicationTitle[] = "Velmora 1.1.2";
inline constexpr char kSplashCaption[] = "Velmora 1.1";
inline constexpr char kMainWindowCaption[] = "Velmora 1.1";
// The files looked for in the working directory.
inline constexpr char kPortLibraryFile[] = "io.dll";
inline constexpr char kPreferencesFile[] = "pref.vpp";

}  // namespace velmora

class Tsplash : public QWidget {
  Q_OBJECT

 public:
  explicit Tsplash(velmora::Prompter& prompter, QWidget* parent = nullptr);

  // The window the splash timer shows.
  void SetMainWindow(QWidget* main) { main_ = main; }

  // Writes "io.dll" from the embedded copy when it is missing and looks for
  // "pref.vpp", both in the working directory, telling each step in the
  // status line (repainted at once: no event loop runs yet), then starts
  // Timer1. Throws FileError when "io.dll" cannot be created.
  void RunStartupTasks();

  QLabel* Image1;
  QLabel* StatusLabel;
  QProgressBar* ProgressBar1;
  QTimer* Timer1;

 private slots:
  void Timer1Timer();

 private:
  void ShowStatus(const char* text);

  velmora::Prompter& prompter_;
  QPointer<QWidget> main_;
};
