// The wizard's track setup page: the lanes, each lane's name and colour, the
// timer and the serial port it is connected to.
#pragma once

#include <QList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "wizard_page.h"

class QFrame;
class QRadioButton;
class QScrollArea;

namespace velmora {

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

  // Rebuilds the port list from the port source; no port is selected.
  void RefreshPortList();
  void SetPortSource(PortSource source) { ports_ = std::move(source); }
  // The caption of the selected port, if any.
  std::optional<std::string> CheckedPort() const;
  // Selects the port with this caption; none when it is not listed.
  void SelectPort(const std::string& caption);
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

 private:
  void Lanes_ComboBoxChange();
  void Lanes_StringGridClick();
  void Lane_Name_EditChange();
  void Choose_Color_ButtonClick();
  void Refresh_Ports_ButtonClick();

  // The colour box's background: the lane's colour, or the normal one when
  // the lane has no colour text.
  void ShowLaneColor(const QString& text);

  PortSource ports_;
  QWidget* portList_;  // the scroll box's content
  QList<QFrame*> portStrips_;
  QList<QRadioButton*> portButtons_;
  QPalette normalColorBox_;
};

}  // namespace velmora
