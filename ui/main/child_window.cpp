#include "child_window.h"

#include <QCloseEvent>
#include <QWindow>

namespace velmora {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent, Qt::Window) {}

void ChildWindow::OpenFromMainWindow() {
  if (main_)
    main_->setEnabled(false);
  ShowInFront();
}

void ChildWindow::ShowBesideMainWindow() { ShowInFront(); }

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
  if (main_)
    main_->setEnabled(true);
  FormClose();
  event->accept();
}

}  // namespace velmora
