#include "qt_prompter.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace velmora {

namespace {

QString Title() {
  QString title = QGuiApplication::applicationDisplayName();
  return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

}  // namespace

QtPrompter::QtPrompter(QWidget* parent) : parent_(parent) {}

QWidget* QtPrompter::Parent() const {
  if (parent_)
    return parent_;
  return QApplication::activeWindow();
}

namespace {

// Messages carry names, paths and texts from users, files and the system:
// always plain text, never read as markup (an <img> in a race name would
// otherwise be loaded from disk, and a FIFO or /dev/zero never ends).
int ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault) {
  QMessageBox box(icon, Title(), text, buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(byDefault);
  return box.exec();
}

}  // namespace

void QtPrompter::Information(const QString& text) {
  const OpenScope open(*this);
  ShowMessage(Parent(), QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompter::WarningQuestion(const QString& text) {
  const OpenScope open(*this);
  return ShowMessage(Parent(), QMessageBox::Warning, text, QMessageBox::Yes | QMessageBox::No,
                     QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompter::Error(const QString& text) {
  const OpenScope open(*this);
  ShowMessage(Parent(), QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
}

namespace {

// The extension of a Qt name filter of one pattern, "Racer List (*.vrl)":
// "vrl"; empty for a filter of several patterns or none.
QString OnlyExtension(const QString& nameFilter) {
  static const QRegularExpression single(QStringLiteral(R"(\(\*\.([^*?\s;()]+)\)$)"));
  const QRegularExpressionMatch match = single.match(nameFilter);
  return match.hasMatch() ? match.captured(1) : QString();
}

// Qt's own file dialog rather than the desktop's: it looks the same on every
// desktop, carries its objectName, and is reached like the program's windows.
QString RunFileDialog(QWidget* parent, const QString& filter, const QString& start,
                      const QString& name, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, QString(), start, QtFileFilter(filter));
  dialog.setObjectName(name);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  if (mode == QFileDialog::AcceptSave) {
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Offered several kinds of file, the one chosen decides what a name
    // typed without an extension is saved as.
    if (dialog.nameFilters().size() > 1) {
      dialog.setDefaultSuffix(OnlyExtension(dialog.selectedNameFilter()));
      QObject::connect(
          &dialog, &QFileDialog::filterSelected, &dialog,
          [&dialog](const QString& chosen) { dialog.setDefaultSuffix(OnlyExtension(chosen)); });
    }
  } else {
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString QtPrompter::OpenFile(const QString& filter, const QString& start, const QString& name) {
  const OpenScope open(*this);
  return RunFileDialog(Parent(), filter, start, name, QFileDialog::AcceptOpen);
}

QString QtPrompter::SaveFile(const QString& filter, const QString& start, const QString& name) {
  const OpenScope open(*this);
  return RunFileDialog(Parent(), filter, start, name, QFileDialog::AcceptSave);
}

std::optional<QColor> QtPrompter::ChooseColor(const QColor& initial) {
  const OpenScope open(*this);
  QColorDialog dialog(initial, Parent());
  dialog.setObjectName(QStringLiteral("ColorDialog1"));
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid())
    return std::nullopt;
  return dialog.selectedColor();
}

QString QtPrompter::ChoosePicture(const QString& start) {
  return OpenFile(QStringLiteral("All pictures|*.bmp;*.jpg;*.jpeg;*.png;*.gif;*.ico|All files|*"),
                  start, QStringLiteral("OpenPictureDialog1"));
}

}  // namespace velmora
