#include "child_window.h"

#include <QCloseEvent>
#include <QWindow>

namespace velmora {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

void ChildWindow::OpenFromMainWindow() {
  if (main_)
    main_->setEnabled(false);
  disabledMain_ = true;
  ShowInFront();
}

void ChildWindow::ShowBesideMainWindow() {
  ShowInFront();
}

void ChildWindow::ShowInFront() {
  // Kept above the main window by the window manager, without being its
  // child widget: disabling the main window must not disable this one.
  winId();
  if (main_ && windowHandle() && main_->windowHandle())
    windowHandle()->setTransientParent(main_->windowHandle());
  show();
  raise();
  activateWindow();
}

void ChildWindow::closeEvent(QCloseEvent* event) {
  // A window shown beside the main window (awards) must not enable it while
  // another window keeps it disabled.
  if (main_ && disabledMain_)
    main_->setEnabled(true);
  disabledMain_ = false;
  FormClose();
  event->accept();
}

}  // namespace velmora
