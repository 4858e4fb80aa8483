// A window opened from the main window. While it is shown the main window is
// disabled; however it closes (its own button, the title bar's close box,
// the program), the main window is enabled again. Such windows are created
// once as top-level windows and shown and hidden; they are never modal in
// Qt's sense, so timer lines keep arriving while one is open.
#pragma once

#include <QPointer>
#include <QWidget>

namespace velmora {

class ChildWindow : public QWidget {
  Q_OBJECT

 public:
  explicit ChildWindow(QWidget* parent = nullptr);

  // The window to disable while this one is shown; may be null (tests).
  void SetMainWindow(QWidget* main) { main_ = main; }
  QWidget* MainWindow() const { return main_; }

  // Disables the main window and shows this window in front of it.
  void OpenFromMainWindow();
  // Shows this window in front of the main window and leaves the main
  // window enabled (the awards window).
  void ShowBesideMainWindow();

 protected:
  // Enables the main window again when this window disabled it, then runs
  // FormClose. Close with close(), never hide(), so this always runs.
  void closeEvent(QCloseEvent* event) override;
  // The window's own close work (freeing per-lane controls and the like).
  virtual void FormClose() {}

 private:
  void ShowInFront();

  QPointer<QWidget> main_;
  bool disabledMain_ = false;  // opened by OpenFromMainWindow and not closed since
};

}  // namespace velmora
