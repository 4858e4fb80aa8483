// The wizard's track setup page: the lanes, each lane's name and colour, the
// timer and the serial port it is connected to.
#pragma once

#include <QList>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "wizard_page.h"

class QFrame;
class QRadioButton;
class QScrollArea;

namespace velmora {

struct DetectedTimer;
struct LoadedRaceView;
struct RaceSetup;
class TColorPictureButton;
class TStringGrid;

class TTrack_Setup_Frm : public TWizardPage {
  Q_OBJECT

 public:
  // Where RefreshPortList finds the serial ports that can be opened now.
  using PortSource = std::function<std::vector<std::string>()>;

  TTrack_Setup_Frm(Prompter& prompter, QWidget* parent);
  ~TTrack_Setup_Frm() override;

  // How long the timer search listens for a result line when no timer
  // answered its probe.
  static constexpr uint32_t kListenMs = 30000;
  void SetListenMs(uint32_t ms) { listenMs_ = ms; }
  // Whether a timer search runs (tests wait for its end).
  bool Searching() const { return worker_.joinable(); }

  // Rebuilds the port list from the port source; no port is selected.
  void RefreshPortList();
  void SetPortSource(PortSource source) { ports_ = std::move(source); }
  // The caption of the selected port, if any.
  std::optional<std::string> CheckedPort() const;
  // Selects the port with this caption; none when it is not listed (false).
  bool SelectPort(const std::string& caption);
  // The port entries of the last refresh, in list order.
  const QList<QRadioButton*>& PortButtons() const { return portButtons_; }

  void FillSetup(RaceSetup& setup) const;
  void ShowLoaded(const LoadedRaceView& view);

  QLabel* Track_Setup_Label;
  QLabel* Lane_Count_Label;
  QComboBox* Lanes_ComboBox;
  TStringGrid* Lanes_StringGrid;
  QLabel* Lane_Name_Label;
  QLineEdit* Lane_Name_Edit;
  QLabel* Lane_Color_Label;
  QLineEdit* Lane_Color_Edit;
  TColorPictureButton* Choose_Color_Button;
  QLabel* Timer_Type_Label;
  QComboBox* Timer_Combo;
  QScrollArea* ComPort_ScrollBox;
  QPushButton* Refresh_Ports_Button;
  // The timer search, below the timer list: the button and what it found.
  QPushButton* Detect_Timer_Button;
  QLabel* Detect_Timer_Label;

 private:
  void Lanes_ComboBoxChange();
  void Lanes_StringGridClick();
  void Lane_Name_EditChange();
  void Choose_Color_ButtonClick();
  void Refresh_Ports_ButtonClick();
  void Detect_Timer_ButtonClick();
  // The search's end, on the user interface thread.
  void TimersFound(const std::vector<DetectedTimer>& found);

  // The colour box's background: the lane's colour, or the normal one when
  // the lane has no colour text.
  void ShowLaneColor(const QString& text);

  PortSource ports_;
  uint32_t listenMs_ = kListenMs;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  QWidget* portList_;  // the scroll box's content
  QList<QFrame*> portStrips_;
  QList<QRadioButton*> portButtons_;
  QPalette normalColorBox_;
};

}  // namespace velmora
