// The audience window: a second top-level window for a projector or a TV,
// painted from the latest snapshot of the race in one of four scenes. It
// never reads the race; the owner hands it snapshots.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "audience_layout.h"
#include "audience_scene.h"
#include "race_snapshot.h"
#include "text_painter.h"

class QScreen;

namespace velmora {

class Audience_Form : public QWidget {
  Q_OBJECT

 public:
  // The settings key of the remembered screen (the screen's name).
  static constexpr const char* kScreenKey = "Audience/Screen";
  // How long a page of a long list stays up.
  static constexpr int kPageMilliseconds = 6000;

  explicit Audience_Form(QWidget* parent = nullptr);

  void SetSnapshot(std::shared_ptr<const RaceSnapshot> snapshot);
  std::shared_ptr<const RaceSnapshot> Snapshot() const { return snapshot_; }

  // Shows `scene` from its first page; emits SceneChanged when it differs.
  void SetScene(AudienceScene scene);
  AudienceScene Scene() const { return scene_; }

  // With automatic scenes on, each new snapshot may switch the scene:
  // "now racing" while heats run, standings after a round, the podium after
  // the finals. Off at first.
  void SetAutoScene(bool on);
  bool AutoScene() const { return autoScene_; }

  // Pages of a scene that does not fit turn every kPageMilliseconds.
  int Page() const { return page_; }
  int PageCount() { return Layout().PageCount; }
  void NextPage();

  // Full screen on screen `index` of QGuiApplication::screens(), which is
  // remembered for ShowOnRememberedScreen; false for an index out of range.
  bool ShowOnScreen(int index);
  // The remembered screen when it is still connected, else the last screen
  // (a projector is usually added after the built-in one).
  void ShowOnRememberedScreen();
  static int RememberedScreenIndex();

  // What paintEvent draws at the window's size.
  const audience::SceneLayout& Layout();

 signals:
  void SceneChanged(velmora::AudienceScene scene);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Invalidate();
  void UpdatePaging();
  void ShowFullScreenOn(QScreen* screen);

  std::shared_ptr<const RaceSnapshot> snapshot_;
  AudienceScene scene_ = AudienceScene::NowRacing;
  bool autoScene_ = false;
  int page_ = 0;
  QTimer pageTimer_;
  // The layout of the last size painted, kept until something changes, and
  // the pictures of its glyphs, kept across changes.
  std::optional<audience::SceneLayout> layout_;
  QSize layoutSize_;
  audience::TextPainter text_;
};

// Paints a laid-out scene, its texts through `text`.
void PaintScene(QPainter& painter, const audience::SceneLayout& layout, QSize size,
                audience::TextPainter& text);

}  // namespace velmora
