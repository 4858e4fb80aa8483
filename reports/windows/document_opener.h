// Opening a written report with the desktop's default program for it.
// Windows hold a DocumentOpener& so tests record the request instead of
// starting a browser.
#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class DocumentOpener {
 public:
  virtual ~DocumentOpener() = default;
  // Asks the desktop to open the file; false when nothing could open it.
  virtual bool Open(const QString& path) = 0;
};

// The desktop's default handler (QDesktopServices).
class DesktopDocumentOpener : public DocumentOpener {
 public:
  bool Open(const QString& path) override;
};

// Records every request and answers as told.
class RecordingDocumentOpener : public DocumentOpener {
 public:
  bool Open(const QString& path) override {
    opened_ << path;
    return succeeds_;
  }
  const QStringList& Opened() const { return opened_; }
  void SetSucceeds(bool succeeds) { succeeds_ = succeeds; }

 private:
  QStringList opened_;
  bool succeeds_ = true;
};

}  // namespace velmora
