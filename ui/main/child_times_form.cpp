#include "child_times_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>

#include "display_paint.h"
#include "manual_entry.h"
#include "plain_text.h"
#include "window_links.h"

namespace velmora {

namespace {

constexpr int kEditLeft = 120;
constexpr int kEditWidth = 40;
constexpr int kLabelLeft = 5;
constexpr int kRowStep = 25;

// A lane label whose text is the lane's whole name, as typed; a name too
// long for the room before the edit is painted shortened, with the whole
// name as tooltip. The name is drawn in the lane's colour with a dark
// outline, so a white or yellow lane stays readable on the light window.
class LaneLabel : public QLabel {
 public:
  explicit LaneLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2);
    const int baseline = (height() + fontMetrics().ascent() - fontMetrics().descent()) / 2;
    QPainterPath path;
    path.addText(1, baseline, font(), shown);
    const QColor outline(40, 40, 40);
    painter.strokePath(path, QPen(outline, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, palette().color(QPalette::WindowText));
  }
};

}  // namespace

TTimeEntry_Form::TTimeEntry_Form(RaceState& race, RaceRandom& random, Prompter& prompter,
                                 QWidget* parent)
    : ChildWindow(parent), race_(race), random_(random), prompter_(prompter), notifier_(prompter) {
  setObjectName(QStringLiteral("TimeEntry_Form"));
  setWindowTitle(QStringLiteral("Manual Entry"));
  setFixedSize(kWidth, kHeight);

  TimeEntry_Caption = new QLabel(QStringLiteral("Enter Times Manually"), this);
  TimeEntry_Caption->setObjectName(QStringLiteral("TimeEntry_Caption"));
  QFont bold = TimeEntry_Caption->font();
  bold.setBold(true);
  TimeEntry_Caption->setFont(bold);
  TimeEntry_Caption->setGeometry(8, 4, 185, 18);

  Times_Scrollbox = new QScrollArea(this);
  Times_Scrollbox->setObjectName(QStringLiteral("Times_Scrollbox"));
  Times_Scrollbox->setGeometry(8, 24, 185, 137);
  Times_Scrollbox->setWidgetResizable(false);
  Times_Scrollbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  Enter_Times_Button = new QPushButton(QStringLiteral("Enter Times"), this);
  Enter_Times_Button->setObjectName(QStringLiteral("Enter_Times_Button"));
  Enter_Times_Button->setGeometry(59, 176, 90, 25);
  connect(Enter_Times_Button, &QPushButton::clicked, this,
          &TTimeEntry_Form::Enter_Times_ButtonClick);
}

void TTimeEntry_Form::SetMainWindowLink(MainWindowLink* link) {
  mainLink_ = link;
  SetMainWindow(link ? link->MainWidget() : nullptr);
}

void TTimeEntry_Form::Open() {
  FreeLaneControls();
  const int lanes = race_.LaneCount > 0 ? race_.LaneCount : 0;
  auto* panel = new QWidget;
  panel->setObjectName(QStringLiteral("Times_Panel"));
  Times_Scrollbox->setWidget(panel);
  for (int i = 0; i < lanes; ++i) {
    auto* edit = new QLineEdit(panel);
    edit->setObjectName(QStringLiteral("TimeEdit%1").arg(i + 1));
    edit->setGeometry(kEditLeft, 8 + kRowStep * i, kEditWidth, 21);
    edit->setAccessibleName(tr("Time of lane %1").arg(i + 1));
    // Enter moves to the next lane; in the last lane it enters the times.
    if (i > 0) {
      QLineEdit* previous = timeEdits_.back();
      connect(previous, &QLineEdit::returnPressed, edit, [edit] { edit->setFocus(); });
      setTabOrder(previous, edit);
    }
    timeEdits_.push_back(edit);

    const TLane* lane = static_cast<size_t>(i) < race_.Lanes.size() ? &race_.Lanes[i] : nullptr;
    auto* label = new LaneLabel(panel);
    label->setObjectName(QStringLiteral("TimeLabel%1").arg(i + 1));
    const QString name = lane ? displays::ToDisplayText(lane->Name) : QString();
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    QPalette colour = label->palette();
    colour.setColor(QPalette::WindowText, displays::LaneColor(lane ? lane->Color : 0));
    label->setPalette(colour);
    // A long lane name is shortened on screen rather than run under the edit.
    const int room = kEditLeft - kLabelLeft - 4;
    label->setText(name);
    label->setToolTip(PlainToolTip(name));
    label->setGeometry(kLabelLeft, 10 + kRowStep * i, room, QFontMetrics(bold).height());
    timeLabels_.push_back(label);
  }
  if (!timeEdits_.empty()) {
    connect(timeEdits_.back(), &QLineEdit::returnPressed, Enter_Times_Button, &QPushButton::click);
    setTabOrder(timeEdits_.back(), Enter_Times_Button);
  }
  // Wide enough for the edits whatever the box's viewport measures before
  // the window is first shown.
  panel->resize(kEditLeft + kEditWidth + 5, 8 + kRowStep * lanes + 4);

  OpenFromMainWindow();
  if (!timeEdits_.empty())
    timeEdits_.front()->setFocus();
}

void TTimeEntry_Form::Enter_Times_ButtonClick() {
  RunGuarded(prompter_, [this] {
    std::vector<std::string> texts;
    texts.reserve(timeEdits_.size());
    for (const QLineEdit* edit : timeEdits_)
      texts.push_back(edit->text().toStdString());
    const int round = race_.CurrentRound;
    const int heat = race_.CurrentHeat;
    {
      const RaceChangeScope change(mainLink_);
      if (timesCheck_) {
        const std::optional<std::vector<Currency>> times = ReadManualTimes(race_.LaneCount, texts);
        if (times && !timesCheck_(*times))
          return;  // the texts stay for correcting
      }
      if (!EnterManualTimes(race_, texts, random_, notifier_))
        return;  // told; the typed texts stay for correcting
      emit TimesRecorded(round, heat);
    }
    close();
    if (mainLink_)
      mainLink_->NoteRaceChanged();
  });
}

void TTimeEntry_Form::FormClose() {
  FreeLaneControls();
}

void TTimeEntry_Form::FreeLaneControls() {
  timeEdits_.clear();
  timeLabels_.clear();
  if (QWidget* panel = Times_Scrollbox->takeWidget())
    panel->deleteLater();
}

}  // namespace velmora
