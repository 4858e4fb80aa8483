/*
 * Shows race snapshots in a window for an audience. SetSnapshot and SetScene replace what is
 * shown, Invalidate drops the cached layout, and Layout rebuilds it lazily from the snapshot,
 * scene, page and current size, which paintEvent then draws through PaintScene. Scenes with more
 * than one page move on with pageTimer_ through NextPage, and UpdatePaging starts or stops that
 * timer whenever the page count may have changed. The chosen screen is stored in QSettings by name
 * and looked up again by RememberedScreenIndex.
 */
#include "audience_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>

namespace velmora {

Audience_Form::Audience_Form(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("Audience_Form");
  setWindowTitle("Velmora - Audience");
  // PaintScene fills the whole window black first, which is what an opaque paint event requires.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(320, 240);
  resize(1024, 768);
  pageTimer_.setInterval(kPageMilliseconds);
  connect(&pageTimer_, &QTimer::timeout, this, &Audience_Form::NextPage);
}

void Audience_Form::SetSnapshot(std::shared_ptr<const RaceSnapshot> snapshot) {
  // The old snapshot is kept so AutoScene can compare it with the new one.
  const std::shared_ptr<const RaceSnapshot> previous = std::move(snapshot_);
  snapshot_ = std::move(snapshot);
  Invalidate();
  if (autoScene_ && snapshot_) {
    const AudienceScene next = velmora::AutoScene(previous.get(), *snapshot_, scene_);
    if (next != scene_) {
      // SetScene already lays out, pages and repaints, so the rest is skipped.
      SetScene(next);
      return;
    }
  }
  UpdatePaging();
  update();
}

void Audience_Form::SetScene(AudienceScene scene) {
  const bool changed = scene != scene_;
  scene_ = scene;
  // Any call, even with the same scene, starts again at page 0.
  page_ = 0;
  Invalidate();
  UpdatePaging();
  update();
  if (changed)
    emit SceneChanged(scene_);
}

void Audience_Form::SetAutoScene(bool on) {
  autoScene_ = on;
}

void Audience_Form::NextPage() {
  const int pages = Layout().PageCount;
  // With one page or none the page stays 0; with three pages it goes 0, 1, 2, 0.
  page_ = pages > 1 ? (page_ + 1) % pages : 0;
  Invalidate();
  update();
}

void Audience_Form::UpdatePaging() {
  const int pages = Layout().PageCount;
  // A new snapshot or size can shrink the page count, and the page then goes back to 0.
  if (page_ >= pages) {
    page_ = 0;
    Invalidate();
  }
  if (pages > 1 && !pageTimer_.isActive())
    pageTimer_.start();
  else if (pages <= 1)
    pageTimer_.stop();
}

bool Audience_Form::ShowOnScreen(int index) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (index < 0 || index >= screens.size())
    return false;
  // Stored by name, so the choice survives a change in the order of the screens.
  QSettings().setValue(kScreenKey, screens[index]->name());
  ShowFullScreenOn(screens[index]);
  return true;
}

void Audience_Form::ShowFullScreenOn(QScreen* screen) {
  // Full screen on another screen needs the window there first.
  if (isFullScreen())
    showNormal();
  setScreen(screen);
  setGeometry(screen->geometry());
  showFullScreen();
}

int Audience_Form::RememberedScreenIndex() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QString name = QSettings().value(kScreenKey).toString();
  for (int i = 0; i < screens.size(); ++i) {
    if (!name.isEmpty() && screens[i]->name() == name)
      return i;
  }
  // With no match or no stored name the last screen is chosen; with no screens this gives -1.
  return static_cast<int>(screens.size()) - 1;
}

void Audience_Form::ShowOnRememberedScreen() {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const int index = RememberedScreenIndex();
  // -1 means there are no screens, so the window is shown normally.
  if (index < 0)
    show();
  else
    ShowFullScreenOn(screens[index]);
}

void Audience_Form::Invalidate() {
  layout_.reset();
}

const audience::SceneLayout& Audience_Form::Layout() {
  // The layout is also rebuilt when the size has changed since the last build, so a resize needs
  // no Invalidate.
  if (!layout_ || layoutSize_ != size()) {
    layout_ = audience::LayOutScene(snapshot_.get(), scene_, page_, size());
    layoutSize_ = size();
  }
  return *layout_;
}

void Audience_Form::paintEvent(QPaintEvent*) {
  // Straight onto the window: the texts come from pictures of their glyphs,
  // so a whole 4K scene paints in a few milliseconds, and an exposed part
  // only costs its share.
  QPainter painter(this);
  PaintScene(painter, Layout(), size(), text_);
}

void Audience_Form::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize can change the page count.
  UpdatePaging();
}

void Audience_Form::keyPressEvent(QKeyEvent* event) {
  // Escape only leaves full screen; otherwise QWidget handles it.
  if (event->key() == Qt::Key_Escape && isFullScreen()) {
    showNormal();
    return;
  }
  if (event->key() == Qt::Key_F11) {
    isFullScreen() ? showNormal() : showFullScreen();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PaintScene(QPainter& painter, const audience::SceneLayout& layout, QSize size,
                audience::TextPainter& text) {
  // Fills are drawn first and texts last, so texts sit on top of the boxes.
  painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
  for (const audience::FillBox& fill : layout.Fills)
    painter.fillRect(fill.Rect, fill.Color);
  for (const audience::TextBox& box : layout.Texts)
    text.Draw(painter, box.Rect, box.Text, box.PixelSize, box.Color, box.Align);
}

}  // namespace velmora
