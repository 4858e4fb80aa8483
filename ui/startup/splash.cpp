#include "splash.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>

#include <filesystem>

#include "prompter.h"
#include "resource_file.h"

namespace {

// Like a file check of the platform: a file (or a link to one), not a folder.
bool FileExists(const char* name) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(name, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

}  // namespace

Tsplash::Tsplash(velmora::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), prompter_(prompter) {
  setObjectName(QStringLiteral("splash"));
  setWindowTitle(QString::fromLatin1(velmora::kSplashCaption));
  setFixedSize(448, 279);

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setPixmap(QPixmap(QStringLiteral(":/splash/splash.png")));
  Image1->setGeometry(0, 0, 450, 300);
  Image1->lower();

  // A fixed width to the right edge, so a shorter text needs no repaint of
  // what the longer one covered beyond the label.
  StatusLabel = new QLabel(QStringLiteral("Starting Velmora"), this);
  StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
  StatusLabel->setTextFormat(Qt::PlainText);
  StatusLabel->setGeometry(16, 168, width() - 2 * 16, StatusLabel->sizeHint().height());

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setGeometry(96, 256, 313, 13);
  ProgressBar1->setRange(0, 5);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(3000);
  connect(Timer1, &QTimer::timeout, this,
          [this] { velmora::RunGuarded(prompter_, [this] { Timer1Timer(); }); });
}

void Tsplash::ShowStatus(const char* text) {
  StatusLabel->setText(QString::fromLatin1(text));
  StatusLabel->repaint();
}

void Tsplash::RunStartupTasks() {
  ShowStatus("Checking for io.dll");
  if (FileExists(velmora::kPortLibraryFile)) {
    ShowStatus("io.dll found");
    ProgressBar1->setValue(1);
  } else {
    ShowStatus("io.dll not found");
    ShowStatus("Creating io.dll");
    velmora::WriteResourceToFile(QStringLiteral("IO"), QStringLiteral("DLL"),
                                 QString::fromLatin1(velmora::kPortLibraryFile));
  }
  ShowStatus("Checking for User preferences file");
  ProgressBar1->setValue(2);
  if (FileExists(velmora::kPreferencesFile)) {
    // Only its presence is told; nothing is read from it.
    ShowStatus("pref.vpp found");
    ShowStatus("Loading user preferences");
    ProgressBar1->setValue(3);
  } else {
    ShowStatus("pref.vpp not found");
  }
  ProgressBar1->setValue(ProgressBar1->maximum());
  Timer1->start();
}

void Tsplash::Timer1Timer() {
  // Stopped first, so a failure below is shown once, not every three seconds.
  Timer1->stop();
  if (main_) {
    main_->setWindowTitle(QString::fromLatin1(velmora::kMainWindowCaption));
    main_->show();
    main_->repaint();
  }
  hide();
}
